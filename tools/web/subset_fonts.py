#!/usr/bin/python3
"""Cuts the game's fonts down to the characters the web build can show, so the download stays small.

Usage: subset_fonts.py [--depfile FILE] OUT_DIR TEXT_DIR...

The Latin/Cyrillic faces keep their whole Latin and Cyrillic ranges (player names may use any of
them); the CJK face keeps only the characters found in the text files under TEXT_DIRs (language
tables, settings, the game's own strings). The language tables (*.xml) are read as XML, so a
character written as a reference counts as the character. Every character of every table must
then be in one of the written fonts, or the script fails. Output names match the Debian font
files the engine opens, so the engine reads the subsets from the same paths. --depfile writes the
files read, for the build to run it again when one changes.
"""
import os
import sys
import xml.etree.ElementTree as ElementTree

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = ('.json', '.txt', '.xml', '.cpp', '.h')
LATIN_CYRILLIC = [(0x20, 0x7E), (0xA0, 0x24F), (0x300, 0x36F), (0x370, 0x3FF), (0x400, 0x52F),
                  (0x1E00, 0x1EFF), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2100, 0x215F),
                  (0x2190, 0x21FF), (0x2200, 0x22FF), (0x25A0, 0x25FF), (0x2600, 0x26FF), (0xFFFD, 0xFFFD)]


def text_files(dirs):
    for root_dir in dirs:
        for root, subdirs, files in os.walk(root_dir):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(TEXT_SUFFIXES):
                    yield os.path.join(root, name)


def table_characters(path):
    """The characters of a language table as the game reads it: texts and attribute values."""
    chars = set()
    for element in ElementTree.parse(path).iter():
        for text in (element.text, element.tail, *element.attrib.values()):
            if text:
                chars.update(ord(c) for c in text)
    return {c for c in chars if c >= 0x20}


def used_characters(files):
    chars, tables = set(), set()
    for path in files:
        with open(path, encoding='utf-8', errors='ignore') as f:
            chars.update(ord(c) for c in f.read())
        if path.endswith('.xml'):
            tables |= table_characters(path)
    return {c for c in chars if c >= 0x20} | tables, tables


def covered(paths):
    chars = set()
    for path in paths:
        font = TTFont(path, fontNumber=0)
        chars.update(font.getBestCmap().keys())
    return chars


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
    args = sys.argv[1:]
    depfile = None
    if args[:1] == ['--depfile'] and len(args) > 1:
        depfile, args = args[1], args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    out_dir, text_dirs = args[0], args[1:]
    files = list(text_files(text_dirs))
    used, tables = used_characters(files)
    latin = {c for lo, hi in LATIN_CYRILLIC for c in range(lo, hi + 1)} | used
    for name in ('DejaVuSans-Bold.ttf', 'DejaVuSans.ttf'):
        write_subset(TTFont('/usr/share/fonts/truetype/dejavu/' + name), latin,
                     os.path.join(out_dir, 'dejavu', name))
    # The CJK face fills in only what the first faces lack; it is written as a plain font under
    # the collection's name (face 0 of a plain font is the font itself).
    cjk = {c for c in used if c > 0x24F} | set(range(0x20, 0x7F))
    collection = TTCollection('/usr/share/fonts/truetype/wqy/wqy-microhei.ttc')
    write_subset(collection.fonts[0], cjk, os.path.join(out_dir, 'wqy', 'wqy-microhei.ttc'))

    outputs = [os.path.join(out_dir, 'dejavu', 'DejaVuSans-Bold.ttf'),
               os.path.join(out_dir, 'dejavu', 'DejaVuSans.ttf'),
               os.path.join(out_dir, 'wqy', 'wqy-microhei.ttc')]
    missing = sorted(c for c in tables - covered(outputs) if not chr(c).isspace())
    if missing:
        sys.exit('subset_fonts.py: no font has these characters of the language tables: ' +
                 ' '.join('U+%04X' % c for c in missing))
    if depfile:
        def escape(path):
            return path.replace(' ', '\\ ')
        with open(depfile, 'w', encoding='utf-8') as f:
            f.write(escape(outputs[0]) + ': ' + ' '.join(escape(os.path.abspath(p)) for p in files) + '\n')


if __name__ == '__main__':
    main()
