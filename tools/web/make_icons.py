#!/usr/bin/python3
"""Draws the game's app icons (a paw print on a grass-green tile) as PNG files, and the start
screen's picture (a dog sniffing at a dug-up treasure on the meadow) as an SVG file.

Usage: make_icons.py OUT_DIR
Writes icon-192.png, icon-512.png, icon-maskable-512.png (the paw inside the maskable safe zone)
and start.svg.
"""
import math
import os
import struct
import sys
import zlib

GRASS = (90, 168, 69)
GRASS_DARK = (62, 128, 48)
PAW = (255, 244, 214)
SHADOW = (46, 91, 37)


def paw_shapes(scale):
    """The paw as ellipses (cx, cy, rx, ry) in a unit square, shrunk around the centre by scale."""
    shapes = [(0.50, 0.64, 0.20, 0.17),  # the pad
              (0.27, 0.45, 0.075, 0.095), (0.40, 0.33, 0.08, 0.105),
              (0.60, 0.33, 0.08, 0.105), (0.73, 0.45, 0.075, 0.095)]
    return [(0.5 + (x - 0.5) * scale, 0.5 + (y - 0.5) * scale, rx * scale, ry * scale) for x, y, rx, ry in shapes]


def inside(shapes, x, y):
    return any(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1 for cx, cy, rx, ry in shapes)


def pixel(size, px, py, shapes, rounded):
    samples = 2
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(samples):
        for sx in range(samples):
            x = (px + (sx + 0.5) / samples) / size
            y = (py + (sy + 0.5) / samples) / size
            if rounded:
                r = 0.18  # corner radius of the tile
                dx = max(r - x, 0, x - (1 - r))
                dy = max(r - y, 0, y - (1 - r))
                if dx * dx + dy * dy > r * r:
                    continue
            t = y
            colour = tuple(GRASS[i] * (1 - t * 0.35) + GRASS_DARK[i] * t * 0.35 for i in range(3))
            if inside(shapes, x - 0.012, y - 0.025):
                colour = SHADOW
            if inside(shapes, x, y):
                colour = PAW
            for i in range(3):
                acc[i] += colour[i]
            acc[3] += 255
    n = samples * samples
    return bytes(int(round(v / n)) for v in acc)


def write_png(path, size, shapes, rounded):
    rows = []
    for py in range(size):
        rows.append(b'\0' + b''.join(pixel(size, px, py, shapes, rounded) for px in range(size)))
    raw = zlib.compress(b''.join(rows), 9)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', raw) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def colour(rgb):
    return '#%02x%02x%02x' % rgb


# The start picture in a 360x300 box, drawn from the same palette as the icons: the grass, a mound
# of dug earth with the treasure showing, and the dog nose down beside it.
FUR = (196, 128, 62)
FUR_DARK = (140, 84, 36)
EARTH = (122, 86, 52)
GOLD = (255, 207, 58)
GOLD_DARK = (181, 138, 18)
INK = (40, 28, 20)
SKY = (143, 211, 244)
CLOUD = (255, 255, 255)


def start_svg():
    def ellipse(cx, cy, rx, ry, fill, extra=''):
        return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s/>' % (cx, cy, rx, ry, colour(fill), extra)

    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 360 300" width="360" height="300">',
        # A rounded card of sky, everything else inside it.
        '<defs><clipPath id="card"><rect width="360" height="300" rx="28"/></clipPath></defs>',
        '<g clip-path="url(#card)">',
        '<rect width="360" height="300" fill="%s"/>' % colour(SKY),
        ellipse(300, 62, 26, 26, GOLD),
        ellipse(84, 70, 40, 14, CLOUD), ellipse(104, 60, 26, 16, CLOUD),
        # The meadow's hill and a few tufts.
        ellipse(180, 300, 260, 100, GRASS), ellipse(180, 330, 240, 84, GRASS_DARK),
        '<path d="M40 236 l6 -14 l4 14 l5 -10 l3 10 z M300 226 l5 -12 l4 12 l5 -9 l3 9 z" fill="%s"/>' % colour(GRASS_DARK),
        # The mound, the treasure peeking out of it and its sparkle.
        ellipse(268, 252, 62, 20, EARTH),
        '<rect x="246" y="214" width="46" height="30" rx="5" fill="%s"/>' % colour(GOLD_DARK),
        '<rect x="246" y="206" width="46" height="16" rx="6" fill="%s"/>' % colour(GOLD),
        '<rect x="264" y="216" width="10" height="10" rx="2" fill="%s"/>' % colour(INK),
        ellipse(268, 258, 58, 12, EARTH),
        '<path d="M316 176 l4 12 l12 4 l-12 4 l-4 12 l-4 -12 l-12 -4 l12 -4 z" fill="%s"/>' % colour(PAW),
        # The dog: its shadow, tail, legs, body, head lowered to the mound, ear, eye and nose.
        ellipse(140, 262, 80, 10, SHADOW, ' opacity="0.5"'),
        '<path d="M72 196 q-30 -22 -18 -52" stroke="%s" stroke-width="12" stroke-linecap="round" fill="none"/>' % colour(FUR),
        '<rect x="82" y="214" width="18" height="46" rx="8" fill="%s"/>' % colour(FUR_DARK),
        '<rect x="160" y="214" width="18" height="46" rx="8" fill="%s"/>' % colour(FUR_DARK),
        ellipse(130, 204, 68, 34, FUR),
        '<rect x="100" y="214" width="18" height="48" rx="8" fill="%s"/>' % colour(FUR),
        '<rect x="176" y="214" width="18" height="48" rx="8" fill="%s"/>' % colour(FUR),
        ellipse(128, 214, 40, 16, PAW),
        ellipse(200, 200, 34, 30, FUR),
        ellipse(222, 220, 22, 15, PAW),
        ellipse(240, 222, 7, 6, INK),
        ellipse(206, 190, 5, 6, INK),
        '<path d="M186 176 q-22 6 -16 44 q14 -4 22 -34 z" fill="%s"/>' % colour(FUR_DARK),
        '</g>',
        '</svg>',
    ]
    return '\n'.join(parts) + '\n'


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, 'icon-192.png'), 192, paw_shapes(0.9), True)
    write_png(os.path.join(out, 'icon-512.png'), 512, paw_shapes(0.9), True)
    # Launchers cut maskable icons to any shape inside the central 80 % circle.
    write_png(os.path.join(out, 'icon-maskable-512.png'), 512, paw_shapes(0.7), False)
    with open(os.path.join(out, 'start.svg'), 'w') as f:
        f.write(start_svg())


if __name__ == '__main__':
    main()
