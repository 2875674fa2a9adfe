"""The game's real window under Xvfb, driven by xdotool and read back by ImageMagick's import.

Pictures are (width, height, bytes) with three bytes per pixel, row by row.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests
# Larger than the 2x window, so that the pointer can also be outside it.
SCREEN = "-screen 0 1600x1200x24"
SCALE = 2


def missing_tools():
    return [tool for tool in ("xvfb-run", "xdotool", "import", "convert") if not shutil.which(tool)]


def reexec_under_xvfb(argv, screen=SCREEN):
    """Runs this script again inside a fresh Xvfb server, unless it already runs inside one."""
    if os.environ.get("ZORVADEK_IN_XVFB") == "1":
        return None
    env = dict(os.environ, ZORVADEK_IN_XVFB="1")
    return subprocess.call(["xvfb-run", "-a", "-s", screen] + argv, env=env)


def start_window_manager():
    """Starts openbox in this X session and returns its process once it manages the screen."""
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def supporting():
        return subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                              text=True, timeout=10).stdout

    if "window id" not in wait_for(supporting, lambda out: "window id" in out):
        manager.kill()
        manager.wait()
        raise RuntimeError("openbox did not start")
    return manager


def start(what, script):
    """Parses BINARY [--keep DIR] and makes sure the run is inside Xvfb.

    Returns the parsed arguments, or the exit code to end with: SKIP when a tool is missing, or
    the code of the run that went on inside a fresh Xvfb server.
    """
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--keep")
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        print(f"SKIP: the {what} test needs {', '.join(missing)}")
        return SKIP
    code = reexec_under_xvfb([sys.executable, os.path.abspath(script)] + sys.argv[1:])
    return args if code is None else code


def put_away(root, keep, failures, prefix, what):
    """Moves the scratch folder to KEEP (or a new folder) when asked or when something failed."""
    if keep or failures:
        keep = keep or tempfile.mkdtemp(prefix=prefix)
        shutil.rmtree(keep, ignore_errors=True)
        shutil.move(root, keep)
        print(f"{what} kept in {keep}")
    else:
        shutil.rmtree(root, ignore_errors=True)


def read_ppm(data):
    # P6 header: magic, width, height, maximum, each separated by whitespace.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    return width, height, pixels


def load_png(path):
    return read_ppm(subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                                   capture_output=True).stdout)


def wait_for(read, done, limit=10.0, poll=0.1):
    """Calls read() until done(value) holds or `limit` seconds have passed, and returns the last
    value read: what a window shows or holds is read once it is there, not at a guessed moment."""
    deadline = time.monotonic() + limit
    while True:
        value = read()
        if done(value) or time.monotonic() >= deadline:
            return value
        time.sleep(poll)


def window_properties(window_id, *names):
    """The X properties of a window as xprop prints them, by name."""
    out = subprocess.run(["xprop", "-id", window_id, *names], capture_output=True, text=True,
                         timeout=10).stdout
    found = {}
    for line in out.splitlines():
        name, _, value = line.partition(" = ")
        found[name.split("(")[0].strip()] = value.strip()
    return found


class GameWindow:
    def __init__(self, binary, workdir, args=(), audio="dummy", audio_file=None, extra_env=None,
                 park=True):
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER=audio)
        for name in ("HEADLESS_SCRIPT", "HEADLESS_OUT", "HEADLESS_TIME", "ZORVADEK_SCALE"):
            env.pop(name, None)
        if audio_file:
            env["SDL_DISKAUDIOFILE"] = audio_file
        env.update(extra_env or {})
        self.started = time.monotonic()
        self.process = subprocess.Popen([binary, *args], cwd=workdir, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                "^Zanbrel Poker$"], capture_output=True, text=True, timeout=30)
        ids = found.stdout.split()
        if not ids:
            self.process.kill()
            raise RuntimeError("no game window appeared")
        self.id = ids[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.id], check=False, timeout=10)
        if park:
            self.park_pointer()

    def capture(self):
        data = subprocess.run(["import", "-window", self.id, "-depth", "8", "ppm:-"], check=True,
                              capture_output=True, timeout=30).stdout
        return read_ppm(data)

    def wait_still(self, settle=1.2, limit=30.0, poll=0.3):
        """The picture once it has not changed for `settle` seconds."""
        deadline = time.monotonic() + limit
        last = self.capture()
        since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(poll)
            now = self.capture()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= settle:
                return now
        raise RuntimeError(f"the window kept changing for {limit} s")

    def key(self, *names):
        for name in names:
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True, timeout=10)
            time.sleep(0.05)

    def click(self, x, y):
        """A left click at the game's (x, y)."""
        subprocess.run(["xdotool", "mousemove", "--window", self.id, str(SCALE * x + 1),
                        str(SCALE * y + 1), "click", "1"], check=True, timeout=10)
        time.sleep(0.1)
        self.park_pointer()

    def pointer_out(self):
        """The pointer to the screen's corner, above and left of the window."""
        subprocess.run(["xdotool", "mousemove", "--window", self.id, "--", "-100", "-100"],
                       check=True, timeout=10)
        time.sleep(0.1)

    def park_pointer(self):
        # Bottom right: the pointer's arrow then lies off the picture but for its tip.
        subprocess.run(["xdotool", "mousemove", "--window", self.id, str(SCALE * 640 - 1),
                        str(SCALE * 480 - 1)], check=True, timeout=10)

    def finish(self, timeout=20):
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("the game did not end")
        return code, self.process.stderr.read().decode(errors="replace")


def shrink(picture):
    """The 640x480 picture behind a 2x window, and the number of 2x2 blocks that are not
    one colour (a crisp nearest-neighbour scale has none)."""
    width, height, pixels = picture
    out = bytearray()
    blurred = 0
    row = width * 3
    for y in range(0, height - 1, SCALE):
        top = pixels[y * row:(y + 1) * row]
        bottom = pixels[(y + 1) * row:(y + 2) * row]
        for x in range(0, width - 1, SCALE):
            p = top[x * 3:x * 3 + 3]
            if p != top[x * 3 + 3:x * 3 + 6] or p != bottom[x * 3:x * 3 + 3] or \
                    p != bottom[x * 3 + 3:x * 3 + 6]:
                blurred += 1
            out += p
    return (width // SCALE, height // SCALE, bytes(out)), blurred


def differences(a, b, masks=()):
    """Pixels that differ between two pictures of one size, outside the (x, y, w, h) masks."""
    width, height, pa = a
    if (width, height) != b[:2]:
        return [("size", (width, height), b[:2])]
    pb = b[2]
    masked = bytearray(width * height)
    for mx, my, mw, mh in masks:
        for y in range(max(0, my), min(height, my + mh)):
            masked[y * width + max(0, mx):y * width + min(width, mx + mw)] = \
                b"\x01" * (min(width, mx + mw) - max(0, mx))
    found = []
    row = width * 3
    for y in range(height):
        if pa[y * row:(y + 1) * row] == pb[y * row:(y + 1) * row]:
            continue
        for x in range(width):
            i = y * row + x * 3
            if not masked[y * width + x] and pa[i:i + 3] != pb[i:i + 3]:
                found.append((x, y, tuple(pa[i:i + 3]), tuple(pb[i:i + 3])))
    return found
