#!/usr/bin/env python3
"""Writes the button pictures into game/toolkit/icons/ (icon<number>.txt).

The regular shapes (sign, glyphs, graph, boxes, cards) are drawn here with the canvas helpers;
the irregular ones (the mechanic, the glove) are character art in this file.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from canvas import Canvas, write_pictures  # noqa: E402
from block_font import BLOCK, glyph_cells  # noqa: E402

OUT = os.path.join(HERE, '..', '..', 'game', 'toolkit', 'icons')

(BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GRAY, DARK, LBLUE, LGREEN, LCYAN, LRED,
 LMAGENTA, YELLOW, WHITE) = range(16)

BLOCK['?'] = (4, [[(0, 1.7), (0, 0.9), (0.9, 0), (3.1, 0), (4, 0.9), (4, 1.9), (3.2, 2.7),
                   (2, 2.9), (2, 4.1)], [(2, 5.8), (2, 6)]])


def shaded_glyph(c, ch, stroke, ux, uy, x0, y0, face, light, dark):
    """A glyph with a black rim, a light upper-left edge, a dark lower-right edge and a black
    shadow one pixel down and right."""
    cells, _, _ = glyph_cells(ch, stroke, ux, uy, x0, y0)
    grown = set(cells)
    for (x, y) in cells:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                grown.add((x + dx, y + dy))
    for (x, y) in grown:
        c.set(x + 1, y + 1, BLACK)
    for (x, y) in grown:
        c.set(x, y, BLACK)
    for (x, y) in cells:
        c.set(x, y, face)
    for (x, y) in cells:
        if (x - 1, y) not in cells or (x, y - 1) not in cells:
            c.set(x, y, light)
    for (x, y) in cells:
        if ((x + 1, y) not in cells or (x, y + 1) not in cells) and \
                not ((x - 1, y) not in cells or (x, y - 1) not in cells):
            c.set(x, y, dark)
    return cells


def icon_cash():
    c = Canvas(32, 32, GRAY)
    shaded_glyph(c, '$', 5, 4.25, 3.1, 4, 2, GREEN, LGREEN, GREEN)
    return c, ['icon 3, 32 x 32: a green dollar sign, on light gray (Cash)']


def icon_help():
    c = Canvas(32, 32, GRAY)
    shaded_glyph(c, '?', 5, 4.25, 3.7, 5, 1, YELLOW, WHITE, BROWN)
    return c, ['icon 4, 32 x 32: a yellow question mark, on light gray (Help)']


STOP_LETTERS = {
    'S': [' ### ', '#   #', '#    ', ' ### ', '    #', '#   #', ' ### '],
    'T': ['#####', '  #  ', '  #  ', '  #  ', '  #  ', '  #  ', '  #  '],
    'O': [' ### ', '#   #', '#   #', '#   #', '#   #', '#   #', ' ### '],
    'P': ['#### ', '#   #', '#   #', '#### ', '#    ', '#    ', '#    '],
}


def octagon(cx, cy, r):
    import math
    return [(cx + r * math.cos(math.radians(22.5 + 45 * k)),
             cy + r * math.sin(math.radians(22.5 + 45 * k))) for k in range(8)]


def icon_quit():
    c = Canvas(32, 32, GRAY)
    c.polygon(octagon(16.5, 16.5, 16.4), BLACK)
    c.polygon(octagon(16.0, 16.0, 16.4), DARK)
    c.polygon(octagon(16.0, 16.0, 15.2), WHITE)
    c.polygon(octagon(16.0, 16.0, 13.4), RED)
    # a shine along the upper-left inner edge
    for (x, y) in [(9, 5), (8, 6), (7, 7), (6, 8), (10, 5), (11, 5), (5, 9), (5, 10)]:
        if c.get(x, y) == RED:
            c.set(x, y, LRED)
    x = 5
    for ch in 'STOP':
        for j, row in enumerate(STOP_LETTERS[ch]):
            for i, bit in enumerate(row):
                if bit == '#':
                    c.set(x + i, 13 + j, WHITE)
                    if c.get(x + i + 1, 14 + j) == RED:
                        c.set(x + i + 1, 14 + j, BLACK)
        x += 6
    # the white letters win over the shadows of their neighbours
    x = 5
    for ch in 'STOP':
        for j, row in enumerate(STOP_LETTERS[ch]):
            for i, bit in enumerate(row):
                if bit == '#':
                    c.set(x + i, 13 + j, WHITE)
        x += 6
    return c, ['icon 6, 32 x 32: a red octagonal STOP sign with white lettering, on light gray '
               '(Quit)']


def icon_stats():
    c = Canvas(27, 29, GRAY)
    # graph paper: white field, dotted dark-gray grid
    c.rect(3, 1, 25, 25, WHITE)
    for gy in range(5, 25, 5):
        for gx in range(4, 26, 2):
            c.set(gx, gy, GRAY)
    for gx in range(8, 26, 5):
        for gy in range(2, 25, 2):
            c.set(gx, gy, GRAY)
    c.vline(26, 2, 26, DARK)
    c.hline(4, 26, 26, DARK)
    # axes with ticks
    c.vline(2, 0, 27, BLACK)
    c.vline(3, 0, 25, BLACK)
    c.hline(1, 26, 26, BLACK)
    c.hline(2, 26, 27, BLACK)
    for gy in range(5, 25, 5):
        c.set(1, gy, BLACK)
    for gx in range(8, 26, 5):
        c.set(gx, 28, BLACK)
    pts = [(5.5, 21.5), (9.5, 13.5), (13.5, 18.5), (17.5, 8.5), (20.5, 14.5), (24.5, 3.5)]
    c.stroke(pts, 2.2, BLACK)
    return c, ['icon 14, 27 x 29: a black zigzag line graph on graph paper, on light gray '
               '(Stats)']


ICONS = {
    3: icon_cash,
    4: icon_help,
    6: icon_quit,
    14: icon_stats,
}


HEART_BIG = [' 44 44 ', '4C44444', '4444444', ' 44444 ', '  444  ', '   4   ']
HEART_SMALL = ['44 44', '44444', ' 444 ', '  4  ']


def card(c, x0, y0, x1, y1, fill=WHITE, outline=BLACK):
    """A small card: outline with cut corners, filled."""
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)
    c.hline(x0 + 1, x1 - 1, y0, outline)
    c.hline(x0 + 1, x1 - 1, y1, outline)
    c.vline(x0, y0 + 1, y1 - 1, outline)
    c.vline(x1, y0 + 1, y1 - 1, outline)


def card_back(c, x0, y0, x1, y1):
    """A red card back: white margin round a red field with a light-red lattice."""
    card(c, x0, y0, x1, y1)
    for y in range(y0 + 2, y1 - 1):
        for x in range(x0 + 2, x1 - 1):
            c.set(x, y, LRED if (x + y) % 4 == 0 or (x - y) % 4 == 0 else RED)


def icon_draw():
    c = Canvas(32, 32, GREEN)
    # felt texture: a sparse light-green weave
    for y in range(32):
        for x in range(32):
            if (x * 3 + y * 5) % 11 == 0:
                c.set(x, y, LGREEN if (x + y) % 2 else GREEN)
    # the deck, lying on the table: its top card and the edges of the cards below
    c.rect(2, 27, 16, 29, WHITE)
    c.hline(2, 16, 28, GRAY)
    c.vline(1, 18, 29, BLACK)
    c.vline(17, 18, 29, BLACK)
    c.hline(2, 16, 30, BLACK)
    c.hline(3, 17, 31, BLACK)
    c.vline(18, 19, 30, BLACK)
    card_back(c, 1, 16, 17, 27)
    # the jack, drawn out first and half covered by the ace
    card(c, 9, 2, 21, 20)
    c.sprite(11, 4, [' 44', '  4', '  4', '4 4', ' 4 '])
    c.sprite(10, 10, HEART_SMALL)
    c.sprite(14, 8, [' E E ', 'EEEEE', ' F0F ', ' CCC ', '94449', '94E49', '94449', '44444', ' 1 1 '])
    # the ace, on top
    card(c, 17, 7, 29, 25)
    c.sprite(19, 9, [' 4 ', '4 4', '444', '4 4', '4 4'])
    c.sprite(21, 16, HEART_BIG)
    # shadows of the drawn cards on the felt
    for (x0, y0, x1, y1) in [(17, 7, 29, 25), (9, 2, 21, 20)]:
        for y in range(y0 + 1, y1 + 2):
            if c.get(x1 + 1, y) in (GREEN, LGREEN):
                c.set(x1 + 1, y, BLACK)
        for x in range(x0 + 1, x1 + 2):
            if c.get(x, y1 + 1) in (GREEN, LGREEN):
                c.set(x, y1 + 1, BLACK)
    return c, ['icon 10, 32 x 32: an ace and a jack of hearts drawn from a deck, on green (Draw)']


def icon_deal():
    """An open card box, its lid folded back, a red-backed deck standing in it."""
    c = Canvas(32, 32, GRAY)
    # the lid, folded back behind the deck (its blue inside faces us)
    c.polygon([(8, 11), (27, 11), (30, 2), (12, 2)], BLACK)
    c.polygon([(9, 10.5), (26.4, 10.5), (28.8, 3), (12.6, 3)], LBLUE)
    c.polygon([(10.5, 10.5), (25.4, 10.5), (27.4, 4.2), (13.4, 4.2)], BLUE)
    # the deck standing in the box: top edges of the cards, then the front card's back
    for i, y in enumerate((5, 6, 7)):
        c.hline(7 + i, 22 + i, y, WHITE if i % 2 == 0 else GRAY)
    card_back(c, 5, 7, 20, 24)
    c.vline(21, 7, 13, BLACK)
    # the box: front, right side, rim of the open top
    c.polygon([(4, 14), (21.5, 14), (21.5, 30.5), (4, 30.5)], BLACK)
    c.rect(5, 15, 20, 29, LBLUE)
    c.polygon([(21.5, 14), (26.5, 9.5), (26.5, 26), (21.5, 30.5)], BLACK)
    c.polygon([(22.2, 14.2), (25.8, 11), (25.8, 25.6), (22.2, 29.6)], BLUE)
    c.hline(5, 20, 15, WHITE)
    c.vline(5, 15, 29, WHITE)
    # a label on the front: a white oval with a black spade
    c.ellipse(12.9, 22.5, 5.2, 5.3, WHITE)
    c.sprite(10, 19, ['  0  ', ' 000 ', '00000', '00000', ' 0 0 ', '  0  ', ' 000 '])
    c.hline(6, 21, 31, DARK)
    c.line(22, 31, 27, 27, DARK)
    return c, ['icon 1, 32 x 32: an open card box holding a red deck, on light gray (Deal)']


ICONS.update({1: icon_deal, 10: icon_draw})


def thick(c, points, width, colour, rim=BLACK, rim_width=1.0):
    """A stroke with a rim round it."""
    c.stroke(points, width + 2 * rim_width, rim)
    c.stroke(points, width, colour)


def icon_options():
    """An open blue toolbox with a wrench, a hammer and a screwdriver standing in it."""
    c = Canvas(32, 32, GRAY)
    # the lid, swung open behind the tools
    c.polygon([(3, 17), (29, 17), (31, 10), (6, 10)], BLACK)
    c.polygon([(4.2, 16.5), (28.2, 16.5), (29.8, 11), (6.8, 11)], BLUE)
    c.hline(8, 28, 11, LBLUE)
    # wrench, leaning left: shaft and an open jaw
    thick(c, [(8.5, 17), (6.0, 8.0)], 2.4, GRAY)
    c.disc(6.0, 5.6, 4.4, BLACK)
    c.disc(6.0, 5.6, 3.4, GRAY)
    # the open jaw
    c.rect(5, 0, 6, 3, GRAY)
    c.vline(4, 1, 3, BLACK)
    c.vline(7, 1, 3, BLACK)
    c.hline(5, 6, 4, BLACK)
    c.line(8, 10, 9, 13, WHITE)
    c.vline(3, 4, 6, WHITE)
    # screwdriver, leaning right: steel shaft, red handle
    thick(c, [(27.5, 2.5), (24.5, 10.5)], 1.2, DARK)
    thick(c, [(24.3, 10.5), (22.3, 17)], 3.2, RED)
    c.line(24, 11, 23, 14, LRED)
    # hammer, upright: brown handle, dark steel head
    thick(c, [(15.5, 8), (15.5, 17)], 2.2, BROWN)
    c.rect(9, 3, 21, 8, BLACK)
    c.rect(10, 4, 20, 7, DARK)
    c.hline(10, 20, 4, GRAY)
    c.rect(8, 4, 8, 7, BLACK)
    c.rect(22, 5, 22, 6, BLACK)
    # the box
    c.rect(2, 16, 29, 30, BLACK)
    c.rect(3, 17, 28, 29, LBLUE)
    c.hline(3, 28, 17, WHITE)
    c.hline(3, 28, 20, BLUE)
    c.rect(3, 27, 28, 29, BLUE)
    c.vline(28, 18, 29, BLUE)
    # its catch
    c.rect(13, 18, 18, 23, BLACK)
    c.rect(14, 19, 17, 22, GRAY)
    c.hline(14, 16, 19, WHITE)
    c.set(17, 22, DARK)
    c.hline(3, 29, 31, DARK)
    return c, ['icon 5, 32 x 32: an open blue toolbox with a wrench, a hammer and a '
               'screwdriver, on light gray (Options)']


MECHANIC = [  # x 19-32, y 7-30: cap, face, bent back, arm into the engine, legs, boots
    '...kkkk.......',
    '..krrrrk......',
    '.krrrrrrk.....',
    '..kkssssk.....',
    '...kssssBk....',
    '....kssBBbk...',
    '...kbBBBbbbk..',
    '..kbbkBBbbbbk.',
    '.kWbk.kBBbbbbk',
    '.kkk...kBbbbbk',
    '........kBbbbk',
    '........kBbbbk',
    '........kBbbbk',
    '.......kBbbkbk',
    '.......kBbkBbk',
    '.......kBbkBbk',
    '.......kBbkBbk',
    '.......kBbkBbk',
    '.......kBbkBbk',
    '.......kBbkBbk',
    '.......kBbkBbk',
    '.....kkkkkkkkk',
    '.....kkkkkkkkk',
]
MECHANIC_COLOURS = {'k': BLACK, 'r': RED, 's': BROWN, 'B': LBLUE, 'b': BLUE, 'W': GRAY}


def icon_about():
    """A gray car with its hood up, a mechanic in overalls bent over the engine."""
    c = Canvas(33, 32, GRAY)
    c.hline(0, 32, 30, DARK)
    # body
    c.polygon([(0.5, 16.5), (3, 15), (23, 15), (25.5, 17), (25.5, 25.5), (0.5, 25.5)], BLACK)
    c.polygon([(1.5, 17), (3.4, 16), (22.5, 16), (24.5, 17.5), (24.5, 24.5), (1.5, 24.5)], DARK)
    c.hline(2, 14, 17, GRAY)
    c.hline(2, 24, 21, BLACK)
    c.hline(2, 23, 20, GRAY)
    # cabin with windows
    c.polygon([(1.5, 15.5), (4.5, 8.5), (12.5, 8.5), (16, 15.5)], BLACK)
    c.polygon([(3, 15), (5.3, 9.6), (8.5, 9.6), (8.5, 15)], LCYAN)
    c.polygon([(9.5, 15), (9.5, 9.6), (12, 9.6), (14.6, 15)], LCYAN)
    c.set(5, 11, WHITE)
    c.set(10, 10, WHITE)
    # engine bay, open
    c.rect(15, 13, 24, 15, BLACK)
    c.rect(16, 12, 19, 14, DARK)
    c.set(17, 12, GRAY)
    c.set(22, 14, RED)
    # headlight and bumper
    c.rect(24, 18, 25, 19, YELLOW)
    c.rect(23, 23, 26, 24, GRAY)
    c.hline(23, 26, 25, BLACK)
    # wheels
    for wx in (5.5, 19.5):
        c.disc(wx, 25.5, 3.8, BLACK)
        c.disc(wx, 25.5, 1.6, GRAY)
        c.set(int(wx) - 1, 24, WHITE)
    # the hood, raised on its hinge by the windscreen
    thick(c, [(16, 13.5), (21.5, 2)], 1.6, DARK)
    c.line(16, 12, 20, 3, GRAY)
    c.sprite(19, 7, MECHANIC, MECHANIC_COLOURS)
    return c, ['icon 0, 33 x 32: a mechanic working under the raised hood of a gray car, on '
               'light gray (About)']


def icon_sound():
    """A white glove holding a conductor's baton, on pale yellow."""
    c = Canvas(32, 32, YELLOW)
    c.checker(0, 0, 31, 31, YELLOW, WHITE)
    # the baton, behind the hand: a white rod with a dark rim
    thick(c, [(7.5, 25.5), (29.5, 2.5)], 1.5, WHITE)
    # the cuff, bottom left
    c.polygon([(1, 25), (7, 19.5), (13, 26), (7, 31.5)], BLACK)
    c.polygon([(2.5, 25), (7, 21), (11.5, 26), (7, 30)], WHITE)
    c.line(4, 26, 8, 22, GRAY)
    c.line(6, 28, 10, 24, GRAY)
    # the back of the hand and the curled fingers
    c.ellipse(12.5, 17.5, 6.8, 6.2, BLACK)
    c.ellipse(12.5, 17.5, 5.8, 5.2, WHITE)
    for fy, fx in ((12.8, 18.4), (15.9, 19.4), (19.0, 19.2), (21.9, 18.0)):
        c.ellipse(fx, fy, 3.0, 2.0, BLACK)
    for fy, fx in ((12.8, 18.4), (15.9, 19.4), (19.0, 19.2), (21.9, 18.0)):
        c.ellipse(fx - 0.3, fy, 2.1, 1.1, WHITE)
    # the three lines stitched on the back of the glove
    c.line(9, 16, 10, 19, GRAY)
    c.line(12, 16, 12, 19, GRAY)
    c.line(15, 16, 14, 19, GRAY)
    # the creases between the curled fingers
    for fy in (14, 17, 20):
        c.hline(17, 19, fy, BLACK)
    # shade along the lower edge
    for (x, y) in [(10, 22), (11, 22), (12, 23), (13, 23), (14, 23), (15, 22), (16, 22)]:
        if c.get(x, y) == WHITE:
            c.set(x, y, GRAY)
    # the baton again where it shows between the thumb and the fingers
    thick(c, [(17.5, 14), (29.5, 2.5)], 1.5, WHITE)
    # the thumb, pressing the baton from above
    c.ellipse(14.5, 11.5, 4.6, 2.6, BLACK)
    c.ellipse(14.5, 11.5, 3.6, 1.6, WHITE)
    c.set(16, 13, GRAY)
    return c, ['icon 11, 32 x 32: a white-gloved hand holding a conductor\'s baton, on pale '
               'yellow (Sound)']


ICONS.update({0: icon_about, 5: icon_options, 11: icon_sound})


def main():
    write_pictures(ICONS, OUT, [int(a) for a in sys.argv[1:]], lambda n: 'icon%d.txt' % n)


if __name__ == '__main__':
    main()
