#!/usr/bin/env python3
"""Writes the offer screen's pictures into game/screens/offer_pictures/.

The offer popup spans (15, 16)-(627, 426) with its inner groove at (25, 26)-(617, 416). Each
picture is sized to stay clear of the text slots around it; the numbers are in each file's
comment.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from canvas import Canvas, write_pictures  # noqa: E402
from block_font import paint_shadowed, text_cells, text_width, tiny_text, tiny_width  # noqa: E402
from suits import ace, blank_card, pip  # noqa: E402

OUT = os.path.join(HERE, '..', '..', 'game', 'screens', 'offer_pictures')

(BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GRAY, DARK, LBLUE, LGREEN, LCYAN, LRED,
 LMAGENTA, YELLOW, WHITE) = range(16)


def arrow_down():
    """A red marker arrow; the callout digit is written in white on its shaft."""
    c = Canvas(22, 20, GRAY)
    shape = [(5, 0), (17, 0), (17, 10), (22, 10), (11, 20), (0, 10), (5, 10)]
    c.polygon([(x + 0.5, y + 0.5) for (x, y) in shape], BLACK)
    c.polygon([(6, 1), (16, 1), (16, 11), (19.6, 11), (11, 19.2), (2.4, 11), (6, 11)], RED)
    c.hline(6, 15, 1, LRED)
    c.vline(6, 1, 10, LRED)
    c.line(3, 11, 5, 11, LRED)
    return c, ['offer picture down.ima, 22 x 20: a red arrow pointing down, for the callout '
               'digits', 'drawn at (35, 158) and (315, 231): clear of the caption at (60, 159) '
               'and of case.ima below at y 179; the digits at (8, 3) and (9, 5) fall on the shaft']


def arrow_right():
    c = Canvas(24, 20, GRAY)
    shape = [(0, 3), (12, 3), (12, 0), (23, 10), (12, 20), (12, 17), (0, 17)]
    c.polygon([(x + 0.5, y + 0.5) for (x, y) in shape], BLACK)
    c.polygon([(1, 4), (13, 4), (13, 1.7), (21.8, 10), (13, 18.3), (13, 16), (1, 16)], RED)
    c.hline(1, 12, 4, LRED)
    c.vline(1, 4, 15, LRED)
    c.line(13, 2, 20, 9, LRED)
    return c, ['offer picture right.ima, 24 x 20: a red arrow pointing right, for the callout '
               'digits', 'drawn at (335, 391) and (145, 124): left of vostra.ima at x 170 and '
               'above the inner groove at y 416; the digits at (6, 6) and (7, 5) fall on the shaft']


def card_back_alt():
    """The full edition's blue card back: a lattice round an oval medallion."""
    c = Canvas(57, 80, GRAY)
    blank_card(c, 0, 0, 57, 80)
    x0, y0, x1, y1 = 4, 4, 52, 75
    c.frame(x0, y0, x1, y1, BLUE)
    for y in range(y0 + 1, y1):
        for x in range(x0 + 1, x1):
            u, v = x - x0, y - y0
            on_line = (u + v) % 6 == 0 or (u - v) % 6 == 0
            c.set(x, y, LBLUE if on_line else BLUE)
            if (u + v) % 6 == 3 and (u - v) % 6 == 3:
                c.set(x, y, WHITE)
    c.frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, LBLUE)
    c.ellipse(28.5, 40.0, 15.5, 21.5, WHITE)
    c.ellipse(28.5, 40.0, 14.3, 20.3, YELLOW)
    c.ellipse(28.5, 40.0, 13.0, 19.0, BLUE)
    cells, w = text_cells('Z', 4, 3.5, 3.6, 0, 0)
    zx, zy = int(28.5 - (w + 1) / 2), int(40 - 13.6)
    moved = {(x + zx, y + zy) for (x, y) in cells}
    paint_shadowed(c, moved, YELLOW)
    pip(c, 'spades', 26, 16, 6, 6, WHITE)
    pip(c, 'hearts', 26, 58, 6, 6, WHITE)
    return c, ['offer picture cback.ima, 57 x 80 (a card\'s size): a blue card back with a '
               'lattice and a Z medallion', 'drawn at (298, 253), under the arrow at (315, 231); '
               'ends at (354, 332)']


def fan_of_aces():
    """The four aces spread in an arc, spades on top."""
    cw, ch, step = 48, 66, 36
    lift = [6, 1, 1, 6]
    c = Canvas(cw + 3 * step + 2, ch + max(lift) + 2, GRAY)
    for i, suit in enumerate(['clubs', 'diamonds', 'hearts', 'spades']):
        x, y = i * step, lift[i]
        # shadow on the felt of the popup
        c.vline(x + cw, y + 2, y + ch, DARK)
        c.hline(x + 2, x + cw, y + ch, DARK)
        ace(c, suit, x, y, cw, ch)
    return c, ['offer picture ab.ima, %d x %d: the four aces spread in an arc' % (c.w, c.h),
               'drawn at (365, 126): right of the ordering note\'s lines, ends at y %d above the '
               'middle caption at y 200' % (126 + c.h - 1)]


def floppy_disk():
    """A 3.5-inch disk of the full edition: shutter, hub side down, and a written label."""
    c = Canvas(64, 64, GRAY)
    c.rect(2, 2, 62, 62, DARK)  # shadow
    c.rect(0, 0, 60, 60, BLACK)
    c.rect(1, 1, 59, 59, BLUE)
    c.hline(1, 58, 1, LBLUE)
    c.vline(1, 1, 58, LBLUE)
    # cut corner at the top right
    for i in range(4):
        c.hline(60 - 3 + i, 60, i, GRAY)
        c.set(60 - 4 + i, i, BLACK)
    # the metal shutter with its window
    c.rect(14, 0, 44, 19, BLACK)
    c.rect(15, 1, 43, 18, GRAY)
    c.hline(15, 43, 1, WHITE)
    c.vline(15, 1, 18, WHITE)
    c.rect(33, 4, 39, 15, BLACK)
    c.rect(34, 5, 38, 14, DARK)
    # the label
    c.rect(6, 25, 54, 59, BLACK)
    c.rect(7, 26, 53, 59, WHITE)
    c.hline(7, 53, 27, RED)
    c.hline(7, 53, 28, RED)
    title = 'ZANBREL'
    tiny_text(c, 30 - tiny_width(title) // 2, 31, title, BLUE)
    tiny_text(c, 30 - tiny_width('POKER') // 2, 37, 'POKER', BLUE)
    c.hline(10, 50, 43, GRAY)
    tiny_text(c, 30 - tiny_width('FULL EDITION') // 2, 45, 'FULL EDITION', RED)
    for i, suit in enumerate(['spades', 'hearts', 'clubs', 'diamonds']):
        pip(c, suit, 17 + i * 7, 52, 5, 5)
    # write-protect hole
    c.rect(3, 54, 4, 57, BLACK)
    return c, ['offer picture vostra.ima, 64 x 64: a 3.5-inch disk of the full edition',
               'drawn at (170, 116), right of the arrow at (145, 124); ends at (233, 179), left '
               'of the ordering note at x 335 and right of case.ima']


def product_box():
    """The full edition's box, standing: front, right side and top in perspective."""
    W, H = 130, 200
    c = Canvas(W, H, GRAY)
    fx0, fy0, fx1, fy1 = 0, 14, 102, 197   # front face
    dx, dy = 24, -14                        # depth of the box
    # drop shadow on the ground behind and right of the box
    c.polygon([(fx1 + 1, fy1 + 1), (fx1 + dx + 3, fy1 + dy + 1), (fx1 + dx + 3, fy1 + dy + 4),
               (fx1 + 4, fy1 + 2.5)], DARK)
    # top face
    c.polygon([(fx0 + 0.5, fy0 + 0.5), (fx0 + dx + 0.5, fy0 + dy + 0.5),
               (fx1 + dx + 1.5, fy0 + dy + 0.5), (fx1 + 1.5, fy0 + 0.5)], BLACK)
    c.polygon([(fx0 + 2.5, fy0 - 0.3), (fx0 + dx + 0.9, fy0 + dy + 1.5),
               (fx1 + dx + 0.2, fy0 + dy + 1.5), (fx1 + 0.5, fy0 - 0.3)], LBLUE)
    # the right side, in shade
    c.polygon([(fx1 + 0.5, fy0 + 0.5), (fx1 + dx + 1.5, fy0 + dy + 0.5),
               (fx1 + dx + 1.5, fy1 + dy + 1.5), (fx1 + 0.5, fy1 + 1.5)], BLACK)
    side = [(fx1 + 1.5, fy0 + 1.2), (fx1 + dx + 0.5, fy0 + dy + 2.5),
            (fx1 + dx + 0.5, fy1 + dy + 0.5), (fx1 + 1.5, fy1 + 0.5)]
    c.polygon(side, BLUE)
    # the side in shade, with the ribbon carried round onto it
    for y in range(H):
        for x in range(fx1 + 1, fx1 + dx + 1):
            if c.get(x, y) != BLUE:
                continue
            shift = (x - fx1) * dy / dx
            ribbon = fy0 + 143 <= y - shift <= fy0 + 159
            if (x + y) % 2 == 0:
                c.set(x, y, BLACK)
            elif ribbon:
                c.set(x, y, RED)
    # front face
    c.rect(fx0, fy0, fx1, fy1, BLACK)
    c.rect(fx0 + 1, fy0 + 1, fx1 - 1, fy1 - 1, BLUE)
    c.frame(fx0 + 3, fy0 + 3, fx1 - 3, fy1 - 3, LBLUE)
    # the title
    small = 'ZANBREL'
    sw = text_width(small, 2, 2, 2, 3, 4)
    cells, _ = text_cells(small, 2, 2, 2, 3, 4, (fx0 + fx1 - sw) // 2, fy0 + 9)
    paint_shadowed(c, cells, YELLOW)
    big = 'POKER'
    bw = text_width(big, 4, 3, 4, 3, 4)
    cells, _ = text_cells(big, 4, 3, 4, 3, 4, (fx0 + fx1 - bw) // 2, fy0 + 27)
    paint_shadowed(c, cells, YELLOW)
    # a royal flush fanned on green felt
    c.rect(fx0 + 8, fy0 + 64, fx1 - 8, fy0 + 134, BLACK)
    c.rect(fx0 + 9, fy0 + 65, fx1 - 9, fy0 + 133, GREEN)
    for y in range(fy0 + 65, fy0 + 134):
        for x in range(fx0 + 9, fx1 - 8):
            if (x * 3 + y * 5) % 13 == 0:
                c.set(x, y, LGREEN)
    for i, suit in enumerate(['clubs', 'hearts', 'spades', 'diamonds']):
        x, y = fx0 + 13 + i * 15, fy0 + 73 + (abs(i - 1.5) > 1) * 3
        ace(c, suit, x, y, 30, 42, index_scale=0.8)
    # the joker on top, slightly lower
    jx, jy = fx0 + 57, fy0 + 82
    blank_card(c, jx, jy, 30, 42)
    c.rect(jx + 3, jy + 3, jx + 26, jy + 38, RED)
    c.frame(jx + 4, jy + 4, jx + 25, jy + 37, BLACK)
    for i, ch in enumerate('JOKER'):
        tiny_text(c, jx + 13, jy + 7 + i * 6, ch, WHITE)
    # the ribbon: full edition
    c.rect(fx0 + 1, fy0 + 143, fx1 - 1, fy0 + 159, RED)
    c.hline(fx0 + 1, fx1 - 1, fy0 + 143, LRED)
    c.hline(fx0 + 1, fx1 - 1, fy0 + 159, BLACK)
    label = 'FULL EDITION'
    tiny_text(c, (fx0 + fx1 - tiny_width(label)) // 2, fy0 + 149, label, WHITE)
    foot = 'VGA 16 COLOURS'
    tiny_text(c, (fx0 + fx1 - tiny_width(foot)) // 2, fy0 + 168, foot, LCYAN)
    # highlight on the front's left and top edges
    c.vline(fx0 + 1, fy0 + 1, fy1 - 1, LBLUE)
    c.hline(fx0 + 1, fx1 - 1, fy0 + 1, LBLUE)
    return c, ['offer picture case.ima, %d x %d: the box of the full edition' % (c.w, c.h),
               'drawn at (35, 179), under the arrow at (35, 158); ends at (164, 378), left of '
               'vostra.ima and of the middle caption at x 305, above the bottom caption at y 396']


PICTURES = {
    'case': product_box,
    'ab': fan_of_aces,
    'down': arrow_down,
    'right': arrow_right,
    'cback': card_back_alt,
    'vostra': floppy_disk,
}


def main():
    write_pictures(PICTURES, OUT, sys.argv[1:])


if __name__ == '__main__':
    main()
