#!/usr/bin/env python3
"""A guided soak: plays the real game through its script pipe for a number of inputs, as a
restless player would, and fails on any crash, sanitizer report or script error.

Every few inputs it reads `tree` and mixes taps on visible objects (cats first, then buttons),
taps anywhere, drags, the back keys (Backspace, Escape, a phone's back), going to the background
and back, and the tap counter (the pause). It answers the exit question with "stay" nearly always and starts the game again when it
quits; every so many inputs it starts it again on a store with more episodes open, so that it
reaches every screen. Each game process's input is written down as it is sent, so a failure
replays exactly: the kept script starts with the command line that replays it.

    tools/soak.py --game build-asan/lurkpaw --inputs 100000 --seed 1 [--json FILE]
                  [--logs DIR] [--restart-every 5000] [--memory]

--memory keeps one process for the whole soak (never "leave") and reports its resident memory
after 10,000 inputs, after the warm-up (once every level has been reached, or after --warm-up
inputs: the reference for the end), every --sample-every inputs and at the end. That process
starts on a store with every episode open, warms up by jumping to each level in turn (the
script's `level`, twenty inputs in each), and where the others restart it jumps to a level at
random instead, so it still reaches them all.

--navigate is the same memory soak with the player's means only: no `level`. On the home screen
and in the episode menu it mostly heads, as a player would, for the next episode that holds
levels it has not reached (Play, the menu's arrows, the episode's button), and plays from there.
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

SCREENS = {"TARNLoader", "HomeScreen", "MenuScreen", "GamePause", "GameOver", "EpisodeComplete",
           "EpisodeContinue", "CatNDogRain", "EndScreen", "EndScreenNew", "StoreScreen", "AboutScreen"}
OVERLAYS = {"RateExitPrompt": "rate prompt", "ExitConfirm": "exit question",
            "LeaveEpisodePrompt": "leave-episode question"}
LINE = re.compile(r'^( *)(\S+) (\S+)(?: (\d+)/(\d+))? (visible|hidden) (-?[\d.e+-]+),(-?[\d.e+-]+),'
                  r'(-?[\d.e+-]+),(-?[\d.e+-]+)')
SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:")


class Node:
    __slots__ = ("name", "cls", "visible", "x", "y", "w", "h", "depth", "parents", "parent_names")

    def centre(self):
        return self.x + self.w / 2, self.y + self.h / 2


def parse_tree(lines):
    """Nodes of a `tree` printout with their visibility on stage (every ancestor visible)."""
    nodes, stack = [], []
    for line in lines:
        m = LINE.match(line)
        if not m:
            continue
        n = Node()
        n.depth = len(m.group(1)) // 2
        n.name, n.cls = m.group(2), m.group(3)
        x, y, w, h = (float(m.group(i)) for i in range(7, 11))
        n.x, n.y, n.w, n.h = x, y, w, h
        del stack[n.depth:]
        n.parents = [p.cls for p in stack]
        n.parent_names = [p.name for p in stack]
        n.visible = m.group(6) == "visible" and all(p.visible for p in stack)
        stack.append(n)
        nodes.append(n)
    return nodes


class Game:
    """One game process, talked to through pipes; everything sent is also written to `script`."""

    def __init__(self, args, seed, data_dir, script_path):
        self.script = open(script_path, "w")
        self.script.write("# replay: %s --headless --seed %d --data-dir DIR --script %s\n"
                          "# (DIR: a copy of %s.data, the data folder this run started on)\n"
                          % (args.game, seed, os.path.basename(script_path), os.path.basename(script_path)))
        self.stderr_path = script_path + ".stderr"
        self.stderr = open(self.stderr_path, "w")
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        self.proc = subprocess.Popen([args.game, "--headless", "--seed", str(seed), "--data-dir", data_dir,
                                      "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.stderr, text=True, bufsize=1, env=env)
        self.marker = 0

    def send(self, commands):
        """Sends commands and reads the output up to a marker; None if the game has ended."""
        self.marker += 1
        mark = "@@%d" % self.marker
        text = "".join(c + "\n" for c in commands) + "echo " + mark + "\n"
        self.script.write(text)
        try:
            self.proc.stdin.write(text)
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        out = []
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            if line == mark:
                return out
            out.append(line)
        return None

    def rss_kb(self):
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def close(self):
        """Ends the run as a finished script does; the exit code."""
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.stdout.read()
        code = self.proc.wait()
        self.script.close()
        self.stderr.close()
        return code


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.levels, self.last_episode = level_ids(args.assets)
        self.screens, self.levels_reached, self.overlays = set(), set(), set()
        self.inputs = 0
        self.processes = 0
        self.quits = 0
        self.store_starts = 0
        self.failures = []
        self.rss = {}
        self.curve = []  # (inputs, resident kB) of the one process of a memory soak
        self.warm_at = None  # inputs when a memory soak's warm-up ended
        self.warm_levels = 0  # and the levels it had reached then
        self.heading = 0  # the episode a navigating player heads for next
        self.episodes = episode_levels(args.assets)
        self.work = tempfile.mkdtemp(prefix="lurkpaw-soak-")
        self.logs = args.logs or os.path.join(self.work, "logs")
        os.makedirs(self.logs, exist_ok=True)

    # What the next game process starts on: nothing (a first start), or a store with episodes open.
    def start(self, with_store, every_episode=False):
        self.processes += 1
        name = "soak-%d-%d" % (self.args.seed, self.processes)
        data = os.path.join(self.work, name)
        os.makedirs(data)
        all_open = False
        if with_store:
            self.store_starts += 1
            all_open = write_store(data, self.rng, every_episode)
        shutil.copytree(data, os.path.join(self.logs, name + ".txt.data"))
        seed = self.rng.getrandbits(31)
        game = Game(self.args, seed, data, os.path.join(self.logs, name + ".txt"))
        if all_open and self.last_episode and not self.args.navigate and self.rng.random() < 0.25:
            # The end is ten scenes into the last episode: now and then start near it.
            at = self.rng.choice(self.last_episode[-3:])
            game.send(["wait 13500", "level %s 400" % at])
        return game, name

    def finish(self, game, name, quit_by_game):
        code = game.close()
        with open(game.stderr_path) as f:
            err = f.read()
        bad = code != 0 or SANITIZER.search(err)
        if bad:
            report = SANITIZER.search(err)
            self.failures.append({"process": name, "exit": code, "sanitizer": bool(report),
                                  "stderr": err[-2000:], "script": os.path.join(self.logs, name + ".txt")})
            print("soak: %s failed (exit %d)%s; replay: %s.txt" % (name, code, ", sanitizer report" if report else "",
                                                                  os.path.join(self.logs, name)), file=sys.stderr)
        elif not self.args.keep_logs:
            for suffix in (".txt", ".txt.stderr"):
                os.remove(os.path.join(self.logs, name + suffix))
            shutil.rmtree(os.path.join(self.logs, name + ".txt.data"), ignore_errors=True)
        if quit_by_game:
            self.quits += 1
        return not bad

    def head_for_levels(self, nodes, wait):
        """A player's way to the next episode holding levels not reached yet: Play on the home
        screen, then the episode menu's arrows to its page and its button. None elsewhere."""
        visible = [n for n in nodes if n.visible and n.w > 0 and n.h > 0]
        screen = [n.cls for n in nodes if n.parents[-1:] == ["contentHolder"]]
        if not screen:
            return None
        if screen[0] == "HomeScreen":
            play = [n for n in visible if n.name == "play_btn"]
            return [tap(play[0], self.rng), wait] if play else None
        if screen[0] != "MenuScreen":
            return None
        todo = [i for i, levels in enumerate(self.episodes) if not levels <= self.levels_reached]
        if not todo:
            todo = list(range(len(self.episodes)))
        target = min((i for i in todo if i >= self.heading), default=todo[0])
        pages = [n for n in visible if re.fullmatch(r"screen_\d+", n.name) and n.x >= 0 and n.x + n.w <= 800]
        if not pages:
            return None
        page = int(pages[0].name.split("_")[1]) - 1
        if page != target:
            arrow = [n for n in visible if n.name == ("rightButton" if page < target else "leftButton")]
            return [tap(arrow[0], self.rng), "wait 400"] if arrow else None
        go = [n for n in visible if n.name == "btn" and pages[0].name in n.parent_names]
        if not go:
            return None
        self.heading = (target + 1) % len(self.episodes)
        return [tap(go[0], self.rng), wait]

    def choose(self, nodes):
        """The next input, as commands."""
        rng = self.rng
        wait = "wait %d" % rng.choice([0, 25, 50, 100, 200, 400, 800, 1500])
        if self.args.navigate and rng.random() < 0.8:
            way = self.head_for_levels(nodes, wait)
            if way:
                return way
        visible = [n for n in nodes if n.visible and n.w > 0 and n.h > 0 and n.x < 800 and n.y < 480
                   and n.x + n.w > 0 and n.y + n.h > 0]
        for n in visible:
            if n.cls in OVERLAYS and n.depth == 2:
                # The exit question: stay nearly always; the rate prompt: either answer.
                buttons = [b for b in visible if b.parents[-1:] == [n.cls]]
                want = "cancle" if n.cls == "ExitConfirm" and (self.args.memory or rng.random() < 0.98) else None
                if n.cls == "LeaveEpisodePrompt" and rng.random() < 0.9:
                    want = "stay"
                pick = [b for b in buttons if b.name == want] if want else buttons
                if self.args.memory and n.cls == "RateExitPrompt":
                    pick = [b for b in buttons if b.name == "rate"]
                if pick:
                    return [tap(rng.choice(pick), rng), wait]
        # The pause: mostly back to the scene, now and then a restart, the episodes or home.
        if any(n.cls == "GamePause" for n in visible) and rng.random() < 0.85:
            resume = [n for n in visible if n.name == "playBtn" and n.parents[-1:] == ["GamePause"]]
            if resume:
                return [tap(resume[0], rng), wait]
        # In a scene the back keys pause (then Escape resumes, the back key leaves) or, with taps
        # spent, a phone's back asks: seldom there, or no episode is ever finished.
        screen = [n.cls for n in nodes if n.parents[-1:] == ["contentHolder"]]
        in_level = bool(screen) and screen[0] in self.levels
        odds = [0.70, 0.82, 0.88, 0.883, 0.893, 0.908] if in_level else [0.62, 0.72, 0.78, 0.80, 0.81, 0.83]
        if in_level and self.args.navigate:
            odds[3] = 0.8805  # a player heading for new levels seldom walks out of one
        r = rng.random()
        if r < odds[0] and visible:
            weights = [weight(n) for n in visible]
            return [tap(rng.choices(visible, weights)[0], rng), wait]
        if r < odds[1]:
            return ["tap %d %d" % (rng.uniform(0, 800), rng.uniform(0, 480)), wait]
        if r < odds[2]:
            x, y = rng.uniform(0, 800), rng.uniform(0, 480)
            cmds = ["press %d %d" % (x, y)]
            for _ in range(rng.randint(1, 5)):
                x, y = x + rng.uniform(-120, 120), y + rng.uniform(-80, 80)
                cmds += ["wait 25", "move %d %d" % (x, y)]
            return cmds + ["release %d %d" % (x, y), wait]
        if r < odds[3]:
            # Looked at at once: a tap at random on the question it may raise could be "leave".
            return [rng.choice(["key back", "key escape", "key phoneback"]), wait, "tree"]
        if r < odds[4]:
            return ["deactivate", "wait %d" % rng.choice([0, 500, 3000]), "activate", wait]
        if r < odds[5]:
            return ["tap %d %d" % (rng.uniform(10, 60), rng.uniform(12, 44)), wait]  # the counter
        return ["wait %d" % rng.choice([500, 1000, 2000, 4000])]

    def note(self, nodes):
        for n in nodes:
            if not n.visible:
                continue
            if n.cls in SCREENS:
                self.screens.add(n.cls)
            if n.cls in self.levels and "contentHolder" in n.parents:
                self.levels_reached.add(n.cls)
            if n.cls in OVERLAYS:
                self.overlays.add(OVERLAYS[n.cls])

    def run(self):
        args = self.args
        started = time.monotonic()
        game, name = self.start(with_store=args.memory, every_episode=args.memory)
        since_store = 0
        level_list = sorted(self.levels)
        nodes = []
        out = game.send(["wait 100", "tree"])
        # The soak with jumps warms up as it plays on: a jump to each level in turn, a few inputs in
        # each, so that its reference comes after every scene has been seen.
        warm_walk = list(level_list) if args.memory and not args.navigate else []
        next_jump = 0
        while self.inputs < args.inputs:
            if out is None:
                # The game ended: it quit (the player left), or it failed.
                if not self.finish(game, name, quit_by_game=True) and args.stop_on_failure:
                    break
                game, name = self.start(with_store=self.rng.random() < 0.7)
                out = game.send(["wait 100", "tree"])
                nodes = []
                continue
            if out:
                tree = [l for l in out if LINE.match(l)]
                if tree:
                    nodes = parse_tree(tree)
                    self.note(nodes)
            if not args.memory and args.restart_every and since_store >= args.restart_every:
                since_store = 0
                if not self.finish(game, name, quit_by_game=False) and args.stop_on_failure:
                    break
                game, name = self.start(with_store=True)
                out = game.send(["wait 100", "tree"])
                continue
            if warm_walk and self.inputs >= next_jump:
                next_jump = self.inputs + 20
                out = game.send(["level %s 400" % warm_walk.pop(0), "wait 100", "tree"])
                continue
            if args.memory and not args.navigate and args.restart_every and since_store >= args.restart_every:
                since_store = 0
                out = game.send(["level %s 400" % self.rng.choice(level_list), "wait 100", "tree"])
                continue
            cmds = self.choose(nodes)
            self.inputs += 1
            since_store += 1
            if self.inputs % args.tree_every == 0 and "tree" not in cmds:
                cmds.append("tree")
            out = game.send(cmds)
            if args.memory and self.inputs == 10000:
                self.rss["after_10000"] = game.rss_kb()
            if args.memory and self.inputs % args.sample_every == 0:
                self.curve.append((self.inputs, game.rss_kb()))
            if args.memory and self.warm_at is None and (
                    self.levels_reached >= self.levels or self.inputs >= args.warm_up):
                self.warm_at = self.inputs
                self.warm_levels = len(self.levels_reached)
                self.rss["after_warm_up"] = game.rss_kb()
            if args.progress and self.inputs % args.progress == 0:
                print("soak: %d inputs, %d screens, %d levels, %.0f s, RSS %d kB" % (
                    self.inputs, len(self.screens), len(self.levels_reached), time.monotonic() - started,
                    game.rss_kb()), file=sys.stderr)
        if args.memory:
            self.rss["after_%d" % self.inputs] = game.rss_kb()
        self.finish(game, name, quit_by_game=False)
        self.seconds = time.monotonic() - started

    def figures(self):
        return {
            "game": self.args.game,
            "seed": self.args.seed,
            "inputs": self.inputs,
            "seconds": round(self.seconds, 1),
            "processes": self.processes,
            "quits": self.quits,
            "store_starts": self.store_starts,
            "screens": sorted(self.screens),
            "overlays": sorted(self.overlays),
            "levels_reached": len(self.levels_reached),
            "levels": len(self.levels),
            "failures": self.failures,
            "sanitizer_reports": sum(f["sanitizer"] for f in self.failures),
            "rss_kb": self.rss,
            "rss_curve_kb": self.curve,
            "navigate": self.args.navigate,
            "warm_up_inputs": self.warm_at,
            "warm_up_levels": self.warm_levels,
            "levels_not_reached": sorted(self.levels - self.levels_reached),
        }


def weight(n):
    """Cats first (Lurkpaw is the game's cat), then buttons and the named objects of a scene;
    plain pictures seldom."""
    if "Cat" in n.cls or "Lurkpaw" in n.cls or n.name in ("catBtn", "cat"):
        return 40
    if n.cls.endswith("Button") or n.name.endswith("_btn") or n.name.endswith("Btn"):
        return 6
    if n.name != "-":
        return 4
    return 0.3 if n.cls in ("Shape", "TextField") else 1


def tap(n, rng):
    cx, cy = n.centre()
    return "tap %d %d" % (min(799, max(0, cx + rng.uniform(-n.w, n.w) * 0.2)),
                          min(479, max(0, cy + rng.uniform(-n.h, n.h) * 0.2)))


def level_ids(assets):
    """Every level id of episodes.xml, and the last episode's levels in order."""
    root = ET.parse(os.path.join(assets, "data", "episodes.xml")).getroot()
    episodes = [[lv.get("id") for lv in ep.iter("level")] for ep in root.iter("episode")]
    return {i for ep in episodes for i in ep}, episodes[-1] if episodes else []


def episode_levels(assets):
    """The level ids of each episode of episodes.xml, as sets."""
    root = ET.parse(os.path.join(assets, "data", "episodes.xml")).getroot()
    return [{lv.get("id") for lv in ep.iter("level")} for ep in root.iter("episode")]


def write_store(data, rng, every_episode=False):
    """A store as a player who got further leaves it: configured, some episodes open."""
    open_eps = rng.randint(1, 14)
    # Mostly generous budgets, so that episodes get finished; now and then one nearly spent.
    budgets = [rng.choice([2, 60, 200, 400, 400]) for _ in range(open_eps)]
    if every_episode or rng.random() < 0.3:
        open_eps, budgets = 14, [400] * 14  # every episode open: the way to the end
    kv = {"configured": True, "ep_taps": budgets, "ad_free": "false", "user_rated": rng.choice(["true", "false"]),
          "first_play_timestamp": "December 1, 2026 at 9:00:00 AM UTC", "minigame_cat_multiplier": 2,
          "minigame_dog_multiplier": -1, "taps_for_share": "10", "taps_for_invite": "30"}
    with open(os.path.join(data, "lpw2.json"), "w") as f:
        json.dump({"key_value": json.dumps(kv)}, f)
    return open_eps == 14


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True)
    p.add_argument("--assets", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    p.add_argument("--inputs", type=int, default=10000)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--restart-every", type=int, default=5000)
    p.add_argument("--tree-every", type=int, default=3)
    p.add_argument("--memory", action="store_true")
    p.add_argument("--navigate", action="store_true", help="a memory soak with the player's means only")
    p.add_argument("--warm-up", type=int, default=300000, help="a memory soak's warm-up at most")
    p.add_argument("--sample-every", type=int, default=10000, help="a memory soak's RSS every N inputs")
    p.add_argument("--logs", help="keep the scripts of failed processes here")
    p.add_argument("--keep-logs", action="store_true", help="keep every process's script")
    p.add_argument("--stop-on-failure", action="store_true")
    p.add_argument("--progress", type=int, default=0, help="a progress line every N inputs")
    p.add_argument("--json", help="write the figures here")
    args = p.parse_args()
    args.memory = args.memory or args.navigate

    soak = Soak(args)
    try:
        soak.run()
    finally:
        if not args.logs:
            failed = [f["process"] for f in soak.failures]
            if failed:
                kept = os.path.join(tempfile.gettempdir(), "lurkpaw-soak-failures-%d" % args.seed)
                shutil.copytree(soak.logs, kept, dirs_exist_ok=True)
                print("soak: failing scripts kept in %s" % kept, file=sys.stderr)
        shutil.rmtree(soak.work, ignore_errors=True)
    fig = soak.figures()
    print("soak seed %d: %d inputs in %.0f s, %d processes (%d quit, %d on a store), screens: %s; levels %d of %d; "
          "%d failed (%d sanitizer reports)%s" % (
              fig["seed"], fig["inputs"], fig["seconds"], fig["processes"], fig["quits"], fig["store_starts"],
              " ".join(fig["screens"]), fig["levels_reached"], fig["levels"], len(fig["failures"]),
              fig["sanitizer_reports"], "".join(", RSS %s %d kB" % kv for kv in fig["rss_kb"].items())))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(fig, f, indent=2)
    return 1 if fig["failures"] else 0


if __name__ == "__main__":
    sys.exit(main())
