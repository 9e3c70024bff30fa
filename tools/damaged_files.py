#!/usr/bin/env python3
"""Starts the real game on damaged stores and data folders, one case at a time, and checks what
each gives: the exit code, what standard error says, the budgets stored afterwards ("ep_taps"),
the copies kept aside, and the "progress cannot be saved" notice. Fails if any case gives
something other than what it should; --json writes what each gave (docs/RELIABILITY.md shows it).

    tools/damaged_files.py --game build/lurkpaw [--json FILE]
"""

import argparse
import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = "wait 5200\ntree\necho @store\nstore\n"
PROGRESS = [51, 40, 33]


def store(key_value):
    """lpw2.json as the game writes it: the map as JSON text under "key_value"."""
    return json.dumps({"key_value": json.dumps(key_value)})


def played(**changes):
    """The key_value of a player three episodes in, with changes (None removes a key)."""
    kv = {"configured": True, "ep_taps": PROGRESS, "ad_free": "false", "user_rated": "true",
          "first_play_timestamp": "December 1, 2026 at 9:00:00 AM UTC", "minigame_cat_multiplier": 2,
          "minigame_dog_multiplier": -1, "taps_for_share": "10", "taps_for_invite": "30"}
    for k, v in changes.items():
        if v is None:
            kv.pop(k)
        else:
            kv[k] = v
    return kv


DEEP = "[" * 100000 + "]" * 100000


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def sparse(path, size):
    """A file of that size that takes no disk: the game must not read it to judge it."""
    write(path, "")
    os.truncate(path, size)


# Each case: what is damaged, how to make it (in the data folder `d`, or an assets copy `a`),
# and what the game must give. `budgets`: ep_taps afterwards (None: not checked); `copies`: files
# kept aside; `says`: a part of standard error (None: nothing there about the store); `notice`: the
# window shows "progress cannot be saved"; `code`: the exit code.
CASES = [
    ("lpw2.json is not JSON", lambda d, a: write(d + "/lpw2.json", "{\"key_value\": \"{"),
     dict(budgets=[51], copies=1, says="is not valid JSON; moved aside")),
    ("lpw2.json is JSON but no object", lambda d, a: write(d + "/lpw2.json", "[1, 2]"),
     dict(budgets=[51], copies=1, says="is not valid JSON; moved aside")),
    ("lpw2.json nested 100,000 deep (200 KB)", lambda d, a: write(d + "/lpw2.json", "{\"x\": %s}" % DEEP),
     dict(budgets=[51], copies=1, says="is nested more than 32 deep; moved aside")),
    ("lpw2.json of 4 GB", lambda d, a: sparse(d + "/lpw2.json", 4 << 30),
     dict(budgets=[51], copies=1, says="more than a store can hold")),
    ("key_value nested 100,000 deep", lambda d, a: write(d + "/lpw2.json", json.dumps(
        {"key_value": json.dumps(played())[:-1] + ", \"deep\": %s}" % DEEP})),
     dict(budgets=[51], copies=1, says="the stored key_value could not be read; a copy is kept")),
    ("key_value is not JSON", lambda d, a: write(d + "/lpw2.json", json.dumps({"key_value": "{\"ep_taps\": [51, 4"})),
     dict(budgets=[51], copies=1, says="the stored key_value could not be read; a copy is kept")),
    ("\"configured\" is the text \"true\"", lambda d, a: write(d + "/lpw2.json", store(played(configured="true"))),
     dict(budgets=PROGRESS, copies=0, says="the progress stored with it is kept")),
    ("\"configured\" is 1", lambda d, a: write(d + "/lpw2.json", store(played(configured=1))),
     dict(budgets=PROGRESS, copies=0, says="the progress stored with it is kept")),
    ("\"configured\" is false", lambda d, a: write(d + "/lpw2.json", store(played(configured=False))),
     dict(budgets=PROGRESS, copies=0, says="the progress stored with it is kept")),
    ("\"configured\" is missing", lambda d, a: write(d + "/lpw2.json", store(played(configured=None))),
     dict(budgets=PROGRESS, copies=0, says=None)),
    ("ep_taps is []", lambda d, a: write(d + "/lpw2.json", store(played(ep_taps=[]))),
     dict(budgets=[51], copies=1, says="is not a list of numbers; the first-run budgets are restored")),
    ("ep_taps is \"lots\"", lambda d, a: write(d + "/lpw2.json", store(played(ep_taps="lots"))),
     dict(budgets=[51], copies=1, says="is not a list of numbers; the first-run budgets are restored")),
    ("ep_taps holds null", lambda d, a: write(d + "/lpw2.json", store(played(ep_taps=[51, None]))),
     dict(budgets=[51], copies=1, says="is not a list of numbers; the first-run budgets are restored")),
    ("first-run.xml's ep_0_tap_count is \"lots\"", lambda d, a: write(
        a + "/data/first-run.xml", '<config><con name="ep_0_tap_count" value="lots"/>'
        '<con name="user_rated" value="false"/></config>'),
     dict(budgets=[51], copies=0, says="first-run.xml: ep_0_tap_count \"lots\" is not a number", again=True)),
    ("prefs.json nested 100,000 deep", lambda d, a: write(d + "/prefs.json", "{\"sound\": %s}" % DEEP),
     dict(budgets=[51], copies=1, says="prefs.json is nested more than 32 deep; moved aside")),
    ("lpw2.json.tmp left by a killed write", lambda d, a: (write(d + "/lpw2.json", store(played())),
                                                          write(d + "/lpw2.json.tmp", "{\"key_va")),
     dict(budgets=PROGRESS, copies=0, says=None, gone="lpw2.json.tmp")),
    ("lpw2.json is a folder (cannot be read)", lambda d, a: os.makedirs(d + "/lpw2.json"),
     dict(budgets=None, copies=0, says="this run plays without saving", notice=True)),
    ("the data folder is a file", lambda d, a: write(d, ""),
     dict(budgets=None, copies=0, says="could not write", notice=True, folder_is_file=True)),
    ("another game holds the data folder", None, dict(budgets=None, copies=0, code=1,
                                                      says="is playing on the progress in")),
]


def own_assets(work):
    """An assets folder sharing library/, art/, sound/ with the real one, with its own data/."""
    a = os.path.join(work, "assets")
    os.makedirs(a)
    for sub in ("library", "art", "sound", "desktop"):
        os.symlink(os.path.join(ROOT, "assets", sub), os.path.join(a, sub))
    shutil.copytree(os.path.join(ROOT, "assets", "data"), os.path.join(a, "data"))
    return a


def run(game, data, assets):
    p = subprocess.run([game, "--headless", "--assets", assets, "--data-dir", data, "--script", "-"],
                       input=SCRIPT, capture_output=True, text=True, timeout=120)
    out = p.stdout.split("\n@store\n")
    stored = None
    try:
        record = json.loads(out[1].strip().splitlines()[0])
        stored = json.loads(record["key_value"])
    except (IndexError, KeyError, TypeError, ValueError, RecursionError):
        pass  # no store printed, or one that cannot be read
    return p.returncode, p.stdout, p.stderr, stored


def check(game, name, make, want, work):
    data = os.path.join(work, "data")
    assets = own_assets(work)
    holder = None
    if make:
        make(data, assets)
    else:
        os.makedirs(data)
        holder = open(os.path.join(data, "lurkpaw.lock"), "w")
        fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
        holder.write("%d\n" % os.getpid())
        holder.flush()
    code, out, err, stored = run(game, data, assets)
    folder = os.path.dirname(data) if want.get("folder_is_file") else data
    names = os.listdir(folder) if os.path.isdir(folder) else []
    copies = [n for n in names if ".corrupt-" in n]
    got = {
        "damage": name,
        "exit": code,
        # Where the data folder was is of no interest on the page: DIR; a copy's start time: N.
        "stderr": [re.sub(r"\.corrupt-\d+", ".corrupt-N", l.replace(work, "DIR"))
                   for l in err.splitlines() if l and not l.startswith("data: ")][:2],
        "budgets": stored.get("ep_taps") if stored else None,
        "copies": len(copies),
        "notice": "\"progress cannot be saved\"" in out,
    }
    faults = []
    if code != want.get("code", 0):
        faults.append("exit %d" % code)
    if want["budgets"] is not None and got["budgets"] != want["budgets"]:
        faults.append("ep_taps %s, not %s" % (got["budgets"], want["budgets"]))
    if got["copies"] != want["copies"]:
        faults.append("%d copies aside, not %d" % (got["copies"], want["copies"]))
    if want["says"] and want["says"] not in err:
        faults.append("standard error does not say \"%s\": %s" % (want["says"], err[-300:]))
    if not want["says"] and any(l.startswith("store:") or "configured" in l for l in got["stderr"]):
        faults.append("standard error speaks of the store: %s" % got["stderr"])
    if got["notice"] != want.get("notice", False):
        faults.append("the notice is %s" % ("shown" if got["notice"] else "not shown"))
    if want.get("gone") and want["gone"] in names:
        faults.append("%s is still there" % want["gone"])
    if want.get("again"):
        # The next start is quiet, and keeps no copy either.
        code2, _, err2, stored2 = run(game, data, assets)
        again = [n for n in os.listdir(data) if ".corrupt-" in n]
        if code2 or "is not a list of numbers" in err2 or again or (stored2 or {}).get("ep_taps") != want["budgets"]:
            faults.append("the next start is not sound: exit %d, %s, %d copies" % (code2, err2[-200:], len(again)))
        got["next start"] = "quiet, no copy"
    if holder:
        holder.close()
    got["faults"] = faults
    return got


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True)
    p.add_argument("--json")
    args = p.parse_args()
    results = []
    for name, make, want in CASES:
        work = tempfile.mkdtemp(prefix="lurkpaw-damaged-")
        try:
            results.append(check(os.path.abspath(args.game), name, make, want, work))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        r = results[-1]
        print("%s %s: exit %d, ep_taps %s, %d aside%s%s" % (
            "FAIL" if r["faults"] else "ok  ", name, r["exit"], r["budgets"], r["copies"],
            ", notice" if r["notice"] else "", "".join("; " + f for f in r["faults"])))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    failed = sum(1 for r in results if r["faults"])
    print("damaged_files: %d cases, %d failed" % (len(results), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
