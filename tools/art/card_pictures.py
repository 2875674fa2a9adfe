#!/usr/bin/env python3
"""Draws the card pictures into game/cards/pictures/: the suit pips at their three sizes and the
black corner indices. The game makes the rest of what is regular from these (the turned pips and
indices, the red indices, the pip groups of the 7, 9 and 10).

    card_pictures.py [NAME ...]      without names, every picture

Every pip keeps to two colours, its ink on white: no edge pixels in between, which at this size
read as a fringe rather than as smoothing. Pip ink sits in a fixed box inside its picture so that
the painters' fixed positions leave clear white between neighbours:

  small pip, 11 x 11   ink of at most 7 x 7, centred on (5, 5)
  medium pip, 17 x 17  ink 9 wide and at most 11 tall, centred on (9, 8), which puts the pip
                       columns on the card's own centre line
  big pip, 22 x 25     ink at most 19 wide, centred on (12, 12)
  index, 10 x 9        ink in rows 0..7, columns 1..7 (the 10: 1..9; the 4 and the Q one
                       further in, where their painters stand a pixel further out)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, write_pictures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'game', 'cards', 'pictures')

BLACK, RED, WHITE = 0, 4, 15
SUIT_INK = {'diamond': RED, 'heart': RED, 'club': BLACK, 'spade': BLACK}

# Pips drawn pixel by pixel: at 9 to 11 pixels a sampled curve loses the lobes' roundness.
SMALL = {
    'diamond': [
        '..#..',
        '.###.',
        '.###.',
        '#####',
        '.###.',
        '.###.',
        '..#..',
    ],
    'heart': [
        '.##.##.',
        '#######',
        '#######',
        '.#####.',
        '..###..',
        '...#...',
    ],
    'club': [
        '..###..',
        '..###..',
        '##.#.##',
        '#######',
        '##.#.##',
        '...#...',
        '..###..',
    ],
    'spade': [
        '...#...',
        '..###..',
        '.#####.',
        '#######',
        '#######',
        '.#.#.#.',
        '..###..',
    ],
}

MEDIUM = {
    'diamond': [
        '....#....',
        '...###...',
        '...###...',
        '..#####..',
        '.#######.',
        '#########',
        '.#######.',
        '..#####..',
        '...###...',
        '...###...',
        '....#....',
    ],
    'heart': [
        '.##...##.',
        '####.####',
        '#########',
        '#########',
        '.#######.',
        '..#####..',
        '...###...',
        '....#....',
    ],
    'club': [
        '...###...',
        '..#####..',
        '..#####..',
        '.#.###.#.',
        '####.####',
        '#########',
        '.##.#.##.',
        '....#....',
        '..#####..',
    ],
    'spade': [
        '....#....',
        '...###...',
        '..#####..',
        '.#######.',
        '#########',
        '#########',
        '.##.#.##.',
        '....#....',
        '..#####..',
    ],
}

BIG = {
    'heart': [
        '...####.....####...',
        '.########.########.',
        '###################',
        '###################',
        '###################',
        '###################',
        '###################',
        '.#################.',
        '.#################.',
        '..###############..',
        '...#############...',
        '....###########....',
        '.....#########.....',
        '......#######......',
        '.......#####.......',
        '........###........',
        '.........#.........',
        '...................',
        '...................',
        '...................',
    ],
    'club': [
        '.......#####.......',
        '......#######......',
        '.....#########.....',
        '.....#########.....',
        '.....#########.....',
        '......#######......',
        '..####.#####.####..',
        '.########.########.',
        '###################',
        '###################',
        '###################',
        '.########.########.',
        '..######.#.######..',
        '....##...#...##....',
        '.........#.........',
        '........###........',
        '.......#####.......',
        '.....#########.....',
    ],
    'spade': [
        '.........#.........',
        '........###........',
        '.......#####.......',
        '......#######......',
        '.....#########.....',
        '....###########....',
        '...#############...',
        '..###############..',
        '.#################.',
        '###################',
        '###################',
        '###################',
        '###################',
        '.#######.#.#######.',
        '..#####..#..#####..',
        '.........#.........',
        '........###........',
        '.......#####.......',
        '.....#########.....',
        '...................',
    ],
}

# Corner indices, 8 rows of ink on the top rows of the 10 x 9 picture.
INDEX = {
    'ace': [
        '...#...',
        '..###..',
        '.##.##.',
        '##...##',
        '##...##',
        '#######',
        '##...##',
        '##...##',
    ],
    'two': [
        '.#####.',
        '##...##',
        '.....##',
        '....##.',
        '..###..',
        '.##....',
        '##.....',
        '#######',
    ],
    'three': [
        '.#####.',
        '##...##',
        '.....##',
        '..####.',
        '.....##',
        '.....##',
        '##...##',
        '.#####.',
    ],
    # one column further right: the red 4's turned index stands two pixels further out
    'four': [
        '.....##.',
        '....###.',
        '...####.',
        '..##.##.',
        '.##..##.',
        '.#######',
        '.....##.',
        '.....##.',
    ],
    'five': [
        '#######',
        '##.....',
        '######.',
        '.....##',
        '.....##',
        '.....##',
        '##...##',
        '.#####.',
    ],
    'six': [
        '..####.',
        '.##....',
        '##.....',
        '######.',
        '##...##',
        '##...##',
        '##...##',
        '.#####.',
    ],
    'seven': [
        '#######',
        '.....##',
        '....##.',
        '....##.',
        '...##..',
        '...##..',
        '..##...',
        '..##...',
    ],
    'eight': [
        '.#####.',
        '##...##',
        '##...##',
        '.#####.',
        '##...##',
        '##...##',
        '##...##',
        '.#####.',
    ],
    'nine': [
        '.#####.',
        '##...##',
        '##...##',
        '##...##',
        '.######',
        '.....##',
        '....##.',
        '.####..',
    ],
    'ten': [
        '##..####.',
        '##.##..##',
        '##.##..##',
        '##.##..##',
        '##.##..##',
        '##.##..##',
        '##.##..##',
        '##..####.',
    ],
    'jack': [
        '..#####',
        '....##.',
        '....##.',
        '....##.',
        '....##.',
        '##..##.',
        '##..##.',
        '.####..',
    ],
    # one row lower: the black queens' upright index stands a pixel higher
    'queen': [
        '.......',
        '.#####.',
        '##...##',
        '##...##',
        '##...##',
        '##...##',
        '##.#.##',
        '##..##.',
        '.###.##',
    ],
    'king': [
        '##...##',
        '##..##.',
        '##.##..',
        '####...',
        '####...',
        '##.##..',
        '##..##.',
        '##...##',
    ],
}


def centred(width, height, art, ink, cx, cy):
    """The art with its middle on pixel (cx, cy) of a white picture."""
    return from_art(width, height, art, ink, cx - (len(art[0]) - 1) // 2, cy - (len(art) - 1) // 2)


def big_diamond():
    # straight edges: each row as wide as the outline allows, 15 across and 21 down
    rows = []
    for r in range(21):
        half = int(round(7 * (1 - abs(r - 10) / 10.5)))
        rows.append('.' * (9 - half) + '#' * (2 * half + 1) + '.' * (9 - half))
    return rows


def from_art(width, height, art, ink, x0, y0):
    canvas = Canvas(width, height, WHITE)
    for j, row in enumerate(art):
        for i, ch in enumerate(row):
            if ch == '#':
                canvas.set(x0 + i, y0 + j, ink)
    return canvas


def pip_maker(size, suit):
    def make():
        ink = SUIT_INK[suit]
        if size == 'small':
            return centred(11, 11, SMALL[suit], ink, 5, 5), ['Small pip: %s.' % suit]
        if size == 'medium':
            return (centred(17, 17, MEDIUM[suit], ink, 9, 8),
                    ['Medium pip: %s; the lower half of a card shows it turned about its centre.'
                     % suit])
        art = big_diamond() if suit == 'diamond' else [row for row in BIG[suit] if '#' in row]
        return centred(22, 25, art, ink, 12, 12), ['Big pip: %s.' % suit]
    return make


def index_maker(name):
    def make():
        return (from_art(10, 9, INDEX[name], BLACK, 1, 0),
                ['Corner index "%s", black; red and the inverted turn are made from it.' % name])
    return make


def makers():
    found = {}
    for suit in SUIT_INK:
        for size in ('small', 'medium', 'big'):
            found['%s_%s' % (size, suit)] = pip_maker(size, suit)
    for name in INDEX:
        found['index_' + name] = index_maker(name)
    return found


if __name__ == '__main__':
    write_pictures(makers(), os.path.normpath(OUT), sys.argv[1:])
