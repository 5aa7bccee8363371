#!/usr/bin/env python3
"""Draws every picture kopfquiz carries and writes them beside this script.

The program needs two smileys for the score board, three button glyphs and the
program icon, built into it through kopfquiz.qrc; the desktop integration needs
the same icon as SVG and as PNGs in the usual sizes. Screens with more device pixels per
pixel get the pictures drawn again for their density, in dense/. Everything is drawn here
with the standard library alone, so the pictures can be rebuilt anywhere:

    python3 resources/draw-pictures.py

The file formats are written byte by byte. The glyphs and smileys are drawn
transparently by the program with the colour of their bottom-left pixel as the
key, so that colour (silver) must appear nowhere but in the background. This
binds the bitmaps alone: the denser pictures are PNGs with real alpha, drawn
as they are.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
YELLOW = (255, 255, 0)
OLIVE = (192, 192, 0)
TONGUE = (224, 64, 0)
BROW = (88, 88, 88)

# ---------------------------------------------------------------------------
# File formats. Pictures are lists of rows, top row first, of (r, g, b) or
# (r, g, b, a) tuples; the writers turn them into the bottom-up layouts.


def row_padding(row_bytes):
    return (4 - row_bytes % 4) % 4


def reduce_colours(pixels, limit):
    """Maps the colours of `pixels` onto at most `limit` colours.

    Drawn pictures hold a few shading steps per part; when they exceed the
    palette the channels are rounded ever more coarsely until they fit.
    """
    step = 1
    while True:
        def snap(colour):
            return tuple(min(255, (c + step // 2) // step * step) for c in colour)

        snapped = [[snap(c) for c in row] for row in pixels]
        colours = {c for row in snapped for c in row}
        if len(colours) <= limit:
            return snapped
        step *= 2


def build_palette(pixels, reserved=()):
    """Returns a 256-entry palette (reserved colours first) and index rows."""
    palette = list(reserved)
    for row in pixels:
        for colour in row:
            if colour not in palette:
                palette.append(colour)
    if len(palette) > 256:
        raise ValueError("more than 256 colours")
    lookup = {colour: i for i, colour in reversed(list(enumerate(palette)))}
    indices = [[lookup[c] for c in row] for row in pixels]
    return palette + [BLACK] * (256 - len(palette)), indices


def palette_bytes(palette):
    return b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in palette)


def info_header(width, height, bits, image_size, colours_used):
    # 3780 pixels per metre is 96 dots per inch.
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 3780, 3780,
                       colours_used, 0)


def indexed_rows(indices, width):
    pad = b"\0" * row_padding(width)
    return b"".join(bytes(row) + pad for row in reversed(indices))


def file_header(size, offset):
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset)


def bmp_indexed(pixels):
    """An uncompressed bottom-up BMP with 8 bits per pixel and 256 palette entries."""
    height, width = len(pixels), len(pixels[0])
    palette, indices = build_palette(pixels)
    data = indexed_rows(indices, width)
    offset = 14 + 40 + 256 * 4
    return (file_header(offset + len(data), offset) + info_header(width, height, 8, len(data), 256)
            + palette_bytes(palette) + data)


def bmp_true_colour(pixels):
    """An uncompressed bottom-up BMP with 24 bits per pixel."""
    height, width = len(pixels), len(pixels[0])
    pad = b"\0" * row_padding(width * 3)
    data = b"".join(b"".join(struct.pack("<3B", b, g, r) for r, g, b in row) + pad
                    for row in reversed(pixels))
    offset = 14 + 40
    return (file_header(offset + len(data), offset) + info_header(width, height, 24, len(data), 0)
            + data)


def ico_image(pixels):
    """One icon image: 8-bit colour part plus 1-bit AND mask (1 = transparent).

    Transparent pixels carry black in the colour part, so that screen AND mask
    XOR colour leaves the screen unchanged on the oldest renderers too.
    """
    height, width = len(pixels), len(pixels[0])
    opaque = [[c[3] > 0 for c in row] for row in pixels]
    colour = [[c[:3] if o else BLACK for c, o in zip(row, orow)]
              for row, orow in zip(pixels, opaque)]
    palette, indices = build_palette(reduce_colours(colour, 255), reserved=(BLACK,))
    xor = indexed_rows(indices, width)
    mask_row_bytes = (width + 31) // 32 * 4
    mask = b""
    for orow in reversed(opaque):
        bits = 0
        for x, o in enumerate(orow):
            if not o:
                bits |= 1 << (mask_row_bytes * 8 - 1 - x)
        mask += bits.to_bytes(mask_row_bytes, "big")
    # The header's height counts colour part and mask together.
    return (info_header(width, 2 * height, 8, len(xor) + len(mask), 256) + palette_bytes(palette)
            + xor + mask)


def ico(images):
    blobs = [ico_image(p) for p in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for pixels, blob in zip(images, blobs):
        size = len(pixels)
        # Width and height 256 would be stored as 0; ours are small. Colour count 0 means 256.
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


def png(pixels):
    """An RGBA PNG, 8 bits per channel, no interlace."""
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(v for c in row for v in c) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# Vector drawing. Shapes are given in design units, sampled on a grid of
# sub-pixels, and painted one over the other. Fills are a colour or a function
# of the design position, which gives the parts their shading.


class Rect:
    def __init__(self, x0, y0, x1, y1, fill, radius=0.0):
        self.box = (x0, y0, x1, y1)
        self.fill = fill
        self.radius = radius

    def contains(self, x, y):
        x0, y0, x1, y1 = self.box
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        r = self.radius
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r

    def svg(self, paint):
        x0, y0, x1, y1 = self.box
        return (f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{self.radius}" '
                f'fill="{paint}"/>')


class Ellipse:
    def __init__(self, cx, cy, rx, ry, fill):
        self.box = (cx - rx, cy - ry, cx + rx, cy + ry)
        self.centre = (cx, cy)
        self.radii = (rx, ry)
        self.fill = fill

    def contains(self, x, y):
        dx = (x - self.centre[0]) / self.radii[0]
        dy = (y - self.centre[1]) / self.radii[1]
        return dx * dx + dy * dy <= 1.0

    def svg(self, paint):
        return (f'<ellipse cx="{self.centre[0]}" cy="{self.centre[1]}" rx="{self.radii[0]}" '
                f'ry="{self.radii[1]}" fill="{paint}"/>')


class Polygon:
    def __init__(self, points, fill):
        self.points = points
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys))
        self.fill = fill

    def contains(self, x, y):
        inside = False
        n = len(self.points)
        for i in range(n):
            (xa, ya), (xb, yb) = self.points[i], self.points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                inside = not inside
        return inside

    def svg(self, paint):
        points = " ".join(f"{x},{y}" for x, y in self.points)
        return f'<polygon points="{points}" fill="{paint}"/>'


def colour_at(fill, x, y):
    return fill(x, y) if callable(fill) else fill


def svg_document(grid, shapes):
    """The shapes as SVG markup; gradients stand in for the shading functions."""
    defs, body = {}, []
    for shape in shapes:
        if callable(shape.fill):
            # Beads of one colour share one gradient: it is relative to each bead's box.
            markup = shape.fill.svg("{ident}")
            ident = defs.setdefault(markup, f"fill{len(defs)}")
            paint = f"url(#{ident})"
        else:
            paint = svg_colour(shape.fill)
        body.append(shape.svg(paint))
    defs = [markup.replace("{ident}", ident) for markup, ident in defs.items()]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{grid}" height="{grid}" '
            f'viewBox="0 0 {grid} {grid}">\n'
            f'<defs>\n{chr(10).join(defs)}\n</defs>\n{chr(10).join(body)}\n</svg>\n')


def render(shapes, size, scale, samples=4):
    """Paints `shapes` onto a transparent size x size canvas; returns premultiplied RGBA floats."""
    canvas = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for shape in shapes:
        x0, y0, x1, y1 = (v * scale for v in shape.box)
        for py in range(max(0, int(y0)), min(size, int(y1) + 1)):
            for px in range(max(0, int(x0)), min(size, int(x1) + 1)):
                hits = sum(shape.contains((px + ox) / scale, (py + oy) / scale)
                           for oy in offsets for ox in offsets)
                if hits == 0:
                    continue
                cover = hits / (samples * samples)
                colour = colour_at(shape.fill, (px + 0.5) / scale, (py + 0.5) / scale)
                cell = canvas[py][px]
                for i in range(3):
                    cell[i] = colour[i] * cover + cell[i] * (1.0 - cover)
                cell[3] = cover + cell[3] * (1.0 - cover)
    return canvas


def to_rgba(canvas):
    """Smooth edges everywhere: for PNGs, which carry real alpha."""
    out = []
    for row in canvas:
        out.append([tuple(round(c[i] / c[3]) for i in range(3)) + (round(c[3] * 255),)
                    if c[3] > 0 else (0, 0, 0, 0) for c in row])
    return out


def to_crisp(canvas, background=None):
    """Hard outline, smooth inside: for pictures with a key colour or a 1-bit mask.

    A pixel belongs to the picture when at least half of it is covered; edges
    between parts keep their blend, the outer edge is never blended with the
    background, so no stray pixel comes close to the key colour.
    """
    out = []
    for row in canvas:
        line = []
        for c in row:
            if c[3] >= 0.5:
                colour = tuple(round(c[i] / c[3]) for i in range(3))
                line.append(colour if background else colour + (255,))
            else:
                line.append(background if background else (0, 0, 0, 0))
        out.append(line)
    return out


def mix(dark, light, k):
    return tuple(d + (l - d) * k for d, l in zip(dark, light))


def svg_colour(colour):
    return "#%02x%02x%02x" % tuple(round(c) for c in colour)


class Shade:
    """A fill that rounds a part: lightest at `peak` of the way from start to end along an axis."""

    def __init__(self, dark, light, start, end, axis, peak=0.35):
        self.dark, self.light = dark, light
        self.start, self.end, self.axis, self.peak = start, end, axis, peak

    def weight(self, t):
        t = min(1.0, max(0.0, t))
        return 1.0 - abs(t - self.peak) / max(self.peak, 1.0 - self.peak)

    def __call__(self, x, y):
        t = ((x if self.axis == "x" else y) - self.start) / (self.end - self.start)
        return mix(self.dark, self.light, self.weight(t))

    def svg(self, ident):
        a, b = self.start, self.end
        ends = (a, 0, b, 0) if self.axis == "x" else (0, a, 0, b)
        stops = "".join(
            f'<stop offset="{t}" stop-color="{svg_colour(self(*self.position(t)))}"/>'
            for t in (0, self.peak, 1))
        return (f'<linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="{ends[0]}" '
                f'y1="{ends[1]}" x2="{ends[2]}" y2="{ends[3]}">{stops}</linearGradient>')

    def position(self, t):
        along = self.start + t * (self.end - self.start)
        return (along, 0.0) if self.axis == "x" else (0.0, along)


class Sphere:
    """A fill for a round part lit from the upper left of its box."""

    SPOT = (0.25, 0.3)
    REACH = 0.6

    def __init__(self, dark, light, box):
        self.dark, self.light, self.box = dark, light, box

    def __call__(self, x, y):
        x0, y0, x1, y1 = self.box
        w, h = x1 - x0, y1 - y0
        t = math.hypot((x - x0) / w - self.SPOT[0], (y - y0) / h - self.SPOT[1]) / self.REACH
        return mix(self.light, self.dark, min(1.0, t))

    def svg(self, ident):
        return (f'<radialGradient id="{ident}" cx="{self.SPOT[0]}" cy="{self.SPOT[1]}" '
                f'r="{self.REACH}"><stop offset="0" stop-color="{svg_colour(self.light)}"/>'
                f'<stop offset="1" stop-color="{svg_colour(self.dark)}"/></radialGradient>')


def darken_rim(pixels, factor):
    """Darkens drawn pixels next to transparent ones: a thin outline inside the silhouette."""
    height, width = len(pixels), len(pixels[0])

    def clear(x, y):
        return not (0 <= x < width and 0 <= y < height) or pixels[y][x][3] == 0

    out = []
    for y, row in enumerate(pixels):
        line = []
        for x, c in enumerate(row):
            if c[3] and any(clear(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c = tuple(round(v * factor) for v in c[:3]) + (c[3],)
            line.append(c)
        out.append(line)
    return out


def avoid_key(colour, key):
    """Nudges a drawn colour off the key colour, which would make it see-through."""
    if colour != key:
        return colour
    return colour[:2] + (colour[2] - 1 if colour[2] else 1,)


# ---------------------------------------------------------------------------
# Smileys: pixel art on a shared disc, features drawn from character maps.

SMILEY_SIZE = 19


def smiley_disc():
    """Yellow disc filling the square; black rim; olive in the inner corners of its steps."""
    n = SMILEY_SIZE
    centre = (n - 1) / 2

    def inside(x, y):
        return (0 <= x < n and 0 <= y < n
                and (x - centre) ** 2 + (y - centre) ** 2 <= (n / 2) ** 2)

    def rim(x, y):
        return inside(x, y) and any(not inside(x + dx, y + dy)
                                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    pixels = []
    for y in range(n):
        row = []
        for x in range(n):
            if not inside(x, y):
                row.append(SILVER)
            elif rim(x, y):
                row.append(BLACK)
            elif sum(rim(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))) >= 2:
                row.append(OLIVE)
            else:
                row.append(YELLOW)
        pixels.append(row)
    return pixels


def paint_map(pixels, art, legend):
    """Paints a character map over a picture; characters not in `legend` keep the pixel."""
    for y, line in enumerate(art):
        for x, ch in enumerate(line):
            if ch in legend:
                pixels[y][x] = legend[ch]
    return pixels


FACE_LEGEND = {"B": BLACK, "R": TONGUE, "W": WHITE, "G": BROW, "o": OLIVE}

HAPPY_FACE = [
    "...................",
    "...................",
    "...................",
    "...................",
    ".....oBo...oBo.....",
    ".....BBB...BBB.....",
    ".....BBB...BBB.....",
    ".....oBo...oBo.....",
    "...................",
    "...................",
    "...B...........B...",
    "...oB.........Bo...",
    "....BBBBBBBBBBB....",
    ".....BBBBBBBBB.....",
    "......BBRRRBB......",
    ".......BRRRB.......",
    "........BBB........",
    "...................",
    "...................",
]

SAD_FACE = [
    "...................",
    "...................",
    "...................",
    "......GG...GG......",
    "....GG.......GG....",
    "....BWWB...BWWB....",
    "....BWBB...BBWB....",
    ".....BB.....BB.....",
    "...................",
    "...................",
    "...................",
    "...................",
    "...................",
    "......BBBBBBB......",
    ".....B.......B.....",
    "....o.........o....",
    "...................",
    "...................",
    "...................",
]

WINK_FACE = [
    "...................",
    "...................",
    "...................",
    "...................",
    ".....oBo...........",
    ".....BBB...........",
    ".....BBB..oBBBo....",
    ".....oBo...........",
    "...................",
    "...................",
    "...................",
    "...B...........B...",
    "...oB.........Bo...",
    "....BB.......BB....",
    ".....BBB...BBB.....",
    ".......BBBBB.......",
    "...................",
    "...................",
    "...................",
]


def smiley(face):
    return paint_map(smiley_disc(), face, FACE_LEGEND)


# The character maps above are the smileys at 1x. Denser screens get the same faces as shapes
# in the same 19-unit grid, so eyes and mouths are drawn anew, not magnified.


def arc_band(cx, cy, rx, ry, width, start, end, fill, steps=24):
    """A curved stroke: the band between two ellipse arcs, angles in degrees, y pointing down."""
    angles = [math.radians(start + (end - start) * i / steps) for i in range(steps + 1)]
    outer = [(cx + (rx + width / 2) * math.cos(a), cy + (ry + width / 2) * math.sin(a))
             for a in angles]
    inner = [(cx + (rx - width / 2) * math.cos(a), cy + (ry - width / 2) * math.sin(a))
             for a in reversed(angles)]
    return Polygon(outer + inner, fill)


def smiley_disc_shapes():
    middle = SMILEY_SIZE / 2
    return [Ellipse(middle, middle, middle, middle, BLACK),
            Ellipse(middle, middle, middle - 1.0, middle - 1.0, YELLOW)]


def open_eyes():
    return [Ellipse(6.5, 6.0, 1.5, 2.0, BLACK), Ellipse(12.5, 6.0, 1.5, 2.0, BLACK)]


def happy_shapes():
    # A laughing mouth: the lower half of an ellipse with the tongue inside, its corners
    # turned up.
    mouth = [(3.5 + 12.0 * i / 24, 12.0 + 5.0 * math.sin(math.pi * i / 24)) for i in range(25)]
    return smiley_disc_shapes() + open_eyes() + [
        Polygon(mouth, BLACK),
        Ellipse(9.5, 15.4, 2.0, 1.1, TONGUE),
        arc_band(9.5, 8.0, 6.2, 4.2, 1.0, 40, 62, BLACK),
        arc_band(9.5, 8.0, 6.2, 4.2, 1.0, 118, 140, BLACK),
    ]


def sad_shapes():
    shapes = smiley_disc_shapes()
    for side in (-1, 1):
        def x(v):
            return 9.5 + side * (9.5 - v)
        shapes += [
            Polygon([(x(4.0), 5.0), (x(7.8), 3.0), (x(8.0), 3.8), (x(4.3), 5.8)], BROW),
            Ellipse(x(6.0), 6.4, 2.0, 1.5, BLACK),
            Ellipse(x(6.0), 6.3, 1.3, 0.8, WHITE),
            Ellipse(x(6.6), 6.6, 0.6, 0.6, BLACK),
        ]
    return shapes + [arc_band(9.5, 18.5, 5.0, 4.8, 1.0, 200, 340, BLACK)]


def wink_shapes():
    return smiley_disc_shapes() + [
        Ellipse(6.5, 6.0, 1.5, 2.0, BLACK),
        Rect(10.5, 6.0, 15.0, 7.0, BLACK, radius=0.5),
        arc_band(9.5, 10.0, 6.0, 5.5, 1.1, 15, 165, BLACK),
    ]


# ---------------------------------------------------------------------------
# Button glyphs, 28 x 28, drawn as shapes with a crisp outline on silver.

GLYPH_SIZE = 28
RIM_DARKENING = 0.6

STEEL_DARK = (92, 96, 104)
STEEL_LIGHT = (236, 238, 242)
RIM = (56, 58, 64)
BLUE_DARK = (0, 24, 120)
BLUE_LIGHT = (70, 130, 255)
RED_DARK = (130, 0, 0)
RED_LIGHT = (255, 90, 70)


def loudspeaker_shapes():
    back_x, cone_x = 6.0, 19.5
    return [
        # Magnet at the back: blue rim, grey face.
        Ellipse(back_x, 14, 3.6, 6.2, Shade(BLUE_DARK, BLUE_LIGHT, 7.8, 20.2, "y")),
        Ellipse(back_x + 0.9, 14, 2.4, 4.8, Shade(STEEL_DARK, STEEL_LIGHT, 9.2, 18.8, "y")),
        # The cone's outside, widening towards the viewer.
        Polygon([(back_x + 1.5, 9.0), (cone_x, 1.5), (cone_x, 26.5), (back_x + 1.5, 19.0)],
                Shade(STEEL_DARK, STEEL_LIGHT, 1.5, 26.5, "y")),
        # The opening: dark rim, lit inside, dust cap in the middle.
        Ellipse(cone_x, 14, 5.6, 12.5, RIM),
        Ellipse(cone_x + 0.6, 14, 4.4, 11.2, Shade((120, 124, 132), (250, 250, 252), 2.8, 25.2,
                                                   "y", peak=0.3)),
        Ellipse(cone_x + 1.2, 14.5, 1.7, 3.9, Shade((96, 100, 108), (200, 204, 210), 10.6, 18.4,
                                                    "y", peak=0.3)),
    ]


def tools_shapes():
    return [
        # Screwdriver, upright at the right: grey blade with a flat tip, red grip.
        Rect(20.0, 1.5, 23.0, 3.0, Shade(STEEL_DARK, STEEL_LIGHT, 20.0, 23.0, "x")),
        Rect(20.5, 2.5, 22.5, 15.0, Shade(STEEL_DARK, STEEL_LIGHT, 20.5, 22.5, "x")),
        Rect(19.5, 13.0, 23.5, 15.5, Shade(STEEL_DARK, STEEL_LIGHT, 19.5, 23.5, "x")),
        Rect(18.0, 15.0, 25.0, 27.0, Shade(RED_DARK, RED_LIGHT, 18.0, 25.0, "x"), radius=2.0),
        Rect(19.5, 17.5, 20.5, 25.0, RED_DARK),
        Rect(22.5, 17.5, 23.5, 25.0, RED_DARK),
        # Hammer at the left: steel handle, blue grip, head across the top.
        Rect(6.5, 6.0, 10.5, 16.0, Shade(STEEL_DARK, STEEL_LIGHT, 6.5, 10.5, "x")),
        Rect(5.5, 14.0, 11.5, 27.0, Shade(BLUE_DARK, BLUE_LIGHT, 5.5, 11.5, "x"), radius=2.0),
        Polygon([(1.0, 3.0), (4.0, 3.0), (4.0, 2.0), (13.0, 2.0), (16.5, 4.0),
                 (16.5, 6.0), (13.0, 8.5), (4.0, 8.5), (4.0, 7.5), (1.0, 7.5)],
                Shade(STEEL_DARK, STEEL_LIGHT, 2.0, 8.5, "y")),
    ]


def glyph(shapes, colours=None):
    """Draws a glyph on silver; `colours` limits the drawing for a palette with silver beside it."""
    drawn = darken_rim(to_crisp(render(shapes, GLYPH_SIZE, 1.0, samples=6)), RIM_DARKENING)
    parts = [[c[:3] for c in row] for row in drawn]
    if colours:
        parts = reduce_colours(parts, colours - 1)
    return [[avoid_key(p, SILVER) if d[3] else SILVER for p, d in zip(prow, drow)]
            for prow, drow in zip(parts, drawn)]


# ---------------------------------------------------------------------------
# The abacus icon. Two designs, each in its own grid so its edges meet whole
# pixels: three rods in a 16-unit grid for the smallest size, four rods in a
# 32-unit grid for all larger sizes.

GOLD_DARK = (150, 96, 8)
GOLD_LIGHT = (255, 226, 110)
ROD = (128, 128, 128)
BEAD_RED_DARK = (150, 0, 0)
BEAD_RED_LIGHT = (255, 110, 90)
BEAD_BLUE_DARK = (0, 30, 150)
BEAD_BLUE_LIGHT = (110, 160, 255)


# Each design: grid, bar width, bar top and bottom, bead width and height,
# first bead row, distance between rods, rod thickness, left margin.
ABACUS_DESIGNS = {
    3: dict(grid=16, bar=2, bar_top=1, bar_bottom=16, bead_w=2, bead_h=3, first=2, pitch=5,
            rod=1, margin=1),
    4: dict(grid=32, bar=4, bar_top=2, bar_bottom=30, bead_w=4, bead_h=5, first=3, pitch=7,
            rod=1, margin=2),
}
BEADS_PER_SIDE = 2


def abacus_shapes(rods):
    d = ABACUS_DESIGNS[rods]
    left = d["margin"] + d["bar"]
    right = d["grid"] - d["margin"] - d["bar"]
    shapes = []
    for i in range(rods):
        top = d["first"] + i * d["pitch"]
        middle = top + d["bead_h"] / 2
        # The rod reaches into both bars, so no seam shows at any scale.
        shapes.append(Rect(left - 0.5, middle - d["rod"] / 2, right + 0.5, middle + d["rod"] / 2,
                           ROD))
        for k in range(BEADS_PER_SIDE):
            shapes.append(bead(left + k * d["bead_w"], top, d, BEAD_RED_DARK, BEAD_RED_LIGHT))
            shapes.append(bead(right - (k + 1) * d["bead_w"], top, d, BEAD_BLUE_DARK,
                               BEAD_BLUE_LIGHT))
    for x in (d["margin"], right):
        shapes.append(Rect(x, d["bar_top"], x + d["bar"], d["bar_bottom"],
                           Shade(GOLD_DARK, GOLD_LIGHT, x, x + d["bar"], "x"), radius=d["bar"] / 2))
    return d["grid"], shapes


def bead(x, y, design, dark, light):
    w, h = design["bead_w"], design["bead_h"]
    return Ellipse(x + w / 2, y + h / 2, w / 2, h / 2, Sphere(dark, light, (x, y, x + w, y + h)))


def abacus(size, rods, crisp):
    grid, shapes = abacus_shapes(rods)
    canvas = render(shapes, size, size / grid, samples=1 if crisp else 4)
    if not crisp:
        return to_rgba(canvas)
    # At 16 pixels nearly every pixel is an edge pixel; an outline would swallow the colours.
    return darken_rim(to_crisp(canvas), RIM_DARKENING) if size >= 32 else to_crisp(canvas)


# ---------------------------------------------------------------------------


def write(name, data):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# The program loads its pictures by these names, without extension.
BUILT_IN = ["SMILEY_HAPPY.bmp", "SMILEY_SAD.bmp", "GlyphSoundEnabled.bmp", "GlyphSettings.bmp",
            "GlyphScoresEnabled.bmp", "MAINICON.ico"]


# The menu icon's sizes. The window carries the larger ones too, for desktops that show its icon
# big; the two small ones it takes from MAINICON, drawn crisp for their size.
ICON_SIZES = (16, 32, 48, 64, 128, 256)
WINDOW_ONLY_ICON_SIZES = [size for size in ICON_SIZES if size > 32]


def qrc(dense_names):
    lines = [f'        <file alias="{os.path.splitext(n)[0]}">{n}</file>' for n in BUILT_IN]
    lines += [f'        <file>icons/kopfquiz-{size}.png</file>' for size in WINDOW_ONLY_ICON_SIZES]
    lines += [f'        <file>{name}</file>' for name in dense_names]
    return ('<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/">\n'
            + "\n".join(lines) + "\n    </qresource>\n</RCC>\n")


# Denser screens: the window's layout stays in logical pixels and Qt picks the picture drawn
# for the screen's device-pixel ratio. The names carry the ratio; the 1x pictures above stay as
# they are.
DENSITIES = (("1.25", 1.25), ("1.5", 1.5), ("2", 2.0), ("3", 3.0))
DENSE_ICON_SIZES = (20, 24, 40, 96)


def dense(shapes, design_size, density):
    # A size of whole pixels that covers the design; real alpha, so the outline stays smooth.
    return png(to_rgba(render(shapes, math.ceil(design_size * density), density, samples=6)))


def dense_pictures():
    pictures = [("SMILEY_HAPPY", happy_shapes(), SMILEY_SIZE),
                ("SMILEY_SAD", sad_shapes(), SMILEY_SIZE),
                ("GlyphScoresEnabled", wink_shapes(), SMILEY_SIZE),
                ("GlyphSoundEnabled", loudspeaker_shapes(), GLYPH_SIZE),
                ("GlyphSettings", tools_shapes(), GLYPH_SIZE)]
    for name, shapes, size in pictures:
        for suffix, density in DENSITIES:
            yield f"dense/{name}@{suffix}x.png", dense(shapes, size, density)
    # The window manager shows the window's icon at 16 or 32 logical pixels; 32, 48 and 64 are
    # there already, these are the sizes between and 96 for a 32-pixel title bar at 3x.
    for size in DENSE_ICON_SIZES:
        yield f"dense/kopfquiz-{size}.png", png(abacus(size, 3 if size < 32 else 4, crisp=False))


def main():
    write("SMILEY_HAPPY.bmp", bmp_indexed(smiley(HAPPY_FACE)))
    write("SMILEY_SAD.bmp", bmp_indexed(smiley(SAD_FACE)))
    write("GlyphScoresEnabled.bmp", bmp_indexed(smiley(WINK_FACE)))
    write("GlyphSoundEnabled.bmp", bmp_true_colour(glyph(loudspeaker_shapes())))
    write("GlyphSettings.bmp", bmp_indexed(glyph(tools_shapes(), colours=256)))
    write("MAINICON.ico", ico([abacus(16, 3, crisp=True), abacus(32, 4, crisp=True)]))
    dense = list(dense_pictures())
    write("kopfquiz.qrc", qrc([name for name, _ in dense]).encode("utf-8"))
    grid, shapes = abacus_shapes(4)
    write("kopfquiz.svg", svg_document(grid, shapes).encode("utf-8"))
    for size in ICON_SIZES:
        write(f"icons/kopfquiz-{size}.png", png(abacus(size, 3 if size < 32 else 4, crisp=False)))
    for name, data in dense:
        write(name, data)


if __name__ == "__main__":
    main()
