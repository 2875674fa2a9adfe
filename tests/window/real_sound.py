#!/usr/bin/env python3
"""Plays won and lost hands in the real SDL2 build and checks the sound it wrote to disk.

Usage: real_sound.py BINARY [--keep DIR]

SDL's disk audio driver writes what the host's callback makes (32-bit float, mono, 48 kHz) into
a file. With the card chooser (/CHEAT) the first hand is made five aces, a sure win; the next
ones are 2, 4, 6, 8 of diamonds and whatever card the deck gives, which loses about every second
time. Hands are played until one of each was heard (ten at most). Each hand's outcome is read
twice: from the face on the table (compared with the headless pictures of the smiling and the
sad face) and from the sound, and the two must agree. The sound must hold the winning tune (210,
220, 230, 240 Hz, 200 ms each, three rounds with 800 ms between) or the losing buzz (200 Hz,
500 ms and 2000 ms), clicks of 30 ms, and no tone may start or stop with a step.

What is checked is what the real sound path guarantees however busy the machine: the samples
written for each tone, their frequency and their length counted in samples (48 to the
millisecond). The host places each tone change at its distance from the last one in the sample
stream, a lead after the program made it; the run gives it a long lead (ZORVADEK_SOUND_LEAD_MS),
so that a program held up by a loaded machine still changes the tone in time. How the sound keeps
pace with real time is measured by scripts/measure, not tested.
"""

import argparse
import array
import bisect
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_session  # noqa: E402

# Lengths in samples, to a millisecond: the changes land to the sample, the fade after a stop
# adds 1.5 ms.
TOLERANCE_MS = 1.0
FADE_MS = 1.5
LEAD_MS = "500"
# A 200 Hz stretch is one of the game's buzzes or several run together: a click (30 ms), the
# error buzz (500 ms), the losing buzz (2000 ms).
BUZZ_LENGTHS_MS = (30, 500, 2000, 2500, 530, 2030, 2530)
FACE = (130, 60, 36, 36)
MESSAGE_BAR = (35, 445, 571, 8)
WIN_KEYS = ["d", "a", "a", "a", "a", "x", "1", "2", "3", "4", "w", "a"]
LOSE_KEYS = ["d", "2", "4", "6", "8", "x", "1", "2", "3", "4", "w", "x"]
MAX_HANDS = 16
NOMINAL_HZ = (200, 210, 220, 230, 240)


def crop(picture, rect):
    width, _, pixels = picture
    x, y, w, h = rect
    return b"".join(pixels[(y + r) * width * 3 + x * 3:(y + r) * width * 3 + (x + w) * 3]
                    for r in range(h))


# --- The headless references ------------------------------------------------------------------

def headless_references(binary, root):
    """Pictures of the face after a win and after a loss and of the message bar once a hand is
    over, from headless runs of the same keys."""
    for second in range(60):
        work = os.path.join(root, f"headless_{second}")
        os.makedirs(work)
        with open(os.path.join(work, "zorvadek.dat"), "wb") as f:
            f.write(bytes([0, 5, 0]))
        lines = ["wait 1000", "key Enter", "wait 500"]
        for hand, keys in enumerate([WIN_KEYS] + [LOSE_KEYS] * 3):
            lines += [f"key {k}" for k in keys] + ["wait 20000", f"snap hand{hand}.png"]
        lines += ["key q", "wait 1000", "key k", "wait 1000"]
        with open(os.path.join(work, "play.script"), "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, HEADLESS_SCRIPT="play.script", HEADLESS_OUT="out",
                   HEADLESS_TIME=f"12:00:{second:02d}")
        subprocess.run([binary, "/CHEAT"], cwd=work, env=env, check=True, timeout=60,
                       capture_output=True)
        with open(os.path.join(work, "out", "text.log"), encoding="latin-1") as f:
            results = [line for line in f if " Hand Result:" in line]
        if len(results) != 4:
            raise RuntimeError(f"headless run at 12:00:{second:02d}: {len(results)} results")
        if "You Lose" in results[0]:
            raise RuntimeError("five aces lost: " + results[0])
        for hand in range(1, 4):
            if "You Lose" in results[hand]:
                win = x_session.load_png(os.path.join(work, "out", "hand0.png"))
                lose = x_session.load_png(os.path.join(work, "out", f"hand{hand}.png"))
                return crop(win, FACE), crop(lose, FACE), crop(win, MESSAGE_BAR)
    raise RuntimeError("no headless clock gave a losing hand")


# --- Reading the sound ------------------------------------------------------------------------

class FilePace:
    """When each stretch of the growing audio file was written, from its size over time. The
    watching runs in a process of its own, so the test's picture work never delays it."""

    WATCHER = (
        "import os, sys, time\n"
        "path, out = sys.argv[1], open(sys.argv[2], 'w', buffering=1)\n"
        "while True:\n"
        "    try:\n"
        "        out.write(f'{time.monotonic()} {os.path.getsize(path) // 4}\\n')\n"
        "    except OSError:\n"
        "        pass\n"
        "    time.sleep(0.002)\n")

    def __init__(self, path):
        self.log = path + ".growth"
        self.process = subprocess.Popen([sys.executable, "-c", self.WATCHER, path, self.log])
        self.points = []

    def finish(self):
        self.process.terminate()
        self.process.wait()
        with open(self.log) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    self.points.append((float(parts[0]), int(parts[1])))

    def rate(self):
        """The average pace, samples per real second."""
        points = [p for p in self.points if p[1] > 0]
        (t0, s0), (t1, s1) = points[0], points[-1]
        return (s1 - s0) / (t1 - t0)

    def to_ms(self):
        """A function from a sample's index to real milliseconds, interpolated between the moments
        the file was seen to grow."""
        growth = []
        for t, size in self.points:
            if not growth or size > growth[-1][1]:
                growth.append((t, size))
        t_first = growth[0][0]
        sizes = [size for _, size in growth]

        def convert(index):
            i = min(max(bisect.bisect_left(sizes, index), 1), len(growth) - 1)
            (ta, sa), (tb, sb) = growth[i - 1], growth[i]
            t = ta + (tb - ta) * (index - sa) / (sb - sa)
            return (t - t_first) * 1000.0

        return convert


def read_samples(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 4 * 4])
    return samples


def tone_runs(samples, min_gap=4):
    """(first, end) of each stretch of sound; silence is exact zeros, min_gap of them at least."""
    runs = []
    i, n = 0, len(samples)
    while i < n:
        while i < n and samples[i] == 0.0:
            i += 1
        if i >= n:
            break
        start = i
        zeros = 0
        while i < n:
            if samples[i] == 0.0:
                zeros += 1
                if zeros >= min_gap:
                    break
            else:
                zeros = 0
            i += 1
        runs.append((start, i - zeros))
    return runs


def pieces_of_run(samples, start, end, rate):
    """Splits a run into pieces of one nominal frequency: (first, end, hz)."""
    crossings = []
    for i in range(start + 1, end):
        a, b = samples[i - 1], samples[i]
        if a < 0.0 <= b:
            crossings.append(i - 1 + (-a) / (b - a))
    labels = []
    for c0, c1 in zip(crossings, crossings[1:]):
        hz = rate / (c1 - c0)
        nearest = min(NOMINAL_HZ, key=lambda f: abs(f - hz))
        labels.append((c0, c1, nearest if abs(nearest - hz) < 4 else None))
    pieces = []
    piece_start = start
    for index, (c0, c1, hz) in enumerate(labels):
        if index + 1 < len(labels) and labels[index + 1][2] != hz:
            pieces.append([piece_start, c1, hz])
            piece_start = c1
    pieces.append([piece_start, end, labels[-1][2] if labels else None])
    # One odd period at a change of frequency belongs to its neighbours.
    merged = []
    for piece in pieces:
        if merged and (piece[2] is None or piece[2] == merged[-1][2]) and \
                piece[1] - piece[0] < 1.5 * rate / 200:
            merged[-1][1] = piece[1]
        elif merged and merged[-1][2] is None and merged[-1][1] - merged[-1][0] < 1.5 * rate / 200:
            merged[-1][1:] = piece[1:]
        else:
            merged.append(piece)
    return merged


def edge_faults(samples, runs):
    """Tone starts and stops that jump instead of ramping."""
    peak = max(abs(x) for x in samples)
    faults = []
    for start, end in runs:
        first, last = abs(samples[start]), abs(samples[end - 1])
        head = max(abs(x) for x in samples[start:start + 24])
        tail = max(abs(x) for x in samples[max(start, end - 24):end])
        if first > 0.05 * peak or last > 0.05 * peak or head > 0.5 * peak or tail > 0.5 * peak:
            faults.append(f"tone at sample {start}-{end}: starts at {first:.3f}, ends at "
                          f"{last:.3f}, first 0.5 ms peak {head:.3f}, last {tail:.3f} "
                          f"(full {peak:.3f})")
    return faults


def analyse(samples, to_ms):
    """The sound as a list of events, each (kind, start_ms, details), and its faults; to_ms maps a
    sample's index to real milliseconds."""
    runs = tone_runs(samples)
    pieces = []
    for start, end in runs:
        for first, last, hz in pieces_of_run(samples, start, end, 48000.0):
            first_ms, last_ms = to_ms(int(first)), to_ms(int(last))
            pieces.append((first_ms, last_ms - first_ms, hz, to_ms(start), to_ms(end)))
    faults = edge_faults(samples, runs)
    events = []
    i = 0
    while i < len(pieces):
        start, length, hz, run_start, run_end = pieces[i]
        if hz in (210, 220, 230, 240) or (hz == 200 and i + 1 < len(pieces) and
                                          pieces[i + 1][2] == 210 and length < 100):
            # The winning tune, perhaps right behind the click of the last card.
            if hz == 200:
                events.append(("click", start, length))
                i += 1
            tune = pieces[i:i + 12]
            steps = [p[2] for p in tune]
            if steps != [210, 220, 230, 240] * 3:
                faults.append(f"tune at {start:.0f} ms plays {steps}")
            # A step's edges are found to one period of its pitch (where the crossings change
            # spacing); a round's, to the sample.
            for p in tune:
                if abs(p[1] - 200) > 1000 / p[2] + TOLERANCE_MS:
                    faults.append(f"tune step {p[2]} Hz at {p[0]:.0f} ms lasts {p[1]:.2f} ms")
            rounds = [(p[3], p[4]) for p in tune[0:12:4]]
            # The first round may follow the last card's click without a break; its end is
            # exact all the same.
            for first, end in rounds[1:] if hz == 200 else rounds:
                if abs(end - first - 800 - FADE_MS) > TOLERANCE_MS:
                    faults.append(f"the tune's round at {first:.0f} ms lasts {end - first:.2f} ms")
            for (_, a), (_, b) in zip(rounds, rounds[1:]):
                if abs(b - a - 1600) > TOLERANCE_MS:
                    faults.append(f"the tune's round ending at {b:.0f} ms ends {b - a:.2f} ms "
                                  f"after the one before, not 1600")
            events.append(("win", tune[0][0], sum(p[1] for p in tune)))
            i += 12
            continue
        if hz == 200:
            # Pieces of 200 Hz with no silence between them are one sound to the ear.
            j = i
            while j + 1 < len(pieces) and pieces[j + 1][2] == 200 and \
                    pieces[j + 1][0] - (pieces[j][0] + pieces[j][1]) < 12:
                j += 1
            total = pieces[j][0] + pieces[j][1] - start - FADE_MS
            # Buzzes run together only when the program started the next within the fade.
            if min(abs(total - n) for n in BUZZ_LENGTHS_MS) > TOLERANCE_MS + 3:
                faults.append(f"a 200 Hz stretch at {start:.0f} ms lasts {total:.2f} ms")
            if total < 300:
                events.append(("click", start, total))
            elif total < 1000:
                events.append(("error", start, total))
            else:
                events.append(("lose", start, total))
            i = j + 1
            continue
        faults.append(f"a tone of no expected pitch at {start:.0f} ms, {length:.0f} ms")
        i += 1
    return events, faults


def results_heard(audio):
    """The results the speaker has played so far: "win" or "lose" each."""
    events, _ = analyse(read_samples(audio), lambda index: index / 48.0)
    return [e[0] for e in events if e[0] in ("win", "lose")]


# --- The run ----------------------------------------------------------------------------------

def main():
    args = x_session.start("real-sound", __file__)
    if not isinstance(args, argparse.Namespace):
        return args

    root = tempfile.mkdtemp(prefix="real_sound_")
    failures = []
    try:
        smile, sad, hand_over = headless_references(args.binary, root)
        real = os.path.join(root, "real")
        os.makedirs(real)
        with open(os.path.join(real, "zorvadek.dat"), "wb") as f:
            f.write(bytes([1, 5, 0]))
        audio = os.path.join(real, "audio.raw")
        window = x_session.GameWindow(args.binary, real, args=["/CHEAT"], audio="disk",
                                      audio_file=audio,
                                      extra_env={"ZORVADEK_SOUND_LEAD_MS": LEAD_MS})
        window.key("Return")
        time.sleep(1.0)
        seen = []
        for hand in range(MAX_HANDS):
            window.key(*(WIN_KEYS if hand == 0 else LOSE_KEYS))
            # The bar still shows the end of the last hand until this deal replaces it.
            deadline = time.monotonic() + 60
            for over in (False, True):
                while True:
                    picture, _ = x_session.shrink(window.capture())
                    if (crop(picture, MESSAGE_BAR) == hand_over) == over:
                        break
                    if time.monotonic() > deadline:
                        raise RuntimeError(f"hand {hand + 1} did not end")
                    time.sleep(0.3)
            face = crop(picture, FACE)
            outcome = "win" if face == smile else "lose" if face == sad else "unknown face"
            # The tune is written after the lead and the disk driver's last buffers: the file is
            # read until this hand's result is in it.
            time.sleep(1.5)
            heard = x_session.wait_for(lambda: results_heard(audio),
                                       lambda heard: len(heard) >= hand + 1, limit=15, poll=1.0)
            if len(heard) != hand + 1:
                failures.append(f"hand {hand + 1}: {len(heard)} results heard in all")
                break
            print(f"hand {hand + 1}: the table shows a {outcome}, the speaker a {heard[-1]}")
            if heard[-1] != outcome:
                failures.append(f"hand {hand + 1}: table shows {outcome}, sound is {heard[-1]}")
            seen.append(heard[-1])
            if "win" in seen and "lose" in seen:
                break
        window.key("q")
        time.sleep(1.5)
        window.key("k")
        code, stderr = window.finish()
        if code != 0:
            failures.append(f"exit code {code}: {stderr.strip()}")
        events, faults = analyse(read_samples(audio), lambda index: index / 48.0)
        failures += faults
        if "lose" not in seen:
            failures.append(f"no losing hand in {MAX_HANDS} hands")
        kinds = [e[0] for e in events]
        print(f"heard {kinds.count('win')} winning tunes, {kinds.count('lose')} losing buzzes, "
              f"{kinds.count('error')} error buzzes, {kinds.count('click')} clicks")
        for kind, start, length in events:
            if kind != "click":
                print(f"  {kind} at {start:.0f} ms, {length:.0f} ms")
    finally:
        x_session.put_away(root, args.keep, failures, "real_sound_kept_", "files")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
