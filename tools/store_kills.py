#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it writes its store, then starts it on
what is left, and fails if any kill left a store that does not parse, holds less than the run
had already written, or that the next start does not take as it is.

The run that writes often is a bot-recorded play of every episode (a write at each episode
unlocked, each top-up, and eight at the first start), replayed by the real binary headless.
The store carries some ballast beside the game's own entries, so that each write takes a while,
and half the kills come a few milliseconds after the run says it begins a write (a random one),
so that a good share land inside one (those leave lpw2.json.tmp behind); the other half fall
anywhere in the run.

    tools/store_kills.py --game build/lurkpaw --bot build/bot [--kills 100] [--jobs 2]
                         [--seed N] [--json FILE]
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

BALLAST = "lurkpaw " * 131072  # 1 MB beside the progress
WRITE = "After Writting LSD "
WRITTEN = "# store written lpw2"


def normalised(key_value_text):
    """The key_value text without the first-run clock time, which differs from run to run."""
    try:
        kv = json.loads(key_value_text)
    except ValueError:
        return None
    if isinstance(kv, dict):
        kv.pop("first_play_timestamp", None)
    return json.dumps(kv, sort_keys=True)


def seed_store(data_dir):
    os.makedirs(data_dir)
    with open(os.path.join(data_dir, "lpw2.json"), "w") as f:
        json.dump({"ballast": BALLAST}, f)


def play(args, data_dir, script, kill_after=None, kill_at_write=None):
    """Runs the recorded play; kills it after kill_after seconds, or that long after it began
    write number kill_at_write. Returns the output lines that reached the pipe before the end."""
    cmd = [args.game, "--headless", "--trace", "--seed", str(args.play_seed), "--data-dir", data_dir,
           "--script", script]
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines, writing, count = [], threading.Event(), [0]

    def read():
        # The game flushes each console line, and says what it writes just before writing it.
        for line in proc.stdout:
            lines.append(line.rstrip("\n"))
            if line.startswith(WRITE):
                count[0] += 1
                if count[0] == kill_at_write:
                    writing.set()
        writing.set()

    reader = threading.Thread(target=read)
    reader.start()
    if kill_at_write is not None:
        writing.wait()
    if kill_after is not None:
        # A plain sleep: Popen.wait(timeout) polls in steps of up to 50 ms, longer than a write.
        time.sleep(kill_after)
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
    proc.wait()
    reader.join()
    return lines, proc.returncode


def writes(lines):
    """The key_value texts written, in order, and how many of them were confirmed on disk."""
    texts, confirmed = [], 0
    for line in lines:
        if line.startswith(WRITE):
            texts.append(normalised(line[len(WRITE):]))
        elif line == WRITTEN and texts:
            confirmed = len(texts)
    return texts, confirmed


def one_kill(args, reference, duration, script, index, rng_seed):
    rng = random.Random(rng_seed)
    if index % 2:
        when = {"kill_after": rng.uniform(0, duration)}
    else:
        # The ballast takes some milliseconds to turn into text before the file is opened.
        when = {"kill_after": rng.uniform(0, 0.015), "kill_at_write": rng.randint(1, len(reference))}
    work = tempfile.mkdtemp(prefix="lurkpaw-kill-")
    data = os.path.join(work, "data")
    faults = []
    try:
        seed_store(data)
        lines, code = play(args, data, script, **when)
        killed = code == -signal.SIGKILL
        texts, confirmed = writes(lines)
        if texts != reference[:len(texts)]:
            faults.append("the run wrote something other than the reference run did")
        store_path = os.path.join(data, "lpw2.json")
        mid_write = os.path.exists(store_path + ".tmp")
        try:
            with open(store_path) as f:
                stored = json.load(f)
        except (OSError, ValueError) as e:
            return {"killed": killed, "mid_write": mid_write, "faults": ["the store does not parse: %s" % e]}
        if not isinstance(stored, dict) or stored.get("ballast") != BALLAST:
            faults.append("the store lost what it held before the run")
        if "key_value" in stored:
            state = normalised(stored["key_value"])
            # The old or a newer state: one the run wrote, no earlier than the last one confirmed.
            later = [i for i, t in enumerate(reference) if t == state and i + 1 >= confirmed]
            if not later:
                faults.append("the store holds %s, older than write %d" % (stored["key_value"][:80], confirmed))
        elif confirmed:
            faults.append("the store lost %d confirmed writes" % confirmed)

        # The next start takes the store as it is, cleans the leftover and plays on.
        out = subprocess.run([args.game, "--headless", "--data-dir", data, "--script", "-"],
                             input="store\nwait 6000\nquit\n", capture_output=True, text=True, timeout=60)
        if out.returncode != 0:
            faults.append("the next start exited %d: %s" % (out.returncode, out.stderr[-300:]))
        seen = [l for l in out.stdout.splitlines() if l.startswith("{")]
        if not seen or json.loads(seen[0]) != stored:
            faults.append("the next start did not read the store as it was left")
        if os.path.exists(store_path + ".tmp"):
            faults.append("lpw2.json.tmp is still there after the next start")
        if any("corrupt" in name for name in os.listdir(data)) or "not valid JSON" in out.stdout:
            faults.append("the next start found the store damaged")
        return {"killed": killed, "mid_write": mid_write, "faults": faults}
    finally:
        if faults and args.keep:
            print("kill %d: kept %s" % (index, work), file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True)
    p.add_argument("--bot", required=True)
    p.add_argument("--kills", type=int, default=100)
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--seed", type=int, default=int(time.time()))
    p.add_argument("--play-seed", type=int, default=5)
    p.add_argument("--json", help="write the figures here")
    p.add_argument("--keep", action="store_true", help="keep the data folders of failed kills")
    args = p.parse_args()

    work = tempfile.mkdtemp(prefix="lurkpaw-kills-")
    try:
        script = os.path.join(work, "play.txt")
        # A play that ends early (a level the bot could not finish) still writes on its way.
        subprocess.run([args.bot, "--as-player", "14", "--record", script, "--seed", str(args.play_seed),
                        "--quiet"], stdout=subprocess.DEVNULL)
        if not os.path.exists(script):
            print("store_kills: the bot recorded no play")
            return 1
        ref_dir = os.path.join(work, "reference")
        seed_store(ref_dir)
        start = time.monotonic()
        lines, code = play(args, ref_dir, script)
        duration = time.monotonic() - start
        reference, confirmed = writes(lines)
        if code != 0 or not reference or confirmed != len(reference):
            print("store_kills: the reference run failed (exit %d, %d writes)" % (code, len(reference)))
            return 1

        rng = random.Random(args.seed)
        seeds = [rng.getrandbits(32) for _ in range(args.kills)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda i: one_kill(args, reference, duration, script, i, seeds[i]),
                                    range(args.kills)))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    bad = [(i, r) for i, r in enumerate(results) if r["faults"]]
    figures = {
        "kills": args.kills,
        "killed_before_the_end": sum(r["killed"] for r in results),
        "killed_mid_write": sum(r["mid_write"] for r in results),
        "writes_per_run": len(reference),
        "bad_files": len(bad),
        "seed": args.seed,
    }
    for i, r in bad:
        print("kill %d (seed %d): %s" % (i, args.seed, "; ".join(r["faults"])))
    print("store_kills: %(kills)d kills (%(killed_before_the_end)d before the run ended, "
          "%(killed_mid_write)d inside a write), %(writes_per_run)d writes a run, %(bad_files)d bad" % figures)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=2)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
