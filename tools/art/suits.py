"""Suit symbols at any size, and small playing cards built from them."""

import math

from block_font import glyph_cells

BLACK, RED, GRAY, DARK, WHITE = 0, 4, 7, 8, 15


def _heart(u, v):
    # u across (-1..1), v down (-1..1)
    return (math.hypot(u + 0.48, v + 0.42) <= 0.52 or math.hypot(u - 0.48, v + 0.42) <= 0.52
            or (v >= -0.42 and abs(u) <= (1.0 - v) / 1.42 * 0.98))


def _spade(u, v):
    body = (math.hypot(u + 0.46, v - 0.12) <= 0.5 or math.hypot(u - 0.46, v - 0.12) <= 0.5
            or (v <= 0.12 and abs(u) <= (v + 1.0) / 1.12 * 0.95))
    stem = 0.35 <= v <= 1.0 and abs(u) <= 0.08 + (v - 0.35) * 0.55
    return body or stem


def _club(u, v):
    leaves = (math.hypot(u, v + 0.5) <= 0.42 or math.hypot(u + 0.5, v + 0.1) <= 0.42
              or math.hypot(u - 0.5, v + 0.1) <= 0.42 or (abs(u) <= 0.2 and -0.5 <= v <= 0.1))
    stem = 0.0 <= v <= 1.0 and abs(u) <= 0.08 + v * 0.35
    return leaves or stem


def _diamond(u, v):
    return abs(u) / 0.78 + abs(v) <= 1.0


SUITS = {'hearts': (_heart, RED), 'diamonds': (_diamond, RED), 'clubs': (_club, BLACK),
         'spades': (_spade, BLACK)}


def pip(canvas, suit, x0, y0, w, h, colour=None):
    """A suit symbol filling the box (x0, y0, w, h)."""
    test, c = SUITS[suit]
    cx, cy = x0 + w / 2.0, y0 + h / 2.0
    canvas.shape(lambda x, y: test((x - cx) / (w / 2.0), (y - cy) / (h / 2.0)),
                 c if colour is None else colour, (x0, y0, x0 + w, y0 + h))


def blank_card(canvas, x0, y0, w, h):
    """White card, black outline, corners rounded by two pixels."""
    x1, y1 = x0 + w - 1, y0 + h - 1
    canvas.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, WHITE)
    canvas.hline(x0 + 2, x1 - 2, y0, BLACK)
    canvas.hline(x0 + 2, x1 - 2, y1, BLACK)
    canvas.vline(x0, y0 + 2, y1 - 2, BLACK)
    canvas.vline(x1, y0 + 2, y1 - 2, BLACK)
    for (x, y) in [(x0 + 1, y0 + 1), (x1 - 1, y0 + 1), (x0 + 1, y1 - 1), (x1 - 1, y1 - 1)]:
        canvas.set(x, y, BLACK)


def ace(canvas, suit, x0, y0, w, h, index_scale=1.0):
    """An ace: rank letter and small pip in the top-left and bottom-right corners, a big pip."""
    colour = SUITS[suit][1]
    blank_card(canvas, x0, y0, w, h)
    s = index_scale
    cells, gw, gh = glyph_cells('A', 2, 1.5 * s, 1.2 * s, 0, 0)
    for (x, y) in cells:
        canvas.set(x0 + 3 + x, y0 + 3 + y, colour)
        canvas.set(x0 + w - 4 - x, y0 + h - 4 - y, colour)
    ps = int(round(7 * s))
    pip(canvas, suit, x0 + 3 + (gw - ps) // 2, y0 + 4 + gh, ps, ps)
    # the lower pip turned half a turn
    test, c = SUITS[suit]
    px0, py0 = x0 + w - 4 - (gw - ps) // 2 - ps + 1, y0 + h - 5 - gh - ps + 1
    cx, cy = px0 + ps / 2.0, py0 + ps / 2.0
    canvas.shape(lambda x, y: test(-(x - cx) / (ps / 2.0), -(y - cy) / (ps / 2.0)), c,
                 (px0, py0, px0 + ps, py0 + ps))
    bw = int(w * 0.42) | 1
    bh = int(bw * 1.12)
    pip(canvas, suit, x0 + (w - bw) // 2, y0 + (h - bh) // 2, bw, bh)
