#!/usr/bin/env python3
"""A contact sheet of the button pictures on their buttons, for judging them together.

    icon_sheet.py OUT.png [SCALE]

Each icon sits at (7, 4) on a raised light-gray button of 45 x 48 (Deal and Draw 45 x 52) on
the red button panel; the captions are stood in for by the 3x5 label font.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from canvas import Canvas, read_text  # noqa: E402
from block_font import tiny_text, tiny_width  # noqa: E402
from preview import write_png  # noqa: E402

ICON_DIR = os.path.join(HERE, '..', '..', 'game', 'toolkit', 'icons')

BUTTONS = [  # caption, icon, height
    ('HELP', 4, 48), ('QUIT', 6, 48), ('SOUND', 11, 48), ('STATS', 14, 48), ('CASH', 3, 48),
    ('ABOUT', 0, 48), ('OPTIONS', 5, 48), ('DEAL', 1, 52), ('DRAW', 10, 52),
]


def bevel(c, x, y, w, h, light, shade):
    r, b = x + w, y + h
    c.hline(x, r, y, light)
    c.vline(x, y, b, light)
    c.hline(x + 1, r - 1, y + 1, light)
    c.vline(x + 1, y + 1, b - 1, light)
    c.hline(x + 1, r, b, shade)
    c.vline(r, y, b, shade)
    c.hline(x + 2, r - 1, b - 1, shade)
    c.vline(r - 1, y + 1, b - 1, shade)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'icon_sheet.png'
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    sheet = Canvas(10 + 55 * len(BUTTONS), 68, RED := 4)
    bevel(sheet, 0, 0, sheet.w - 1, sheet.h - 1, 15, 8)
    for i, (caption, icon, h) in enumerate(BUTTONS):
        x, y = 5 + 55 * i, 5
        bevel(sheet, x, y, 45, h, 15, 8)
        sheet.rect(x + 2, y + 2, x + 43, y + h - 2, 7)
        path = os.path.join(ICON_DIR, 'icon%d.txt' % icon)
        if os.path.exists(path):
            sheet.blit(read_text(path), x + 7, y + 4)
        tiny_text(sheet, x + 23 - tiny_width(caption) // 2, y + h - 11, caption, 0)
    write_png(out, sheet.px, scale)
    print(out)


if __name__ == '__main__':
    main()
