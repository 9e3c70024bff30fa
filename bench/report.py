#!/usr/bin/env python3
"""Turns the benchmark JSON written by bench/run.sh into docs/PERFORMANCE.md.

Every figure in the page comes from the JSON files; nothing here is a measured number.
"""

import argparse
import datetime
import json
import os
import platform
import sys

# Goals the figures are checked against.
FRAME_RATIO_GOAL = 3.0  # reference frame / empty frame
STEP_GOAL_MS = 0.2
COLD_START_GOAL_MS = 200.0
SCREEN_CHANGE_GOAL_MS = 2.0
SCENE_CREATE_GOAL_MS = 2.0
GAME_FRAME_RATIO_GOAL = 3.0  # a real game screen's frame / empty frame
# Against the bare SDL program, measured interleaved in the same run (bench/contenders.sh).
START_VS_BARE_GOAL = 1.3  # the window's first frame / bare SDL's first present
FRAME_VS_BARE_GOAL = 0.9  # the reference frame / bare SDL drawing the same quads
MEMORY_OVER_BARE_GOAL_MB = 20.0  # window while a level is played, above bare SDL drawing
HEADLESS_MEMORY_GOAL_MB = 50.0  # peak over a whole play-through
IDLE_CPU_GOAL = 2.0  # % of one core on a still screen, over 10 s
HEADLESS_SPEED_GOAL = 2000.0  # game time / wall time for a play-through of every level


def load(path):
    with open(path) as f:
        return json.load(f)


def runs(doc):
    """Benchmark name (without the min_time/manual_time decorations) -> its run, or with repetitions
    the median aggregate; "_reps" holds the single runs."""
    reps, median = {}, {}
    for b in doc.get("benchmarks", []):
        name = b.get("run_name", b["name"]).replace("/manual_time", "")
        name = name.split("/min_time")[0].split("/iterations")[0]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                median[name] = b
        else:
            reps.setdefault(name, []).append(b)
    out = {}
    for name, rs in reps.items():
        bad = [r for r in rs if r.get("error_occurred")]
        b = dict(bad[0] if bad else median.get(name, rs[0]))
        b["_reps"] = rs
        out[name] = b
    return out


def spread(b, key="mean_ms"):
    """Each repetition's figure, so the page shows how steady the machine was."""
    rs = b.get("_reps", [])
    return " / ".join(fmt_ms(r[key]) for r in rs if key in r) if len(rs) > 1 else ""


def worst(b, key):
    return max(r.get(key, 0) for r in b.get("_reps", [b]))


def total(b, key):
    return sum(r.get(key, 0) for r in b.get("_reps", [b]))


def to_ms(b, key="real_time"):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[key] * scale


def fmt_ms(v):
    if v is None:
        return "n/a"
    if v >= 100:
        return f"{v:.0f}"
    if v >= 10:
        return f"{v:.1f}"
    if v >= 0.1:
        return f"{v:.3f}"
    return f"{v:.4f}"


def fmt_us(ms):
    us = ms * 1000.0
    return f"{us:.3f}" if us < 1 else f"{us:.2f}" if us < 100 else f"{us:.0f}"


def yes_no(ok):
    return "yes" if ok else "**no**"


def failed(b):
    return b is None or b.get("error_occurred", False)


def with_prefix(rs, prefix):
    """Label after the prefix -> run, in the program's order (repetitions run shuffled)."""
    found = [(name[len(prefix):], b) for name, b in rs.items() if name.startswith(prefix)]
    return sorted(found, key=lambda nb: nb[1].get("family_index", 0))


def missing_note(*docs):
    names = []
    for d in docs:
        for n in d.get("context", {}).get("not_in_library", "").split():
            if n not in names:
                names.append(n)
    return f"Not in the library (not drawn yet), so not measured: {', '.join(f'`{n}`' for n in names)}." if names else ""


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"



def median(values):
    v = sorted(values)
    if not v:
        return None
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def mean(values):
    return sum(values) / len(values) if values else None


def mb(kb):
    return kb / 1024.0


def load_contenders(results):
    """What bench/contenders.sh wrote, or None when it did not run."""
    d = os.path.join(results, "contenders")
    if not os.path.isdir(d):
        return None

    def numbered(prefix):
        found = []
        for name in os.listdir(d):
            if name.startswith(prefix) and name.endswith(".json"):
                try:
                    found.append((int(name[len(prefix):-5]), load(os.path.join(d, name))))
                except (ValueError, json.JSONDecodeError):
                    pass
        return [doc for _, doc in sorted(found, key=lambda x: x[0])]

    def optional(name):
        path = os.path.join(d, name)
        try:
            return load(path) if name.endswith(".json") else open(path).read().strip()
        except (OSError, json.JSONDecodeError):
            return None

    return {
        "start": numbered("start_"),
        "memory_bare": numbered("memory_bare_"),
        "memory_game": numbered("memory_game_"),
        "idle_paused": optional("idle_paused.json"),
        "idle_title": optional("idle_title.json"),
        "playthrough": optional("playthrough.json"),
        "headless": numbered("headless_"),
        "load": f"{optional('load_before.txt') or '?'} / {optional('load_after.txt') or '?'}",
    }


def mark(doc, name):
    for m in (doc or {}).get("marks", []):
        if m["name"] == name:
            return m
    return None


def idle_share(doc):
    """% of one core between the run's first and last mark, and the seconds between them."""
    marks = (doc or {}).get("marks", [])
    if (doc or {}).get("exit") != 0 or len(marks) < 2:
        return None, None
    a, b = marks[0], marks[-1]
    seconds = b["time"] - a["time"]
    cpu = (b["ticks"] - a["ticks"]) / doc["clock_ticks"]
    return (100.0 * cpu / seconds if seconds > 0 else None), seconds


def contender_goals(c, draw):
    """Goal rows from the interleaved rounds (and the drawing benchmark's bare SDL floor), and the
    figures the section prints."""
    goals, f = [], {}
    # Start: all runs of all rounds pooled; the medians are compared (a burst of load elsewhere moves
    # a mean more than a median), the means shown too.
    bare_t, game_t, round_ratios = [], [], []
    for doc in c["start"]:
        res = doc.get("results", [])
        if len(res) < 2:
            continue
        bare_t += res[0]["times"]
        game_t += res[1]["times"]
        if res[0]["median"] > 0:
            round_ratios.append(res[1]["median"] / res[0]["median"])
        f.setdefault("start_exit_ok", True)
        f["start_exit_ok"] = f["start_exit_ok"] and all(e == 0 for r in res for e in r.get("exit_codes", [0]))
    if bare_t and game_t:
        f["start"] = (mean(bare_t) * 1000, median(bare_t) * 1000, mean(game_t) * 1000, median(game_t) * 1000,
                      len(bare_t), len(game_t), round_ratios)
        ratio = median(game_t) / median(bare_t)
        goals.append(("Window start to its first (splash) frame vs. a bare SDL window + renderer + one "
                      "present, same run, interleaved; medians",
                      f"≤ {START_VS_BARE_GOAL:g}×",
                      f"{ratio:.2f}× ({median(game_t) * 1000:.0f} ms / {median(bare_t) * 1000:.0f} ms)",
                      ratio <= START_VS_BARE_GOAL and f["start_exit_ok"]))
    else:
        goals.append(("Window start vs. bare SDL", f"≤ {START_VS_BARE_GOAL:g}×", "not measured", False))
    # Frame: the drawing benchmark draws the reference frame and the bare SDL floor in turn, frame by
    # frame, in one window (section 1, cover meshes).
    bare = draw.get("BM_FrameReference60VsBareSdl")
    if not failed(bare):
        r = bare["game_over_bare"]
        goals.append(("Reference frame vs. bare SDL drawing the same quads, in turn in one window, same run",
                      f"≤ {FRAME_VS_BARE_GOAL:g}×",
                      f"{r:.2f}× ({fmt_ms(bare['game_mean_ms'])} ms / {fmt_ms(bare['bare_mean_ms'])} ms)",
                      r <= FRAME_VS_BARE_GOAL))
    else:
        goals.append(("Reference frame vs. bare SDL", f"≤ {FRAME_VS_BARE_GOAL:g}×", "benchmark failed", False))
    # Memory while a level is played, at the run's last mark, round by round.
    mem = []
    for bare_doc, game_doc in zip(c["memory_bare"], c["memory_game"]):
        b, g = mark(bare_doc, "end"), mark(game_doc, "end")
        if b and g and bare_doc.get("exit") == 0 and game_doc.get("exit") == 0:
            mem.append((b, g))
    f["memory"] = mem
    if mem:
        over = median([mb(g["rss_kb"] - b["rss_kb"]) for b, g in mem])
        goals.append(("Window resident memory (VmRSS) while a level is played, above the bare SDL program "
                      "drawing the reference frame, same run; median",
                      f"≤ {MEMORY_OVER_BARE_GOAL_MB:g} MB",
                      f"+{over:.1f} MB ({median([mb(g['rss_kb']) for _, g in mem]):.0f} MB / "
                      f"{median([mb(b['rss_kb']) for b, _ in mem]):.0f} MB)", over <= MEMORY_OVER_BARE_GOAL_MB))
    else:
        goals.append(("Window memory above bare SDL", f"≤ {MEMORY_OVER_BARE_GOAL_MB:g} MB", "not measured", False))
    # Still screens.
    for key, label in (("idle_paused", "a paused level (the first tutorial, its card's cat settled)"),
                       ("idle_title", "the title after its intro")):
        share, seconds = idle_share(c[key])
        f[key] = (share, seconds)
        goals.append((f"Window CPU on a still screen, {label}, over {seconds:.0f} s (all threads)"
                       if seconds else f"Window CPU on a still screen, {label}",
                       f"< {IDLE_CPU_GOAL:g} % of one core",
                       f"{share:.2f} %" if share is not None else "not measured",
                       share is not None and share < IDLE_CPU_GOAL))
    # Headless play-through of every level.
    pt = c["playthrough"] or {}
    speeds, peaks = [], []
    for doc in c["headless"]:
        if doc.get("exit") != 0 or not pt.get("game_ms"):
            continue
        wall = doc["ended"] - doc["started"]
        if wall > 0:
            speeds.append(pt["game_ms"] / 1000.0 / wall)
        end = mark(doc, "end")
        if end:
            peaks.append(mb(end["hwm_kb"]))
    f["headless"] = (speeds, peaks, pt)
    levels = pt.get("levels", 0)
    if speeds:
        goals.append((f"Headless play-through of every level ({levels} levels, "
                      f"{pt['game_ms'] / 1000:.0f} s of game), game time / wall time; median",
                      f"≥ {HEADLESS_SPEED_GOAL:,.0f}×", f"{median(speeds):,.0f}×",
                      median(speeds) >= HEADLESS_SPEED_GOAL))
    else:
        goals.append(("Headless play-through speed", f"≥ {HEADLESS_SPEED_GOAL:,.0f}×", "not measured", False))
    if peaks:
        goals.append(("Headless peak resident memory (VmHWM) over that play-through, worst run",
                      f"< {HEADLESS_MEMORY_GOAL_MB:g} MB", f"{max(peaks):.1f} MB",
                      max(peaks) < HEADLESS_MEMORY_GOAL_MB))
    else:
        goals.append(("Headless peak memory", f"< {HEADLESS_MEMORY_GOAL_MB:g} MB", "not measured", False))
    return goals, f


def contender_section(w, c, f):
    w("## 9. Against a bare SDL program; still screens; the headless play-through")
    w("")
    w("`bench/contenders.sh`, in one Xvfb, after the benchmarks above. The contender is `bench/bare/bare_sdl` "
      "(SDL alone, no part of the game). Each round runs the bare program and the game one after the other, "
      f"so load from elsewhere on the machine falls on both. Load average before / after: {c['load']}.")
    w("")
    st = f.get("start")
    w("### Start to the first frame")
    w("")
    w("hyperfine, 10 runs of each (2 warm-ups) per round, whole processes: `bare_sdl start` (a window and "
      "renderer made as the game makes them, one present, then `_Exit`) against `lurkpaw "
      "--quit-after-first-frame` (a first run: a fresh data folder; it leaves the same way right after "
      "presenting the splash).")
    w("")
    if st:
        bare_mean, bare_med, game_mean, game_med, nb, ng, rr = st
        w("| Program | Runs | Mean (ms) | Median (ms) |")
        w("|---|---|---|---|")
        w(f"| bare SDL: window + renderer + one present | {nb} | {bare_mean:.1f} | {bare_med:.1f} |")
        w(f"| the game: its first splash frame | {ng} | {game_mean:.1f} | {game_med:.1f} |")
        w("")
        w(f"Game / bare: {game_med / bare_med:.2f}× by the medians, {game_mean / bare_mean:.2f}× by the means; "
          "per round (medians): " + ", ".join(f"{x:.2f}×" for x in rr) + ".")
        w("")
    else:
        w("Not measured.")
        w("")
    w("### Memory while a level is played")
    w("")
    w("`proc_sample.py` reads `/proc/PID/status` at the marks the programs print. Bare SDL: `bare_sdl hold` "
      "drawing the reference frame at 40 frames a second, read after 4 s. The game: "
      "`bench/scripts/play_level.txt` (from the title straight into `FishMarketLevel1`, its spots tapped, "
      "read 15 s into the level). RSS splits into anonymous memory (heap, the GL driver's buffers and "
      "textures) and file pages (the libraries' code and data).")
    w("")
    if f["memory"]:
        w("| Round | bare RSS (MB) | bare anon / file (MB) | game RSS (MB) | game anon / file (MB) | game peak "
          "VmHWM (MB) | game − bare (MB) |")
        w("|---|---|---|---|---|---|---|")
        for i, (b, g) in enumerate(f["memory"], 1):
            w(f"| {i} | {mb(b['rss_kb']):.1f} | {mb(b['anon_kb']):.1f} / {mb(b['file_kb']):.1f} | "
              f"{mb(g['rss_kb']):.1f} | {mb(g['anon_kb']):.1f} / {mb(g['file_kb']):.1f} | {mb(g['hwm_kb']):.1f} | "
              f"+{mb(g['rss_kb'] - b['rss_kb']):.1f} |")
        w("")
        anon = median([mb(g["anon_kb"] - b["anon_kb"]) for b, g in f["memory"]])
        files = median([mb(g["file_kb"] - b["file_kb"]) for b, g in f["memory"]])
        w(f"Of the game's extra, {files:.1f} MB (median) are file pages, the code and data of the libraries the "
          f"bare program does not load (the SVG rasteriser and its stack, ICU's dates, text), and {anon:.1f} MB "
          "anonymous memory (the level's textures, the library, hit masks, the allocator's slack).")
        w("")
        memory_by_family(w, f["memory"])
    else:
        w("Not measured.")
        w("")
    w("### Still screens")
    w("")
    w("The window under Xvfb driven by a script; the CPU time of the whole process (utime + stime of every "
      "thread, Mesa's llvmpipe threads and the audio thread included) between two marks ten seconds apart: "
      "`bench/scripts/idle_paused.txt` (the first tutorial paused, read once the cat on the card has bobbed "
      "up and settled) and `bench/scripts/idle_title.txt` (the title once it has landed).")
    w("")
    w("| Screen | Seconds | CPU, % of one core |")
    w("|---|---|---|")
    for key, label in (("idle_paused", "A paused level"), ("idle_title", "The title after its intro")):
        share, seconds = f[key]
        w(f"| {label} | {seconds:.1f} | {share:.2f} |" if share is not None else f"| {label} | | not measured |")
    w("")
    speeds, peaks, pt = f["headless"]
    w("### Headless play-through of every level")
    w("")
    w("The bot plays all fourteen episodes as a player would (`bot --as-player 14 --seed 5`) and records "
      "the session; the binary replays it headless (`lurkpaw --headless --seed 5 --script`), three times: "
      "the whole process, from exec to exit, against the game time the script waits.")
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


# What each resident mapping belongs to, by the start of its file's name (first match wins).
MEMORY_FAMILIES = (
    ("The game's binary and its XML reader", ("lurkpaw", "libpugixml")),
    ("ICU (the long date and time strings)", ("libicu",)),
    ("The SVG rasteriser and its stack (librsvg, cairo, pixman, GLib, GIO, Pango, libxml2, "
     "gdk-pixbuf, fontconfig)", ("librsvg", "libcairo", "libpixman", "libgio", "libglib", "libgobject",
                                  "libgmodule", "libpango", "libxml2", "libgdk_pixbuf", "libfontconfig",
                                  "libfribidi", "libthai", "libdatrie", "libmount", "libblkid", "libselinux",
                                  "libpcre2", "libffi", "libpng", "libjpeg", "libexpat")),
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


def memory_family(name):
    for label, prefixes in MEMORY_FAMILIES:
        if name.startswith(prefixes):
            return label
    return "Everything else (SDL, the GL driver, libc, ...)"


def memory_by_family(w, rounds):
    """The game's extra over the bare program, by what the resident pages belong to (smaps)."""
    rows = []
    for b, g in rounds:
        if "mapped_kb" not in b or "mapped_kb" not in g:
            return
        fam = {}
        for side, m in (("bare", b["mapped_kb"]), ("game", g["mapped_kb"])):
            for name, kb in m.items():
                fam.setdefault(memory_family(name), {"bare": 0, "game": 0})[side] += kb
        rows.append(fam)
    labels = [label for label, _ in MEMORY_FAMILIES] + ["Everything else (SDL, the GL driver, libc, ...)"]
    w("By what the resident pages belong to (`/proc/PID/smaps` at the same mark; medians over the rounds):")
    w("")
    w("| Pages of | bare (MB) | game (MB) | game − bare (MB) |")
    w("|---|---|---|---|")
    for label in labels:
        bare = median([mb(r.get(label, {}).get("bare", 0)) for r in rows])
        game = median([mb(r.get(label, {}).get("game", 0)) for r in rows])
        over = median([mb(r.get(label, {}).get("game", 0) - r.get(label, {}).get("bare", 0)) for r in rows])
        w(f"| {label} | {bare:.1f} | {game:.1f} | {over:+.1f} |")
    w("")


def cover_meshes(w, draw, mesh):
    """Frames drawn with each texture's cover mesh against whole rectangles, and what the covers fill."""
    w("### Cover meshes")
    w("")
    w("Each texture carries a cover worked out from its pixels when it is made: the texels with alpha > 0 and "
      "one texel around them (linear filtering's reach). Art drawn unturned fills the cover's rectangles, "
      "turned art the box around them, instead of the whole rectangle; art drawn texel for pixel at a "
      "whole-pixel offset (backgrounds, most unscaled pictures) is sampled without filtering, which gives "
      "the same pixels as linear filtering there for less work. Below, each frame is drawn both ways "
      "in turn, frame by frame, so load elsewhere on the machine lands on both alike; CPU is the whole "
      "process's, llvmpipe's threads included. `tools/mesh_equality.sh` shows the pictures are the same.")
    w("")
    w("| Frame | With meshes, mean (ms) | Whole, linearly filtered rectangles, mean (ms) | Ratio | "
      "CPU with meshes (ms) | CPU whole (ms) | CPU ratio |")
    w("|---|---|---|---|---|---|---|")
    rows = [("Reference: background + 60 sprites", draw.get("BM_FrameReference60MeshesVsQuads"))]
    rows += [("Home screen, after its intro" if n == "HomeScreen" else f"`{n}`", b)
             for n, b in with_prefix(draw, "BM_FrameGameMeshesVsQuads/")]
    for label, b in rows:
        if failed(b):
            w(f"| {label} | failed: {b.get('error_message', '') if b else 'missing'} | | | | | |")
            continue
        w(f"| {label} | {fmt_ms(b['meshes_mean_ms'])} | {fmt_ms(b['quads_mean_ms'])} | "
          f"{b['meshes_over_quads']:.3f}× | {fmt_ms(b['meshes_cpu_ms'])} | {fmt_ms(b['quads_cpu_ms'])} | "
          f"{b['meshes_over_quads_cpu']:.3f}× |")
    w("")
    bare = draw.get("BM_FrameReference60VsBareSdl")
    if not failed(bare):
        w(f"The reference frame and the bare SDL floor drawn the same way in turn in the same window (SDL "
          f"alone: cleared to black, one `SDL_RenderGeometry` quad per picture from the same rasters, one pixel "
          f"read back, present): {fmt_ms(bare['game_mean_ms'])} ms against {fmt_ms(bare['bare_mean_ms'])} ms, "
          f"{bare['game_over_bare']:.3f}× (CPU {bare['game_over_bare_cpu']:.3f}×).")
        w("")
    if not mesh:
        return
    w("What the covers fill, of the pictures' texels at one pixel per unit (`bench_mesh`); drawn: texels "
      "with any alpha, the least a cover can fill.")
    w("")
    w("| Art | Pieces | Drawn | Rectangles fill | Box fills | Triangles, mean (max) | Building the covers (ms) |")
    w("|---|---|---|---|---|---|---|")
    for label, key in (("`sprite.svg`", "BM_CoverMeshSprite"), ("`background.svg`", "BM_CoverMeshBackground"),
                       ("Every SVG under `assets/art`", "BM_CoverMeshGameArt")):
        b = mesh.get(key)
        if failed(b):
            w(f"| {label} | failed | | | | | |")
            continue
        w(f"| {label} | {int(b['pieces'])} | {b['drawn_fraction']:.1%} | {b['rects_fraction']:.1%} | "
          f"{b['box_fraction']:.1%} | {b['triangles_mean']:.2f} ({int(b['triangles_max'])}) | "
          f"{fmt_ms(to_ms(b))} |")
    w("")


def web_section(path, desktop_ref):
    """The web build's block: the reference scene in headless Chromium and the page's size."""
    doc = load(path)
    out = ["## 8. In a web browser (the web build in headless Chromium)", ""]
    out.append(f"The scenes of section 1 drawn by the web build's WebGL renderer (`src/platform/web`) through "
               f"`Runtime::render` into an 800 × 480 canvas at a device-pixel ratio of 1, in "
               f"{doc.get('browser', 'Chromium')} (Debian's, headless) on `{doc.get('gl_renderer', '?')}`, one "
               "pixel read back with `glReadPixels` per frame; measured in the same run as the desktop figures. "
               "Built by `web/build.sh --bench` (Emscripten, `-O2`); `bench/web/run.mjs` runs `bench.html`. "
               "Mean and p99 are over the frames of all the runs (the scenes take turns); the browser's clock "
               "counts in steps of 0.1 ms.")
    out.append("")
    out.append("| Frame | Mean (ms) | p99 (ms) | Max (ms) | Frames | Rasterised after the first frame | "
               "Mean of each run (ms) |")
    out.append("|---|---|---|---|---|---|---|")
    labels = {"BM_FrameEmpty": "Empty (cleared to black)", "BM_FrameBackground": "Background only",
              "BM_FrameSprites60Only": "60 sprites, no background", "BM_FrameReference60":
              "Reference: background + 60 sprites"}
    ref = None
    for b in doc.get("benchmarks", []):
        if b["name"] == "BM_FrameReference60":
            ref = b
        drawn = "" if b.get("drawn", True) else " (**the art was not drawn**)"
        out.append(f"| {labels.get(b['name'], b['name'])}{drawn} | {fmt_ms(b['mean_ms'])} | {fmt_ms(b['p99_ms'])} | "
                   f"{fmt_ms(b['max_ms'])} | {int(b['samples'])} | {int(b['rasters_after_first_frame'])} | "
                   f"{' / '.join(fmt_ms(m) for m in b.get('run_means', []))} |")
    out.append("")
    if ref and desktop_ref:
        out.append(f"The reference frame takes {ref['mean_ms'] / desktop_ref['mean_ms']:.2f}× the desktop "
                   f"renderer's ({fmt_ms(ref['mean_ms'])} ms against {fmt_ms(desktop_ref['mean_ms'])} ms); both "
                   "rasterise on the CPU here (SwiftShader, llvmpipe).")
        out.append("")
    start = doc.get("page_start_ms")
    if start:
        out.append(f"Opening the game's page in a fresh browser context until the game has booted (the download "
                   f"from a local server, every SVG, sound and the font decoded, the splash made): median "
                   f"{fmt_ms(start['median'])} ms of {start['runs']} (from {fmt_ms(start['min'])} to "
                   f"{fmt_ms(start['max'])} ms).")
        out.append("")
    out.append("What the page downloads (`build-web/site`): the wasm, the packed assets with the font "
               "(`--preload-file`), and the JavaScript that loads them.")
    out.append("")
    out.append("| File | Size (KiB) | Gzipped (KiB) |")
    out.append("|---|---|---|")
    files = doc.get("files", [])
    for f in files:
        out.append(f"| `{f['name']}` | {f['bytes'] / 1024:,.0f} | {f['gzip_bytes'] / 1024:,.0f} |")
    wasm_data = [f for f in files if f["name"] in ("lurkpaw.wasm", "lurkpaw.data")]
    if wasm_data:
        out.append(f"| wasm + data | {sum(f['bytes'] for f in wasm_data) / 1024:,.0f} | "
                   f"{sum(f['gzip_bytes'] for f in wasm_data) / 1024:,.0f} |")
    out.append("")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", required=True, help="folder holding the JSON files")
    ap.add_argument("--out", required=True)
    ap.add_argument("--nproc", required=True)
    ap.add_argument("--commit", default="")
    ap.add_argument("--cold-command", default="")
    ap.add_argument("--flags", default="")
    ap.add_argument("--load", default="")
    ap.add_argument("--web", default="", help="the web build's figures (bench/web/run.mjs)")
    a = ap.parse_args()

    r = a.results
    draw_doc = load(os.path.join(r, "draw.json"))
    draw = runs(draw_doc)
    step = runs(load(os.path.join(r, "step.json")))
    hit = runs(load(os.path.join(r, "hittest.json")))
    raster = runs(load(os.path.join(r, "raster.json")))
    shot = runs(load(os.path.join(r, "screenshot.json")))
    game_doc = load(os.path.join(r, "game.json"))
    game = runs(game_doc)
    cold = load(os.path.join(r, "coldstart.json"))["results"][0]

    ctx = draw_doc.get("context", {})
    now = datetime.datetime.now(datetime.timezone.utc)
    lines = []
    w = lines.append

    empty, bg = draw.get("BM_FrameEmpty"), draw.get("BM_FrameBackground")
    sprites, ref = draw.get("BM_FrameSprites60Only"), draw.get("BM_FrameReference60")
    st = step.get("BM_Step")

    # Goals first, so a regression is the first thing a reader sees.
    goals = []
    if not failed(empty) and not failed(ref):
        ratio = ref["mean_ms"] / empty["mean_ms"]
        goals.append(("Reference frame (background + 60 sprites) vs. empty frame, mean",
                      f"≤ {FRAME_RATIO_GOAL:g}×",
                      f"{ratio:.2f}× ({fmt_ms(ref['mean_ms'])} ms / {fmt_ms(empty['mean_ms'])} ms)",
                      ratio <= FRAME_RATIO_GOAL))
    else:
        goals.append(("Reference frame vs. empty frame", f"≤ {FRAME_RATIO_GOAL:g}×", "benchmark failed", False))
    if not failed(ref):
        n = int(worst(ref, "rasters_after_first_frame"))
        goals.append(("Steady-state frames rasterise nothing (ArtCache::rasterCount after the first "
                      "reference frame)", "0", f"{n} over {int(total(ref, 'samples'))} frames", n == 0))
    if not failed(st):
        goals.append(("Logic step, 1,000 playing clips + timers + tweens, mean", f"≤ {STEP_GOAL_MS:g} ms",
                      f"{fmt_ms(st['mean_ms'])} ms", st["mean_ms"] <= STEP_GOAL_MS))
    else:
        goals.append(("Logic step", f"≤ {STEP_GOAL_MS:g} ms", "benchmark failed", False))
    # The game itself: real screens drawn, screen changes, scene construction.
    home = draw.get("BM_FrameGame/HomeScreen")
    scenes = [(n, b) for n, b in with_prefix(draw, "BM_FrameGame/") if n != "HomeScreen"]
    drawn_scenes = [(n, b) for n, b in scenes if not failed(b)]
    heaviest = max(drawn_scenes, key=lambda nb: nb[1]["mean_ms"]) if drawn_scenes else None
    for label, b in (("Home screen after its intro", home),
                     (f"Heaviest hiding-spot scene (`{heaviest[0]}`, of {len(scenes)})" if heaviest
                      else "Heaviest hiding-spot scene", heaviest[1] if heaviest else None)):
        label = f"{label}: frame (one step + drawing) vs. empty frame, mean"
        if failed(b) or failed(empty):
            goals.append((label, f"≤ {GAME_FRAME_RATIO_GOAL:g}×", "benchmark failed", False))
            continue
        ratio = b["mean_ms"] / empty["mean_ms"]
        goals.append((label, f"≤ {GAME_FRAME_RATIO_GOAL:g}×",
                      f"{ratio:.2f}× ({fmt_ms(b['mean_ms'])} ms / {fmt_ms(empty['mean_ms'])} ms; "
                      f"p99 {fmt_ms(b['p99_ms'])} ms)", ratio <= GAME_FRAME_RATIO_GOAL))
    changes = with_prefix(game, "BM_ScreenChange/")
    for name, b in changes:
        label = f"Screen change to `{name}` (built and placed, art cached), mean"
        if failed(b):
            goals.append((label, f"≤ {SCREEN_CHANGE_GOAL_MS:g} ms", "benchmark failed", False))
        else:
            goals.append((label, f"≤ {SCREEN_CHANGE_GOAL_MS:g} ms",
                          f"{fmt_ms(b['mean_ms'])} ms (p99 {fmt_ms(b['p99_ms'])} ms)",
                          b["mean_ms"] <= SCREEN_CHANGE_GOAL_MS))
    if not changes:
        goals.append(("Screen change", f"≤ {SCREEN_CHANGE_GOAL_MS:g} ms", "benchmark failed", False))
    creates = with_prefix(game, "BM_SceneCreate/")
    made = [(n, b) for n, b in creates if not failed(b)]
    if made and len(made) == len(creates):
        n, b = max(made, key=lambda nb: nb[1]["mean_ms"])
        goals.append((f"Level scene construction alone, slowest of {len(made)} (`{n}`), mean",
                      f"≤ {SCENE_CREATE_GOAL_MS:g} ms", f"{fmt_ms(b['mean_ms'])} ms (p99 {fmt_ms(b['p99_ms'])} ms)",
                      b["mean_ms"] <= SCENE_CREATE_GOAL_MS))
    else:
        goals.append(("Level scene construction alone", f"≤ {SCENE_CREATE_GOAL_MS:g} ms", "benchmark failed",
                      False))
    cold_mean = cold["mean"] * 1000.0
    cold_ok = all(c == 0 for c in cold.get("exit_codes", [0]))
    goals.append(("Cold start to the first drawn frame (whole process), mean", f"≤ {COLD_START_GOAL_MS:g} ms",
                  f"{fmt_ms(cold_mean)} ms", cold_ok and cold_mean <= COLD_START_GOAL_MS))
    # Against the bare SDL program, still screens, the headless play-through (section 8).
    contenders = load_contenders(r)
    contender_figures = None
    if contenders:
        more, contender_figures = contender_goals(contenders, draw)
        goals += more

    w("# Performance")
    w("")
    w("Written by `bench/run.sh` from Google Benchmark and hyperfine JSON; do not edit by hand, "
      "run the script again.")
    w("")
    w("| | |")
    w("|---|---|")
    w(f"| Date | {now.strftime('%Y-%m-%d %H:%M UTC')} |")
    w(f"| Machine | {a.nproc} cores (`nproc`), {cpu_model()}, {platform.system()} {platform.release()} |")
    gl = ctx.get("gl_renderer", "")
    w(f"| Renderer (as SDL reports it) | `{ctx.get('sdl_renderer', 'unknown')}`"
      + (f" on {gl}" if gl else "")
      + f", video driver `{ctx.get('video_driver', '?')}` (Xvfb), output {ctx.get('output_size', '?')}, no vsync |")
    commit = f", commit {a.commit}" if a.commit else ""
    flags = f"`{a.flags.strip()} -Wall -Wextra -Werror`" if a.flags.strip() else "`-Wall -Wextra -Werror`"
    gb = f" (the Debian package, itself built as {ctx['library_build_type']})" if "library_build_type" in ctx else ""
    w(f"| Build | CMake Release, {flags}{commit}; Google Benchmark{gb} |")
    busy = False
    if a.load:
        w(f"| Load average (1, 5, 15 min) | {a.load} (before / after the benchmarks) |")
        try:
            one_min = max(float(part.split()[0]) for part in a.load.split("/"))
            busy = one_min > float(a.nproc) / 2
        except ValueError:
            pass
    w("")
    if busy:
        w("**The machine was busy** (load average above half its cores) while these figures were taken: "
          "the drawing figures especially, where Mesa's llvmpipe rasterises on every core, come out slower "
          "and less steady than on a quiet machine. Run the script again when it is quiet.")
        w("")
    w("## Goals")
    w("")
    w("| Goal | Target | Measured | Met |")
    w("|---|---|---|---|")
    for g in goals:
        w(f"| {g[0]} | {g[1]} | {g[2]} | {yes_no(g[3])} |")
    w("")

    w("## 1. Drawing (desktop renderer, 800 × 480 window under `xvfb-run`)")
    w("")
    w("`Runtime::render` of a real display tree (Shapes from the ArtCache) into an `SdlRenderer` on an "
      "`SDL_RENDERER_ACCELERATED` window, one pixel read back before each present so the software "
      "rasteriser's work falls inside the frame. Sprites: `sprite.svg` rasterised at 120 × 120, drawn at "
      "100 × 100, rotated by 0.05 rad × frame + i, alpha 0.8, linear filtering.")
    w("")
    n_reps = len(ref.get("_reps", [])) if ref else 0
    w(f"Each frame benchmark ran {n_reps} times; the table gives the median run (mean and p99 are that "
      "run's), and the last column each run's mean.")
    w("")
    w("| Frame | Objects | Mean (ms) | p99 (ms) | Max (ms) | Frames | Rasterised in first frame | "
      "Rasterised after | Mean of each run (ms) |")
    w("|---|---|---|---|---|---|---|---|---|")
    for label, b in (("Empty (cleared to black)", empty), ("Background only", bg),
                     ("60 sprites, no background (breakdown only)", sprites),
                     ("Reference: background + 60 sprites", ref),
                     ("Reference, each texture its whole rectangle, linearly filtered (no cover meshes)",
                      draw.get("BM_FrameReference60FullQuads"))):
        if failed(b):
            w(f"| {label} | | failed: {b.get('error_message', '') if b else 'missing'} | | | | | | |")
            continue
        w(f"| {label} | {int(b['objects'])} | {fmt_ms(b['mean_ms'])} | {fmt_ms(b['p99_ms'])} | "
          f"{fmt_ms(worst(b, 'max_ms'))} | {int(total(b, 'samples'))} | {int(b['rasters_first_frame'])} | "
          f"{int(worst(b, 'rasters_after_first_frame'))} | {spread(b)} |")
    w("")
    if not any(failed(b) for b in (empty, bg, sprites, ref)):
        w(f"Against the empty frame (the clear, the read-back and the present), the background alone adds "
          f"{fmt_ms(bg['mean_ms'] - empty['mean_ms'])} ms and the 60 sprites alone "
          f"{fmt_ms(sprites['mean_ms'] - empty['mean_ms'])} ms. Under Xvfb, Mesa's llvmpipe draws every pixel "
          "on the CPU, so a frame costs in proportion to the pixels it covers and blends.")
        w("")

    w("### Real game screens")
    w("")
    w("The game booted as the binary boots it on `assets/` (fresh data folder, seed 1), advanced "
      "14 s of virtual time so the home screen has finished its intro; a level scene is "
      "then shown with `GameSingleton::changeScreenTo` and the game begun (tap counter on screen). After one "
      "second of untimed frames, each timed frame is `Runtime::advance(25)` (one step, so the animations "
      "play) then `Runtime::render` into the same window, with the same read-back. The ratio is against the "
      "empty frame above.")
    w("")
    w("| Screen | Mean (ms) | p99 (ms) | Max (ms) | Of which the step, mean (ms) | vs. empty | Frames | "
      "Rasterised in first frame | in the untimed second | in timed frames | Mean of each run (ms) |")
    w("|---|---|---|---|---|---|---|---|---|---|---|")
    for name, b in [("HomeScreen", home)] + scenes:
        label = "Home screen, after its intro" if name == "HomeScreen" else f"`{name}`"
        if heaviest and name == heaviest[0]:
            label += " (heaviest)"
        if failed(b):
            w(f"| {label} | failed: {b.get('error_message', '') if b else 'missing'} | | | | | | | | | |")
            continue
        vs = f"{b['mean_ms'] / empty['mean_ms']:.2f}×" if not failed(empty) else "n/a"
        w(f"| {label} | {fmt_ms(b['mean_ms'])} | {fmt_ms(b['p99_ms'])} | {fmt_ms(worst(b, 'max_ms'))} | "
          f"{fmt_ms(b['step_mean_ms'])} | {vs} | {int(total(b, 'samples'))} | {int(b['rasters_first_frame'])} | "
          f"{int(worst(b, 'rasters_warm_up'))} | {int(worst(b, 'rasters_after_first_frame'))} | {spread(b)} |")
    w("")
    note = missing_note(draw_doc)
    if note:
        w(note)
        w("")

    mesh_json = os.path.join(r, "mesh.json")
    cover_meshes(w, draw, runs(load(mesh_json)) if os.path.exists(mesh_json) else None)

    w("## 2. Logic step (headless, virtual clock)")
    w("")
    w("`Runtime::step` with 1,000 playing 20-frame clips (a motion-tweened piece of art each, plus one "
      "whose keyframe span starts at frame 11) in 20 containers, 20 repeating timers and 4 tweens.")
    w("")
    w(f"{len(st.get('_reps', [])) if st else 0} runs: the median run, and each run's mean in the last column.")
    w("")
    w("| Step | Mean (ms) | p99 (ms) | Max (ms) | Steps | Clips playing | Timers pending | Tweens running | "
      "Mean of each run (ms) |")
    w("|---|---|---|---|---|---|---|---|---|")
    if failed(st):
        w(f"| one step | failed: {st.get('error_message', '') if st else 'missing'} | | | | | | | |")
    else:
        w(f"| one step | {fmt_ms(st['mean_ms'])} | {fmt_ms(st['p99_ms'])} | {fmt_ms(worst(st, 'max_ms'))} | "
          f"{int(total(st, 'samples'))} | {int(st['clips_playing'])} | {int(st['timers_pending'])} | "
          f"{int(st['tweens_running'])} | {spread(st)} |")
    w("")

    w("## 3. Tap hit test (`Stage::hitTarget`, 200-object tree)")
    w("")
    w("Tested against the art's drawn pixels (hit masks made before timing). The hit lands on a clip "
      "nine levels down, under everything else, so the search reaches it last.")
    w("")
    w("| Point | Mean (µs) | Objects |")
    w("|---|---|---|")
    for label, key in (("Hits the deep clip", "BM_HitTestDeep"), ("Misses everything", "BM_HitTestMiss")):
        b = hit.get(key)
        if failed(b):
            w(f"| {label} | failed | |")
        else:
            w(f"| {label} | {fmt_us(to_ms(b))} | {int(b['objects'])} |")
    w("")

    w("## 4. Raster cache (`ArtAsset::texture`)")
    w("")
    w("Into an offscreen SDL software renderer, as headless screenshots use. A miss rasterises the SVG "
      "with librsvg and uploads the texture.")
    w("")
    w("| Art | Hit (µs) | Miss, fresh cache (µs) | Miss, new scale (µs) | Miss / hit |")
    w("|---|---|---|---|---|")
    for arg, label in (("0", "sprite.svg (120 × 120)"), ("1", "background.svg (800 × 480)")):
        h = raster.get(f"BM_TextureHit/{arg}")
        m = raster.get(f"BM_TextureMissFreshCache/{arg}")
        s = raster.get(f"BM_TextureMissNewScale/{arg}")
        if failed(h) or failed(m) or failed(s):
            w(f"| {label} | failed | | | |")
            continue
        w(f"| {label} | {fmt_us(to_ms(h))} | {fmt_us(to_ms(m))} | {fmt_us(to_ms(s))} | "
          f"{to_ms(m) / to_ms(h):,.0f}× |")
    w("")

    w("## 5. Headless screenshot (`HeadlessPlatform::draw`, scale 1)")
    w("")
    w("SDL's software renderer into an 800 × 480 surface and the read-back of its pixels, with the "
      "frame's art already cached.")
    w("")
    w("| Tree | Mean (ms) | Rasterised after the first |")
    w("|---|---|---|")
    for label, key in (("`tests/fixtures/library/basic.xml` Main", "BM_ScreenshotFixtureMain"),
                       ("The game (`assets/`), 500 ms after start", "BM_ScreenshotGameStart")):
        b = shot.get(key)
        if failed(b):
            w(f"| {label} | failed: {b.get('error_message', '') if b else 'missing'} | |")
        else:
            w(f"| {label} | {fmt_ms(to_ms(b))} | {int(b['rasters_after_first'])} |")
    w("")

    w("## 6. Cold start to the first drawn frame (hyperfine)")
    w("")
    if a.cold_command:
        w(f"`{a.cold_command}`, where the script is `screenshot FILE.png` then `quit`: the whole process, "
          "from exec to exit after its first drawn frame.")
        w("")
    w("| Mean (ms) | Max (ms) | Min (ms) | Std. dev. (ms) | Runs | All exited 0 |")
    w("|---|---|---|---|---|---|")
    w(f"| {fmt_ms(cold_mean)} | {fmt_ms(cold['max'] * 1000)} | {fmt_ms(cold['min'] * 1000)} | "
      f"{fmt_ms(cold['stddev'] * 1000)} | {len(cold.get('times', []))} | {yes_no(cold_ok)} |")
    w("")

    w("## 7. Screen changes and scene construction (headless, real assets)")
    w("")
    w("The game booted on `assets/` as above and left on the home screen after its intro. A change is "
      "`GameSingleton::changeScreenTo(ScreenKind::of(name))`: the screen host drops the screen shown (the "
      "previous instance of the same one) and builds and places a fresh instance. Before timing, the "
      "target is shown and drawn once (headless), so its art is read and rasterised and the figure is the "
      "logic and the tree; one untimed step follows each change, so every screen lives a frame as in play.")
    w("")
    n_game_reps = max((len(b.get("_reps", [])) for _, b in changes), default=0)
    if n_game_reps > 1:
        w(f"Each benchmark ran {n_game_reps} times; the tables give the median run, and the last column "
          "each run's mean.")
        w("")
    w("| Change to | Mean (ms) | p99 (ms) | Max (ms) | Changes | Objects in the new screen | "
      "Rasterised after warm-up | Mean of each run (ms) |")
    w("|---|---|---|---|---|---|---|---|")
    for name, b in changes:
        if failed(b):
            w(f"| `{name}` | failed: {b.get('error_message', '') if b else 'missing'} | | | | | | |")
            continue
        w(f"| `{name}` | {fmt_ms(b['mean_ms'])} | {fmt_ms(b['p99_ms'])} | {fmt_ms(worst(b, 'max_ms'))} | "
          f"{int(total(b, 'samples'))} | {int(b['objects'])} | {int(worst(b, 'rasters_after_warm_up'))} | "
          f"{spread(b)} |")
    w("")
    colds = with_prefix(game, "BM_ScreenChangeCold/")
    if colds:
        w("The first change to a level in a fresh run (a new boot for each sample, the home screen after its "
          "intro): the scene's art files are read for the first time and nothing of it has been drawn.")
        w("")
        w("| First change to | Mean (ms) | p99 (ms) | Max (ms) | Runs |")
        w("|---|---|---|---|---|")
        for name, b in colds:
            if failed(b):
                w(f"| `{name}` | failed: {b.get('error_message', '') if b else 'missing'} | | | |")
                continue
            w(f"| `{name}` | {fmt_ms(b['mean_ms'])} | {fmt_ms(b['p99_ms'])} | {fmt_ms(worst(b, 'max_ms'))} | "
              f"{int(total(b, 'samples'))} |")
        w("")
    w("Construction alone: `rt.library().create(name)` on the booted game, the scene neither placed nor kept "
      "(its destruction untimed). A scene that builds its content on placement (the grid scenes) does that "
      "work in the screen change above, not here.")
    w("")
    w("| Scene | Mean (ms) | p99 (ms) | Max (ms) | Made | Objects | First construction in the run (ms) | "
      "Mean of each run (ms) |")
    w("|---|---|---|---|---|---|---|---|")
    for name, b in creates:
        if failed(b):
            w(f"| `{name}` | failed: {b.get('error_message', '') if b else 'missing'} | | | | | | |")
            continue
        w(f"| `{name}` | {fmt_ms(b['mean_ms'])} | {fmt_ms(b['p99_ms'])} | {fmt_ms(worst(b, 'max_ms'))} | "
          f"{int(total(b, 'samples'))} | {int(b['objects'])} | {fmt_ms(b['first_create_ms'])} | {spread(b)} |")
    w("")
    note = missing_note(game_doc)
    if note:
        w(note)
        w("")

    if a.web:
        lines.extend(web_section(a.web, None if failed(ref) else ref))

    if contenders:
        contender_section(w, contenders, contender_figures)

    tmp = a.out + ".tmp"
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    with open(tmp, "w") as f:
        f.write("\n".join(lines))
    os.replace(tmp, a.out)
    for g in goals:
        print(f"{'met   ' if g[3] else 'MISSED'}  {g[0]}: {g[2]} (goal {g[1]})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
