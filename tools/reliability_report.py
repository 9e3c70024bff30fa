#!/usr/bin/env python3
"""Measures how the game holds up and writes docs/RELIABILITY.md (never edit that page by hand):

- two memory soaks of the release build, each in one process for --inputs inputs (default
  1,000,000): the guided soak that jumps to levels with the script's `level`, and one that
  reaches menus and levels only as a player does; their resident memory every 10,000 inputs
  (docs/reliability-rss.svg draws both curves);
- the guided soak of the ASan + UBSan build for three seeds of --asan-inputs inputs each
  (default 100,000), as CI runs it;
- each fuzz target for --fuzz-seconds (default 60);
- --kills SIGKILLs of the game while it writes its store (default 100);
- the damaged stores and data folders of tools/damaged_files.py, with what each gives.

    tools/reliability_report.py [--inputs N] [--asan-inputs N] [--fuzz-seconds S] [--kills K]
                                [--parallel N] [--reuse DIR]

It builds build/ and build-asan/ as test.sh does (and build-fuzz/ through tools/fuzz.sh) first, with
$JOBS parallel jobs (default: one a core). --parallel caps the soaks, fuzz targets and kills run
at once (default 4), for a shared machine.
"""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def sh(cmd, **kw):
    print("+ " + " ".join(cmd), file=sys.stderr)
    return subprocess.run(cmd, cwd=ROOT, **kw)


def build():
    jobs = os.environ.get("JOBS") or str(os.cpu_count() or 2)
    sh(["cmake", "-S", ".", "-B", "build", "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DLURKPAW_BENCH=OFF"],
       check=True, stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", "build", "-j", jobs, "--target", "lurkpaw", "bot"], check=True, stdout=subprocess.DEVNULL)
    sh(["cmake", "-S", ".", "-B", "build-asan", "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1", "-DLURKPAW_SANITIZE=ON",
        "-DLURKPAW_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", "build-asan", "-j", jobs, "--target", "lurkpaw"], check=True, stdout=subprocess.DEVNULL)


def soaks(args, work):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1",
               LSAN_OPTIONS="suppressions=" + os.path.join(ROOT, "tests", "lsan.supp"))
    release, navigate = os.path.join(work, "release.json"), os.path.join(work, "navigate.json")
    todo = [(["build/lurkpaw", "--memory", "--inputs", str(args.inputs), "--seed", "11", "--json", release], None),
            (["build/lurkpaw", "--navigate", "--inputs", str(args.inputs), "--seed", "11", "--json", navigate],
             None)]
    asan = []
    for seed in (1, 2, 3):
        out = os.path.join(work, "asan%d.json" % seed)
        asan.append(out)
        todo.append((["build-asan/lurkpaw", "--inputs", str(args.asan_inputs), "--seed", str(seed), "--json", out],
                     env))
    running = []
    for cmd, e in todo:
        while len(running) >= args.parallel:
            running.pop(0).wait()
        running.append(subprocess.Popen([sys.executable, "tools/soak.py", "--game"] + cmd, cwd=ROOT, env=e))
    for r in running:
        r.wait()
    return load(release), load(navigate), [load(p) for p in asan]


def source_number(path, pattern):
    """A constant as the source states it, so the page says what the code does."""
    with open(os.path.join(ROOT, path)) as f:
        m = re.search(pattern, f.read())
    return m.group(1) if m else "?"


def rss_chart(curves, path):
    """An SVG of resident memory against inputs, one line a soak."""
    w, h, left, bottom = 720, 300, 60, 40
    right = 50
    points = [p for _, c, _ in curves for p in c]
    if not points:
        return False
    most_x = max(x for x, _ in points)
    low, high = 0, max(kb for _, kb in points) / 1024.0 * 1.1  # from 0: growth as it is
    sx = lambda x: left + (w - left - right) * x / most_x
    sy = lambda mb: h - bottom - (h - bottom - 20) * (mb - low) / (high - low or 1)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" '
           'font-size="12">' % (w, h), '<rect width="100%" height="100%" fill="#ffffff"/>']
    for i in range(6):
        mb = low + (high - low) * i / 5
        out.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#dddddd"/>' % (left, w - right, sy(mb), sy(mb)))
        out.append('<text x="%d" y="%.1f" text-anchor="end">%.0f MB</text>' % (left - 6, sy(mb) + 4, mb))
    for i in range(6):
        x = most_x * i / 5
        out.append('<text x="%.1f" y="%d" text-anchor="middle">%s</text>' % (sx(x), h - bottom + 16,
                                                                            "{:,}".format(int(x))))
    out.append('<text x="%d" y="%d" text-anchor="middle">inputs</text>' % ((w + left) / 2, h - 6))
    for n, (name, curve, colour) in enumerate(curves):
        line = " ".join("%.1f,%.1f" % (sx(x), sy(kb / 1024.0)) for x, kb in curve)
        out.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>' % (colour, line))
        out.append('<text x="%d" y="%d" fill="%s">%s</text>' % (left + 10, 18 + 16 * n, colour, name))
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    return True


def growth(first, last):
    return 100.0 * (last - first) / first if first else 0


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def mb(kb):
    return "%.1f MB" % (kb / 1024.0)


def memory_section(release, navigate, chart):
    unused = source_number("src/runtime/display/ArtCache.h", r"kUnusedBytes = (\d+)u << 20")
    idle = source_number("src/runtime/Runtime.h", r"kArtIdleMs = (\d+)")
    lines = ["", "## Memory over a long play", "",
             "Two soaks of the release build, each one process for the whole run on a store with every "
             "episode open. The first is the guided soak above: it warms up by jumping to each level in "
             "turn with the script's `level` (twenty inputs in each), and every 5,000 inputs after that "
             "it jumps to one at random. The second uses only what a player has: on the home "
             "screen and in the episode menu it mostly heads for the next episode that holds levels it has "
             "not reached yet (Play, the menu's arrows, the episode's button) and plays on from there. Each "
             "soak's warm-up ends once it has reached every level (or after 300,000 inputs): memory grows "
             "while new scenes come in, and its figure then is the reference for the end. The art cache keeps the pixels of art that no shape shows up to %s MB "
             "(`ArtCache::kUnusedBytes`), oldest first beyond that, and lets go of any art not drawn for "
             "%s s; text keeps its pixels while its field lives. Headless nothing is drawn, so the soaks' "
             "art is hit masks alone, and the release of idle art, which runs as frames are drawn, does "
             "not run: the budget alone bounds them." % (unused, int(idle) // 1000 if idle.isdigit() else idle),
             ""]
    if chart:
        lines += ["![Resident memory against inputs, both soaks](reliability-rss.svg)", ""]
    rows = []
    for name, r in (("with `level` jumps", release), ("as a player, no `level`", navigate)):
        if not r or not r.get("rss_kb"):
            continue
        first = r["rss_kb"].get("after_warm_up", 0)
        last = r["rss_kb"].get("after_%d" % r["inputs"], 0)
        g = growth(first, last)
        rows.append("| %s | %s | %s inputs, %d of %d levels: %s | %s | %+.1f %% | %s |" % (
            name, mb(r["rss_kb"].get("after_10000", 0)), "{:,}".format(r.get("warm_up_inputs") or 0),
            r.get("warm_up_levels", 0), r["levels"], mb(first), mb(last), g, "met" if abs(g) <= 10 else "NOT met"))
    if rows:
        lines += ["| soak | after 10,000 inputs | after the warm-up (the reference) | at the end | growth | "
                  "within 10 % |", "|---|---|---|---|---|---|"] + rows
    curves = [(n, r.get("rss_curve_kb") or []) for n, r in (("with `level`", release), ("as a player", navigate)) if r]
    if curves:
        marks = sorted({x for _, c in curves for x, _ in c if x % 100000 == 0})
        lines += ["", "Resident memory every 100,000 inputs:", "",
                  "| inputs | " + " | ".join(n for n, _ in curves) + " |", "|---" * (len(curves) + 1) + "|"]
        for x in marks:
            cells = [mb(dict(c).get(x, 0)) if dict(c).get(x) else "" for _, c in curves]
            lines.append("| %s | %s |" % ("{:,}".format(x), " | ".join(cells)))
    if navigate and navigate.get("levels_reached") is not None:
        lines += ["", "The player's soak reached %d of %d levels in all%s." % (
            navigate["levels_reached"], navigate["levels"],
            "; never: " + ", ".join(navigate["levels_not_reached"]) if navigate.get("levels_not_reached") else "")]
    return lines


def damaged_section(damaged):
    lines = ["", "## Damaged stores and data folders", "",
             "`tools/damaged_files.py` (a test) starts the real game on each of these and checks what it "
             "gives; \"aside\" counts the copies of the damaged file kept beside it (never deleted).", "",
             "| damage | exit | ep_taps after | aside | notice | standard error |", "|---|---|---|---|---|---|"]
    for r in damaged or []:
        said = "; ".join(r["stderr"]).replace("|", "\\|")
        if len(said) > 160:
            said = said[:157] + "..."
        lines.append("| %s%s | %d | %s | %d | %s | %s |" % (
            r["damage"], " (FAILS: %s)" % "; ".join(r["faults"]) if r["faults"] else "", r["exit"],
            json.dumps(r["budgets"]) if r["budgets"] is not None else "", r["copies"],
            "shown" if r["notice"] else "", said))
    if not damaged:
        lines.append("| did not run | | | | | |")
    return lines


def page(args, release, navigate, asan, fuzz, kills, damaged, chart):
    cores = os.cpu_count()
    lines = [
        "# Reliability",
        "",
        "Written by `tools/reliability_report.py` on %s, on %s with %d cores; do not edit by hand."
        % (datetime.date.today().isoformat(), platform.machine(), cores),
        "",
        "## Guided soak",
        "",
        "`tools/soak.py` plays the real binary through its script pipe: taps on what `tree` shows (cats",
        "first), taps anywhere, drags, the back key, background and foreground, the tap counter (the",
        "pause); it answers the exit question with \"stay\" nearly always, starts the game again when it",
        "quits, and every 5,000 inputs starts it on a store with more episodes open. Any crash, sanitizer",
        "report or script error fails it, and the failing process's input is kept to replay.",
        "",
        "| run | inputs | processes | quits | on a store | screens | levels reached | sanitizer reports | failures | time |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    rows = [("release, one process", release), ("release, one process, as a player", navigate)] + [
        ("ASan + UBSan, seed %d" % (i + 1), a) for i, a in enumerate(asan)]
    screens = set()
    for name, r in rows:
        if not r:
            lines.append("| %s | did not finish | | | | | | | | |" % name)
            continue
        screens.update(r["screens"])
        lines.append("| %s | %d | %d | %d | %d | %d | %d of %d | %d | %d | %.0f s |" % (
            name, r["inputs"], r["processes"], r["quits"], r["store_starts"], len(r["screens"]),
            r["levels_reached"], r["levels"], r["sanitizer_reports"], len(r["failures"]), r["seconds"]))
    lines += ["", "Screens reached: " + ", ".join(sorted(screens)) + "."]
    lines += memory_section(release, navigate, chart)
    lines += ["", "## Fuzzing", "",
              "`tools/fuzz.sh` runs each libFuzzer target of `tests/fuzz/` (clang, ASan + UBSan) from its seed",
              "corpus in `tests/fuzz/corpus/`, which holds the inputs that once failed as regression cases.", "",
              "| target | what it feeds | seconds | executions | coverage | crashes |", "|---|---|---|---|---|---|"]
    what = {"library": "a library file: loaded, every symbol made, stepped, tapped, printed",
            "episodes": "episodes.xml and first-run.xml into the episode model, mini-games shown",
            "store": "lpw2.json: the game starts on it, goes home, is tapped about, quits",
            "script": "a script, run on a booted game"}
    for t in ("library", "episodes", "store", "script"):
        f = (fuzz or {}).get(t)
        if f:
            lines.append("| %s | %s | %d | %s | %d | %d |" % (t, what[t], f["seconds"], "{:,}".format(f["executions"]),
                                                         f["coverage"], f["crashes"]))
        else:
            lines.append("| %s | %s | did not run | | | |" % (t, what[t]))
    lines += ["", "## Crash consistency", ""]
    if kills:
        lines += ["`tools/store_kills.py` killed the game with SIGKILL %d times while it played every episode "
                  "(%d store writes a run, each beside 1 MB of ballast), half of the kills a few milliseconds "
                  "after a write began; %d landed inside a write (a `lpw2.json.tmp` was left). Each time the "
                  "next start read the store as it was left and removed the leftover. Bad stores: %d." % (
                      kills["kills"], kills["writes_per_run"], kills["killed_mid_write"], kills["bad_files"])]
    else:
        lines += ["The kill test did not run."]
    lines += ["", "A second game started on a data folder that a game plays on is refused with a message naming "
              "the first one's process (an advisory `flock` on `lurkpaw.lock`, let go by the kernel when the "
              "process ends); `tests/scripts/second_instance.sh` starts one beside a playing game, then "
              "SIGKILLs the first and starts again: it plays and saves."]
    lines += damaged_section(damaged)
    lines += ["", "## In CI", "",
              "`./test.sh` runs the soak of the sanitizer build for 100,000 inputs for each of three seeds in "
              "parallel, each fuzz target for a minute, 100 kills, and in the normal tests a 3,000-input soak, "
              "the fuzz targets' seed and regression inputs replayed once each, the damaged files above and "
              "a second game on a held folder.", ""]
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--inputs", type=int, default=1000000)
    p.add_argument("--asan-inputs", type=int, default=100000)
    p.add_argument("--fuzz-seconds", type=int, default=60)
    p.add_argument("--kills", type=int, default=100)
    p.add_argument("--parallel", type=int, default=4)
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "RELIABILITY.md"))
    p.add_argument("--reuse", help="write the page from the figures an earlier run left in this folder")
    args = p.parse_args()

    work = args.reuse or tempfile.mkdtemp(prefix="lurkpaw-report-")
    fuzz_json, kills_json = os.path.join(work, "fuzz.json"), os.path.join(work, "kills.json")
    damaged_json = os.path.join(work, "damaged.json")
    if args.reuse:
        release, navigate = load(os.path.join(work, "release.json")), load(os.path.join(work, "navigate.json"))
        asan = [load(os.path.join(work, "asan%d.json" % seed)) for seed in (1, 2, 3)]
    else:
        build()
        print("figures in " + work, file=sys.stderr)
        sh([sys.executable, "tools/damaged_files.py", "--game", "build/lurkpaw", "--json", damaged_json])
        sh(["tools/fuzz.sh", "--seconds", str(args.fuzz_seconds), "--jobs", str(min(args.parallel, 4)), "--json",
            fuzz_json])
        sh([sys.executable, "tools/store_kills.py", "--game", "build/lurkpaw", "--bot", "build/bot", "--kills",
            str(args.kills), "--jobs", str(min(args.parallel, 2)), "--json", kills_json])
        release, navigate, asan = soaks(args, work)
    chart = rss_chart([(n, (r or {}).get("rss_curve_kb") or [], c) for n, r, c in (
        ("with level jumps", release, "#e8573c"), ("as a player, no level", navigate, "#2f8fd8"))],
        os.path.join(os.path.dirname(args.out), "reliability-rss.svg"))
    text = page(args, release, navigate, asan, load(fuzz_json), load(kills_json), load(damaged_json), chart)
    with open(args.out, "w") as f:
        f.write(text)
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
