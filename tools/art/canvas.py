"""A 16-colour pixel canvas and the drawing helpers the picture scripts share.

Colours are palette indices 0-15 of the standard EGA/VGA palette. Shapes that are not
axis-aligned are sampled at several points per pixel and a pixel takes the shape's colour when
at least half of its samples fall inside, which keeps edges clean without in-between colours.
"""

import math
import os

PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]

SUPERSAMPLE = 4


class Canvas:
    def __init__(self, width, height, background=7):
        self.w = width
        self.h = height
        self.px = [[background] * width for _ in range(height)]

    # --- single pixels and rectangles -------------------------------------------------------

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def set(self, x, y, c):
        if c is not None and self.inside(x, y):
            self.px[y][x] = c

    def get(self, x, y, default=None):
        return self.px[y][x] if self.inside(x, y) else default

    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, both corners included."""
        for y in range(max(0, y0), min(self.h - 1, y1) + 1):
            for x in range(max(0, x0), min(self.w - 1, x1) + 1):
                self.px[y][x] = c

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        """Bresenham line, both ends included."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def replace(self, old, new, x0=0, y0=0, x1=None, y1=None):
        x1 = self.w - 1 if x1 is None else x1
        y1 = self.h - 1 if y1 is None else y1
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if self.get(x, y) == old:
                    self.px[y][x] = new

    # --- sampled shapes ---------------------------------------------------------------------

    def shape(self, test, c, box=None):
        """Colours every pixel whose samples mostly satisfy test(x, y) (pixel units, float)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w - 1, self.h - 1)
        n = SUPERSAMPLE
        for y in range(max(0, int(y0)), min(self.h - 1, int(math.ceil(y1))) + 1):
            for x in range(max(0, int(x0)), min(self.w - 1, int(math.ceil(x1))) + 1):
                hits = 0
                for j in range(n):
                    for i in range(n):
                        if test(x + (i + 0.5) / n, y + (j + 0.5) / n):
                            hits += 1
                if hits * 2 >= n * n:
                    self.px[y][x] = c

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse; centre and radii in pixel units (a pixel's centre is x + 0.5)."""
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, c,
                   (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def ring(self, cx, cy, r_out, r_in, c, arc=None):
        """A ring between two radii, optionally limited to angles arc=(from, to) in degrees,
        measured clockwise from 3 o'clock (screen y grows downwards)."""
        def test(x, y):
            d = math.hypot(x - cx, y - cy)
            if not r_in <= d <= r_out:
                return False
            if arc is None:
                return True
            a = math.degrees(math.atan2(y - cy, x - cx)) % 360
            lo, hi = arc[0] % 360, arc[1] % 360
            return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
        self.shape(test, c, (cx - r_out - 1, cy - r_out - 1, cx + r_out + 1, cy + r_out + 1))

    def polygon(self, points, c):
        """Filled polygon (even-odd rule), vertices in pixel units."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def test(x, y):
            inside = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            return inside
        self.shape(test, c, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def stroke(self, points, width, c, square=False):
        """A polyline of the given width, vertices in pixel units."""
        segs = list(zip(points, points[1:])) or [(points[0], points[0])]
        half = width / 2.0

        def test(x, y):
            for (ax, ay), (bx, by) in segs:
                if segment_distance(x, y, ax, ay, bx, by, square, half) <= half:
                    return True
            return False
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(test, c, (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width))

    # --- sprites, outlines and shadows --------------------------------------------------------

    def sprite(self, x0, y0, art, colours=None):
        """Copies character art: hex digits are colours, '.' or ' ' is transparent, other
        characters are looked up in colours."""
        colours = colours or {}
        for j, row in enumerate(art):
            for i, ch in enumerate(row):
                if ch in colours:
                    self.set(x0 + i, y0 + j, colours[ch])
                elif ch in '. ':
                    continue
                else:
                    self.set(x0 + i, y0 + j, int(ch, 16))

    def mask(self, colours):
        return {(x, y) for y in range(self.h) for x in range(self.w) if self.px[y][x] in colours}

    def paint_mask(self, cells, c, dx=0, dy=0, only_over=None):
        for (x, y) in cells:
            if only_over is None or self.get(x + dx, y + dy) in only_over:
                self.set(x + dx, y + dy, c)

    def outline(self, cells, c, diagonal=False):
        """Colours the pixels around a set of cells (not in it) with c."""
        around = set()
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for (x, y) in cells:
            for dx, dy in steps:
                p = (x + dx, y + dy)
                if p not in cells:
                    around.add(p)
        for (x, y) in around:
            self.set(x, y, c)

    def checker(self, x0, y0, x1, y1, a, b, test=None):
        """A 50% dither of colours a and b; test(x, y) limits it to a shape."""
        for y in range(max(0, y0), min(self.h - 1, y1) + 1):
            for x in range(max(0, x0), min(self.w - 1, x1) + 1):
                if test is None or test(x, y):
                    self.px[y][x] = a if (x + y) % 2 == 0 else b

    def blit(self, other, x0, y0, transparent=None):
        for j in range(other.h):
            for i in range(other.w):
                c = other.px[j][i]
                if c != transparent:
                    self.set(x0 + i, y0 + j, c)

    # --- output -----------------------------------------------------------------------------

    def to_text(self, comments):
        lines = ['# ' + line for line in comments]
        for row in self.px:
            lines.append(''.join('0123456789ABCDEF'[c] for c in row))
        return '\n'.join(lines) + '\n'

    def write(self, path, comments):
        with open(path, 'w') as f:
            f.write(self.to_text(comments))


def segment_distance(x, y, ax, ay, bx, by, square=False, half=0.0):
    """Distance from (x, y) to segment AB; square=True gives flat ends that reach half a width
    past each end point (measured as the larger of the two axis distances)."""
    vx, vy = bx - ax, by - ay
    length = math.hypot(vx, vy)
    if length == 0:
        return max(abs(x - ax), abs(y - ay)) if square else math.hypot(x - ax, y - ay)
    ux, uy = vx / length, vy / length
    along = (x - ax) * ux + (y - ay) * uy
    across = abs(-(x - ax) * uy + (y - ay) * ux)
    if square:
        beyond = max(0.0, -along, along - length)
        return max(across, beyond)
    t = min(max(along, 0.0), length)
    return math.hypot(x - (ax + ux * t), y - (ay + uy * t))


def write_pictures(makers, out, wanted, file_name=lambda key: '%s.txt' % key):
    """Draws the pictures named in WANTED (all of MAKERS when empty) into OUT, each maker giving
    (canvas, comment lines), and prints each file written with its size."""
    os.makedirs(out, exist_ok=True)
    for key in wanted or list(makers):
        canvas, comments = makers[key]()
        path = os.path.join(out, file_name(key))
        canvas.write(path, comments)
        print('%s: %d x %d' % (os.path.relpath(path), canvas.w, canvas.h))


def read_text(path):
    """Reads a picture text file back into a Canvas."""
    rows = []
    with open(path) as f:
        for line in f:
            line = line.rstrip('\r\n ')
            if not line or line.startswith('#'):
                continue
            rows.append([int(ch, 16) for ch in line])
    if not rows:
        raise ValueError(path + ': no pixel rows')
    canvas = Canvas(len(rows[0]), len(rows))
    for j, row in enumerate(rows):
        if len(row) != canvas.w:
            raise ValueError('%s: row %d has width %d, not %d' % (path, j + 1, len(row), canvas.w))
        canvas.px[j] = row
    return canvas
