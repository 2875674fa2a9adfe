#!/usr/bin/env python3
"""Plays a short game in the real SDL2 window under Xvfb and compares the window, pixel for pixel,
with the headless pictures of the same moments.

Usage: real_window.py BINARY [--keep DIR]

Covers start-up (the table under the About box), a deal, a hold by a click on a card, a draw,
the options dialog, the exit confirmation and Quit with K, whose exit code must be 0. The real
window deals from the real clock, so what depends on the cards is masked: the five card faces,
the result line, the face and the score. So is the corner where the pointer is parked.
"""

import argparse
import os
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
        window = x_session.GameWindow(args.binary, real)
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
        window.key(LAST_KEY)
        code, stderr = window.finish()
        if code != 0:
            failures.append(f"exit code {code} after K, stderr: {stderr.strip()}")
        else:
            print("exit code 0")
    finally:
        x_session.put_away(root, args.keep, failures, "real_window_kept_", "pictures")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
