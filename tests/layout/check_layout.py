#!/usr/bin/env python3
"""Checks the screens' layout dumps (snoutfield --layout-dump) against three rules:

  overlap    no text, button or field overlaps another one, unless one lies inside the other,
             one is the other's ancestor, or one of them (or an ancestor) declares `over` the
             other (a badge on a button);
  window     nothing leaves the window;
  safe-area  no text, button or field leaves the safe area (backdrops and pictures may run
             under a notch; what the player reads or taps may not);
  spill      no text leaves the panel, button or field it sits in.

A case is one (screen, size, language, rule). Cases that fail today are listed in the known-faults
file, one "screen WxH lang rule" a line; the check fails on a case that fails and is not listed,
and on a listed case that now passes (so the list only shrinks, and stays true).

  check_layout.py --game BIN --size WxH --lang L --known FILE --work DIR
      runs the game's dump into DIR, then checks it
  check_layout.py --dump DIR --lang L [--known FILE]
      checks dumps already written (the size is read from them)
  --list prints the failing cases as known-faults lines instead of judging them.
"""

import argparse
import json
import os
import subprocess
import sys

# Half a pixel of slack: rects are laid out in floats and the ink is rounded to whole pixels.
SLACK = 0.5
# Kinds a player reads or taps: these must not overlap, nor sit under a notch.
CONTENT = ("text", "button", "field")
# Kinds text must stay inside of.
BOXES = ("panel", "button", "field")


def fmt_rect(r):
    return "[%g, %g, %g, %g]" % tuple(round(v, 1) for v in r)


def inside(a, b):
    """Whether rect a lies within rect b."""
    return (a[0] >= b[0] - SLACK and a[1] >= b[1] - SLACK and
            a[0] + a[2] <= b[0] + b[2] + SLACK and a[1] + a[3] <= b[1] + b[3] + SLACK)


def overlaps(a, b):
    """Whether rects a and b share more than a sliver."""
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return w > 2 * SLACK and h > 2 * SLACK


class Screen:
    def __init__(self, data):
        self.name = data["screen"]
        self.size = data["size"]
        self.safe = data["safeArea"]
        self.elements = data["elements"]
        self.by_name = {e["name"]: e for e in self.elements}

    def ancestors(self, e):
        """The names above e, nearest first (a cycle or a dangling parent ends the walk)."""
        seen = []
        parent = e.get("parent")
        while parent and parent in self.by_name and parent not in seen:
            seen.append(parent)
            parent = self.by_name[parent].get("parent")
        return seen

    def declared_over(self, e):
        """What e, or anything it sits in, is meant to lie on."""
        chain = [e] + [self.by_name[n] for n in self.ancestors(e)]
        return {x["over"] for x in chain if x.get("over")}

    def may_share(self, a, b):
        if a["name"] in self.ancestors(b) or b["name"] in self.ancestors(a):
            return True
        if inside(a["rect"], b["rect"]) or inside(b["rect"], a["rect"]):
            return True
        a_on = self.declared_over(a)
        b_on = self.declared_over(b)
        return bool(a_on & ({b["name"]} | set(self.ancestors(b))) or
                    b_on & ({a["name"]} | set(self.ancestors(a))))

    def box_of(self, e):
        for name in self.ancestors(e):
            if self.by_name[name]["kind"] in BOXES:
                return self.by_name[name]
        return None


def faults(screen):
    """Yields (rule, message) for every fault of one screen."""
    w, h = screen.size
    window = [0, 0, w, h]
    content = [e for e in screen.elements if e["kind"] in CONTENT]
    for i, a in enumerate(content):
        for b in content[i + 1:]:
            if overlaps(a["rect"], b["rect"]) and not screen.may_share(a, b):
                yield "overlap", '"%s" %s overlaps "%s" %s' % (a["name"], fmt_rect(a["rect"]), b["name"],
                                                               fmt_rect(b["rect"]))
    for e in screen.elements:
        if not inside(e["rect"], window):
            yield "window", '"%s" %s leaves the window %s' % (e["name"], fmt_rect(e["rect"]), fmt_rect(window))
        elif e["kind"] in CONTENT and not inside(e["rect"], screen.safe):
            yield "safe-area", '"%s" %s leaves the safe area %s' % (e["name"], fmt_rect(e["rect"]),
                                                                   fmt_rect(screen.safe))
        if e["kind"] == "text":
            box = screen.box_of(e)
            if box and not inside(e["rect"], box["rect"]):
                yield "spill", '"%s" %s spills out of %s "%s" %s' % (e["name"], fmt_rect(e["rect"]), box["kind"],
                                                                    box["name"], fmt_rect(box["rect"]))


def read_dumps(folder):
    screens = []
    for file in sorted(os.listdir(folder)):
        if file.endswith(".json"):
            with open(os.path.join(folder, file), encoding="utf-8") as f:
                screens.append(Screen(json.load(f)))
    return screens


def read_known(path, size, lang):
    """The known-faults lines for this size and language, as (screen, rule) pairs."""
    known = set()
    if not path:
        return known
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 4:
                sys.exit("%s:%d: want 'screen WxH lang rule', got '%s'" % (path, number, line))
            if parts[1] == size and parts[2] == lang:
                known.add((parts[0], parts[3]))
    return known


def judge(screens, size, lang, known, listing):
    """Prints every fault and the verdict; returns the exit status."""
    failing = {}
    for screen in screens:
        for rule, message in faults(screen):
            failing.setdefault((screen.name, rule), []).append(message)
    if listing:
        for screen, rule in sorted(failing):
            print("%s %s %s %s" % (screen, size, lang, rule))
        return 0
    status = 0
    for (screen, rule), messages in sorted(failing.items()):
        listed = (screen, rule) in known
        if not listed:
            status = 1
        for message in messages:
            print("%s: %s %s %s: %s: %s" % ("known" if listed else "FAIL", screen, size, lang, rule, message))
    for screen, rule in sorted(known - set(failing)):
        status = 1
        print("FAIL: %s %s %s: %s now passes; take its line out of the known faults" % (screen, size, lang, rule))
    new = len(set(failing) - known)
    print("%s %s: %d screens, %d failing cases (%d known, %d new)" % (size, lang, len(screens), len(failing),
                                                                     len(set(failing) & known), new))
    return status


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", help="the snoutfield program, to write the dumps first")
    parser.add_argument("--work", help="with --game: the folder the dumps go to")
    parser.add_argument("--dump", help="a folder of dumps already written")
    parser.add_argument("--size", help="WxH (with --game)")
    parser.add_argument("--lang", required=True)
    parser.add_argument("--known", help="the known-faults file")
    parser.add_argument("--list", action="store_true", help="print the failing cases as known-faults lines")
    args = parser.parse_args()
    if args.game:
        if not args.work or not args.size:
            sys.exit("--game needs --work and --size")
        os.makedirs(args.work, exist_ok=True)
        for old in os.listdir(args.work):
            if old.endswith(".json"):
                os.remove(os.path.join(args.work, old))
        run = subprocess.run([args.game, "--layout-dump", args.work, "--size", args.size, "--lang", args.lang],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("the dump exited %d:\n%s%s" % (run.returncode, run.stdout, run.stderr))
        folder = args.work
    elif args.dump:
        folder = args.dump
    else:
        sys.exit("give --game or --dump")
    screens = read_dumps(folder)
    if not screens:
        sys.exit("no dumps in " + folder)
    size = args.size or "%dx%d" % tuple(screens[0].size)
    return judge(screens, size, args.lang, read_known(args.known, size, args.lang), args.list)


if __name__ == "__main__":
    sys.exit(main())
