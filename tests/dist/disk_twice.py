#!/usr/bin/env python3
"""Builds the distribution disk twice into scratch folders and checks that both hold the same
files with the same bytes, stamps and modes, and that they match the disk of the build.

    disk_twice.py BUILT_DISK -- MAKE_DISK_COMMAND...   (the command takes -DOUT=<dir> -P <script>)
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def listing(disk):
    return {p.name: (p.read_bytes(), int(p.stat().st_mtime), p.stat().st_mode & 0o777)
            for p in sorted(Path(disk).iterdir())}


def main():
    built, command = sys.argv[1], sys.argv[sys.argv.index("--") + 1:]
    root = Path(tempfile.mkdtemp(prefix="zorvadek-disk-"))
    try:
        disks = []
        for name in ("one", "two"):
            out = root / name
            subprocess.run(command[:1] + [f"-DOUT={out}"] + command[1:], check=True)
            disks.append(listing(out))
        failures = []
        if disks[0] != disks[1]:
            failures.append("two builds differ: " + ", ".join(
                n for n in set(disks[0]) | set(disks[1]) if disks[0].get(n) != disks[1].get(n)))
        if listing(built) != disks[0]:
            failures.append("the build's disk differs from a fresh one")
        expected = {"SETUP.EXE", "SETUP.INI", "ZORVADEK.EX_", "README.TXT", "CASE.IMA", "AB.IMA",
                    "DOWN.IMA", "RIGHT.IMA", "CBACK.IMA", "VOSTRA.IMA"}
        if set(disks[0]) != expected:
            failures.append(f"disk files {sorted(disks[0])}")
        # Beside each disk, what its programs were stripped of.
        leftovers = [p.name for p in root.iterdir()
                     if p.name not in ("one", "two", "one.debug", "two.debug")]
        if leftovers:
            failures.append(f"left beside the disks: {leftovers}")
        for failure in failures:
            print("FAIL:", failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
