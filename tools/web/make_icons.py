#!/usr/bin/python3
"""Draws the game's app icons (a paw print on a grass-green tile) as PNG files.

Usage: make_icons.py OUT_DIR
Writes icon-192.png, icon-512.png and icon-maskable-512.png (the paw inside the maskable safe zone).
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


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, 'icon-192.png'), 192, paw_shapes(0.9), True)
    write_png(os.path.join(out, 'icon-512.png'), 512, paw_shapes(0.9), True)
    # Launchers cut maskable icons to any shape inside the central 80 % circle.
    write_png(os.path.join(out, 'icon-maskable-512.png'), 512, paw_shapes(0.7), False)


if __name__ == '__main__':
    main()
