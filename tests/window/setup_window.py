#!/usr/bin/env python3
"""The installer in the real SDL2 window under Xvfb, used as a person would: a click made before
the pointer has moved, Alt+F4 and the box's letters, a press on the gradient while a box is open,
and the window's close button at a question.

Usage: setup_window.py BINARY [--keep DIR]
"""

import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_session  # noqa: E402

CONTINUE = (338, 283)  # the welcome dialog's Continue, in the 640x480 picture


def close_button(window_id):
    """What a window manager sends for the close button: WM_DELETE_WINDOW."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5), ("pad", ctypes.c_char * 96)]

    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(window_id)
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XSendEvent(display, int(window_id), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10)
    time.sleep(0.4)


def disk(root, overwrite):
    path = os.path.join(root, "disk1")
    os.makedirs(path)
    with open(os.path.join(path, "SETUP.INI"), "w") as f:
        f.write("[Application]\nName=Zorvadek\nDirectory=C:\\ZORVADEK\nSpaceRequired=10\n"
                f"[Files]\nONE.TXT=First,1,{overwrite}\n")
    with open(os.path.join(path, "ONE.TXT"), "w") as f:
        f.write("new\n")
    return path


class Setup:
    def __init__(self, binary, root, name, pointer_at=None):
        self.root = os.path.join(root, name)
        os.makedirs(self.root)
        self.drive_c = os.path.join(self.root, "c")
        os.makedirs(os.path.join(self.drive_c, "ZORVADEK"))
        with open(os.path.join(self.drive_c, "ZORVADEK", "ONE.TXT"), "w") as f:
            f.write("old\n")
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   WIN16_DRIVE_A=disk(self.root, "P"), WIN16_DRIVE_C=self.drive_c,
                   WIN16_PROGMAN="off")
        self.stderr = open(os.path.join(self.root, "stderr.txt"), "wb")
        self.process = subprocess.Popen([binary], cwd=self.root, env=env,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                "^Zorvadek Setup$"], capture_output=True, text=True, timeout=30)
        ids = found.stdout.split()
        if not ids:
            self.process.kill()
            raise RuntimeError("no installer window appeared")
        self.id = ids[0]
        # The place and size once they hold still: the window may still be placed or scaled.
        readings = []

        def read_geometry():
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.id],
                                   capture_output=True, text=True, timeout=10).stdout
            readings.append(dict(line.split("=", 1) for line in shell.split()))
            return readings[-3:]

        x_session.wait_for(read_geometry, lambda last: len(last) == 3 and
                           all(g == last[0] and "WIDTH" in g for g in last), poll=0.3)
        geometry = readings[-1]
        self.left, self.top = int(geometry["X"]), int(geometry["Y"])
        self.scale = int(geometry["WIDTH"]) / 640
        if pointer_at is not None:
            # Another window in front while the pointer is put in place, as when the user comes
            # back to the installer: the installer sees no motion before the click.
            cover = subprocess.Popen(["xclock", "-geometry", "3000x3000+0+0"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "XClock"],
                           capture_output=True, timeout=30)
            want = self.at(*pointer_at)
            for _ in range(50):
                xdo("mousemove", *want)
                where = subprocess.run(["xdotool", "getmouselocation", "--shell"],
                                       capture_output=True, text=True, timeout=10).stdout
                if f"X={want[0]}\nY={want[1]}\n" in where:
                    break
            else:
                raise RuntimeError("the pointer could not be placed")
            cover.kill()
            cover.wait()
            time.sleep(0.5)

    def at(self, x, y):
        """The screen point of the picture's (x, y)."""
        return (str(int(self.left + (x + 0.5) * self.scale)),
                str(int(self.top + (y + 0.5) * self.scale)))

    def key(self, name):
        xdo("key", "--window", self.id, name)

    def click(self, x, y):
        xdo("mousemove", *self.at(x, y), "click", "1")

    def shot(self, name):
        subprocess.run(["import", "-window", self.id, os.path.join(self.root, name)], check=True,
                       timeout=30)

    def finish(self):
        try:
            return self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        finally:
            self.stderr.close()

    def installed(self):
        with open(os.path.join(self.drive_c, "ZORVADEK", "ONE.TXT")) as f:
            return f.read()


def main():
    if not shutil.which("xclock"):
        print("SKIP: the installer window test needs xclock (x11-apps)")
        return x_session.SKIP
    args = x_session.start("installer window", __file__)
    if not hasattr(args, "binary"):
        return args
    root = tempfile.mkdtemp(prefix="setup-window-")
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    # The first click, made before the pointer has moved, counts; Alt+F4 asks the exit question,
    # N answers No; the close button then ends the destination stage with its code, unasked.
    run = Setup(args.binary, root, "first_click", pointer_at=CONTINUE)
    xdo("click", "1")
    run.key("alt+F4")
    run.shot("question.png")
    run.key("n")
    close_button(run.id)
    check(run.finish() == 2, "first click, Alt+F4, N, close button: exit code 2")

    # A press on the gradient while the unowned not-installed box is open leaves the box in front
    # with the keyboard: Return answers it.
    run = Setup(args.binary, root, "box_in_front")
    run.key("alt+F4")
    run.key("y")
    run.click(20, 460)
    run.shot("box.png")
    run.key("Return")
    check(run.finish() == 1, "box keeps the keyboard after a press on the gradient: exit code 1")

    # The close button at the overwrite question of the copy ends it as its Cancel would: exit
    # code 3, the old file kept.
    run = Setup(args.binary, root, "close_at_question")
    run.key("Return")
    run.key("Return")
    run.shot("overwrite.png")
    close_button(run.id)
    check(run.finish() == 3, "close button at the overwrite question: exit code 3")
    check(run.installed() == "old\n", "the old file stays")
    leftovers = sorted(os.listdir(os.path.join(run.drive_c, "ZORVADEK")))
    check(leftovers == ["ONE.TXT"], f"no temporary left ({leftovers})")

    x_session.put_away(root, args.keep, failures, "setup-window-", "installer window runs")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
