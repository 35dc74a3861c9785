#!/usr/bin/python3
"""Fills the page script's start-screen texts in from the game's language tables.

Usage: write_start_texts.py TABLE_DIR PAGE_JS OUT_JS

The page shows its start screen, the card asking to turn a phone upright and the note of a lost
graphics context before the game has run, so before the game's own lookup exists: it picks a
language by the browser's wishes from the texts written here. TABLE_DIR holds one table per
language (English.xml...); every table must hold every key of KEYS, or the script fails. PAGE_JS
must hold MARKER followed by "{}", which becomes the texts, keyed by language code then by KEYS'
names.
"""
import json
import os
import sys
import xml.etree.ElementTree as ElementTree

# The page's name for a text, and the table's key (game/localisation/LocalisationKeys.h).
KEYS = {'loading': 'web.loading', 'tap': 'web.tap', 'turn': 'web.turn', 'restoring': 'web.restoring'}
# The tables' file names and the codes a browser's languages begin with
# (game/localisation/SystemLanguage.cpp).
LANGUAGES = {'English': 'en', 'ChineseSimplified': 'zh', 'French': 'fr', 'German': 'de', 'Italian': 'it',
             'Japanese': 'ja', 'Korean': 'ko', 'Portuguese': 'pt', 'Russian': 'ru', 'Spanish': 'es'}
MARKER = '/*@start-texts*/'


def texts(path):
    table = {e.get('Key'): (e.text or '') for e in ElementTree.parse(path).iter('Text')}
    missing = [key for key in KEYS.values() if key not in table]
    if missing:
        sys.exit('write_start_texts.py: %s has no %s' % (path, ', '.join(missing)))
    return {name: table[key] for name, key in KEYS.items()}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    table_dir, page, out = sys.argv[1:]
    found = {code: texts(os.path.join(table_dir, name + '.xml')) for name, code in LANGUAGES.items()}
    with open(page, encoding='utf-8') as f:
        script = f.read()
    if script.count(MARKER + '{}') != 1:
        sys.exit('write_start_texts.py: %s has no single %s{} to fill in' % (page, MARKER))
    filled = json.dumps(found, ensure_ascii=False, sort_keys=True, separators=(',', ':'))
    with open(out, 'w', encoding='utf-8') as f:
        f.write(script.replace(MARKER + '{}', MARKER + filled))


if __name__ == '__main__':
    main()
