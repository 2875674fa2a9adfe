#!/usr/bin/env python3
"""The window's size and place on a laptop's screen and on a large one, under a window manager.

Usage: window_place.py BINARY

On each screen (Xvfb with openbox) the game's window must open at the largest whole factor whose
window and frame fit the screen, centred on it, then fill the screen at Alt+Enter and come back
to that size at Alt+Enter again. Skipped (exit code 77) where xvfb-run, xdotool, ImageMagick or
openbox is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_session  # noqa: E402

# Screen, and the factor the window must open at there.
SCREENS = [((1366, 768), 1), ((1920, 1200), 2)]


def geometry(window_id):
    """The window's inside (x, y, width, height) on the screen and its frame (left, right, top,
    bottom), or None for a frame the window manager has not set yet."""
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True,
                          timeout=10).stdout
    fields = {}
    for line in info.splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    inside = tuple(int(fields.get(name, "0")) for name in
                   ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    extents = x_session.window_properties(window_id, "_NET_FRAME_EXTENTS").get(
        "_NET_FRAME_EXTENTS")
    frame = tuple(int(v) for v in extents.split(",")) if extents else None
    return inside, frame


def settled(window_id, wanted_size):
    """The geometry once the window has the wanted size and a frame, read the same five times."""
    seen = []

    def read():
        seen.append(geometry(window_id))
        return seen[-5:]

    last = x_session.wait_for(read, lambda last: len(last) == 5 and all(g == last[0] for g in last)
                              and last[0][1] is not None and last[0][0][2:] == wanted_size)
    return last[-1]


def check_screen(binary, screen, factor):
    failures = []
    manager = x_session.start_window_manager()
    work = tempfile.mkdtemp(prefix="window_place_")
    try:
        window = x_session.GameWindow(binary, work, park=False)
        size = (640 * factor, 480 * factor)
        (x, y, width, height), frame = settled(window.id, size)
        if (width, height) != size:
            failures.append(f"{screen}: the window is {width}x{height}, not {size[0]}x{size[1]}")
        if frame is None:
            failures.append(f"{screen}: the window manager gave the window no frame")
        else:
            left, right, top, bottom = frame
            gaps = (x - left, screen[0] - (x + width + right), y - top,
                    screen[1] - (y + height + bottom))
            if min(gaps) < 0:
                failures.append(f"{screen}: the window and its frame reach off the screen "
                                f"(gaps left, right, top, bottom {gaps})")
            elif abs(gaps[0] - gaps[1]) > 1 or abs(gaps[2] - gaps[3]) > 1:
                failures.append(f"{screen}: the window is not centred (gaps {gaps})")
            print(f"{screen}: window {width}x{height} at ({x}, {y}), frame {frame}, gaps {gaps}")
        window.key("alt+Return")
        (_, _, width, height), _ = settled(window.id, screen)
        if (width, height) != screen:
            failures.append(f"{screen}: full screen is {width}x{height}")
        window.key("alt+Return")
        (_, _, width, height), _ = settled(window.id, size)
        if (width, height) != size:
            failures.append(f"{screen}: back from full screen the window is {width}x{height}")
        window.process.kill()
        window.process.wait()
    finally:
        manager.kill()
        manager.wait()
        shutil.rmtree(work, ignore_errors=True)
    return failures


def main():
    if len(sys.argv) == 5 and sys.argv[2] == "--screen":
        screen = (int(sys.argv[3].split("x")[0]), int(sys.argv[3].split("x")[1]))
        failures = check_screen(sys.argv[1], screen, int(sys.argv[4]))
        for failure in failures:
            print(f"FAIL: {failure}")
        return 1 if failures else 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    missing = x_session.missing_tools() + ([] if shutil.which("openbox") else ["openbox"])
    if missing:
        print(f"SKIP: the window placement test needs {', '.join(missing)}")
        return x_session.SKIP
    code = 0
    for (width, height), factor in SCREENS:
        argv = [sys.executable, os.path.abspath(__file__), sys.argv[1], "--screen",
                f"{width}x{height}", str(factor)]
        env = dict(os.environ, ZORVADEK_IN_XVFB="1")
        code |= subprocess.call(["xvfb-run", "-a", "-s", f"-screen 0 {width}x{height}x24"] + argv,
                                env=env)
    return code


if __name__ == "__main__":
    sys.exit(main())
