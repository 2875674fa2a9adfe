#!/usr/bin/env python3
"""Checks that a disk folder fits one 1.44 MB floppy as DOS formats it: 2,847 data clusters of 512
bytes (1,457,664 bytes), each file taking whole clusters, at most 224 entries in the root folder,
every name a DOS 8.3 name, and no sub-folders. Prints each file's size and the totals.

    floppy_fit.py DISK_DIR
"""
import re
import sys
from pathlib import Path

CLUSTER = 512
CLUSTERS = 2847
ROOT_ENTRIES = 224
DOS_NAME = re.compile(r"^[A-Z0-9_$~!#%&'(){}@^`-]{1,8}(\.[A-Z0-9_$~!#%&'(){}@^`-]{1,3})?$")


def main():
    disk = Path(sys.argv[1])
    entries = sorted(disk.iterdir())
    failures = []
    used = 0
    total = 0
    for entry in entries:
        if not entry.is_file():
            failures.append(f"{entry.name} is not a plain file")
            continue
        size = entry.stat().st_size
        total += size
        used += -(-size // CLUSTER) * CLUSTER
        print(f"{size:>10,}  {entry.name}")
        if not DOS_NAME.match(entry.name):
            failures.append(f"{entry.name} is not a DOS 8.3 name")
    print(f"{total:>10,}  bytes in {len(entries)} files; {used:,} of {CLUSTER * CLUSTERS:,} "
          f"bytes in clusters")
    if len(entries) > ROOT_ENTRIES:
        failures.append(f"{len(entries)} files, the root folder holds {ROOT_ENTRIES}")
    if used > CLUSTER * CLUSTERS:
        failures.append(f"the files take {used:,} bytes of clusters, {used - CLUSTER * CLUSTERS:,} "
                        f"more than a 1.44 MB floppy holds")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
