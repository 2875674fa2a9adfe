#!/usr/bin/env python3
"""Writes the desktop icons that are drawn at their own size into packaging/icons/
(zorvadek_<size>.txt): 48 and 256 from shapes, 16 and 24 pixel by pixel.

They show what the 32-pixel window icon (game/shell/zorvadek_icon.txt) shows: a card back and an
ace with the smiling face of the table, on the green felt. The shapes are laid out on that icon's
32-unit grid and sampled at each size, with outlines kept at whole pixels; below 32 sampling
loses the face and the letters, so those sizes are placed pixel by pixel.

    desktop_icons.py [SIZE ...]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from canvas import Canvas, write_pictures  # noqa: E402

OUT = os.path.join(HERE, '..', '..', 'packaging', 'icons')

BLACK, BLUE, GREEN, CYAN, RED, LBLUE, WHITE = 0, 1, 2, 3, 4, 9, 15

# The smallest sizes, pixel by pixel: at 16 the ace gives up its letters to keep the face.
FACE_7 = [
    '..333..',
    '.33333.',
    '3303033',
    '3333333',
    '3033303',
    '.30003.',
    '..333..',
]
ACE_3 = ['.4.', '444', '4.4']
ACE_5 = ['.444.', '44.44', '44444', '44.44', '44.44']


def small(size):
    c = Canvas(size, size, BLACK)
    c.rect(1, 1, size - 2, size - 2, GREEN)

    def weave(x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                c.set(x, y, LBLUE if (x + y) % 3 == 0 else BLUE)
    if size == 16:
        c.rect(2, 2, 9, 12, BLACK)
        weave(3, 3, 8, 11)
        c.rect(5, 4, 13, 13, BLACK)
        c.rect(6, 5, 12, 12, WHITE)
        c.sprite(6, 5, FACE_7)
        return c
    # 24: the back with its blue band and white frame, the ace with both letters and an
    # outlined face.
    c.rect(2, 2, 13, 18, BLACK)
    c.rect(3, 3, 12, 17, BLUE)
    c.rect(4, 4, 11, 16, WHITE)
    weave(5, 5, 10, 15)
    c.rect(9, 5, 21, 21, BLACK)
    c.rect(10, 6, 20, 20, WHITE)
    c.sprite(10, 6, ACE_3)
    c.sprite(18, 18, ACE_3[::-1])
    c.sprite(11, 9, [
        '..00000..',
        '.0333330.',
        '033333330',
        '033033030',
        '033333330',
        '030333030',
        '033000330',
        '.0333330.',
        '..00000..',
    ])
    return c


def rounded(x0, y0, x1, y1, r):
    """A test for a rectangle with rounded corners, in pixel units."""
    def test(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return math.hypot(x - cx, y - cy) <= r
    return test


def drawn(size):
    u = size / 32.0
    o = max(1, round(size / 64.0))  # outline width in whole pixels
    c = Canvas(size, size, BLACK)

    def card(x0, y0, x1, y1, inset, colour, r):
        c.shape(rounded(x0 * u + inset, y0 * u + inset, x1 * u - inset, y1 * u - inset,
                        max(0.0, r * u - inset)), colour)

    # The felt, with a black rim.
    c.shape(rounded(o, o, size - o, size - o, 2.5 * u), GREEN)

    # The card back: a blue band, a white frame and a light blue weave.
    card(3, 3, 18, 26, 0, BLACK, 1.0)
    card(3, 3, 18, 26, o, BLUE, 1.0)
    band = max(1, round(0.9 * u))
    card(3, 3, 18, 26, o + band, WHITE, 0.6)
    inner = o + 2 * band
    period = max(3, round(1.5 * u))
    stripe = max(1, round(period / 3.0))
    x0, y0, x1, y1 = 3 * u + inner, 3 * u + inner, 18 * u - inner, 26 * u - inner
    for y in range(int(y0), int(math.ceil(y1))):
        for x in range(int(x0), int(math.ceil(x1))):
            weave = (x + y) % period < stripe
            if size >= 48:
                weave = weave or (x - y) % period < stripe
            c.set(x, y, LBLUE if weave else BLUE)

    # The ace, over the back.
    card(12, 6, 29, 29, 0, BLACK, 1.0)
    card(12, 6, 29, 29, o, WHITE, 1.0)
    letter = max(1.0, 0.9 * u)

    def ace(x0, y0, x1, y1, upside_down):
        top, foot = (y1, y0) if upside_down else (y0, y1)
        xm = (x0 + x1) / 2
        c.stroke([(x0 * u, foot * u), (xm * u, top * u), (x1 * u, foot * u)], letter, RED)
        bar = (top + 0.6 * (foot - top)) * u
        c.stroke([((x0 + 0.6) * u, bar), ((x1 - 0.6) * u, bar)], letter, RED)
    if size < 64:
        # Strokes this thin come out uneven: the letters are placed whole.
        left, top = int(12 * u) + o + 1, int(6 * u) + o + 1
        right, bottom = int(math.ceil(29 * u)) - o - 2, int(math.ceil(29 * u)) - o - 2
        c.sprite(left, top, ACE_5)
        c.sprite(right - 4, bottom - 4, ACE_5[::-1])
    else:
        ace(13.8, 7.8, 17.2, 11.8, False)
        ace(23.8, 23.2, 27.2, 27.2, True)

    # The face of the table: cyan, rimmed in black, two eyes and a smile.
    cx, cy, r = 21 * u, 18 * u, 6 * u
    c.disc(cx, cy, r, BLACK)
    c.disc(cx, cy, r - o, CYAN)
    for ex in (cx - 2.4 * u, cx + 2.4 * u):
        c.ellipse(ex, cy - 1.8 * u, 0.75 * u, 1.1 * u, BLACK)
    c.ring(cx, cy, 3.9 * u, 3.9 * u - max(1.0, 0.9 * u), BLACK, (25, 155))
    return c


def maker(size):
    draw = small if size < 32 else drawn
    return lambda: (draw(size), ['The game\'s desktop icon, %d x %d, drawn at this size: '
                                  'tools/art/desktop_icons.py.' % (size, size)])


MAKERS = {size: maker(size) for size in (16, 24, 48, 256)}

if __name__ == '__main__':
    wanted = [int(a) for a in sys.argv[1:]]
    write_pictures(MAKERS, OUT, wanted, lambda size: 'zorvadek_%d.txt' % size)
