#!/usr/bin/env python3
"""Measures how the game holds up and writes docs/RELIABILITY.md (never edit that page by hand):

- a guided soak of the release build in one process for --inputs inputs (default 1,000,000),
  with its resident memory after 10,000 inputs and at the end;
- the guided soak of the ASan + UBSan build for three seeds of --asan-inputs inputs each
  (default 100,000), in parallel, as CI runs it;
- each fuzz target for --fuzz-seconds (default 60);
- --kills SIGKILLs of the game while it writes its store (default 100).

    tools/reliability_report.py [--inputs N] [--asan-inputs N] [--fuzz-seconds S] [--kills K]

It builds build/ and build-asan/ as test.sh does (and build-fuzz/ through tools/fuzz.sh) first, with
$JOBS parallel jobs (default: one a core).
"""

import argparse
import datetime
import json
import os
import platform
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
    runs = []
    release = os.path.join(work, "release.json")
    runs.append(subprocess.Popen([sys.executable, "tools/soak.py", "--game", "build/lurkpaw", "--memory",
                                  "--inputs", str(args.inputs), "--seed", "11", "--json", release], cwd=ROOT))
    asan = []
    for seed in (1, 2, 3):
        out = os.path.join(work, "asan%d.json" % seed)
        asan.append(out)
        runs.append(subprocess.Popen([sys.executable, "tools/soak.py", "--game", "build-asan/lurkpaw", "--inputs",
                                      str(args.asan_inputs), "--seed", str(seed), "--json", out], cwd=ROOT, env=env))
    for r in runs:
        r.wait()
    return load(release), [load(p) for p in asan]


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def mb(kb):
    return "%.1f MB" % (kb / 1024.0)


def page(args, release, asan, fuzz, kills):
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
    rows = [("release, one process", release)] + [("ASan + UBSan, seed %d" % (i + 1), a) for i, a in enumerate(asan)]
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
    if release and release["rss_kb"]:
        first = release["rss_kb"].get("after_10000", 0)
        last_key = "after_%d" % release["inputs"]
        last = release["rss_kb"].get(last_key, 0)
        growth = 100.0 * (last - first) / first if first else 0
        lines += ["", "Resident memory of the release build, one process without restarts: %s after 10,000 inputs, "
                  "%s after %s (%+.1f %%; the goal is within 10 %%: %s)." % (
                      mb(first), mb(last), "{:,}".format(release["inputs"]), growth,
                      "met" if abs(growth) <= 10 else "NOT met")]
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
    lines += ["", "## In CI", "",
              "`./test.sh` runs the soak of the sanitizer build for 100,000 inputs for each of three seeds in "
              "parallel, each fuzz target for a minute, 100 kills, and a 3,000-input soak in the normal tests.", ""]
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--inputs", type=int, default=1000000)
    p.add_argument("--asan-inputs", type=int, default=100000)
    p.add_argument("--fuzz-seconds", type=int, default=60)
    p.add_argument("--kills", type=int, default=100)
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "RELIABILITY.md"))
    args = p.parse_args()

    build()
    work = tempfile.mkdtemp(prefix="lurkpaw-report-")
    fuzz_json, kills_json = os.path.join(work, "fuzz.json"), os.path.join(work, "kills.json")
    sh(["tools/fuzz.sh", "--seconds", str(args.fuzz_seconds), "--json", fuzz_json])
    sh([sys.executable, "tools/store_kills.py", "--game", "build/lurkpaw", "--bot", "build/bot", "--kills",
        str(args.kills), "--json", kills_json])
    release, asan = soaks(args, work)
    text = page(args, release, asan, load(fuzz_json), load(kills_json))
    with open(args.out, "w") as f:
        f.write(text)
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
