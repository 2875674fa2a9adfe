#!/usr/bin/env python3
"""Builds the game as a packager does, in a scratch folder: configured with the default install
folders, installed with DESTDIR, and made into a .deb. Checks what a user would install: the
programs in bin/ when installed from the build and in games/ in the .deb, the program and the
launcher where the launcher looks, the six pictures, the menu entry and its metainfo, the manual
pages (they render without a warning), the copyright file and the changelog, every ELF program
stripped of symbols, debug information and the .comment section, and lintian's verdict (no
error, no warning) when lintian is installed.

    deb_contents.py SOURCE_DIR VERSION WERROR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

PICTURES = ("case", "ab", "down", "right", "cback", "vostra")
APP_ID = "invalid.zorvadek.zorvadek"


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


def run(command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **kwargs)


def check_tree(tree, failures, packaged, version):
    """The installed files below usr/ of TREE; PACKAGED when it is the .deb's (stripped, the
    programs in games/ rather than the build's bin/)."""
    usr = tree / "usr"
    bindir, other = ("games", "bin") if packaged else ("bin", "games")
    wanted = [f"{bindir}/zorvadek", f"{bindir}/zorvadek-odds", "libexec/zorvadek/zorvadek",
              "share/applications/zorvadek.desktop", f"share/metainfo/{APP_ID}.metainfo.xml",
              "share/man/man6/zorvadek.6.gz", "share/man/man6/zorvadek-odds.6.gz",
              "share/doc/zorvadek/copyright", "share/doc/zorvadek/changelog.gz"]
    wanted += [f"share/zorvadek/pictures/{name}.ima" for name in PICTURES]
    wanted += [f"share/icons/hicolor/{n}x{n}/apps/zorvadek.png" for n in (16, 24, 32, 48, 256)]
    for name in wanted:
        if not (usr / name).is_file():
            failures.append(f"usr/{name} is missing")
    if (usr / other).exists():
        failures.append(f"usr/{other}/ holds " + ", ".join(p.name for p in (usr / other).iterdir()))
    programs = 0
    for path in sorted(p for p in tree.rglob("*") if p.is_file()):
        names = section_names(path)
        if names is None:
            continue
        programs += 1
        kept = [n for n in names if n == ".comment" or (packaged and (
            n == ".symtab" or n.startswith(".debug")))]
        if kept:
            failures.append(f"{path.relative_to(tree)} keeps {kept}")
    if programs != 2:
        failures.append(f"{programs} programs installed, not 2")
    # The launcher starts the installed game from wherever the tree lies, the .deb's moved to
    # games/ too.
    env = dict(os.environ, XDG_DATA_HOME=str(tree.parent / "data"), HEADLESS_SCRIPT="/dev/null")
    env.pop("DISPLAY", None)
    result = subprocess.run([str(usr / bindir / "zorvadek")], env=env, cwd="/",
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 124:
        failures.append(f"the installed launcher ended with {result.returncode}: {result.stderr}")
    said = subprocess.run([str(usr / bindir / "zorvadek-odds"), "--version"],
                          capture_output=True, text=True).stdout
    if said != f"zorvadek-odds {version}\n":
        failures.append(f"zorvadek-odds --version says {said!r}, not version {version}")


def check_pages(tree, failures):
    """The manual pages render without a warning; the metainfo passes appstreamcli."""
    for page in sorted((tree / "usr/share/man/man6").glob("*.6.gz")):
        result = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True,
                                text=True, env=dict(os.environ, MANWIDTH="80"))
        if result.returncode != 0 or result.stderr.strip() or "NAME" not in result.stdout:
            failures.append(f"{page.name} does not render cleanly: {result.stderr.strip()}")
    if shutil.which("appstreamcli"):
        metainfo = tree / f"usr/share/metainfo/{APP_ID}.metainfo.xml"
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--no-color",
                                 str(metainfo)], capture_output=True, text=True)
        if result.returncode != 0:
            failures.append("appstreamcli refuses the metainfo:\n" + result.stdout)
    else:
        print("appstreamcli is not installed: the metainfo is not validated")


def main():
    source, version, werror = sys.argv[1:4]
    root = Path(tempfile.mkdtemp(prefix="zorvadek-deb-"))
    failures = []
    try:
        build = root / "build"
        run(["cmake", "-S", source, "-B", str(build), "-G", "Ninja",
             "-DCMAKE_BUILD_TYPE=Release", f"-DZORVADEK_WERROR={werror}",
             "-DZORVADEK_TESTS=OFF", "-DZORVADEK_BENCH=OFF"])
        run(["cmake", "--build", str(build), "--target", "package_files",
             "-j", os.environ.get("ZORVADEK_JOBS", "4")])

        installed = root / "installed"
        run(["cmake", "--install", str(build), "--prefix", "/usr"],
            env=dict(os.environ, DESTDIR=str(installed)))
        check_tree(installed, failures, False, version)
        check_pages(installed, failures)

        run(["cpack", "--config", str(build / "CPackConfig.cmake"), "-G", "DEB",
             "-B", str(root / "deb")], cwd=build)
        debs = list((root / "deb").glob("zorvadek_*.deb"))
        if len(debs) != 1:
            failures.append(f"one package expected, found {[p.name for p in debs]}")
        else:
            tree = root / "tree"
            run(["dpkg-deb", "-x", str(debs[0]), str(tree)])
            check_tree(tree, failures, True, version)
            if shutil.which("lintian"):
                # lintian unpacks into TMPDIR and leaves folders behind: keep them in scratch.
                lintian_tmp = root / "lintian-tmp"
                lintian_tmp.mkdir()
                result = subprocess.run(["lintian", "--display-info", str(debs[0])],
                                        capture_output=True, text=True,
                                        env=dict(os.environ, TMPDIR=str(lintian_tmp)))
                print(result.stdout, end="")
                bad = [line for line in result.stdout.splitlines()
                       if line.startswith(("E:", "W:"))]
                if bad or result.returncode != 0:
                    failures.append("lintian: " + ("\n".join(bad) or result.stderr))
            else:
                print("lintian is not installed: the package is not judged")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
