#!/usr/bin/env python3
"""Plays many hands headless with random holds and checks the books and the memory.

Usage: long_play.py BINARY [--hands N] [--compare M] [--seed S] [--keep DIR]

Two runs get the same script of N hands (sound off, so no tune pads the time): one plays all N,
the other opens the statistics and quits after the first M. Each must show one "Hand Result:" line
per hand played, statistics counters that add up to the hands played and agree with the announced
results, and a final score equal to the sum of the announced points. As both runs hold the same
script in memory, the peak resident memory of the long run must stay within 10 % of the short
run's.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Virtual milliseconds, with sound off: a button press animates for 600 ms, a card shows 500 ms
# after the one before it.
PRESS_MS = 600
CARD_MS = 500
SLACK_MS = 200

RESULT_NAMES = {
    500: "Royal Flush", 200: "Straight Flush", 150: "Five of a Kind", 100: "Four of a Kind",
    75: "Full House", 50: "Flush", 25: "Straight", 15: "Three of a Kind", 10: "Two Pairs",
    5: "One Pair",
}
STAT_LABELS = {
    "Royal Flush": "Royal Flush", "Straight Flush": "Straight Flush",
    "Five of a Kind": "Five of a Kind", "Four of a Kind": "Four of a Kind",
    "Full House": "Full House", "Flush": "Flush", "Straight": "Straight",
    "Three of a Kind": "Three of a Kind", "Two Pairs": "Two Pairs", "One Pair": "One Pair",
    "Loser": "You Lose",
}


END_OF_PLAY = ["key t", "wait 1000", "key Enter", "wait 1000", "key q", "wait 1000", "key k",
               "wait 1000"]


def make_script(hands, stop_after, rng, sound=False):
    # With sound, clicks lengthen every step and a result plays for up to 4.8 s.
    slack = SLACK_MS + (300 if sound else 0)
    result = 5000 if sound else 0
    lines = ["wait 500", "key Enter  # the About box", "wait 200"]
    for hand in range(hands):
        if hand == stop_after:
            lines += END_OF_PLAY  # the program ends here; the rest is never reached
        lines += ["key d", f"wait {PRESS_MS + 5 * CARD_MS + slack}"]
        held = [slot for slot in range(1, 6) if rng.random() < 0.5]
        for slot in held:
            # Mostly keys, now and then a click on the card or on its label, as a player would.
            choice = rng.random()
            x = 120 + 70 * (slot - 1) + rng.randint(0, 57)
            if choice < 0.7:
                lines.append(f"key {slot}")
            elif choice < 0.85:
                lines.append(f"click {x} {rng.randint(150, 239)}")
            else:
                lines.append(f"click {x} {rng.randint(240, 260)}")
            lines.append(f"wait {PRESS_MS + slack}")
        lines += ["key w", f"wait {PRESS_MS + CARD_MS * (5 - len(held)) + slack + result}"]
    lines += END_OF_PLAY
    return "\n".join(lines) + "\n"


def watch_peak(process):
    """The process's own peak resident memory (VmHWM), read until it ends. A child's ru_maxrss
    would not do: it counts the forking parent's pages too."""
    peak = 0
    path = f"/proc/{process.pid}/status"
    while process.poll() is None:
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.002)
    return peak


def run(binary, hands, played, seed, keep):
    work = tempfile.mkdtemp(prefix=f"long_play_{played}_")
    try:
        with open(os.path.join(work, "zorvadek.dat"), "wb") as f:
            f.write(bytes([0, 5, 0]))  # sound off, up to five discards
        script = os.path.join(work, "play.script")
        with open(script, "w") as f:
            f.write(make_script(hands, played, random.Random(seed)))
        env = dict(os.environ, HEADLESS_SCRIPT=script, HEADLESS_OUT=os.path.join(work, "out"))
        env.pop("HEADLESS_TIME", None)
        started = time.monotonic()
        with tempfile.TemporaryFile() as errors:
            process = subprocess.Popen([binary], cwd=work, env=env, stderr=errors)
            peak_kb = watch_peak(process)
            wall = time.monotonic() - started
            errors.seek(0)
            stderr = errors.read().decode(errors="replace")
        failures = []
        if process.returncode != 0:
            failures.append(f"exit code {process.returncode}: {stderr.strip()}")
        with open(os.path.join(work, "out", "text.log"), encoding="latin-1") as f:
            log = f.read().splitlines()
        failures += check_books(log, played)
        last_ms = int(log[-1].split(" ", 1)[0]) if log else 0
        return failures, peak_kb, wall, last_ms
    finally:
        if keep:
            os.makedirs(keep, exist_ok=True)
            dest = os.path.join(keep, f"{played}")
            shutil.rmtree(dest, ignore_errors=True)
            shutil.move(work, dest)
        else:
            shutil.rmtree(work, ignore_errors=True)


def check_books(log, hands):
    failures = []
    points = []
    tally = {}
    score_text = None
    stats = {}
    for line in log:
        parts = line.split(" ", 5)
        if len(parts) < 6:
            continue
        text = parts[5]
        m = re.fullmatch(r"Hand Result:\s*(-?\d+)  (.+)", text)
        if m:
            value, name = int(m.group(1)), m.group(2)
            expected = RESULT_NAMES.get(value, "You Lose")
            if name != expected:
                failures.append(f"result {value} announced as {name!r}, not {expected!r}")
            points.append(value)
            tally[name] = tally.get(name, 0) + 1
            continue
        m = re.fullmatch(r"Score:\s*(-?\d+)", text)
        if m:
            score_text = int(m.group(1))
            continue
        m = re.fullmatch(r"([A-Za-z ]+?)\s*: (-?\d+)", text)
        if m and m.group(1) in STAT_LABELS:
            stats[m.group(1)] = int(m.group(2))  # the last statistics screen wins
    if len(points) != hands:
        failures.append(f"{len(points)} hand results for {hands} hands")
    if score_text != sum(points):
        failures.append(f"score shows {score_text}, the results add up to {sum(points)}")
    if len(stats) != len(STAT_LABELS):
        failures.append(f"statistics screen shows {sorted(stats)}")
    elif sum(stats.values()) != hands:
        failures.append(f"statistics add up to {sum(stats.values())} for {hands} hands")
    for label, name in STAT_LABELS.items():
        if label in stats and stats[label] != tally.get(name, 0):
            failures.append(f"statistics {label}: {stats[label]}, announced {tally.get(name, 0)}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--hands", type=int, default=10000)
    parser.add_argument("--compare", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep")
    # Under AddressSanitizer freed memory waits in quarantine, so the peak grows with the work done
    # whatever the game does; the books are still checked there.
    parser.add_argument("--no-memory-check", action="store_true")
    args = parser.parse_args()
    peaks = {}
    ok = True
    for played in (args.compare, args.hands):
        failures, peak_kb, wall, last_ms = run(args.binary, args.hands, played, args.seed,
                                               args.keep)
        peaks[played] = peak_kb
        print(f"{played} hands: {wall:.1f} s real, {last_ms / 1000:.0f} s virtual, "
              f"peak RSS {peak_kb} KiB")
        for failure in failures:
            print(f"  FAIL: {failure}")
            ok = False
    low, high = peaks[args.compare], peaks[args.hands]
    if not args.no_memory_check and high > low * 1.10:
        print(f"FAIL: peak RSS grew from {low} KiB after {args.compare} hands to {high} KiB "
              f"after {args.hands}")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
