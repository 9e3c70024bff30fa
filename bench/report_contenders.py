"""The figures of bench/contenders.sh: the start against bare SDL and of the web page, memory where a
player is, every screen left alone, the headless play-through."""

import json
import os

from report_util import fmt_ms, load, mark, mb, mean, median

START_VS_BARE_GOAL = 1.3  # the window's first frame / bare SDL's first present
WEB_START_VS_DESKTOP_GOAL = 2.0  # the web page's first frame / the window's, same run
USS_OVER_BARE_GOAL_MB = 12.0  # the window where a player is (a level paused), above bare SDL drawing
HEADLESS_MEMORY_GOAL_MB = 50.0  # peak over a whole play-through
HEADLESS_SPEED_GOAL = 2000.0  # game time / wall time for a play-through of every level
STILL_CPU_GOAL = 3.0  # % of one core, a screen where nothing moves, over 10 s
GAME_OVER_CPU_GOAL = 3.0  # the game-over screen, its small sleeping cat
TUTORIAL_CPU_GOAL = 5.0  # the first tutorial, its pointing hand always moving
STAGE_AREA = 800 * 480


def load_contenders(results):
    """What bench/contenders.sh wrote, or None when it did not run."""
    d = os.path.join(results, "contenders")
    if not os.path.isdir(d):
        return None

    def numbered(prefix, ext=".json"):
        found = []
        for name in os.listdir(d):
            if name.startswith(prefix) and name.endswith(ext):
                try:
                    n = int(name[len(prefix):-len(ext)])
                    found.append((n, load(os.path.join(d, name)) if ext == ".json" else
                                  open(os.path.join(d, name)).read().strip()))
                except (ValueError, json.JSONDecodeError, OSError):
                    pass
        return dict(sorted(found))

    def optional(name):
        path = os.path.join(d, name)
        try:
            return load(path) if name.endswith(".json") else open(path).read().strip()
        except (OSError, json.JSONDecodeError):
            return None

    return {
        "start": numbered("start_"),
        "web_start": numbered("web_start_"),
        "memory_bare": numbered("memory_bare_"),
        "memory_game": numbered("memory_game_"),
        "memory_level": numbered("memory_level_"),
        "memory_art": numbered("memory_art_"),
        "memory_bare_shared": numbered("memory_bare_shared_"),
        "memory_game_shared": numbered("memory_game_shared_"),
        "round_load": numbered("load_round_", ".txt"),
        "idle": optional("idle_screens.json"),
        "idle_pool": optional("idle_pool.json"),
        "playthrough": optional("playthrough.json"),
        "headless": list(numbered("headless_").values()),
        "load": f"{optional('load_before.txt') or '?'} / {optional('load_after.txt') or '?'}",
        "idle_load": f"{optional('load_idle_before.txt') or '?'} / {optional('load_idle_after.txt') or '?'}",
    }


def memory_mark(doc):
    """The last mark of a run that read memory (PSS, USS, mappings), if the run went well."""
    if not doc or doc.get("exit") != 0:
        return None
    marks = [m for m in doc.get("marks", []) if "uss_kb" in m]
    return marks[-1] if marks else None


def span(values, fmt="{:.2f}"):
    """A figure's spread over blocks: lowest to highest."""
    values = [v for v in values if v is not None]
    if not values:
        return ""
    return f"{fmt.format(min(values))} … {fmt.format(max(values))} ({len(values)} blocks)"


# --- Every screen left alone ---------------------------------------------------------------------

def idle_screens(doc):
    """Per screen, in the order shown: CPU % of one core over the ten seconds, each two-second block's,
    and what was drawn meanwhile (from the `frames` lines before and after)."""
    if not doc or doc.get("exit") != 0:
        return []
    marks = doc.get("marks", [])
    frames = doc.get("lines", [])
    screens, order = {}, []
    for m in marks:
        name, _, k = m["name"].rpartition(" ")
        if not name or not k.isdigit():
            continue
        if name not in screens:
            screens[name] = []
            order.append(name)
        screens[name].append(m)
    out = []
    for i, name in enumerate(order):
        ms = screens[name]
        if len(ms) < 2:
            continue
        seconds = ms[-1]["time"] - ms[0]["time"]
        share = 100.0 * (ms[-1]["ticks"] - ms[0]["ticks"]) / doc["clock_ticks"] / seconds if seconds > 0 else None
        blocks = []
        for a, b in zip(ms, ms[1:]):
            dt = b["time"] - a["time"]
            if dt > 0:
                blocks.append(100.0 * (b["ticks"] - a["ticks"]) / doc["clock_ticks"] / dt)
        row = {"name": name, "seconds": seconds, "share": share, "blocks": blocks}
        # The frames lines come in pairs, one before the first mark of a screen, one after its last.
        if len(frames) >= 2 * (i + 1):
            before, after = frames[2 * i], frames[2 * i + 1]
            whole = after["whole"] - before["whole"]
            part = after["part"] - before["part"]
            area = after["area"] - before["area"]
            row.update(whole=whole, part=part, area=area)
        out.append(row)
    return out


def screen_label(name):
    fixed = {"home": "Home (the title after its intro)", "store": "The free-taps store", "menu": "Episode menu",
             "end": "End of the game", "episode-complete": "Episode complete", "game-over": "Game over",
             "pause": "A level paused"}
    if name in fixed:
        return fixed[name]
    if name.startswith("level:"):
        _, kind, level = name.split(":", 2)
        return f"Level, {kind.replace('-', ' ')} (`{level}`), untouched"
    return name


def redrawn_per_second(row):
    """Square stage units redrawn per second: whole frames count the whole stage."""
    if "whole" not in row or not row["seconds"]:
        return None
    return (row["whole"] * STAGE_AREA + row["area"]) / row["seconds"]


def idle_goals(rows):
    goals = []
    by = {r["name"]: r for r in rows}
    for key, label, goal in (("game-over", "the game-over screen (its small sleeping cat)", GAME_OVER_CPU_GOAL),
                             ("level:tutorial:Tutorial_01", "the first tutorial (its pointing hand always moving)",
                              TUTORIAL_CPU_GOAL)):
        r = by.get(key)
        if not r or r["share"] is None:
            goals.append((f"Window CPU, {label}, 10 s left alone", f"≤ {goal:g} % of one core", "not measured",
                          False, ""))
            continue
        goals.append((f"Window CPU, {label}, {r['seconds']:.0f} s left alone (all threads)",
                      f"≤ {goal:g} % of one core", f"{r['share']:.2f} %", r["share"] <= goal,
                      span(r["blocks"], "{:.2f} %")))
    measured = [r for r in rows if r["share"] is not None]
    if measured:
        still = [r for r in measured if r.get("whole", 0) + r.get("part", 0) == 0]
        moving = [r for r in measured if r not in still]
        over = [r for r in still if r["share"] > STILL_CPU_GOAL]
        worst_still = max(still, key=lambda r: r["share"]) if still else None
        text = (f"{len(measured)} screens; still {len(still)}, the most {worst_still['share']:.2f} % "
                f"({screen_label(worst_still['name'])})" if worst_still else f"{len(measured)} screens")
        text += f"; with moving art {len(moving)} (in section 9, with what they redraw)"
        goals.append((f"Every screen of the game left alone for 10 s: none above {STILL_CPU_GOAL:g} % of one core "
                      "but those with moving art", f"≤ {STILL_CPU_GOAL:g} % where nothing moves", text, not over,
                      span([r["share"] for r in still], "{:.2f} %") if still else ""))
    return goals


def idle_section(w, c, rows):
    w("### Every screen left alone")
    w("")
    w("`bench/scripts/idle_screens.txt` in one window under Xvfb: each screen reached as a player (or the "
      "`level` command) reaches it, three seconds to settle, then ten seconds of nothing, read in five blocks of "
      "two seconds; CPU is the whole process's (utime + stime of every thread, Mesa's llvmpipe threads and "
      "the audio thread, which mixes the music, included). The frames drawn meanwhile come from the script's "
      "`frames` before and after: a frame that changed in part redraws only that part (partial redraw); "
      f"redrawn is the stage area those frames filled, whole frames counting the whole stage. Load average "
      f"before / after: {c['idle_load']}.")
    w("")
    w("| Screen | CPU, % of one core | Each 2-s block (%) | Frames drawn whole / in part | Redrawn, "
      "share of the stage per second | CPU per stage redrawn each second (%) |")
    w("|---|---|---|---|---|---|")
    for r in rows:
        if r["share"] is None:
            w(f"| {screen_label(r['name'])} | not measured | | | | |")
            continue
        per = redrawn_per_second(r)
        frames = f"{r.get('whole', '?')} / {r.get('part', '?')}"
        share = f"{per / STAGE_AREA:.3f}" if per is not None else ""
        cost = f"{r['share'] / (per / STAGE_AREA):.1f}" if per else "still"
        w(f"| {screen_label(r['name'])} | {r['share']:.2f} | {' / '.join(f'{b:.2f}' for b in r['blocks'])} | "
          f"{frames} | {share} | {cost} |")
    w("")
    pool = {r["name"]: r for r in idle_screens(c.get("idle_pool"))}
    if pool:
        w("The window asks llvmpipe for two threads (`LP_NUM_THREADS=2`, see `platform::preferFewRasteriserThreads`). "
          "The two screens with goals of their own, measured again with llvmpipe's own pool of a thread per core: " +
          "; ".join(f"{screen_label(n)} {r['share']:.2f} % ({' / '.join(f'{b:.2f}' for b in r['blocks'])})"
                    for n, r in pool.items() if r["share"] is not None) +
          ". The drawing benchmarks of section 1 run with llvmpipe's own pool.")
        w("")
    moving = [r for r in rows if r["share"] is not None and redrawn_per_second(r)]
    if moving:
        w("Where nothing moves the screen costs the steps of the game clock (40 a second) and the music. Where "
          "art moves, the last column is the screen's CPU over the share of the stage it redraws each second: "
          "what a moving screen costs comes from what it redraws, plus that floor.")
        w("")


# --- Start, memory -------------------------------------------------------------------------------

def start_figures(c):
    bare_t, game_t, round_ratios, ok = [], [], [], True
    for r, doc in c["start"].items():
        res = doc.get("results", [])
        if len(res) < 2:
            continue
        bare_t += res[0]["times"]
        game_t += res[1]["times"]
        if res[0]["median"] > 0:
            round_ratios.append(res[1]["median"] / res[0]["median"])
        ok = ok and all(e == 0 for x in res for e in x.get("exit_codes", [0]))
    web_first, web_rounds = [], []
    for r, doc in c["web_start"].items():
        firsts = [run["marks"]["lurkpaw-first-frame"] for run in doc.get("runs", [])
                  if "lurkpaw-first-frame" in run.get("marks", {})]
        web_first += firsts
        start = c["start"].get(r)
        if firsts and start and len(start.get("results", [])) > 1:
            web_rounds.append(median(firsts) / (start["results"][1]["median"] * 1000))
    return {"bare": bare_t, "game": game_t, "rounds": round_ratios, "ok": ok, "web_first": web_first,
            "web_rounds": web_rounds}


def web_timeline(c):
    """Medians of the web page's marks over all its loads."""
    names = ("lurkpaw-main", "lurkpaw-library", "lurkpaw-decoded", "lurkpaw-booted", "lurkpaw-first-frame",
             "lurkpaw-all-art")
    marks = {n: [] for n in names}
    data = []
    for doc in c["web_start"].values():
        for run in doc.get("runs", []):
            for n in names:
                if n in run.get("marks", {}):
                    marks[n].append(run["marks"][n])
            res = run.get("resources", {})
            ends = [res[k]["end"] for k in ("lurkpaw.data", "lurkpaw.wasm") if k in res]
            if ends:
                data.append(max(ends))
    return {n: median(v) for n, v in marks.items() if v}, median(data)


def memory_rounds(c, key, bare_key="memory_bare"):
    out = []
    for r, bare_doc in c[bare_key].items():
        b, g = memory_mark(bare_doc), memory_mark(c[key].get(r))
        if b and g:
            out.append((r, b, g))
    return out


def library_clean(m):
    """Clean pages of files that no other process maps at the moment (the libraries' code), in kB:
    private to this process only while nothing else has the library open."""
    clean = m.get("private_clean_kb")
    return sum(v for k, v in clean.items() if not k.startswith("[")) if clean else None


def contender_goals(c, draw):
    goals, f = [], {}
    st = start_figures(c)
    f["start"] = st
    if st["bare"] and st["game"]:
        ratio = median(st["game"]) / median(st["bare"])
        goals.append(("Window start to its first (splash) frame vs. a bare SDL window + renderer + one present, "
                      "same run, interleaved; medians", f"≤ {START_VS_BARE_GOAL:g}×",
                      f"{ratio:.2f}× ({median(st['game']) * 1000:.0f} ms / {median(st['bare']) * 1000:.0f} ms)",
                      ratio <= START_VS_BARE_GOAL and st["ok"], span(st["rounds"], "{:.2f}×")))
    else:
        goals.append(("Window start vs. bare SDL", f"≤ {START_VS_BARE_GOAL:g}×", "not measured", False, ""))
    if st["web_first"] and st["game"]:
        ratio = median(st["web_first"]) / (median(st["game"]) * 1000)
        goals.append(("Web page start to its first frame (navigation to the first frame drawn, fresh browser "
                      "context) vs. the window's start to its first frame, same run, round by round; medians",
                      f"≤ {WEB_START_VS_DESKTOP_GOAL:g}×",
                      f"{ratio:.2f}× ({median(st['web_first']):.0f} ms / {median(st['game']) * 1000:.0f} ms)",
                      ratio <= WEB_START_VS_DESKTOP_GOAL, span(st["web_rounds"], "{:.2f}×")))
    else:
        goals.append(("Web page start vs. the window's", f"≤ {WEB_START_VS_DESKTOP_GOAL:g}×", "not measured",
                      False, ""))
    mem = memory_rounds(c, "memory_game")
    shared = memory_rounds(c, "memory_game_shared", "memory_bare_shared")
    f["memory"], f["memory_shared"] = mem, shared
    # Judged with the SVG stack shared, as on the desktop the goal was set on (other GTK programs map
    # the same libraries), by the pages the game alone maps (own_kb: not shared with the X server or
    # the program standing for the desktop's others, whatever else runs on the machine); the figure
    # under Xvfb alone and the kernel's USS, RSS and PSS stand beside it.
    judged = [x for x in shared if "own_kb" in x[1] and "own_kb" in x[2]]
    key = "own_kb" if judged else "uss_kb"
    judged = judged or shared or mem
    if judged:
        def over(rounds, k):
            return median([mb(g[k] - b[k]) for _, b, g in rounds])
        own = [mb(g[key] - b[key]) for _, b, g in judged]
        alone = [x for x in mem if "own_kb" in x[1] and "own_kb" in x[2]]
        beside = f"; under Xvfb alone {over(alone, 'own_kb'):+.1f} MB" if key == "own_kb" and alone else ""
        goals.append(("Window private memory where a player is: title → episode menu → first level → pause, read "
                      "3 s into the pause; " +
                      ("the pages no other program maps, with the SVG stack's libraries mapped by another program "
                       "as on a desktop (section 9); " if key == "own_kb" else "USS; ") +
                      "above the bare SDL program drawing the reference frame, same run; median",
                      f"≤ +{USS_OVER_BARE_GOAL_MB:g} MB",
                      f"{median(own):+.1f} MB ({median([mb(g[key]) for _, _, g in judged]):.1f} MB / "
                      f"{median([mb(b[key]) for _, b, _ in judged]):.1f} MB){beside}; USS {over(judged, 'uss_kb'):+.1f} MB, "
                      f"RSS {over(judged, 'rss_kb'):+.1f} MB, PSS {over(judged, 'pss_kb'):+.1f} MB",
                      median(own) <= USS_OVER_BARE_GOAL_MB, span(own, "{:+.1f} MB")))
    else:
        goals.append(("Window private memory (USS) where a player is", f"≤ +{USS_OVER_BARE_GOAL_MB:g} MB",
                      "not measured", False, ""))
    rows = idle_screens(c["idle"])
    f["idle"] = rows
    goals += idle_goals(rows)
    pt = c["playthrough"] or {}
    speeds, peaks = [], []
    for doc in c["headless"]:
        if doc.get("exit") != 0 or not pt.get("game_ms"):
            continue
        wall = doc["ended"] - doc["started"]
        if wall > 0:
            speeds.append(pt["game_ms"] / 1000.0 / wall)
        end = mark(doc, "end")
        # The peak the kernel gave at the exit (wait4), which no race with the exit can miss.
        peak = max(end["hwm_kb"] if end else 0, doc.get("maxrss_kb", 0))
        if peak:
            peaks.append(mb(peak))
    f["headless"] = (speeds, peaks, pt)
    if speeds:
        goals.append((f"Headless play-through of every level ({pt.get('levels', 0)} levels, "
                      f"{pt['game_ms'] / 1000:.0f} s of game), game time / wall time; median",
                      f"≥ {HEADLESS_SPEED_GOAL:,.0f}×", f"{median(speeds):,.0f}×", median(speeds) >= HEADLESS_SPEED_GOAL,
                      span(speeds, "{:,.0f}×")))
    else:
        goals.append(("Headless play-through speed", f"≥ {HEADLESS_SPEED_GOAL:,.0f}×", "not measured", False, ""))
    if peaks:
        goals.append(("Headless peak resident memory (VmHWM) over that play-through, worst run",
                      f"< {HEADLESS_MEMORY_GOAL_MB:g} MB", f"{max(peaks):.1f} MB", max(peaks) < HEADLESS_MEMORY_GOAL_MB,
                      span(peaks, "{:.1f} MB")))
    else:
        goals.append(("Headless peak memory", f"< {HEADLESS_MEMORY_GOAL_MB:g} MB", "not measured", False, ""))
    return goals, f


# What each mapping belongs to, by the start of its file's name (first match wins).
MEMORY_FAMILIES = (
    ("The game's binary and its XML reader", ("lurkpaw", "libpugixml")),
    ("ICU (libicuuc and libicudata load with libxml2; the long date and time strings use libicui18n and "
     "more of the data)", ("libicu",)),
    ("The SVG rasteriser and its stack (librsvg, cairo, pixman, GLib, GIO, Pango, libxml2, gdk-pixbuf, "
     "fontconfig)", ("librsvg", "libcairo", "libpixman", "libgio", "libglib", "libgobject", "libgmodule",
                     "libpango", "libxml2", "libgdk_pixbuf", "libfontconfig", "libfribidi", "libthai",
                     "libdatrie", "libmount", "libblkid", "libselinux", "libpcre2", "libffi", "libpng",
                     "libjpeg", "libexpat")),
    ("Text (SDL_ttf, HarfBuzz, FreeType)", ("libSDL2_ttf", "libharfbuzz", "libfreetype", "libgraphite2",
                                            "libbrotli", "libbz2")),
    ("Sound (SDL_mixer and the decoders it links)", ("libSDL2_mixer", "libvorbis", "libogg", "libFLAC",
                                                    "libmpg123", "libopus", "libfluidsynth", "libinstpatch",
                                                    "libmodplug", "libgomp", "libdb-", "libreadline",
                                                    "libsndfile", "libjack", "libpulse", "libmp3lame",
                                                    "libsamplerate", "libtinfo", "libasyncns")),
    ("Heap and other anonymous memory (textures, the GL driver's buffers, the library)",
     ("[heap]", "[anon]", "[stack]")),
)
EVERYTHING_ELSE = "Everything else (SDL, the GL driver, libc, ...)"


def memory_family(name):
    for label, prefixes in MEMORY_FAMILIES:
        if name.startswith(prefixes):
            return label
    return EVERYTHING_ELSE


def by_family(mapping):
    fam = {}
    for name, kb in (mapping or {}).items():
        fam[memory_family(name)] = fam.get(memory_family(name), 0) + kb
    return fam


def memory_section(w, c, f):
    w("### Memory where a player is")
    w("")
    w("`proc_sample.py` reads `/proc/PID/status` and `/proc/PID/smaps_rollup` at the marks the programs print: "
      "RSS (every resident page), PSS (each page shared with other processes counted in part) and USS (the "
      "pages no other process maps: what the game alone costs the machine). Bare SDL: `bare_sdl hold` drawing "
      "the reference frame at 40 frames a second, read after 4 s. The game: `bench/scripts/memory_pause.txt` "
      "(the title, the episode menu, the first level, the pause, as a player goes; read 3 s into the pause, "
      "about seven seconds after the title was left) and `bench/scripts/play_level.txt` (the heaviest level "
      "just opened). A library's clean pages (its code) count in USS only while no other process on the "
      "machine maps the same library: on a desktop with other GTK programs running, most of the SVG stack's "
      "would be shared; here under Xvfb they mostly are not, which the column of such pages shows.")
    w("")
    mem = f["memory"]
    if not mem:
        w("Not measured.")
        w("")
        return
    w("| Round | Load (1 min) | bare RSS / PSS / USS (MB) | game RSS / PSS / USS (MB) | game − bare, RSS / PSS / "
      "USS (MB) | of the game's USS, clean library pages (MB) | game peak VmHWM (MB) |")
    w("|---|---|---|---|---|---|---|")
    for r, b, g in mem:
        lc = library_clean(g)
        w(f"| {r} | {(c['round_load'].get(r) or '?').split()[0]} | {mb(b['rss_kb']):.1f} / {mb(b['pss_kb']):.1f} / "
          f"{mb(b['uss_kb']):.1f} | {mb(g['rss_kb']):.1f} / {mb(g['pss_kb']):.1f} / {mb(g['uss_kb']):.1f} | "
          f"+{mb(g['rss_kb'] - b['rss_kb']):.1f} / +{mb(g['pss_kb'] - b['pss_kb']):.1f} / "
          f"+{mb(g['uss_kb'] - b['uss_kb']):.1f} | {mb(lc):.1f} | {mb(g['hwm_kb']):.1f} |"
          if lc is not None else f"| {r} | | | | | | |")
    w("")
    shared = {r: (b, g) for r, b, g in f.get("memory_shared") or [] if "own_kb" in b and "own_kb" in g}
    alone = {r: (b, g) for r, b, g in mem if "own_kb" in b and "own_kb" in g}
    if shared:
        w("USS leaves out every page some other process maps, whoever it is: on this machine other builds of the "
          "game and other GL programs come and go, so the kernel's USS of either program moves by several MB "
          "from one round to the next. The pages each program alone maps are therefore also counted by physical "
          "page (`/proc/PID/pagemap`) against chosen processes only: under Xvfb alone, against the X server; "
          "with the SVG stack shared, against the X server and `bare_art keep` (the SVG rasteriser on the art of "
          "the way to the pause, then waiting), which maps the stack's libraries as the other GTK programs of a "
          "desktop do, while both programs are measured again. The goal is read from the second: the issue that "
          "set it measured the game on a desktop, with those libraries shared.")
        w("")
        w("| Round | bare, alone / stack shared (MB) | game, alone / stack shared (MB) | game − bare, alone / "
          "stack shared (MB) | stack shared, game − bare: RSS / PSS / USS (MB) | of it heap and anonymous (MB) |")
        w("|---|---|---|---|---|---|")
        heap = MEMORY_FAMILIES[-1][0]
        for r, (b, g) in shared.items():
            ab, ag = alone.get(r, ({}, {}))
            a_b, a_g = ab.get("own_kb"), ag.get("own_kb")
            anon = by_family(g.get("own_by_kb")).get(heap, 0) - by_family(b.get("own_by_kb")).get(heap, 0)
            w(f"| {r} | {'?' if a_b is None else f'{mb(a_b):.1f}'} / {mb(b['own_kb']):.1f} | "
              f"{'?' if a_g is None else f'{mb(a_g):.1f}'} / {mb(g['own_kb']):.1f} | "
              f"{'?' if a_b is None or a_g is None else f'{mb(a_g - a_b):+.1f}'} / {mb(g['own_kb'] - b['own_kb']):+.1f} | "
              f"{mb(g['rss_kb'] - b['rss_kb']):+.1f} / {mb(g['pss_kb'] - b['pss_kb']):+.1f} / "
              f"{mb(g['uss_kb'] - b['uss_kb']):+.1f} | {mb(anon):+.1f} |")
        w("")
        w("The game's own pages above the bare program's, by what they belong to (medians; MB):")
        w("")
        w("| Pages of | under Xvfb alone | with the SVG stack shared |")
        w("|---|---|---|")
        for label in [label for label, _ in MEMORY_FAMILIES] + [EVERYTHING_ELSE]:
            def own(rounds):
                return median([mb(by_family(g.get("own_by_kb")).get(label, 0) -
                                  by_family(b.get("own_by_kb")).get(label, 0)) for b, g in rounds.values()])
            w(f"| {label} | {own(alone) if alone else float('nan'):+.1f} | {own(shared):+.1f} |")
        w("")
    level = memory_rounds(c, "memory_level")
    if level:
        own = [mb(g["own_kb"] - b["own_kb"]) for _, b, g in level if "own_kb" in b and "own_kb" in g]
        w(f"On the heaviest level just opened (`FishMarketLevel4`), above the same bare program: " +
          (f"its own pages under Xvfb alone {median(own):+.1f} MB, " if own else "") + "USS "
          f"+{median([mb(g['uss_kb'] - b['uss_kb']) for _, b, g in level]):.1f} MB, RSS "
          f"+{median([mb(g['rss_kb'] - b['rss_kb']) for _, b, g in level]):.1f} MB, PSS "
          f"+{median([mb(g['pss_kb'] - b['pss_kb']) for _, b, g in level]):.1f} MB (medians of {len(level)} rounds).")
        w("")
    # Private pages by what they belong to; and the SVG rasteriser alone (bare_art hold on the art of the
    # way to the pause) for what of ICU libxml2 brings in.
    art = [memory_mark(d) for d in c["memory_art"].values()]
    art = [a for a in art if a]
    w("By what the pages belong to (`/proc/PID/smaps` at the same mark; medians over the rounds). Private: the "
      "pages of USS. The last column is `bare_art hold` (the SVG rasteriser alone, no window, no dates) on the "
      "art of the same way to the pause: what of each the SVG stack alone keeps resident.")
    w("")
    w("| Pages of | bare resident (MB) | game resident (MB) | game − bare, resident (MB) | game − bare, private (MB) | "
      "SVG rasteriser alone, resident (MB) |")
    w("|---|---|---|---|---|---|")
    labels = [label for label, _ in MEMORY_FAMILIES] + [EVERYTHING_ELSE]
    for label in labels:
        def fam(m, key):
            return by_family(m.get(key)).get(label, 0)
        bare = median([mb(fam(b, "mapped_kb")) for _, b, _ in mem])
        game = median([mb(fam(g, "mapped_kb")) for _, _, g in mem])
        over = median([mb(fam(g, "mapped_kb") - fam(b, "mapped_kb")) for _, b, g in mem])
        priv = median([mb(fam(g, "private_kb") - fam(b, "private_kb")) for _, b, g in mem])
        alone = median([mb(fam(a, "mapped_kb")) for a in art]) if art else None
        w(f"| {label} | {bare:.1f} | {game:.1f} | {over:+.1f} | {priv:+.1f} | "
          f"{'' if alone is None else f'{alone:.1f}'} |")
    w("")
    if art:
        icu = {}
        for name in ("libicuuc", "libicudata", "libicui18n"):
            game = median([mb(sum(v for k, v in g["mapped_kb"].items() if k.startswith(name))) for _, _, g in mem])
            alone = median([mb(sum(v for k, v in a["mapped_kb"].items() if k.startswith(name))) for a in art])
            icu[name] = (game, alone)
        w("ICU, library by library (resident MB, game / SVG rasteriser alone): " +
          ", ".join(f"`{n}` {g:.1f} / {a:.1f}" for n, (g, a) in icu.items()) +
          ". What the rasteriser alone holds comes with libxml2, which links ICU for its encodings; the rest "
          "is the game's long date and time strings.")
        w("")


def contender_section(w, c, f):
    w("## 9. Against a bare SDL program and the web page; memory; every screen left alone; the play-through")
    w("")
    w("`bench/contenders.sh`, in one Xvfb, after the benchmarks above. The contender is `bench/bare/bare_sdl` "
      "(SDL alone, no part of the game). Each round runs the bare program, the game and the web page one after "
      f"another, so load from elsewhere on the machine falls on all. Load average before / after: {c['load']}.")
    w("")
    st = f["start"]
    w("### Start to the first frame")
    w("")
    w("hyperfine, 10 runs of each (2 warm-ups) per round, whole processes: `bare_sdl start` (a window and renderer "
      "made as the game makes them, one present, then `_Exit`) against `lurkpaw --quit-after-first-frame` (a first "
      "run: a fresh data folder; it leaves the same way right after presenting the splash). In the same round, "
      "the game's page opened three times in a fresh Chromium context from a local server (`bench/web/run.mjs "
      "start`): from navigation to the first frame drawn, by the page's own performance marks.")
    w("")
    if st["bare"] and st["game"]:
        w("| Program | Runs | Mean (ms) | Median (ms) |")
        w("|---|---|---|---|")
        w(f"| bare SDL: window + renderer + one present | {len(st['bare'])} | {mean(st['bare']) * 1000:.1f} | "
          f"{median(st['bare']) * 1000:.1f} |")
        w(f"| the game's window: its first splash frame | {len(st['game'])} | {mean(st['game']) * 1000:.1f} | "
          f"{median(st['game']) * 1000:.1f} |")
        if st["web_first"]:
            w(f"| the game's web page: its first frame | {len(st['web_first'])} | {mean(st['web_first']):.1f} | "
              f"{median(st['web_first']):.1f} |")
        w("")
        w(f"Window / bare: {median(st['game']) / median(st['bare']):.2f}× by the medians; per round: " +
          ", ".join(f"{x:.2f}×" for x in st["rounds"]) + "." +
          (f" Web page / window: per round " + ", ".join(f"{x:.2f}×" for x in st["web_rounds"]) + "."
           if st["web_rounds"] else ""))
        w("")
        marks, data = web_timeline(c)
        if marks:
            steps = [("the wasm and the packed assets downloaded", data), ("the program started", marks.get(
                "lurkpaw-main")), ("the library read", marks.get("lurkpaw-library")), ("the font and the splash's "
                "art decoded", marks.get("lurkpaw-decoded")), ("the game booted", marks.get("lurkpaw-booted")),
                ("the first frame drawn", marks.get("lurkpaw-first-frame")), ("the rest of the art decoded, "
                "after the first frame", marks.get("lurkpaw-all-art"))]
            w("The page's timeline (medians, ms from navigation): " +
              "; ".join(f"{label} {v:.0f}" for label, v in steps if v is not None) + ".")
            w("")
    else:
        w("Not measured.")
        w("")
    memory_section(w, c, f)
    idle_section(w, c, f["idle"])
    speeds, peaks, pt = f["headless"]
    w("### Headless play-through of every level")
    w("")
    w("The bot plays all fourteen episodes as a player would (`bot --as-player 14 --seed 5`) and records the "
      "session; the binary replays it headless (`lurkpaw --headless --seed 5 --script`), three times: the whole "
      "process, from exec to exit, against the game time the script waits.")
    w("")
    if speeds:
        w("| Levels | Game time (s) | Wall time of each run (s) | Game time / wall time, each run | "
          "Peak VmHWM, each run (MB) |")
        w("|---|---|---|---|---|")
        walls = [pt["game_ms"] / 1000.0 / s for s in speeds]
        w(f"| {pt.get('levels', '?')} | {pt['game_ms'] / 1000:.0f} | {' / '.join(f'{x:.2f}' for x in walls)} | "
          f"{' / '.join(f'{x:,.0f}×' for x in speeds)} | {' / '.join(f'{x:.1f}' for x in peaks)} |")
        w("")
    else:
        w("Not measured.")
        w("")
