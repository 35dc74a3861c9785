#!/usr/bin/env python3
"""The layout checker finds what it is for: each case writes a small dump with one known fault
(or none), runs check_layout.py on it and expects its verdict and the line naming the fault."""

import copy
import json
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layout.py")

# A card with a title and a button with its caption, in a 400x800 window whose top 40 pixels are
# a notch, the backdrop running under it: every rule holds.
SOUND = {
    "screen": "card",
    "size": [400, 800],
    "safeArea": [0, 40, 400, 760],
    "elements": [
        {"name": "Backdrop", "kind": "image", "rect": [0, 0, 400, 800], "parent": ""},
        {"name": "Card", "kind": "panel", "rect": [50, 200, 300, 400], "parent": ""},
        {"name": "Title", "kind": "text", "rect": [80, 220, 240, 40], "parent": "Card"},
        {"name": "Ok", "kind": "button", "rect": [100, 480, 200, 80], "parent": "Card"},
        {"name": "OkLabel", "kind": "text", "rect": [140, 500, 120, 40], "parent": "Ok"},
    ],
}


def element(screen, name):
    return next(e for e in screen["elements"] if e["name"] == name)


def with_change(change):
    screen = copy.deepcopy(SOUND)
    change(screen)
    return screen


def badge(screen, over):
    screen["elements"].append({"name": "Badge", "kind": "button", "rect": [280, 470, 40, 40], "parent": "Card"})
    if over:
        screen["elements"][-1]["over"] = "Ok"


CASES = [
    # name, screen, known-faults lines, expected exit status, expected text in the output
    ("sound", SOUND, "", 0, "0 failing cases"),
    ("overlap", with_change(lambda s: element(s, "Title").update(rect=[80, 470, 240, 40])), "", 1,
     'FAIL: card 400x800 en: overlap: "Title" [80, 470, 240, 40] overlaps "Ok" [100, 480, 200, 80]'),
    ("badge without over", with_change(lambda s: badge(s, False)), "", 1, 'overlap: "Ok"'),
    ("badge declared over", with_change(lambda s: badge(s, True)), "", 0, "0 failing cases"),
    ("spill", with_change(lambda s: element(s, "OkLabel").update(rect=[90, 500, 220, 40])), "", 1,
     'spill: "OkLabel" [90, 500, 220, 40] spills out of button "Ok" [100, 480, 200, 80]'),
    ("out of safe area", with_change(lambda s: element(s, "Title").update(rect=[80, 20, 240, 40])), "", 1,
     'safe-area: "Title" [80, 20, 240, 40] leaves the safe area [0, 40, 400, 760]'),
    ("out of window", with_change(lambda s: element(s, "Card").update(rect=[50, 200, 380, 400])), "", 1,
     'window: "Card" [50, 200, 380, 400] leaves the window [0, 0, 400, 800]'),
    ("known fault", with_change(lambda s: element(s, "OkLabel").update(rect=[90, 500, 220, 40])),
     "card 400x800 en spill\n", 0, "known: card 400x800 en: spill"),
    ("known fault of another language", with_change(lambda s: element(s, "OkLabel").update(rect=[90, 500, 220, 40])),
     "card 400x800 de spill\n", 1, "FAIL: card 400x800 en: spill"),
    ("known fault that now passes", SOUND, "card 400x800 en overlap\n", 1,
     "FAIL: card 400x800 en: overlap now passes"),
]


def run(case, folder):
    name, screen, known, status, text = case
    dump = os.path.join(folder, name.replace(" ", "-"))
    os.makedirs(dump)
    with open(os.path.join(dump, "card.json"), "w", encoding="utf-8") as f:
        json.dump(screen, f)
    known_path = os.path.join(dump, "known.txt")
    with open(known_path, "w", encoding="utf-8") as f:
        f.write(known)
    result = subprocess.run([sys.executable, CHECKER, "--dump", dump, "--lang", "en", "--known", known_path],
                            capture_output=True, text=True)
    problems = []
    if result.returncode != status:
        problems.append("exit status %d, want %d" % (result.returncode, status))
    if text not in result.stdout:
        problems.append("no line with '%s'" % text)
    if problems:
        print("%s: %s\n%s%s" % (name, "; ".join(problems), result.stdout, result.stderr))
    return not problems


def main():
    with tempfile.TemporaryDirectory() as folder:
        failed = [case[0] for case in CASES if not run(case, folder)]
    print("%d of %d cases as expected" % (len(CASES) - len(failed), len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
