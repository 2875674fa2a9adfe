#!/usr/bin/env python3
"""Runs one end-to-end case against a real binary under the headless host and checks its results.

Usage: run_case.py [--keep] BINARY CASE_FILE

The case format is described in README.md beside this file.
"""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree
import zlib
from datetime import datetime, timedelta


class CaseError(Exception):
    pass


# --- Reading a case ---------------------------------------------------------------------------

def parse_case(path):
    """Returns a list of (header, lines) in file order; the header is the text inside [ ]."""
    sections = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("[") and line.rstrip().endswith("]"):
                current = (line.strip()[1:-1].strip(), [], number)
                sections.append(current)
                continue
            if current is None:
                if line.strip() and not line.lstrip().startswith("#"):
                    raise CaseError(f"{path}:{number}: text before the first [section]")
                continue
            current[1].append((number, line))
    return sections


def content_lines(lines):
    """Drops blank lines and '#' comments (the script keeps its own, the host skips them)."""
    return [(n, l) for n, l in lines if l.strip() and not l.lstrip().startswith("#")]


def expand(text, variables):
    for name, value in variables.items():
        text = text.replace("{" + name + "}", value)
    return text


STAMP_FORMAT = "%Y-%m-%d %H:%M:%S"


def parse_stamp(text, where):
    """'YYYY-MM-DD HH:MM:SS', local time, as a datetime."""
    try:
        return datetime.strptime(text.strip(), STAMP_FORMAT)
    except ValueError:
        raise CaseError(f"{where}: expected a local time as YYYY-MM-DD HH:MM:SS, not "
                        f"{text.strip()!r}")


def file_bytes(lines, case_dir, variables, where):
    """File content from 'hex ..', 'text ..' (one line with a newline) and 'copy PATH' lines."""
    return file_content(lines, case_dir, variables, where, stamps=False)[0]


def file_content(lines, case_dir, variables, where, stamps=True):
    """As file_bytes, and with stamps also 'mtime YYYY-MM-DD HH:MM:SS': (bytes, datetime or None)."""
    data = bytearray()
    stamp = None
    for number, line in lines:
        if not line.strip():
            continue
        verb, _, rest = line.partition(" ")
        if verb == "mode" and stamps:
            continue  # applied once the file is written
        if verb == "mtime":
            if not stamps:
                raise CaseError(f"{where}:{number}: mtime sets a file's time in [file]; "
                                "[expect-mtime NAME] checks it")
            if stamp is not None:
                raise CaseError(f"{where}:{number}: a second mtime for the same file")
            stamp = parse_stamp(rest, f"{where}:{number}")
            continue
        if verb == "hex":
            try:
                data += bytes.fromhex(rest)
            except ValueError as e:
                raise CaseError(f"{where}:{number}: bad hex: {e}")
        elif verb == "text":
            data += (expand(rest, variables) + "\n").encode("latin-1")
        elif verb == "rawtext":
            data += expand(rest, variables).encode("latin-1")
        elif verb == "repeat":
            # "repeat N text LINE": LINE N times, {i} counting from 1.
            count, _, line_text = rest.partition(" text ")
            if not count.strip().isdigit() or not line_text:
                raise CaseError(f"{where}:{number}: expected repeat N text LINE")
            for i in range(1, int(count) + 1):
                data += (expand(line_text, variables).replace("{i}", str(i)) + "\n").encode(
                    "latin-1")
        elif verb == "copy":
            with open(os.path.join(case_dir, expand(rest.strip(), variables)), "rb") as f:
                data += f.read()
        elif verb.startswith("#"):
            continue
        else:
            expected = ("hex, text, rawtext, repeat, copy, mode or mtime" if stamps
                        else "hex, text, rawtext, repeat or copy")
            raise CaseError(f"{where}:{number}: expected {expected}, not {verb!r}")
    return bytes(data), stamp


def set_stamp(path, stamp):
    when = time.mktime(stamp.timetuple())
    os.utime(path, (when, when))


def check_stamp(work, argument, lines, where, failures):
    """The file's modification time, cut to whole seconds, is the given local time or, for an odd
    second, one second earlier: DOS keeps time in two-second steps and drops the odd second."""
    wanted = [l for _, l in content_lines(lines)]
    if len(wanted) != 1:
        raise CaseError(f"{where}: [expect-mtime {argument}] takes one line, YYYY-MM-DD HH:MM:SS")
    stamp = parse_stamp(wanted[0], where)
    path = os.path.join(work, argument)
    if not os.path.isfile(path):
        failures.append(f"file {argument} does not exist (its time was to be checked)")
        return
    got = datetime.fromtimestamp(int(os.stat(path).st_mtime))
    accepted = {stamp, stamp - timedelta(seconds=stamp.second % 2)}
    if got not in accepted:
        failures.append(f"file {argument} is stamped {got.strftime(STAMP_FORMAT)}, expected "
                        f"{stamp.strftime(STAMP_FORMAT)}"
                        + (" or a second earlier" if stamp.second % 2 else ""))


# --- Directories and desktop files -------------------------------------------------------------

def check_only_files(work, argument, lines, failures):
    """The directory holds exactly the names listed, one a line (no temporary left beside them)."""
    path = os.path.join(work, argument)
    wanted = sorted(l.strip() for _, l in content_lines(lines))
    got = sorted(os.listdir(path)) if os.path.isdir(path) else None
    if got != wanted:
        failures.append(f"{argument} holds {got}, expected {wanted}")


def check_count(work, argument, lines, where, failures):
    wanted = [l.strip() for _, l in content_lines(lines)]
    if len(wanted) != 1 or not wanted[0].isdigit():
        raise CaseError(f"{where}: [count GLOB] takes one line, a number")
    got = len(glob.glob(os.path.join(work, argument)))
    if got != int(wanted[0]):
        failures.append(f"{argument} matches {got} files, expected {wanted[0]}")


def check_desktop_files(work, argument, failures):
    """Every launcher and directory entry passes desktop-file-validate, every menu parses as XML."""
    paths = sorted(glob.glob(os.path.join(work, argument)))
    if not paths:
        failures.append(f"no file matches {argument}")
    validator = shutil.which("desktop-file-validate")
    for path in paths:
        name = os.path.relpath(path, work)
        if path.endswith(".menu"):
            try:
                xml.etree.ElementTree.parse(path)
            except (xml.etree.ElementTree.ParseError, UnicodeDecodeError) as e:
                failures.append(f"{name} is not a well-formed menu: {e}")
            continue
        if validator is None:
            failures.append("desktop-file-validate is missing (scripts/bootstrap installs it)")
            return
        proc = subprocess.run([validator, path], capture_output=True, text=True)
        # Hints are advice (no main category, on purpose); errors and warnings are faults.
        faults = [l for l in (proc.stdout + proc.stderr).splitlines() if ": hint: " not in l]
        if proc.returncode != 0 or faults:
            failures.append(f"{name} fails validation: {(proc.stdout + proc.stderr).strip()}")


def exec_arguments(value):
    """The argument vector of an Exec value, as a desktop environment reads it: the string escapes
    first, then quoting (backslash before " ` $ \\ inside double quotes), then %% for %."""
    unescaped = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}
                       .get(m.group(1), m.group(1)), value)
    args, current, quoted, started, i = [], "", False, False, 0
    while i < len(unescaped):
        c = unescaped[i]
        if quoted and c == "\\" and i + 1 < len(unescaped) and unescaped[i + 1] in '"`$\\':
            current += unescaped[i + 1]
            i += 2
            continue
        if c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if started:
                args.append(current)
            current, started = "", False
        else:
            current, started = current + c, True
        i += 1
    if started:
        args.append(current)
    return [a.replace("%%", "%") for a in args]


def check_exec(work, argument, wanted, failures):
    """The launcher's Exec starts exactly this argument vector (one argument a line)."""
    path = os.path.join(work, argument)
    try:
        with open(path, encoding="utf-8") as f:
            values = [l[5:].rstrip("\n") for l in f if l.startswith("Exec=")]
    except OSError as e:
        failures.append(f"{argument}: {e}")
        return
    got = exec_arguments(values[0]) if values else None
    if got != wanted:
        failures.append(f"{argument} starts {got}, expected {wanted}")


# --- PNG --------------------------------------------------------------------------------------

def read_png(path):
    """Returns (width, height, pixel(x, y) -> (r, g, b)) for 8-bit grey, RGB, palette or RGBA."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise CaseError(f"{path}: not a PNG file")
    pos = 8
    idat = b""
    palette = None
    width = height = depth = colour_type = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0:
                raise CaseError(f"{path}: only 8-bit, non-interlaced PNGs are read")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        row = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = row[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + a) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + b) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[x] = (row[x] + pred) & 0xFF
        rows.append(row)
        previous = row

    def pixel(x, y):
        v = rows[y][x * channels:(x + 1) * channels]
        if colour_type == 3:
            return palette[v[0]]
        if colour_type in (0, 4):
            return (v[0], v[0], v[0])
        return (v[0], v[1], v[2])

    return width, height, pixel


# --- Checks -----------------------------------------------------------------------------------

TIME_RANGE = re.compile(r"^@(\d*)\.\.(\d*)\s+")


def line_matches(pattern, line):
    """A pattern is '[@LO..HI ]TEXT' or '[@LO..HI ]re:REGEX'. TEXT must occur in the line;
    REGEX is searched. @LO..HI bounds the line's first field, the virtual millisecond."""
    m = TIME_RANGE.match(pattern)
    if m:
        first = line.split(" ", 1)[0]
        if not first.isdigit():
            return False
        ms = int(first)
        if m.group(1) and ms < int(m.group(1)):
            return False
        if m.group(2) and ms > int(m.group(2)):
            return False
        pattern = pattern[m.end():]
    if pattern.startswith("re:"):
        return re.search(pattern[3:], line) is not None
    return pattern in line


def check_in_order(name, text, patterns, failures):
    """Positive patterns must match lines in this order. A 'not: PATTERN' line forbids any
    matching line between the line matched before it and the one matched after it."""
    lines = text.split("\n")
    at = 0
    pending = []

    def check_gap(start, end):
        for i in range(start, end):
            for number, pattern in pending:
                if line_matches(pattern, lines[i]):
                    failures.append(f"{name}: line {lines[i]!r} matches {('not: ' + pattern)!r} "
                                    f"(case line {number})")
        pending.clear()

    for number, pattern in patterns:
        if pattern.startswith("not:"):
            pending.append((number, pattern[4:].lstrip()))
            continue
        for i in range(at, len(lines)):
            if line_matches(pattern, lines[i]):
                check_gap(at, i)
                at = i + 1
                break
        else:
            after = f" after line {at} ({lines[at - 1]!r})" if at else ""
            failures.append(f"{name}: no line matching {pattern!r}{after} (case line {number})")
            return
    check_gap(at, len(lines))


def check_absent(name, text, patterns, failures):
    for line in text.split("\n"):
        for number, pattern in patterns:
            if line_matches(pattern, line):
                failures.append(f"{name}: line {line!r} matches rejected {pattern!r} "
                                f"(case line {number})")


def parse_colour(text):
    text = text.lstrip("#")
    if len(text) != 6:
        raise CaseError(f"colour {text!r} is not RRGGBB")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def check_pixels(work, lines, failures):
    """Lines: 'NAME.png X Y RRGGBB' or 'NAME.png X1 Y1 X2 Y2 RRGGBB' (every pixel of the box)."""
    cache = {}
    for number, line in lines:
        parts = line.split()
        if len(parts) not in (4, 6):
            raise CaseError(f"pixels line {number}: expected NAME X Y RRGGBB or NAME X1 Y1 X2 Y2 "
                            "RRGGBB")
        name, want = parts[0], parse_colour(parts[-1])
        coords = [int(v) for v in parts[1:-1]]
        x1, y1 = coords[0], coords[1]
        x2, y2 = (coords[2], coords[3]) if len(coords) == 4 else (x1, y1)
        path = os.path.join(work, name)
        if not os.path.exists(path):
            failures.append(f"pixels: {name} was not written (case line {number})")
            continue
        if name not in cache:
            cache[name] = read_png(path)
        width, height, pixel = cache[name]
        bad = None
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                if not (0 <= x < width and 0 <= y < height):
                    bad = (x, y, None)
                elif pixel(x, y) != want:
                    bad = (x, y, pixel(x, y))
                if bad:
                    break
            if bad:
                break
        if bad:
            got = "outside the picture" if bad[2] is None else "%02X%02X%02X" % bad[2]
            failures.append(f"pixels: {name} ({bad[0]}, {bad[1]}) is {got}, expected "
                            f"{'%02X%02X%02X' % want} (case line {number})")


def check_same_pictures(work, lines, failures):
    """Lines: 'A.png B.png [except X1 Y1 X2 Y2]': the two screenshots are the same, pixel for
    pixel, apart from the box named after 'except' (corners included)."""
    for number, line in lines:
        parts = line.split()
        box = None
        if len(parts) == 7 and parts[2] == "except":
            box = [int(v) for v in parts[3:]]
            parts = parts[:2]
        if len(parts) != 2:
            raise CaseError(f"same-pictures line {number}: expected A.png B.png "
                            "[except X1 Y1 X2 Y2]")
        paths = [os.path.join(work, name) for name in parts]
        missing = [name for name, path in zip(parts, paths) if not os.path.exists(path)]
        if missing:
            failures.append(f"same-pictures: {', '.join(missing)} not written (case line {number})")
            continue
        (wa, ha, pa), (wb, hb, pb) = read_png(paths[0]), read_png(paths[1])
        if (wa, ha) != (wb, hb):
            failures.append(f"same-pictures: {parts[0]} is {wa}x{ha}, {parts[1]} {wb}x{hb}")
            continue
        def excepted(x, y):
            return box is not None and box[0] <= x <= box[2] and box[1] <= y <= box[3]

        differ = next(((x, y) for y in range(ha) for x in range(wa)
                       if not excepted(x, y) and pa(x, y) != pb(x, y)), None)
        if differ:
            failures.append(f"same-pictures: {parts[0]} and {parts[1]} differ first at {differ} "
                            f"(case line {number})")


# --- Running ----------------------------------------------------------------------------------

def read_text(path):
    try:
        with open(path, encoding="latin-1") as f:
            return f.read()
    except FileNotFoundError:
        return None


def remove_work(work):
    # A folder a case made unwritable is opened up again first, so that what it holds can go.
    for root, dirs, _ in os.walk(work):
        for d in dirs:
            path = os.path.join(root, d)
            if not os.path.islink(path):
                os.chmod(path, 0o700)
    shutil.rmtree(work, ignore_errors=True)


def run(binary, case_path, keep):
    case_dir = os.path.dirname(os.path.abspath(case_path))
    sections = parse_case(case_path)
    work = tempfile.mkdtemp(prefix="e2e-" + os.path.splitext(os.path.basename(case_path))[0] + "-")
    variables = {"work": work, "case": case_dir, "binary_dir": os.path.dirname(os.path.abspath(binary))}

    settings = {"args": "", "exit": "0", "timeout": "120", "cwd": "."}
    env = {k: v for k, v in os.environ.items() if not k.startswith(("HEADLESS_", "WIN16_"))}
    env["XDG_DATA_HOME"] = os.path.join(work, ".xdg-data")
    env["XDG_CONFIG_HOME"] = os.path.join(work, ".xdg-config")
    # The DDE sockets of the stand-in's programs lie under the runtime directory: in the case's
    # folder, so that a run leaves none behind.
    env["XDG_RUNTIME_DIR"] = os.path.join(work, ".xdg-runtime")
    os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
    env.pop("DISPLAY", None)
    script = []
    checks = []
    dir_modes = []
    for header, lines, number in sections:
        where = f"{case_path}:{number}"
        verb, _, argument = header.partition(" ")
        argument = argument.strip()
        if verb == "run":
            for n, line in content_lines(lines):
                key, sep, value = line.partition("=")
                if not sep:
                    raise CaseError(f"{case_path}:{n}: expected key = value")
                key, value = key.strip(), expand(value.strip(), variables)
                if key == "env":
                    name, sep, val = value.partition("=")
                    if not sep:
                        raise CaseError(f"{case_path}:{n}: env needs NAME=VALUE")
                    env[name.strip()] = val
                elif key in settings:
                    settings[key] = value
                else:
                    raise CaseError(f"{case_path}:{n}: unknown setting {key!r}")
        elif verb == "script":
            script += [expand(l, variables) for _, l in lines]
        elif verb == "dir":
            os.makedirs(os.path.join(work, argument), exist_ok=True)
            for _, line in content_lines(lines):
                if not line.startswith("mode "):
                    raise CaseError(f"{where}: [dir NAME] takes only a mode line")
                # Set once everything else is in place, so that files and links go in first.
                dir_modes.append((os.path.join(work, argument), int(line[5:].strip(), 8)))
        elif verb == "fifo":
            target = os.path.join(work, argument)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            os.mkfifo(target)
        elif verb == "file":
            target = os.path.join(work, argument)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            data, stamp = file_content(lines, case_dir, variables, where)
            with open(target, "wb") as f:
                f.write(data)
            if stamp is not None:
                set_stamp(target, stamp)
            for _, line in lines:
                if line.startswith("mode "):
                    os.chmod(target, int(line[5:].strip(), 8))
        elif verb == "link":
            target = os.path.join(work, argument)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            pointed = [expand(l.strip(), variables) for _, l in content_lines(lines)]
            if len(pointed) != 1:
                raise CaseError(f"{where}: [link NAME] takes one line, the link's target")
            os.symlink(pointed[0], target)
        elif verb in ("expect", "reject", "expect-file", "expect-mtime", "no-file", "pixels",
                      "same-pictures", "only-files", "count", "valid-desktop", "exec"):
            checks.append((verb, argument, lines, where))
        else:
            raise CaseError(f"{where}: unknown section [{header}]")

    for path, mode in dir_modes:
        os.chmod(path, mode)
    script_path = os.path.join(work, ".script")
    with open(script_path, "w", encoding="latin-1") as f:
        f.write("\n".join(script) + "\n")
    env["HEADLESS_SCRIPT"] = script_path
    env.setdefault("HEADLESS_OUT", work)
    args = settings["args"].split() if settings["args"] else []
    cwd = os.path.join(work, settings["cwd"])
    os.makedirs(cwd, exist_ok=True)

    try:
        proc = subprocess.run([os.path.abspath(binary)] + args, cwd=cwd, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=float(settings["timeout"]))
        code, stdout, stderr = proc.returncode, proc.stdout, proc.stderr
    except subprocess.TimeoutExpired as e:
        code, stdout, stderr = None, e.stdout or b"", e.stderr or b""
    stdout = stdout.decode("latin-1")
    stderr = stderr.decode("latin-1")
    outputs = {"stdout": stdout, "stderr": stderr}

    failures = []
    if code is None:
        failures.append(f"no exit within {settings['timeout']} s of real time")
    elif str(code) != settings["exit"]:
        failures.append(f"exit code {code}, expected {settings['exit']}")

    def output(name):
        if name in outputs:
            return outputs[name]
        return read_text(os.path.join(env["HEADLESS_OUT"], name))

    for verb, argument, lines, where in checks:
        if verb == "expect" or verb == "reject":
            text = output(argument)
            if text is None:
                failures.append(f"{argument} was not written")
                continue
            patterns = content_lines(lines)
            if verb == "expect":
                check_in_order(argument, text, patterns, failures)
            else:
                check_absent(argument, text, patterns, failures)
        elif verb == "expect-file":
            want = file_bytes(lines, case_dir, variables, where)
            path = os.path.join(work, argument)
            if not os.path.isfile(path):
                failures.append(f"file {argument} does not exist")
                continue
            with open(path, "rb") as f:
                got = f.read()
            if got != want:
                failures.append(f"file {argument} holds {got[:64].hex(' ')}, expected "
                                f"{want[:64].hex(' ')}")
        elif verb == "expect-mtime":
            check_stamp(work, argument, lines, where, failures)
        elif verb == "no-file":
            if os.path.exists(os.path.join(work, argument)):
                failures.append(f"{argument} exists but should not")
        elif verb == "only-files":
            check_only_files(work, argument, lines, failures)
        elif verb == "count":
            check_count(work, argument, lines, where, failures)
        elif verb == "valid-desktop":
            check_desktop_files(work, argument, failures)
        elif verb == "exec":
            check_exec(work, argument, [expand(l, variables) for _, l in content_lines(lines)],
                       failures)
        elif verb == "pixels":
            check_pixels(work, content_lines(lines), failures)
        elif verb == "same-pictures":
            check_same_pictures(work, content_lines(lines), failures)

    if failures:
        print(f"FAIL {case_path}")
        for f in failures:
            print("  " + f)
        print(f"  exit code: {code}")
        for name in ("stdout", "stderr"):
            if outputs[name].strip():
                print(f"  --- {name} (last lines)")
                for line in outputs[name].splitlines()[-15:]:
                    print("  " + line)
        for name in ("text.log", "sound.log", "ui.log"):
            text = read_text(os.path.join(env["HEADLESS_OUT"], name))
            if text:
                print(f"  --- {name} (last lines)")
                for line in text.splitlines()[-25:]:
                    print("  " + line)
        print(f"  work directory kept: {work}")
        return 1
    print(f"PASS {case_path}")
    if keep:
        print(f"  work directory: {work}")
    else:
        remove_work(work)
    return 0


def main(argv):
    keep = "--keep" in argv
    argv = [a for a in argv if a != "--keep"]
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        return run(argv[1], argv[2], keep)
    except CaseError as e:
        print(f"ERROR {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
