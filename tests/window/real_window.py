#!/usr/bin/env python3
"""Plays a short game in the real SDL2 window under Xvfb and compares the window, pixel for pixel,
with the headless pictures of the same moments.

Usage: real_window.py BINARY [--keep DIR]

Covers start-up (the table under the About box), a deal, a hold by a click on a card, a draw,
the options dialog, the exit confirmation and Quit with K, whose exit code must be 0. The real
window deals from the real clock, so what depends on the cards is masked: the five card faces,
the result line, the face and the score. So is the corner where the pointer is parked while it
is over the window; after it leaves, no pointer may be drawn at all, and over the table it is
drawn where it is. The window's title and icon are read back from the X server, a resize below
640x480 must be undone, and the picture's place and pixels are checked when the window is
resized, in the default whole-factor mode and in the fill mode.
"""

import argparse
import os
import time
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_session  # noqa: E402

CARD_MASKS = [(x, 150, 57, 80) for x in (120, 190, 260, 330, 400)]
RESULT_MASKS = [(179, 80, 282, 12), (130, 60, 36, 36), (432, 128, 110, 8)]
POINTER_MASK = [(622, 462, 18, 18)]

# Each moment: what the player does, the virtual wait the headless run gives it, and what is
# masked when the two pictures are compared. A click is ("click", x, y).
MOMENTS = [
    ("start", [], 2000, []),
    ("dealt", ["Enter", "d"], 4000, CARD_MASKS),
    ("held", [("click", 210, 200)], 1500, CARD_MASKS),
    ("drawn", ["w"], 4000, CARD_MASKS + RESULT_MASKS),
    ("options", ["o"], 1500, CARD_MASKS + RESULT_MASKS),
    ("table_again", ["Escape"], 1500, CARD_MASKS + RESULT_MASKS),
    ("exit", ["q"], 1500, CARD_MASKS + RESULT_MASKS),
]
LAST_KEY = "k"

XDOTOOL_NAMES = {"Enter": "Return", "Escape": "Escape"}
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
TITLE = "Zanbrel Poker"


def expected_icon():
    """The icon the game hands its window: width, height, then 0xAARRGGBB per pixel."""
    with open(os.path.join(ROOT, "game", "shell", "zorvadek_icon.txt")) as f:
        rows = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    return [len(rows[0]), len(rows)] + [0xFF000000 | PALETTE[int(c, 16)] for row in rows
                                        for c in row]


def window_icon(window_id):
    values = subprocess.run(["xprop", "-id", window_id, "-notype", "-f", "_NET_WM_ICON", "32c",
                             "=$0+", "_NET_WM_ICON"], capture_output=True, text=True,
                            timeout=10).stdout.partition("=")[2]
    return [int(v) for v in values.replace(",", " ").split() if v.isdigit()]


def window_size(window_id):
    size = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True,
                          timeout=10).stdout
    return int(size.split("Width:")[1].split()[0]), int(size.split("Height:")[1].split()[0])


def identity_failures(window_id):
    # The window may be mapped before its names and icon are set: each is read until it is there.
    titled = {"WM_NAME": f'"{TITLE}"', "_NET_WM_NAME": f'"{TITLE}"'}
    found = x_session.wait_for(lambda: x_session.window_properties(window_id, *titled),
                               lambda names: all(names.get(n) == v for n, v in titled.items()))
    failures = []
    for name in titled:
        if found.get(name) != f'"{TITLE}"':
            failures.append(f"{name} is {found.get(name)!r}, not {TITLE!r}")
    icon = x_session.wait_for(lambda: window_icon(window_id), lambda icon: len(icon) > 2)
    if icon != expected_icon():
        failures.append(f"_NET_WM_ICON holds {icon[:2]} and {len(icon) - 2} pixels, not the "
                        f"game's icon")
    # Never smaller than the picture at 1x: the game undoes the resize. The size is read until it
    # has held still for a second at 640x480 or more.
    subprocess.run(["xdotool", "windowsize", window_id, "300", "200"], timeout=10)
    sizes = []

    def read_size():
        sizes.append(window_size(window_id))
        return sizes[-10:]

    last = x_session.wait_for(read_size, lambda last: len(last) == 10 and
                              all(size == last[0] for size in last) and
                              last[0][0] >= 640 and last[0][1] >= 480)
    width, height = last[-1]
    if width < 640 or height < 480:
        failures.append(f"the window shrank to {width}x{height}")
    subprocess.run(["xdotool", "windowsize", "--sync", window_id, "1280", "960"], timeout=10)
    time.sleep(0.5)
    return failures


def compare(failures, name, seen, expected, masks):
    wrong = x_session.differences(seen, expected, masks)
    if wrong:
        xs = [w[0] for w in wrong]
        ys = [w[1] for w in wrong]
        failures.append(f"{name}: {len(wrong)} pixels differ in ({min(xs)}, {min(ys)})-"
                        f"({max(xs)}, {max(ys)}); first {wrong[0]}")
    return wrong


def sampled(picture, rect):
    """The 640x480 picture read off rect (x, y, w, h) of a capture at each pixel's centre."""
    width, _, pixels = picture
    x0, y0, w, h = rect
    out = bytearray()
    for y in range(480):
        row = (y0 + (2 * y + 1) * h // 960) * width
        for x in range(640):
            i = (row + x0 + (2 * x + 1) * w // 1280) * 3
            out += pixels[i:i + 3]
    return 640, 480, bytes(out)


def resized_failures(window, expected, mode):
    """The window made 1400 x 1000: the picture's place, its bars and what it shows."""
    subprocess.run(["xdotool", "windowsize", "--sync", window.id, "1400", "1000"], timeout=10)
    time.sleep(0.5)
    picture = window.wait_still()
    width, height, pixels = picture
    failures = []
    if (width, height) != (1400, 1000):
        return [f"{mode}: the window is {width}x{height} after resizing to 1400x1000"]
    # Whole: twice the picture, centred; fill: the largest 4:3 rectangle, 1333 x 1000.
    rect = (60, 20, 1280, 960) if mode == "whole" else (33, 0, 1333, 1000)
    x, y, w, h = rect
    for bx, by in ((x // 2, height // 2), (x + w + (width - x - w) // 2, height // 2)):
        if pixels[(by * width + bx) * 3:(by * width + bx) * 3 + 3] != b"\0\0\0":
            failures.append(f"{mode}: the bar at ({bx}, {by}) is not black")
    seen = sampled(picture, rect)
    wrong = x_session.differences(seen, expected, CARD_MASKS + RESULT_MASKS + POINTER_MASK)
    # Fill mode smooths only where the enlarged pixels meet: all but a few edges stay true.
    allowed = 0 if mode == "whole" else 640 * 480 // 50
    if len(wrong) > allowed:
        failures.append(f"{mode}: {len(wrong)} of the picture's pixels differ from the headless "
                        f"one (at most {allowed})")
    print(f"resized, {mode}: {len(wrong)} pixels differ")
    return failures


def headless_script():
    lines = ["move 639 479"]
    for name, inputs, wait_ms, _ in MOMENTS:
        for item in inputs:
            if isinstance(item, tuple):
                lines.append(f"click {item[1]} {item[2]}")
            else:
                lines.append(f"key {item}")
            lines.append("wait 100")
        lines += [f"wait {wait_ms}", f"snap {name}.png"]
    lines += [f"key {LAST_KEY}", "wait 2000"]
    return "\n".join(lines) + "\n"


def fresh_dir(root, name):
    path = os.path.join(root, name)
    os.makedirs(path)
    with open(os.path.join(path, "zorvadek.dat"), "wb") as f:
        f.write(bytes([0, 5, 0]))  # sound off: the real run waits for no tunes
    return path


def write_ppm(path, picture):
    width, height, pixels = picture
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height) + pixels)


def main():
    args = x_session.start("real-window", __file__)
    if not isinstance(args, argparse.Namespace):
        return args

    root = tempfile.mkdtemp(prefix="real_window_")
    failures = []
    try:
        headless = fresh_dir(root, "headless")
        with open(os.path.join(headless, "moments.script"), "w") as f:
            f.write(headless_script())
        env = dict(os.environ, HEADLESS_SCRIPT="moments.script", HEADLESS_OUT="out")
        env.pop("HEADLESS_TIME", None)
        result = subprocess.run([args.binary], cwd=headless, env=env, capture_output=True,
                                timeout=60)
        if result.returncode != 0:
            print(f"FAIL: the headless run ended with {result.returncode}: "
                  f"{result.stderr.decode(errors='replace')}")
            return 1

        real = fresh_dir(root, "real")
        window = x_session.GameWindow(args.binary, real, park=False)
        start = os.path.join(headless, "out", "start.png")
        failures += identity_failures(window.id)
        # Over the table the arrow is drawn where the pointer is, and nowhere else.
        subprocess.run(["xdotool", "mousemove", "--window", window.id, "400", "600"], timeout=10)
        seen, _ = x_session.shrink(window.wait_still())
        wrong = x_session.differences(seen, x_session.load_png(start))
        if not wrong or any(not (200 <= w[0] < 216 and 300 <= w[1] < 316) for w in wrong):
            failures.append(f"the pointer at (200, 300): {len(wrong)} pixels differ, "
                            f"{wrong[:1]}")
        window.park_pointer()
        for name, inputs, _, masks in MOMENTS:
            for item in inputs:
                if isinstance(item, tuple):
                    window.click(item[1], item[2])
                else:
                    window.key(XDOTOOL_NAMES.get(item, item))
            seen, blurred = x_session.shrink(window.wait_still())
            write_ppm(os.path.join(real, f"{name}.ppm"), seen)
            expected = x_session.load_png(os.path.join(headless, "out", f"{name}.png"))
            wrong = x_session.differences(seen, expected, masks + POINTER_MASK)
            if blurred:
                failures.append(f"{name}: {blurred} window pixel blocks are not one colour")
            if wrong:
                xs = [w[0] for w in wrong]
                ys = [w[1] for w in wrong]
                failures.append(f"{name}: {len(wrong)} pixels differ in ({min(xs)}, {min(ys)})-"
                                f"({max(xs)}, {max(ys)}); first {wrong[0]}")
            print(f"{name}: {'ok' if not wrong and not blurred else 'DIFFERS'}")
        # The pointer leaves: it is no longer drawn.
        window.pointer_out()
        seen, _ = x_session.shrink(window.wait_still())
        last = x_session.load_png(os.path.join(headless, "out", f"{MOMENTS[-1][0]}.png"))
        if not compare(failures, "after the pointer left", seen, last, MOMENTS[-1][3]):
            print("after the pointer left: no pointer drawn")
        failures += resized_failures(window, last, "whole")
        window.key(LAST_KEY)
        code, stderr = window.finish()
        if code != 0:
            failures.append(f"exit code {code} after K, stderr: {stderr.strip()}")
        else:
            print("exit code 0")

        # The fill mode, chosen by the environment, on the table under the About box.
        fill = x_session.GameWindow(args.binary, fresh_dir(root, "fill"),
                                    extra_env={"ZORVADEK_SCALE": "fill"})
        fill.wait_still()
        failures += resized_failures(fill, x_session.load_png(start), "fill")
        fill.process.kill()
        fill.process.wait()
    finally:
        x_session.put_away(root, args.keep, failures, "real_window_kept_", "pictures")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
