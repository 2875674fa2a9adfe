#!/usr/bin/env python3
"""Draws the card pictures into game/cards/pictures/: the suit pips at their three sizes, the
black corner indices, the upper halves of the twelve court portraits and the joker (the blank and
the back are drawn by hand). The game makes the rest of what is regular from these (the turned
pips and indices, the red indices, the portraits' lower halves and borders, the pip groups of the
7, 9 and 10).

    card_pictures.py [NAME ...]      without names, every picture

Every pip keeps to two colours, its ink on white: no edge pixels in between, which at this size
read as a fringe rather than as smoothing. Pip ink sits in a fixed box inside its picture so that
the painters' fixed positions leave clear white between neighbours:

  small pip, 11 x 11   ink at most 7 wide and 8 tall, centred on (5, 5) (an even height half
                       a row lower)
  medium pip, 17 x 17  ink 9 wide and at most 11 tall, centred on (9, 8), which puts the pip
                       columns on the card's own centre line
  big pip, 22 x 25     ink at most 19 wide, centred on (12, 12)
  index, 10 x 9        ink in rows 0..7, columns 1..7 (the 10: 1..9; the 4 and the Q one
                       further in, where their painters stand a pixel further out)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, read_text, write_pictures  # noqa: E402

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
    # The black pips part by their tops at a glance: the club's round lobe on a narrow waist over
    # two notched side lobes, the spade's point widening to a rounded base; both stand on a
    # one-pixel stem and a foot, which takes them a row taller than the red ones.
    'club': [
        '..###..',
        '.#####.',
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
        '...#...',
        '..###..',
    ],
}

MEDIUM = {
    'diamond': [
        '....#....',
        '...###...',
        '..#####..',
        '..#####..',
        '.#######.',
        '#########',
        '.#######.',
        '..#####..',
        '..#####..',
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

# --- court portraits ------------------------------------------------------------------------
#
# The upper half of each portrait, 33 x 29; the game turns it half a turn for the lower half and
# draws the light-blue border and divider. The corner pip covers the top-left 11 x 11, so the
# figure keeps out of it. Each rank has one figure; each suit dresses it in its own colours, gives
# it its own hair and gaze, and puts its own attribute in its hand. Anything standing on the white
# ground gets a black outline.
#
#   .  ground    f  face and hands (white)   k black   r red   y yellow   b light blue
#   g  light gray   d  dark gray   w  white (not ground)
#   P, S, T  the suit's robe, second and trim colours   h  hair   E  eyes (the gaze)

KING = [
    '...............y....y....y.......',
    '...............yy..yyy..yy.......',
    '...............yyyyyyyyyyy.......',
    '...............yrryybyyrry.......',
    '..............hkkkkkkkkkkkh......',
    '..............hkfffffffffkh......',
    '..............hkfkkfffkkfkh......',
    '..............hkfEEfffEEfkh......',
    '..............hkffffdffffkh......',
    '..............hkhffrrrffhkh......',
    '..............hkhhhhhhhhhkh......',
    '..............hhhhhhhhhhhhh......',
    '...............hhhhhhhhhhh.......',
    '.........wkwkwkwwhhhhhhhwwkwkwkw.',
    '........wkwkwkwkwwhhhhhwwkwkwkwkw',
    '.......TTTTTTTSSSSyyySSSSTTTTTTTT',
    '......TTTTTTTTSSSSSySSSSSTTTTTTTT',
    '.....TTTTTTTTPSSSSSySSSSSPTTTTTTT',
    '....PPTTTTTTPPSSSkSySkSSSPPTTTTTT',
    '...PPPPTTTTPPPSSSSSySSSSSPPPTTTTP',
    '..PPPPPPPPPPPPSSSkSySkSSSPPPPPPPP',
    '..PPPPPPPPPPPPSSSSSySSSSSPPPPPPPP',
    '.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk',
    '.yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy',
    '.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk',
    '.PPPPPPPPPPPPSSSSSSSSSPPPPPPPPPPP',
    '.PPyPPyPPyPPPSSkSSSkSSPPPyPPyPPyP',
    '.PPPPPPPPPPPPSSSSSSSSSPPPPPPPPPPP',
    '.TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT',
]

QUEEN = [
    '..................y.y.y..........',
    '.................yyyyyyy.........',
    '................yybyrybyy........',
    '...............hhhhhhhhhhh.......',
    '..............hhkkkkkkkkkhh......',
    '.............hhkfffffffffkhh.....',
    '.............hhkfkkfffkkfkhh.....',
    '.............hhkfEEfffEEfkhh.....',
    '.............hhkffffdffffkhh.....',
    '.............hhkfffrrrfffkhh.....',
    '.............hhhkfffffffkhhh.....',
    '............hhhhhkkfffkkhhhhh....',
    '...........hhhhhhkyyyyykhhhhhh...',
    '..........hhhhhPPPkfffkPPPhhhhh..',
    '.........hhhhPPPPPPkfkPPPPPPhhhh.',
    '........SSSSPPPPPPPPkPPPPPPPPSSSS',
    '.......SSSSSTPPPPPPPyPPPPPPPTSSSS',
    '......SSSSSSTTPPPPPPyPPPPPPTTSSSS',
    '.....SSSSSSSSTTPPPPPyPPPPPTTSSSSS',
    '....SSSSSSSSSSTTPPPPyPPPPTTSSSSSS',
    '...SSSSSSSSSSSSTTPPPyPPPTTSSSSSSS',
    '..SSSSSSSSSSSSSSTTPPyPPTTSSSSSSSS',
    '.SSSSSSSSSSSSSSSSTTPyPTTSSSSSSSSS',
    '.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk',
    '.yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy',
    '.TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT',
    '.TTyTTTyTTTyTTTyTTTyTTTyTTTyTTTyT',
    '.TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT',
    '.PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP',
]

JACK = [
    '........................yy.......',
    '.......................yyk.......',
    '...............TTTTTTTyyk........',
    '..............TTTTTTTTTTTT.......',
    '.............SSSSSSSSSSSSSS......',
    '..............hkkkkkkkkkkkh......',
    '..............hkfkkfffkkfkh......',
    '..............hkfEEfffEEfkh......',
    '..............hkffffdffffkh......',
    '..............hkffffdffffkh......',
    '..............hkfffrrrfffkh......',
    '..............hhkfffffffkhh......',
    '...............hhkkfffkkhh.......',
    '..........SSSSSSSSSwwwSSSSSSSSS..',
    '.........SSSSSSSSSSwwwSSSSSSSSSSS',
    '........PPPPPPPPPPPkPPPPPPPPPPPPP',
    '.......PPPPPPPPPPPPyPPPPPPPPPPPPP',
    '......PPTTTPPPPPPPPkPPPPPPPPTTTPP',
    '.....PPTTTTTPPPPPPPyPPPPPPPTTTTTP',
    '....PPPPTTTPPPPPPPPkPPPPPPPPTTTPP',
    '...PPPPPPPPPPPPPPPPyPPPPPPPPPPPPP',
    '..PPPPPPPPPPPPPPPPPkPPPPPPPPPPPPP',
    '.PPPPPPPPPPPPPPPPPPyPPPPPPPPPPPPP',
    '.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk',
    '.yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy',
    '.SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS',
    '.SSTTSSTTSSTTSSTTSSTTSSTTSSTTSSTT',
    '.SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS',
    '.SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS',
]

# Attributes, drawn over the figure: long ones stand right of the head, held ones below the pip.
SWORD = [
    '..g..', '.dgd.', '.dgd.', '.dgd.', '.dgd.', '.dgd.', '.dgd.', '.dgd.', '.dgd.', '.dgd.',
    '.dgd.', '.dgd.', 'yyyyy', '.fff.', '.fff.', '..r..', '.yyy.',
]
SCEPTRE = [
    '..y..', '.yyy.', 'y.y.y', 'yyyyy', '..y..', '..y..', '..y..', '..y..', '..y..', '..y..',
    '..y..', '..y..', '..y..', '.fff.', '.fff.', '..y..', '.yyy.',
]
AXE = [
    '...d...', '...dgg.', '...dggg', '..ddggg', '...dggg', '...dgg.', '...d...', '...d...',
    '...d...', '...d...', '...d...', '...d...', '...d...', '..fff..', '..fff..', '...d...',
]
HALBERD = [
    '...g..', '...g..', '..ggg.', 'ggdd..', 'gggdg.', 'gg.d..', '...d..', '...d..', '...d..',
    '...d..', '...d..', '...d..', '...d..', '..fff.', '..fff.', '...d..',
]
ORB = [
    '...y...', '..yyy..', '...y...', '.bbbbb.', 'bbbbbbb', 'yyyyyyy', 'bbbbbbb', '.bbbbb.',
    '..fff..', '..fff..',
]
ROSE = [
    '.rr.rr.', 'rrryrrr', 'rryyyrr', 'rrryrrr', '.rrrrr.', '...d...', '..dd...', '...d...',
    '..fff..', '..fff..',
]
TULIP = [
    'r.r.r', 'rrrrr', 'rryrr', '.rrr.', '..d..', '..dd.', '..d..', '..d..', '.fff.', '.fff.',
]
FAN = [
    '.ybyby.', 'ybybyby', 'ybybyby', '.ybyby.', '..yby..', '...y...', '..fff..', '..fff..',
]
TORCH = [
    '..r..', '.ryr.', 'ryyyr', '.yyy.', '.ddd.', '..d..', '..d..', '..d..', '.fff.', '.fff.',
    '..d..',
]
ARROW = [
    '..g..', '.ggg.', 'g.d.g', '..d..', '..d..', '..d..', '..d..', '.fff.', '.fff.', '..d..',
    '.rdr.', 'r.d.r',
]
SHORT_SWORD = [
    '..g..', '.dgd.', '.dgd.', '.dgd.', '.dgd.', '.dgd.', 'yyyyy', '.fff.', '.fff.', '..r..',
]

RED_, YELLOW, BLUE, LIGHT_GRAY, DARK_GRAY = 4, 14, 9, 7, 8
SUIT_DRESS = {
    # robe, second, trim
    'hearts': (RED_, BLUE, YELLOW),
    'diamonds': (BLUE, RED_, YELLOW),
    'clubs': (YELLOW, BLUE, RED_),
    'spades': (DARK_GRAY, BLUE, RED_),
}
# rank -> suit -> (hair, gaze, attribute, where: (column, row) of its top-left)
COURTS = {
    'king': (KING, {
        'hearts': (YELLOW, 'left', SWORD, (26, 0)),
        'diamonds': (LIGHT_GRAY, 'right', AXE, (25, 0)),
        'clubs': (DARK_GRAY, 'left', ORB, (3, 12)),
        'spades': (LIGHT_GRAY, 'right', SCEPTRE, (26, 0)),
    }),
    'queen': (QUEEN, {
        'hearts': (YELLOW, 'left', ROSE, (4, 12)),
        'diamonds': (DARK_GRAY, 'right', FAN, (4, 12)),
        'clubs': (LIGHT_GRAY, 'left', TULIP, (5, 12)),
        'spades': (BLACK, 'right', SCEPTRE, (27, 0)),
    }),
    'jack': (JACK, {
        'hearts': (YELLOW, 'right', TORCH, (5, 12)),
        'diamonds': (RED_, 'left', HALBERD, (26, 0)),
        'clubs': (DARK_GRAY, 'right', ARROW, (5, 12)),
        'spades': (YELLOW, 'left', SHORT_SWORD, (5, 12)),
    }),
}
GAZE = {'left': 'kb', 'right': 'bk'}
FIXED = {'f': WHITE, 'w': WHITE, 'k': BLACK, 'r': RED_, 'y': YELLOW, 'b': BLUE, 'g': LIGHT_GRAY,
         'd': DARK_GRAY}
PIP_CORNER = 11  # the corner pip's white square covers this many columns and rows


def court_maker(rank, suit):
    def make():
        figure, suits = COURTS[rank]
        hair, gaze, attribute, (ax, ay) = suits[suit]
        robe, second, trim = SUIT_DRESS[suit]
        colours = dict(FIXED, P=robe, S=second, T=trim, h=hair)
        grid = [list(row.replace('EE', GAZE[gaze])) for row in figure]
        assert len(grid) == 29 and all(len(row) == 33 for row in grid), rank
        held = set()
        for j, row in enumerate(attribute):
            for i, ch in enumerate(row):
                if ch != '.':
                    grid[ay + j][ax + i] = ch
                    held.add((ax + i, ay + j))
        # A black line parts the attribute from the robe behind it, whatever the robe's colour.
        for (x, y) in held:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if (nx, ny) not in held and 0 <= nx < 33 and 0 <= ny < 29 and grid[ny][nx] != '.':
                    grid[ny][nx] = 'k'
        canvas = Canvas(33, 29, WHITE)
        for y, row in enumerate(grid):
            for x, ch in enumerate(row):
                if ch != '.':
                    canvas.set(x, y, colours[ch])
        figure_cells = {(x, y) for y, row in enumerate(grid) for x, ch in enumerate(row)
                        if ch != '.'}
        canvas.outline(figure_cells, BLACK, diagonal=True)
        for y in range(PIP_CORNER):
            for x in range(PIP_CORNER):
                assert canvas.get(x, y) == WHITE, '%s of %s reaches under the pip' % (rank, suit)
        return canvas, ['Upper half of the %s of %s; the lower half is this turned half a turn.'
                        % (rank, suit)]
    return make


# --- the joker --------------------------------------------------------------------------------
#
# A jester on the blank card: a three-pointed cap with bells, a ruff, a harlequin tunic, parti-
# coloured hose and a fool's bauble; JOKER standing down the top-left corner and, turned half a
# turn, up the bottom-right one, where the other cards have their indices.

JOKER_LETTERS = {
    'J': ['..###', '...#.', '...#.', '...#.', '#..#.', '#..#.', '.##..'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'K': ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
}


def jester(figure):
    """Draws the jester's parts on FIGURE, a canvas whose ground is None."""
    # cap: three points, red, blue, red, on a yellow band; bells at the tips
    figure.polygon([(20.5, 21), (27, 21), (13.5, 9.5)], RED_)
    figure.polygon([(35.5, 21), (29, 21), (42.5, 9.5)], RED_)
    figure.polygon([(24.5, 21), (31.5, 21), (28, 7)], BLUE)
    figure.rect(21, 19, 35, 21, YELLOW)
    for (x, y) in [(13.5, 9), (28, 6.5), (42.5, 9)]:
        figure.disc(x, y, 1.8, YELLOW)
    # face, outlined where it meets the cap and the ruff
    face = Canvas(figure.w, figure.h, None)
    face.ellipse(28, 27, 5.2, 5.2, WHITE)
    face_cells = {(x, y) for y in range(face.h) for x in range(face.w)
                  if face.get(x, y) is not None}
    for (x, y) in face_cells:
        figure.set(x, y, WHITE)
    for (x, y, c) in [(26, 25, BLACK), (30, 25, BLACK), (28, 27, RED_), (25, 29, RED_),
                      (31, 29, RED_), (26, 30, RED_), (27, 31, RED_), (28, 31, RED_),
                      (29, 31, RED_), (30, 30, RED_)]:
        figure.set(x, y, c)
    # tunic: yellow and red diamonds on the left half, yellow and blue on the right
    def tunic(x, y):
        return 34.5 <= y <= 52.5 and abs(x - 28) <= 8 + (y - 34) * 0.15
    for y in range(34, 53):
        for x in range(17, 40):
            if tunic(x + 0.5, y + 0.5):
                u, v = x - 28, (y - 34) * 0.75
                diamond = (int((u + v) // 4) + int((u - v) // 4)) % 2
                figure.set(x, y, (RED_ if x < 28 else BLUE) if diamond else YELLOW)
    # ruff: white and yellow points over the neck
    for i in range(5):
        x0 = 18.5 + 4 * i
        figure.polygon([(x0, 32), (x0 + 4, 32), (x0 + 2, 36.5)], WHITE if i % 2 == 0 else YELLOW)
    for (x, y) in face_cells:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) not in face_cells and figure.get(x + dx, y + dy) is not None:
                figure.set(x + dx, y + dy, BLACK)
    # arms: the left hangs, the right holds up the bauble
    figure.stroke([(19.5, 37), (14.5, 45)], 3.2, BLUE)
    figure.disc(14, 46.5, 1.8, WHITE)
    figure.stroke([(36.5, 37), (41.5, 43)], 3.2, RED_)
    figure.stroke([(43.5, 44), (44.5, 28)], 1.2, DARK_GRAY)
    figure.disc(42.5, 44, 1.8, WHITE)
    figure.polygon([(41.5, 26), (47.5, 26), (44.5, 21)], RED_)
    figure.ellipse(44.5, 28, 2.4, 2.2, WHITE)
    figure.set(44, 28, BLACK)
    figure.disc(44.5, 20.5, 1.2, YELLOW)
    # belt, hose and curled shoes with bells
    figure.rect(18, 52, 38, 53, BLACK)
    figure.set(28, 52, YELLOW)
    figure.set(28, 53, YELLOW)
    figure.rect(21, 54, 27, 66, RED_)
    figure.rect(29, 54, 35, 66, BLUE)
    figure.polygon([(27.5, 66.5), (27.5, 70), (17, 70), (15.5, 66.5)], DARK_GRAY)
    figure.polygon([(28.5, 66.5), (28.5, 70), (39, 70), (40.5, 66.5)], DARK_GRAY)
    figure.disc(15, 66, 1.5, YELLOW)
    figure.disc(41, 66, 1.5, YELLOW)


def joker_maker():
    canvas = read_text(os.path.join(os.path.normpath(OUT), 'card_blank.txt'))
    figure = Canvas(canvas.w, canvas.h, None)
    jester(figure)
    cells = {(x, y) for y in range(figure.h) for x in range(figure.w)
             if figure.get(x, y) is not None}
    for (x, y) in cells:
        canvas.set(x, y, figure.get(x, y))
    canvas.outline(cells, BLACK, diagonal=True)
    for i, letter in enumerate('JOKER'):
        for j, row in enumerate(JOKER_LETTERS[letter]):
            for k, ch in enumerate(row):
                if ch == '#':
                    canvas.set(2 + k, 3 + 8 * i + j, RED_)
                    canvas.set(canvas.w - 3 - k, canvas.h - 4 - 8 * i - j, RED_)
    return canvas, ['The joker: a jester on the blank card, JOKER down its corners.']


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
    for rank in COURTS:
        for suit in SUIT_DRESS:
            found['court_%s_%s' % (rank, suit)] = court_maker(rank, suit)
    found['joker_card'] = joker_maker
    return found


if __name__ == '__main__':
    write_pictures(makers(), os.path.normpath(OUT), sys.argv[1:])
