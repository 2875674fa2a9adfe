#!/usr/bin/env python3
"""Turns picture text files into PNGs for looking at them.

    preview.py [-s SCALE] [-o OUT.png] picture.txt      one picture
    preview.py [-s SCALE] -d OUTDIR picture.txt ...      each picture to OUTDIR/<stem>_<SCALE>x.png
    preview.py [-s SCALE] --row OUT.png picture.txt ...  the pictures side by side, 4 px apart
"""

import argparse
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import PALETTE, read_text  # noqa: E402


def png_bytes(rows, scale=1):
    """rows: lists of palette indices. Returns an indexed-colour PNG, each pixel scale x scale."""
    height = len(rows) * scale
    width = len(rows[0]) * scale

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        line = bytearray([0])  # filter type none
        for c in row:
            line.extend([c] * scale)
        for _ in range(scale):
            raw.extend(line)
    palette = b''.join(struct.pack('>I', c)[1:] for c in PALETTE)
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 3, 0, 0, 0))
            + chunk(b'PLTE', palette)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def write_png(path, rows, scale=1):
    with open(path, 'wb') as f:
        f.write(png_bytes(rows, scale))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('pictures', nargs='+')
    parser.add_argument('-s', '--scale', type=int, default=2)
    parser.add_argument('-o', '--out')
    parser.add_argument('-d', '--dir')
    parser.add_argument('--row')
    args = parser.parse_args()
    if args.row:
        canvases = [read_text(p) for p in args.pictures]
        height = max(c.h for c in canvases)
        rows = [[] for _ in range(height)]
        for c in canvases:
            for y in range(height):
                rows[y].extend((c.px[y] if y < c.h else [1] * c.w) + [1] * 4)
        write_png(args.row, rows, args.scale)
        return
    if args.out and len(args.pictures) != 1:
        parser.error('-o takes exactly one picture')
    for path in args.pictures:
        canvas = read_text(path)
        if args.out:
            out = args.out
        else:
            stem = os.path.splitext(os.path.basename(path))[0]
            out = os.path.join(args.dir or '.', '%s_%dx.png' % (stem, args.scale))
        write_png(out, canvas.px, args.scale)
        print('%s: %dx%d -> %s' % (path, canvas.w, canvas.h, out))


if __name__ == '__main__':
    main()
