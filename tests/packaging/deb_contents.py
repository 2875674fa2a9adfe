#!/usr/bin/env python3
"""Makes the .deb from a build's CPack configuration in a scratch folder and checks what a user
would install: the program and the launcher where the launcher looks, the six pictures, the menu
entry, and every ELF program stripped of symbols and debug information.

    deb_contents.py CPACK_CONFIG
"""
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path


def section_names(path):
    """The names of an ELF64 little-endian file's sections, or None when it is not one."""
    data = path.read_bytes()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        return None
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
    strtab_offset, = struct.unpack_from("<Q", data, shoff + shstrndx * shentsize + 0x18)
    names = []
    for i in range(shnum):
        name_offset, = struct.unpack_from("<I", data, shoff + i * shentsize)
        start = strtab_offset + name_offset
        names.append(data[start:data.index(b"\0", start)].decode())
    return names


def main():
    config = sys.argv[1]
    root = Path(tempfile.mkdtemp(prefix="zorvadek-deb-"))
    failures = []
    try:
        subprocess.run(["cpack", "--config", config, "-G", "DEB", "-B", str(root)], check=True,
                       stdout=subprocess.DEVNULL)
        debs = list(root.glob("zorvadek_*.deb"))
        if len(debs) != 1:
            print("FAIL: one package expected, found", [p.name for p in debs])
            return 1
        tree = root / "tree"
        subprocess.run(["dpkg-deb", "-x", str(debs[0]), str(tree)], check=True)
        for wanted in ["usr/bin/zorvadek", "usr/lib/zorvadek/zorvadek",
                       "usr/share/applications/zorvadek.desktop"] + [
                           f"usr/share/zorvadek/pictures/{n}.ima"
                           for n in ("case", "ab", "down", "right", "cback", "vostra")]:
            if not (tree / wanted).is_file():
                failures.append(f"{wanted} is missing")
        programs = 0
        for path in sorted(p for p in tree.rglob("*") if p.is_file()):
            names = section_names(path)
            if names is None:
                continue
            programs += 1
            kept = [n for n in names if n == ".symtab" or n.startswith(".debug")]
            if kept:
                failures.append(f"{path.relative_to(tree)} is not stripped: {kept}")
        if programs == 0:
            failures.append("no program in the package")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
