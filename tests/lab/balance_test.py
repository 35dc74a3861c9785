#!/usr/bin/python3
"""scripts/balance end to end: a small sweep locally and on a Dask cluster this test starts (a
scheduler and two workers on 127.0.0.1, a free port, always torn down), the same lines either way;
the report's files with plots that are not blank; a folder of recorded replays reported as the
players beside the pilots; the one-line errors. When the game has the casual
pilot, its win rate over 4 seeds x 30 matches is printed.

  balance_test.py --game PATH_TO_SNOUTFIELD
"""

import argparse
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BALANCE = ROOT / "scripts" / "balance"
PY = "/usr/bin/python3"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def balance(*args, timeout=600):
    return subprocess.run([PY, str(BALANCE), *map(str, args)], capture_output=True, text=True, timeout=timeout)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Cluster:
    """A scheduler and two single-thread workers; every process goes at exit, whatever happened."""

    def __init__(self, folder):
        self.port = free_port()
        self.address = f"tcp://127.0.0.1:{self.port}"
        self.procs = []
        self.folder = folder

    def start(self, name, *args):
        log = open(self.folder / f"{name}.log", "w")
        self.procs.append(subprocess.Popen([PY, "-m", *args], stdout=log, stderr=subprocess.STDOUT,
                                           cwd=self.folder, start_new_session=True))

    def __enter__(self):
        self.start("scheduler", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port",
                   str(self.port), "--no-dashboard")
        for i in range(2):
            self.start(f"worker{i}", "distributed.cli.dask_worker", self.address, "--nthreads", "1",
                       "--no-dashboard", "--local-directory", str(self.folder / f"w{i}"))
        from distributed import Client
        deadline = time.monotonic() + 60
        while True:
            try:
                with Client(self.address, timeout="5s") as client:
                    client.wait_for_workers(2, timeout=max(1, deadline - time.monotonic()))
                return self
            except Exception:
                if time.monotonic() > deadline:
                    self.__exit__(None, None, None)
                    raise RuntimeError("the test cluster did not come up in 60 s")
                time.sleep(0.5)

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()


def colours(png):
    import matplotlib.image
    import numpy
    pixels = matplotlib.image.imread(str(png))
    return len(numpy.unique(pixels.reshape(-1, pixels.shape[-1]), axis=0))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    game = parser.parse_args().game
    with tempfile.TemporaryDirectory(prefix="snout-balance-test-") as tmp:
        tmp = Path(tmp)
        has_pilot = "--pilot" in subprocess.run([game, "--help"], capture_output=True, text=True).stdout
        pilots = "casual,expert" if has_pilot else "expert"
        sweep = ["--matches", 10, "--seeds", "1-2", "--pilot", pilots, "--game", game]

        local = balance(*sweep, "--jobs", 2, "--out", tmp / "local")
        check(local.returncode == 0, f"the local sweep runs: {local.stderr.strip()[-300:]}")
        one = balance(*sweep, "--jobs", 1, "--out", tmp / "one")
        check(one.returncode == 0, "the sweep runs with one job")
        with Cluster(tmp) as cluster:
            remote = balance(*sweep, "--scheduler", cluster.address, "--out", tmp / "cluster")
        check(remote.returncode == 0, f"the cluster sweep runs: {remote.stderr.strip()[-300:]}")
        if failures:
            return 1

        lines = (tmp / "local" / "matches.jsonl").read_text()
        check(len(lines.splitlines()) == 10 * 2 * len(pilots.split(",")), "every match has its line")
        check(lines == (tmp / "one" / "matches.jsonl").read_text(), "one job gives the same lines as two")
        check(lines == (tmp / "cluster" / "matches.jsonl").read_text(), "the cluster gives the same lines")
        parsed = [json.loads(l) for l in lines.splitlines()]
        check([(l["pilot"], l["seed"], l["match"]) for l in parsed] ==
              sorted(((l["pilot"], l["seed"], l["match"]) for l in parsed),
                     key=lambda k: (["casual", "skilled", "expert"].index(k[0]), k[1], k[2])),
              "the lines are ordered by pilot, seed and match")
        check(all("firstFind" in l for l in parsed), "each line says when the first find came")
        check("progress" not in lines and "matches/s" in local.stderr, "the progress line goes to stderr")

        summary = json.loads((tmp / "local" / "summary.json").read_text())
        check(sorted(summary) == sorted(pilots.split(",")), "the summary has each pilot")
        for pilot, s in summary.items():
            check(s["regularMatches"] == 18 and 0 <= s["winRate"] <= 1, f"{pilot}: the win rate of 18 regular matches")
            check(s["levelAtMatch"]["10"] is not None and s["levelAtMatch"]["50"] is None,
                  f"{pilot}: the level by match 10, none by 50 in a 10-match run")
            check(sum(s["grantsBySource"].values()) > 0, f"{pilot}: grants by source")

        page = (tmp / "local" / "report.html").read_text()
        check('name="viewport"' in page and "max-width: 100%" in page, "the page fits a phone")
        for png in ("winrate", "difficulty", "scores", "first_find", "progression", "review"):
            path = tmp / "local" / f"{png}.png"
            check(path.exists() and f'src="{png}.png"' in page, f"{png}.png is on the page")
            check(path.exists() and colours(path) > 16, f"{png}.png is not blank")

        # What-if settings: a folder with one file stands in for the shipped one.
        what_if = tmp / "settings"
        what_if.mkdir()
        levels = json.loads((ROOT / "assets" / "Settings" / "levels.json").read_text())
        (what_if / "levels.json").write_text(json.dumps(levels))
        same = balance("--matches", 3, "--seeds", "1-1", "--game", game, "--settings", what_if, "--out", tmp / "same")
        base = balance("--matches", 3, "--seeds", "1-1", "--game", game, "--out", tmp / "base")
        check(same.returncode == 0 and base.returncode == 0 and
              (tmp / "same" / "matches.jsonl").read_text() == (tmp / "base" / "matches.jsonl").read_text(),
              "a settings folder with the shipped levels plays the shipped game")
        for level in levels["m_levels"]:
            level["m_areaSize"] = 12  # a smaller arena: the lines say so
        (what_if / "levels.json").write_text(json.dumps(levels))
        other = balance("--matches", 3, "--seeds", "1-1", "--game", game, "--settings", what_if, "--out", tmp / "other")
        check(other.returncode == 0 and
              (tmp / "other" / "matches.jsonl").read_text() != (tmp / "base" / "matches.jsonl").read_text(),
              "changed levels change the run")
        check(other.returncode == 0 and all(json.loads(l)["areaSize"] == 12 for l in
                                            (tmp / "other" / "matches.jsonl").read_text().splitlines()),
              "the run plays the changed levels")

        # Recorded matches played again: the group "players", with the figures the recording gave.
        recorded = tmp / "recorded"
        run = subprocess.run([game, "--headless", "--matches", "3", "--seed", "3", "--record", str(recorded)],
                             capture_output=True, text=True, env=dict(os.environ, ALSOFT_DRIVERS="null"))
        check(run.returncode == 0 and len(list(recorded.glob("*.replay"))) == 3, "3 matches recorded")
        want = [json.loads(l) for l in run.stdout.splitlines()]
        played = balance("--replays", recorded, "--game", game, "--jobs", 2, "--out", tmp / "players")
        check(played.returncode == 0, f"the replays are played: {played.stderr.strip()[-300:]}")
        if played.returncode == 0:
            s = json.loads((tmp / "players" / "summary.json").read_text())
            check(sorted(s) == ["players"], "only the players without --matches")
            p = s["players"]
            regular = [l for l in want if l["clock"] is not None]
            score = lambda l: l["dogs"][0]["score"]
            check(p["matches"] == 3 and p["skipped"] == 0 and p["regularMatches"] == len(regular),
                  f"every replay counts: {p}")
            check(abs(p["winRate"] - sum(l["won"] for l in regular) / len(regular)) < 1e-3 and
                  abs(p["findsPerMatch"] - sum(map(score, regular)) / len(regular)) < 1e-3,
                  "the players' win rate and finds are the recorded matches'")
            firsts = sorted(l["firstFind"] for l in want if l["firstFind"] is not None)
            check(p["firstFind"] is not None and p["firstFind"]["median"] == firsts[len(firsts) // 2] and
                  p["firstFind"]["noFind"] == sum(1 for l in want if l["firstFind"] is None),
                  "the time to the first find is the recorded one")
            lines = [json.loads(l) for l in (tmp / "players" / "matches.jsonl").read_text().splitlines()]
            check([(l["pilot"], l["replay"]) for l in lines] ==
                  [("players", f"match-00{i}.replay") for i in (1, 2, 3)], "each replay's line names it")
            check(all(l[k] == w[k] for l, w in zip(lines, want) for k in ("dogs", "won", "firstFind", "duration")),
                  "each replayed line is its recorded match's")
            check(all((tmp / "players" / f"{png}.png").exists() for png in ("winrate", "scores", "first_find")),
                  "the players are in the plots")
        # Beside a sweep, with a damaged replay left out (and said so).
        (recorded / "match-009.replay").write_bytes((recorded / "match-002.replay").read_bytes()[:1000])
        both = balance("--replays", recorded, "--matches", 2, "--seeds", "1-1", "--game", game, "--out", tmp / "both")
        check(both.returncode == 0, f"replays beside a sweep: {both.stderr.strip()[-300:]}")
        if both.returncode == 0:
            s = json.loads((tmp / "both" / "summary.json").read_text())
            check(sorted(s) == ["expert", "players"] and s["players"]["matches"] == 3 and
                  s["players"]["skipped"] == 1 and s["expert"]["matches"] == 2, "the pilots and the players")
            check("skipped match-009.replay: " in both.stderr, "the damaged replay is named")

        # The errors: one line each, with its status.
        for args, status, what in (
            (["--matches", 0, "--out", tmp / "x"], 2, "a bad argument"),
            (["--matches", 1, "--seeds", "3-1", "--out", tmp / "x"], 2, "a bad seed range"),
            (["--matches", 1, "--game", tmp / "none", "--out", tmp / "x"], 1, "a missing game build"),
            (["--out", tmp / "x"], 2, "neither matches nor replays"),
            (["--replays", tmp / "none", "--out", tmp / "x"], 2, "a missing replay folder"),
            (["--replays", recorded, "--pilot", "casual", "--out", tmp / "x"], 2, "a pilot for replays only"),
            (["--replays", tmp / "settings", "--game", game, "--out", tmp / "x"], 1, "a folder without replays"),
            (["--matches", 1, "--game", game, "--scheduler", f"tcp://127.0.0.1:{free_port()}", "--out", tmp / "x"],
             1, "an unreachable scheduler"),
        ):
            r = balance(*args, timeout=120)
            check(r.returncode == status and len(r.stderr.strip().splitlines()) == 1,
                  f"{what}: exit {status}, one line (got {r.returncode}: {r.stderr.strip()!r})")

        if has_pilot:
            casual = balance("--matches", 30, "--seeds", "1-4", "--pilot", "casual", "--game", game,
                             "--jobs", 4, "--out", tmp / "casual")
            check(casual.returncode == 0, "the casual sweep runs")
            if casual.returncode == 0:
                s = json.loads((tmp / "casual" / "summary.json").read_text())["casual"]
                print(f"casual pilot, 4 seeds x 30 matches: win rate {s['winRate']:.3f} over "
                      f"{s['regularMatches']} regular matches, {s['findsPerMatch']:.2f} finds a match", flush=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
