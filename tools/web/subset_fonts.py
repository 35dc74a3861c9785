#!/usr/bin/python3
"""Cuts the game's fonts down to the characters the web build can show, so the download stays small.

Usage: subset_fonts.py OUT_DIR TEXT_DIR...

The Latin/Cyrillic faces keep their whole Latin and Cyrillic ranges (player names may use any of
them); the CJK face keeps only the characters found in the text files under TEXT_DIRs (language
tables, settings, the game's own strings). Output names match the Debian font files the engine
opens, so the engine reads the subsets from the same paths.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = ('.json', '.txt', '.xml', '.cpp', '.h')
LATIN_CYRILLIC = [(0x20, 0x7E), (0xA0, 0x24F), (0x300, 0x36F), (0x370, 0x3FF), (0x400, 0x52F),
                  (0x1E00, 0x1EFF), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2100, 0x215F),
                  (0x2190, 0x21FF), (0x2200, 0x22FF), (0x25A0, 0x25FF), (0x2600, 0x26FF), (0xFFFD, 0xFFFD)]


def used_characters(dirs):
    chars = set()
    for root_dir in dirs:
        for root, _, files in os.walk(root_dir):
            for name in files:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(root, name), encoding='utf-8', errors='ignore') as f:
                        chars.update(ord(c) for c in f.read())
    return {c for c in chars if c >= 0x20}


def write_subset(font, unicodes, out_path):
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.hinting = False  # the engine rasterises without hints
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    font.save(out_path + '.tmp')
    os.replace(out_path + '.tmp', out_path)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_dir, text_dirs = sys.argv[1], sys.argv[2:]
    used = used_characters(text_dirs)
    latin = {c for lo, hi in LATIN_CYRILLIC for c in range(lo, hi + 1)} | used
    for name in ('DejaVuSans-Bold.ttf', 'DejaVuSans.ttf'):
        write_subset(TTFont('/usr/share/fonts/truetype/dejavu/' + name), latin,
                     os.path.join(out_dir, 'dejavu', name))
    # The CJK face fills in only what the first faces lack; it is written as a plain font under
    # the collection's name (face 0 of a plain font is the font itself).
    cjk = {c for c in used if c > 0x24F} | set(range(0x20, 0x7F))
    collection = TTCollection('/usr/share/fonts/truetype/wqy/wqy-microhei.ttc')
    write_subset(collection.fonts[0], cjk, os.path.join(out_dir, 'wqy', 'wqy-microhei.ttc'))


if __name__ == '__main__':
    main()
