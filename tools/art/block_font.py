"""Block letters drawn as thick strokes, and a 3x5 pixel font for tiny labels.

A block glyph is (width in units, strokes); a stroke is a polyline in units, x from 0 to the
width, y from 0 (cap height) to 6 (baseline); lower-case letters keep their body between y 2
and 6. Round letters are octagons (their corners cut by a unit or less), which keeps the face
blocky and the diagonals smooth at every size.
"""

from canvas import Canvas, segment_distance

C = 0.9  # how far a round letter's corners are cut, in units

BLOCK = {
    'A': (4, [[(0, 6), (0, 1), (1, 0), (3, 0), (4, 1), (4, 6)], [(0, 3.4), (4, 3.4)]]),
    'B': (4, [[(0, 3), (3.1, 3), (4, 3.9), (4, 5.1), (3.1, 6), (0, 6), (0, 0), (3, 0), (3.8, 0.8),
               (3.8, 2.2), (3, 3)]]),
    'C': (4, [[(4, 0), (C, 0), (0, C), (0, 6 - C), (C, 6), (4, 6)]]),
    'D': (4, [[(0, 0), (3, 0), (4, 1), (4, 5), (3, 6), (0, 6), (0, 0)]]),
    'E': (4, [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3.2, 3)]]),
    'F': (4, [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3.2, 3)]]),
    'G': (4, [[(4, 0), (C, 0), (0, C), (0, 6 - C), (C, 6), (4, 6), (4, 3.3), (2.2, 3.3)]]),
    'H': (4, [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]]),
    'I': (0, [[(0, 0), (0, 6)]]),
    'K': (4, [[(0, 0), (0, 6)], [(4, 0), (0.4, 3.3)], [(1.5, 2.5), (4, 6)]]),
    'L': (4, [[(0, 0), (0, 6), (4, 6)]]),
    'M': (5, [[(0, 6), (0, 0), (2.5, 3.2), (5, 0), (5, 6)]]),
    'N': (4, [[(0, 6), (0, 0), (4, 6), (4, 0)]]),
    'O': (4, [[(C, 0), (4 - C, 0), (4, C), (4, 6 - C), (4 - C, 6), (C, 6), (0, 6 - C), (0, C),
               (C, 0)]]),
    'P': (4, [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2.2), (3, 3.2), (0, 3.2)]]),
    'R': (4, [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2.2), (3, 3.2), (0, 3.2)], [(2, 3.2), (4, 6)]]),
    'S': (4, [[(4, 0), (C, 0), (0, C), (0, 3 - C), (C, 3), (4 - C, 3), (4, 3 + C), (4, 6 - C),
               (4 - C, 6), (0, 6)]]),
    'T': (4, [[(0, 0), (4, 0)], [(2, 0), (2, 6)]]),
    'U': (4, [[(0, 0), (0, 6 - C), (C, 6), (4 - C, 6), (4, 6 - C), (4, 0)]]),
    'V': (4, [[(0, 0), (0, 3.2), (2, 6), (4, 3.2), (4, 0)]]),
    'Z': (4, [[(0, 0), (4, 0), (0, 6), (4, 6)]]),
    '1': (2, [[(0, 1), (1.2, 0), (1.2, 6)], [(0, 6), (2.4, 6)]]),
    '$': (4, [[(4, 0.6), (C, 0.6), (0, 0.6 + C), (0, 3 - C), (C, 3), (4 - C, 3), (4, 3 + C),
               (4, 5.4 - C), (4 - C, 5.4), (0, 5.4)], [(2, -0.6), (2, 6.6)]]),
    'a': (3, [[(0.2, 2), (2.3, 2), (3, 2.7), (3, 6)], [(3, 4), (0.7, 4), (0, 4.7), (0, 5.3),
                                                         (0.7, 6), (3, 6)]]),
    'b': (3, [[(0, 0), (0, 6), (2.3, 6), (3, 5.3), (3, 2.7), (2.3, 2), (0, 2)]]),
    'e': (3, [[(0.2, 4), (3, 4), (3, 2.7), (2.3, 2), (0.7, 2), (0, 2.7), (0, 5.3), (0.7, 6),
               (3, 6)]]),
    'k': (3, [[(0, 0), (0, 6)], [(3, 2), (0.3, 4.4)], [(1.2, 3.7), (3, 6)]]),
    'l': (0, [[(0, 0), (0, 6)]]),
    'n': (3, [[(0, 6), (0, 2), (2.3, 2), (3, 2.7), (3, 6)]]),
    'o': (3, [[(0.7, 2), (2.3, 2), (3, 2.7), (3, 5.3), (2.3, 6), (0.7, 6), (0, 5.3), (0, 2.7),
               (0.7, 2)]]),
    'r': (2.4, [[(0, 6), (0, 2)], [(0, 3.2), (1.2, 2), (2.4, 2)]]),
}


def _axis_aligned(a, b):
    return a[0] == b[0] or a[1] == b[1]


def glyph_cells(ch, stroke, ux, uy, x0=0, y0=0):
    """The set of pixels of one block glyph whose box starts at (x0, y0); returns (cells, width)."""
    units, polylines = BLOCK[ch]
    half = stroke / 2.0
    width = int(round(stroke + units * ux))
    height = int(round(stroke + 6 * uy))

    def to_px(p):
        return (x0 + half + p[0] * ux, y0 + half + p[1] * uy)

    # Each segment with its own end caps: square where it meets only axis-aligned strokes (so
    # corners stay sharp), round where a diagonal joins (so the join has no notch or spur).
    segs = []
    for line in polylines:
        pts = [to_px(p) for p in line]
        closed = line[0] == line[-1] and len(line) > 2
        for i in range(len(pts) - 1):
            a, b = line[i], line[i + 1]
            straight = _axis_aligned(a, b)
            prev = line[i - 1] if i > 0 else (line[-2] if closed else None)
            nxt = line[i + 2] if i + 2 < len(line) else (line[1] if closed else None)
            sq0 = straight and (prev is None or _axis_aligned(prev, a))
            sq1 = straight and (nxt is None or _axis_aligned(b, nxt))
            segs.append((pts[i], pts[i + 1], sq0, sq1))

    cells = set()
    n = 4
    top = int(y0 + min(p[1] for line in polylines for p in line) * uy) - 1
    bottom = int(y0 + stroke + max(p[1] for line in polylines for p in line) * uy) + 1
    for y in range(top, bottom + 1):
        for x in range(x0 - 1, x0 + width + 1):
            hits = 0
            for j in range(n):
                for i in range(n):
                    sx, sy = x + (i + 0.5) / n, y + (j + 0.5) / n
                    for (a, b, sq0, sq1) in segs:
                        if _inside(sx, sy, a, b, sq0, sq1, half):
                            hits += 1
                            break
            if hits * 2 >= n * n:
                cells.add((x, y))
    return cells, width, height


def _inside(x, y, a, b, sq0, sq1, half):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    length = (vx * vx + vy * vy) ** 0.5
    if length == 0:
        return segment_distance(x, y, ax, ay, bx, by) <= half
    ux, uy = vx / length, vy / length
    along = (x - ax) * ux + (y - ay) * uy
    across = abs(-(x - ax) * uy + (y - ay) * ux)
    if across > half:
        return False
    if along < 0:
        return -along <= half if sq0 else (along * along + across * across) <= half * half
    if along > length:
        d = along - length
        return d <= half if sq1 else (d * d + across * across) <= half * half
    return True


def text_cells(text, stroke, ux, uy, gap, space, x0=0, y0=0):
    """All pixels of a line of block text; returns (cells, width)."""
    cells = set()
    x = x0
    for i, ch in enumerate(text):
        if ch == ' ':
            x += space
            continue
        glyph, width, _ = glyph_cells(ch, stroke, ux, uy, x, y0)
        cells |= glyph
        x += width + (gap if i + 1 < len(text) else 0)
    return cells, x - x0


def text_width(text, stroke, ux, uy, gap, space):
    width = 0
    for i, ch in enumerate(text):
        if ch == ' ':
            width += space
            continue
        width += int(round(stroke + BLOCK[ch][0] * ux)) + (gap if i + 1 < len(text) else 0)
    return width


def paint_shadowed(canvas, cells, face, shadow=0, edge=None):
    """Letters in colour face with a one-pixel shadow down and to the right; edge, when given,
    colours the letter's own lower-right rim for a little relief."""
    for (x, y) in cells:
        if (x + 1, y + 1) not in cells:
            canvas.set(x + 1, y + 1, shadow)
    for (x, y) in cells:
        canvas.set(x, y, face)
    if edge is not None:
        for (x, y) in cells:
            if (x + 1, y + 1) not in cells and ((x + 1, y) not in cells or (x, y + 1) not in cells):
                canvas.set(x, y, edge)


# 3x5 pixel font for labels of a few pixels' height.
TINY = {
    'A': ['010', '101', '111', '101', '101'], 'B': ['110', '101', '110', '101', '110'],
    'C': ['011', '100', '100', '100', '011'], 'D': ['110', '101', '101', '101', '110'],
    'E': ['111', '100', '110', '100', '111'], 'F': ['111', '100', '110', '100', '100'],
    'G': ['011', '100', '101', '101', '011'], 'H': ['101', '101', '111', '101', '101'],
    'I': ['111', '010', '010', '010', '111'], 'J': ['001', '001', '001', '101', '010'],
    'K': ['101', '101', '110', '101', '101'],
    'L': ['100', '100', '100', '100', '111'], 'M': ['10001', '11011', '10101', '10001', '10001'],
    'N': ['1001', '1101', '1011', '1001', '1001'], 'O': ['010', '101', '101', '101', '010'],
    'P': ['110', '101', '110', '100', '100'], 'Q': ['010', '101', '101', '110', '011'],
    'R': ['110', '101', '110', '101', '101'],
    'S': ['011', '100', '010', '001', '110'], 'T': ['111', '010', '010', '010', '010'],
    'U': ['101', '101', '101', '101', '111'], 'V': ['101', '101', '101', '101', '010'],
    'W': ['10001', '10001', '10101', '11011', '10001'], 'X': ['101', '101', '010', '101', '101'],
    'Y': ['101', '101', '010', '010', '010'], 'Z': ['111', '001', '010', '100', '111'],
    '0': ['111', '101', '101', '101', '111'], '1': ['010', '110', '010', '010', '111'],
    '2': ['110', '001', '010', '100', '111'], '3': ['110', '001', '010', '001', '110'],
    '4': ['101', '101', '111', '001', '001'], '5': ['111', '100', '110', '001', '110'],
    '6': ['011', '100', '110', '101', '010'], '7': ['111', '001', '010', '010', '010'],
    '8': ['010', '101', '010', '101', '010'], '9': ['010', '101', '011', '001', '110'],
    '.': ['0', '0', '0', '0', '1'], '"': ['101', '101', '000', '000', '000'],
    '-': ['000', '000', '111', '000', '000'], '!': ['1', '1', '1', '0', '1'],
}


def tiny_width(text):
    return sum((len(TINY[ch][0]) if ch != ' ' else 2) + 1 for ch in text) - 1


def tiny_text(canvas, x, y, text, colour):
    for ch in text:
        if ch == ' ':
            x += 3
            continue
        rows = TINY[ch]
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == '1':
                    canvas.set(x + i, y + j, colour)
        x += len(rows[0]) + 1
    return x


def new_canvas_for(text, stroke, ux, uy, gap, space, background=7):
    width = text_width(text, stroke, ux, uy, gap, space)
    return Canvas(width + 1, int(round(stroke + 6 * uy)) + 1, background)
