#!/usr/bin/env python3
"""Installs the game from a copy of its distribution disk in a scratch folder away from the build
tree, headless, into scratch homes, and checks what the installation left: the files and their
stamps, the menu entries the disk's Program Manager wrote, the launcher (run), the read-me opened
in the disk's Notepad; then the same installation over the files, and one with Program Manager
unavailable.

    install_test.py --disk build/dist/disk1 --game build/game/shell/zorvadek --objcopy objcopy
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)
    return condition


def desktop_values(path):
    """The keys of a desktop file's [Desktop Entry], the string escapes undone."""
    values = {}
    for line in Path(path).read_text().splitlines():
        if "=" not in line or line.startswith("["):
            continue
        key, raw = line.split("=", 1)
        value, i = "", 0
        while i < len(raw):
            if raw[i] == "\\" and i + 1 < len(raw):
                i += 1
                value += {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(raw[i], raw[i])
            else:
                value += raw[i]
            i += 1
        values[key] = value
    return values


def exec_arguments(exec_value):
    """An Exec value split by the Desktop Entry quoting rules; %% is a literal %."""
    args, i = [], 0
    while i < len(exec_value):
        if exec_value[i] == " ":
            i += 1
            continue
        arg = ""
        if exec_value[i] == '"':
            i += 1
            while i < len(exec_value) and exec_value[i] != '"':
                if exec_value[i] == "\\" and i + 1 < len(exec_value):
                    i += 1
                arg += exec_value[i]
                i += 1
            i += 1
        else:
            while i < len(exec_value) and exec_value[i] != " ":
                arg += exec_value[i]
                i += 1
        if "%" in arg:
            check("%%" in arg or "%" not in arg.replace("%%", ""), f"field code in {arg!r}")
            arg = arg.replace("%%", "%")
        args.append(arg)
    return args


class Home:
    """A scratch user: XDG folders, a runtime directory and drive C:."""

    def __init__(self, root, name):
        self.root = Path(root) / name
        self.data = self.root / "data"
        self.config = self.root / "config"
        self.run = self.root / "run"
        self.drive_c = self.root / "c"
        for d in (self.data, self.config, self.run, self.drive_c):
            d.mkdir(parents=True, exist_ok=True)
        self.run.chmod(0o700)

    def environment(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("HEADLESS_", "WIN16_", "XDG_")) and k != "DISPLAY"}
        env.update(HOME=str(self.root), TZ="UTC", XDG_DATA_HOME=str(self.data),
                   XDG_CONFIG_HOME=str(self.config), XDG_RUNTIME_DIR=str(self.run),
                   WIN16_DRIVE_C=str(self.drive_c), WIN16_PROGMAN_IDLE_MS="1500")
        env.update(extra)
        return env

    def wait_for_progman_to_quit(self):
        for _ in range(100):
            if not any(p.suffix != ".lock" for p in (self.run / "zorvadek-dde").glob("*")):
                return True
            time.sleep(0.1)
        return False


def run_setup(home, disk, name, script, child_script=None, **extra):
    """setup from the disk, headless; its output into a folder of its own. The exit code."""
    out = home.root / name
    out.mkdir()
    (out / "script.txt").write_text(script)
    env = home.environment(HEADLESS_SCRIPT=str(out / "script.txt"), HEADLESS_OUT=str(out), **extra)
    if child_script is not None:
        (out / "child.txt").write_text(child_script)
        env["WIN16_CHILD_SCRIPT"] = str(out / "child.txt")
    # Program Manager outlives setup and keeps its output open: files, not pipes.
    with open(out / "stdout", "wb") as so, open(out / "stderr", "wb") as se:
        code = subprocess.run([str(Path(disk) / "SETUP.EXE")], env=env, cwd=out,
                              stdin=subprocess.DEVNULL, stdout=so, stderr=se, timeout=120).returncode
    return code, out


def install_script():
    """Continue twice; the lines that follow (the answers to the boxes after the copy) wait for
    their buttons, however long the copy takes."""
    return "wait 500\npress Continue\npress Continue\n"


PICTURES = ["CASE.IMA", "AB.IMA", "DOWN.IMA", "RIGHT.IMA", "CBACK.IMA", "VOSTRA.IMA"]


def check_installed_files(installed, disk, game):
    check((installed / "ZORVADEK.EXE").read_bytes() == Path(game).read_bytes(),
          "ZORVADEK.EXE expands to the built game byte for byte")
    for name in PICTURES + ["README.TXT"]:
        check((installed / name).read_bytes() == (Path(disk) / name).read_bytes(),
              f"{name} equals the disk's")
    for name in PICTURES + ["README.TXT", "ZORVADEK.EXE"]:
        source = Path(disk) / ("ZORVADEK.EX_" if name == "ZORVADEK.EXE" else name)
        check(int((installed / name).stat().st_mtime) == int(source.stat().st_mtime),
              f"{name} carries the disk's stamp")


def check_menu_entries(home, progman):
    launchers = sorted((home.data / "applications").glob("zorvadek-progman-*.desktop"))
    if not check(len(launchers) == 1, f"one launcher, found {[p.name for p in launchers]}"):
        return None
    entry = desktop_values(launchers[0])
    installed = home.drive_c / "ZANBREL"
    check(entry.get("Type") == "Application", "launcher Type=Application")
    check(entry.get("Name") == "Zanbrel Poker", f"launcher Name, got {entry.get('Name')!r}")
    check(exec_arguments(entry.get("Exec", "")) == [str(installed / "ZORVADEK.EXE")],
          f"launcher Exec, got {entry.get('Exec')!r}")
    check(entry.get("Path") == str(installed), f"launcher Path, got {entry.get('Path')!r}")
    # The game carries its icon through the disk's strip and compression: the launcher shows it.
    icon = Path(entry.get("Icon", ""))
    check(icon.parent == home.data / "icons" / "hicolor" / "32x32" / "apps" and icon.is_file(),
          f"launcher Icon is the game's own, got {entry.get('Icon')!r}")
    if icon.is_file():
        png = icon.read_bytes()
        check(png[:8] == b"\x89PNG\r\n\x1a\n" and png[16:24] == bytes([0, 0, 0, 32, 0, 0, 0, 32]),
              "the icon is a 32x32 PNG")
    validate = shutil.which("desktop-file-validate")
    if validate:
        for path in [launchers[0]] + list((home.data / "desktop-directories").glob("*.directory")):
            result = subprocess.run([validate, str(path)], capture_output=True, text=True)
            check(result.returncode == 0, f"desktop-file-validate {path.name}: {result.stdout}")
    menus = list((home.config / "menus" / "applications-merged").glob("zorvadek-progman-*.menu"))
    check(len(menus) == 1, "one merged menu")
    if menus:
        menu = menus[0].read_text()
        check(f"<Filename>{launchers[0].name}</Filename>" in menu, "the menu names the launcher")
        directory = menus[0].stem + ".directory"
        check(f"<Directory>{directory}</Directory>" in menu, "the menu names its directory")
        check(desktop_values(home.data / "desktop-directories" / directory).get("Name") ==
              "Zanbrel Poker", "the submenu is called Zanbrel Poker")
    listing = subprocess.run(["PROGMAN.EXE", "--list"], executable=progman, env=home.environment(),
                             capture_output=True, text=True, timeout=30)
    check(listing.stdout == "Zanbrel Poker\n  Zanbrel Poker = C:\\ZANBREL\\ZORVADEK.EXE\n",
          f"progman --list, got {listing.stdout!r}")
    return entry


def check_launcher_runs(home, entry):
    args = exec_arguments(entry["Exec"])
    out = home.root / "game"
    out.mkdir()
    (out / "script.txt").write_text("key Space\nwait 1000\nkey D\nwait 5000\nkey Escape\n"
                                    "wait 2000\nkey K\n")
    env = home.environment(HEADLESS_SCRIPT=str(out / "script.txt"), HEADLESS_OUT=str(out))
    code = subprocess.run(args, cwd=entry["Path"], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=120).returncode
    check(code == 0, f"the launcher's game ends with 0, got {code}")
    text = (out / "text.log").read_text() if (out / "text.log").exists() else ""
    check(len(text.splitlines()) > 10, "the game drew its table")
    check((Path(entry["Path"]) / "zorvadek.dat").exists(),
          "the game ran in its own directory (its settings file is there)")


def check_notepad(out, installed):
    log = out / "notepad" / "ui.log"
    for _ in range(100):
        if log.exists() and "close window" in log.read_text():
            break
        time.sleep(0.1)
    ui = log.read_text() if log.exists() else ""
    check('show window "Notepad - README.TXT"' in ui, f"Notepad showed README.TXT: {ui!r}")
    check(f"notepad open {installed / 'README.TXT'}" in ui, "Notepad opened the installed file")
    text = (out / "notepad" / "text.log").read_text() if (out / "notepad" / "text.log").exists() else ""
    check("ZANBREL POKER" in text, "Notepad drew the read-me's first lines")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--disk", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--objcopy", required=True)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="zorvadek-install-")
    try:
        # The disk as a user has it: copied whole (stamps and modes kept) into a folder of its own,
        # so nothing of the build tree around it can stand in for what it lacks.
        disk = Path(root) / "floppy"
        shutil.copytree(args.disk, disk)
        args.disk = str(disk)
        # SETUP.EXE is Program Manager too when started under that name.
        args.progman = str(disk / "SETUP.EXE")
        # The game installs as it was shipped: stripped.
        game = Path(root) / "ZORVADEK.EXE"
        subprocess.run([args.objcopy, "--strip-all", args.game, str(game)], check=True)
        args.game = str(game)

        # 1. A first installation: Continue, Continue, and Yes to the read-me.
        home = Home(root, "home")
        code, out = run_setup(home, args.disk, "first", install_script() + "answer Yes\n",
                              child_script="wait 100\nkey PgDn\nwait 100\nkey Escape\n")
        check(code == 0, f"first installation ends with 0, got {code}")
        ui = (out / "ui.log").read_text()
        check("dde execute [CreateGroup(Zanbrel Poker)]"
              "[AddItem(C:\\ZANBREL\\ZORVADEK.EXE,Zanbrel Poker)] -> accepted" in ui,
              "Program Manager accepted the group")
        check("exec C:\\WINDOWS\\NOTEPAD.EXE C:\\ZANBREL\\README.TXT" in ui, "Notepad was started")
        installed = home.drive_c / "ZANBREL"
        check_installed_files(installed, args.disk, args.game)
        entry = check_menu_entries(home, args.progman)
        if entry:
            check_launcher_runs(home, entry)
        check_notepad(out, installed)
        check(home.wait_for_progman_to_quit(), "Program Manager quits once idle")

        # 2. Again over the files: D keeps a copy two seconds newer and replaces one of equal
        # stamp; Y replaces even a newer one. No to the read-me.
        stamp = int((Path(args.disk) / "CASE.IMA").stat().st_mtime)
        for name, mtime in (("CASE.IMA", stamp + 2), ("AB.IMA", stamp), ("README.TXT", stamp + 2)):
            (installed / name).write_bytes(b"changed by the user")
            os.utime(installed / name, (mtime, mtime))
        code, out = run_setup(home, args.disk, "second", install_script() + "answer No\n")
        check(code == 0, f"second installation ends with 0, got {code}")
        check((installed / "CASE.IMA").read_bytes() == b"changed by the user",
              "D keeps a destination two seconds newer")
        check((installed / "AB.IMA").read_bytes() == (Path(args.disk) / "AB.IMA").read_bytes(),
              "D replaces a destination of equal date and time")
        check((installed / "README.TXT").read_bytes() ==
              (Path(args.disk) / "README.TXT").read_bytes(), "Y replaces a newer destination")
        check_menu_entries(home, args.progman)
        check(not (out / "notepad").exists(), "no Notepad after No")
        check(home.wait_for_progman_to_quit(), "Program Manager quits once idle")

        # 3. Program Manager unavailable: the files are copied, the group is not, exit code 4.
        home = Home(root, "noprogman")
        code, out = run_setup(home, args.disk, "off", install_script() + "answer OK\nwait 1000\nanswer OK\n",
                              WIN16_PROGMAN="off")
        check(code == 4, f"without Program Manager the exit code is 4, got {code}")
        ui = (out / "ui.log").read_text()
        check('msgbox "Group Creation Error"' in ui, "the group error was shown")
        check("has not been properly installed" in ui, "the not-installed box was shown")
        check_installed_files(home.drive_c / "ZANBREL", args.disk, args.game)
        check(not list((home.data / "applications").glob("*.desktop")), "no launcher")
    finally:
        if FAILURES or args.keep:
            print("kept", root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed")
        return 1
    print("installation checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
