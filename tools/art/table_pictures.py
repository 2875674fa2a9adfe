#!/usr/bin/env python3
"""Writes the table's built-in pictures into game/screens/pictures/."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from canvas import Canvas, write_pictures  # noqa: E402
from block_font import glyph_cells, paint_shadowed, text_cells, text_width  # noqa: E402

OUT = os.path.join(HERE, '..', '..', 'game', 'screens', 'pictures')

YELLOW, BROWN, BLACK, GRAY, DARK, WHITE = 14, 6, 0, 7, 8, 15


def side_lettering():
    """POKER, one letter under another, for the strip left of the players' panel."""
    c = Canvas(37, 326, GRAY)
    stroke, ux, uy = 8, 7, 8  # each letter 36 x 56
    letters = 'POKER'
    glyph_h = stroke + 6 * uy
    gap = (326 - 1 - len(letters) * glyph_h) // (len(letters) - 1)
    top = (326 - 1 - len(letters) * glyph_h - gap * (len(letters) - 1)) // 2
    cells = set()
    for i, ch in enumerate(letters):
        glyph, width, _ = glyph_cells(ch, stroke, ux, uy, (36 - (stroke + 4 * ux)) // 2,
                                      top + i * (glyph_h + gap))
        cells |= glyph
    paint_shadowed(c, cells, YELLOW)
    return c, ['side lettering, 37 x 326: POKER in stacked yellow block letters, black shadow, '
               'on light gray', 'letters 36 x 56, %d px apart' % gap]


def logo(width, height, text, stroke, ux, uy, gap, space):
    c = Canvas(width, height, GRAY)
    w = text_width(text, stroke, ux, uy, gap, space)
    h = int(round(stroke + 6 * uy))
    x0 = (width - 1 - w) // 2
    y0 = (height - 1 - h) // 2
    cells, _ = text_cells(text, stroke, ux, uy, gap, space, x0, y0)
    paint_shadowed(c, cells, YELLOW)
    return c


def game_name_logo():
    c = logo(151, 23, 'Zanbrel Poker', 3, 2.5, 19 / 6, 2, 7)
    return c, ['game-name logo, 151 x 23: "Zanbrel Poker" in yellow with a black shadow, '
               'on light gray']


def table_logo():
    c = logo(255, 35, 'ZANBREL POKER', 5, 3, 28 / 6, 4, 5)
    return c, ['table logo, 255 x 35: ZANBREL POKER in yellow block letters with a black '
               'shadow, on light gray']


PICTURES = {
    'side_lettering': side_lettering,
    'game_name_logo': game_name_logo,
    'table_logo': table_logo,
}


CYAN, LCYAN = 3, 11


def face(height, mouth):
    """The mood face: a cyan disc with a black rim, a shine, black eyes and the given mouth."""
    c = Canvas(36, height, GRAY)
    cx, cy, r = 18.0, 17.5, 16.6
    c.disc(cx, cy, r, BLACK)
    c.disc(cx, cy, r - 1.3, CYAN)
    c.ring(cx, cy, r - 2.4, r - 4.4, LCYAN, arc=(198, 252))
    c.disc(cx - 8.2, cy - 10.0, 1.2, LCYAN)
    eye = [' 00 ', '0F00', '0000', '0000', '0000', ' 00 ']
    c.sprite(10, 10, eye)
    c.sprite(22, 10, eye)
    if mouth == 'straight':
        c.rect(12, 24, 23, 25, BLACK)
    elif mouth == 'smile':
        c.ring(cx, cy + 0.5, 10.2, 8.2, BLACK, arc=(32, 148))
    else:
        c.ring(cx, cy + 14.5, 8.8, 6.8, BLACK, arc=(212, 328))
    return c


def neutral_face():
    return face(35, 'straight'), ['neutral face, 36 x 35: cyan face, black eyes, straight mouth, '
                                  'on light gray']


def smiling_face():
    return face(35, 'smile'), ['smiling face, 36 x 35: cyan face, black eyes, smiling mouth, '
                               'on light gray']


def sad_face():
    return face(36, 'frown'), ['sad face, 36 x 36: cyan face, black eyes, frowning mouth, '
                               'on light gray (the last row is ground)']


def coin_slot():
    """A coin-door plate: dithered metal, a slot in a raised bezel, and a one-dollar coin."""
    c = Canvas(59, 52, GRAY)
    c.checker(0, 0, 58, 51, GRAY, DARK)
    c.hline(0, 58, 0, WHITE)
    c.vline(0, 0, 51, WHITE)
    c.hline(1, 58, 51, BLACK)
    c.vline(58, 1, 51, BLACK)
    # the bezel round the slot
    c.rect(6, 5, 21, 46, GRAY)
    c.hline(6, 21, 5, WHITE)
    c.vline(6, 5, 46, WHITE)
    c.hline(7, 21, 46, DARK)
    c.vline(21, 6, 46, DARK)
    c.hline(8, 21, 47, BLACK)
    c.vline(22, 7, 47, BLACK)
    # the slot, sunk into it: shade at the top and left, light at the bottom and right
    c.rect(11, 10, 16, 41, BLACK)
    c.hline(11, 17, 42, WHITE)
    c.vline(17, 10, 42, WHITE)
    c.vline(12, 12, 39, DARK)
    # the coin
    cx, cy = 40.0, 26.0
    c.disc(cx + 1, cy + 1, 15.5, BLACK)
    c.disc(cx, cy, 15.5, DARK)
    c.disc(cx, cy, 14.5, GRAY)
    c.disc(cx - 0.5, cy - 0.5, 13.5, WHITE)
    c.ring(cx, cy, 11.6, 10.6, GRAY)
    cells_dollar, w, _ = glyph_cells('$', 2, 2, 2, 0, 0)
    cells_one, w1, _ = glyph_cells('1', 2, 2, 2, 0, 0)
    total = w + 2 + w1
    x0, y0 = int(cx - total / 2 + 0.5), int(cy - 7)
    for (x, y) in cells_dollar:
        c.set(x + x0, y + y0, BLACK)
    for (x, y) in cells_one:
        c.set(x + x0 + w + 2, y + y0, BLACK)
    return c, ['coin slot, 59 x 52: a black slot in a raised bezel and a white one-dollar coin, '
               'on a dithered gray plate']


PICTURES.update({
    'coin_slot': coin_slot,
    'neutral_face': neutral_face,
    'sad_face': sad_face,
    'smiling_face': smiling_face,
})


def main():
    write_pictures(PICTURES, OUT, sys.argv[1:])


if __name__ == '__main__':
    main()
