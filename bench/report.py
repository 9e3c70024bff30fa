#!/usr/bin/env python3
"""Turns the benchmark JSON written by bench/run.sh into docs/PERFORMANCE.md.

Every figure in the page comes from the JSON files; nothing here is a measured number.
"""

import argparse
import datetime
import os
import platform
import sys

from report_contenders import contender_goals, contender_section, load_contenders
from report_util import (cpu_model, failed, fmt_ms, fmt_us, load, missing_note, runs, spread, to_ms, total,
                         with_prefix, worst, yes_no)
from report_web import web_goals, web_section

# Goals the figures are checked against (the contenders' and the web build's are in their modules).
FRAME_RATIO_GOAL = 3.0  # reference frame / empty frame
STEP_GOAL_MS = 0.2
COLD_START_GOAL_MS = 200.0
SCREEN_CHANGE_GOAL_MS = 2.0
SCENE_CREATE_GOAL_MS = 2.0
GAME_FRAME_RATIO_GOAL = 3.0  # a real game screen's frame / empty frame
FRAME_VS_BARE_GOAL = 0.9  # the reference frame / bare SDL drawing the same quads
PART_VS_WHOLE_GOAL = 0.3  # one small thing changed, drawn in part / the whole frame


def reps_of(b, key):
    """A counter of each repetition, for the spread column."""
    return [r[key] for r in b.get("_reps", []) if key in r]


def span(values, fmt):
    return f"{fmt.format(min(values))} … {fmt.format(max(values))} ({len(values)} runs)" if values else ""


def survey_of(r):
    """Every level's frame from bench_draw's survey: (id, mean ms), heaviest first."""
    path = os.path.join(r, "survey.json")
    if not os.path.exists(path):
        return []
    for b in load(path).get("benchmarks", []):
        if b.get("name", "").startswith("BM_FrameGameSurvey"):
            return sorted(((k[6:], v) for k, v in b.items() if k.startswith("level:")), key=lambda kv: -kv[1])
    return []


def window_threads(r):
    """bench_draw's partial against whole frames with the llvmpipe threads the window asks for (a
    run of its own: the threads are the process's): (its runs, the threads), or ({}, "")."""
    path = os.path.join(r, "draw_window.json")
    if not os.path.exists(path):
        return {}, ""
    doc = load(path)
    return runs(doc), doc.get("context", {}).get("llvmpipe_threads", "")


def partial_section(w, draw, pool_threads, window, threads):
    """One small thing changed: drawn in part against the whole frame."""
    w("### One small thing changed: partial redraw")
    w("")
    w("The reference scene with only sprite 0 turning: each frame drawn in part (`ChangedFrames`: the union of "
      "the changed quad's old and new place, cleared and redrawn, the rest of the frame kept) and drawn whole, "
      "in turn frame by frame in the same window; both leave the same picture, so what was kept stays right. "
      "The window keeps its frame in its back buffer, never swapped, and shows every frame, whole or in part, "
      "by copying what it drew to the window (`GLX_MESA_copy_sub_buffer`: on a software rasteriser a swap "
      "copies the whole picture anyway, and costs the next frame a round trip to the X server); the other way "
      "to keep it, a texture of the renderer's own copied to the window each frame, is measured too. "
      "A partial frame's cost is mostly llvmpipe handing its few pixels to its threads and waiting for the "
      "last of them, so it is measured with llvmpipe's own pool (the rest of this section) and, in a run of "
      "its own, with the threads the game's window asks for (`platform::preferFewRasteriserThreads`). "
      "`tools/mesh_equality.sh` shows partial redraw gives the same pictures.")
    w("")
    w("| Frame kept in | llvmpipe threads | Drawn in part, mean (ms) | Whole, mean (ms) | Ratio | CPU in part (ms) | "
      "CPU whole (ms) | CPU ratio | Redrawn share of the stage | Ratio of each run |")
    w("|---|---|---|---|---|---|---|---|---|---|")
    kinds = (("the back buffer, never swapped (the window's way)", "BM_FrameOneSpriteChangedPartVsWhole"),
             ("a texture of its own", "BM_FrameOneSpriteChangedPartVsWholeTarget"))
    sets = [(draw, pool_threads or "one per core")]
    if window:
        sets.append((window, f"{threads} (the window's)"))
    for label, key in kinds:
        for figures, named in sets:
            b = figures.get(key)
            if failed(b):
                w(f"| {label} | {named} | failed: {b.get('error_message', '') if b else 'missing'} "
                  "| | | | | | | |")
                continue
            w(f"| {label} | {named} | {fmt_ms(b['part_mean_ms'])} | {fmt_ms(b['whole_mean_ms'])} | "
              f"{b['part_over_whole']:.3f}× | {fmt_ms(b['part_cpu_ms'])} | {fmt_ms(b['whole_cpu_ms'])} | "
              f"{b['part_over_whole_cpu']:.3f}× | {b['part_share']:.1%} | "
              f"{' / '.join(f'{x:.2f}' for x in reps_of(b, 'part_over_whole'))} |")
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
          f"read back, present, and the driver's work that a swap leaves to the next frame taken up at once, so "
          f"that it counts to the frame that swapped): {fmt_ms(bare['game_mean_ms'])} ms against {fmt_ms(bare['bare_mean_ms'])} ms, "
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
    window, window_lp = window_threads(r)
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
    survey = survey_of(r)
    if survey:
        heaviest = next(((n, b) for n, b in drawn_scenes if n == survey[0][0]), heaviest)
    for label, b in (("Home screen after its intro", home),
                     (f"Heaviest of the {len(scenes)} scenes measured in full (`{heaviest[0]}`)" if heaviest
                      else "Heaviest scene measured in full", heaviest[1] if heaviest else None)):
        label = f"{label}: frame (one step + drawing) vs. empty frame, mean"
        if failed(b) or failed(empty):
            goals.append((label, f"≤ {GAME_FRAME_RATIO_GOAL:g}×", "benchmark failed", False))
            continue
        ratio = b["mean_ms"] / empty["mean_ms"]
        goals.append((label, f"≤ {GAME_FRAME_RATIO_GOAL:g}×",
                      f"{ratio:.2f}× ({fmt_ms(b['mean_ms'])} ms / {fmt_ms(empty['mean_ms'])} ms; "
                      f"p99 {fmt_ms(b['p99_ms'])} ms)", ratio <= GAME_FRAME_RATIO_GOAL))
    if survey and not failed(empty):
        name, ms = survey[0]
        goals.append((f"Heaviest level of all {len(survey)} (`{name}`, by the survey of section 1): frame (one step + "
                      "drawing) vs. empty frame", f"≤ {GAME_FRAME_RATIO_GOAL:g}×",
                      f"{ms / empty['mean_ms']:.2f}× ({fmt_ms(ms)} ms / {fmt_ms(empty['mean_ms'])} ms)",
                      ms / empty["mean_ms"] <= GAME_FRAME_RATIO_GOAL))
    # Measured with the threads the window draws with where that run was made, the pool's beside it.
    pool = draw.get("BM_FrameOneSpriteChangedPartVsWhole")
    pw = window.get("BM_FrameOneSpriteChangedPartVsWhole") if window else pool
    if not failed(pw):
        where = f"llvmpipe's threads as the window asks ({window_lp})" if window else "llvmpipe's own pool"
        beside = (f"; with llvmpipe's own pool {pool['part_over_whole']:.2f}× ({fmt_ms(pool['part_mean_ms'])} ms / "
                  f"{fmt_ms(pool['whole_mean_ms'])} ms)" if window and not failed(pool) else "")
        goals.append(("A frame where one small thing changed (a sprite of the reference scene), drawn in part vs. the "
                      f"whole frame, in turn in one window, {where}; median run", f"≤ {PART_VS_WHOLE_GOAL:g}×",
                      f"{pw['part_over_whole']:.2f}× ({fmt_ms(pw['part_mean_ms'])} ms / {fmt_ms(pw['whole_mean_ms'])} "
                      f"ms; CPU {pw['part_over_whole_cpu']:.2f}×{beside})", pw["part_over_whole"] <= PART_VS_WHOLE_GOAL,
                      span(reps_of(pw, "part_over_whole"), "{:.2f}×")))
    else:
        goals.append(("A frame where one small thing changed vs. the whole frame", f"≤ {PART_VS_WHOLE_GOAL:g}×",
                      "benchmark failed", False))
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
    bare = draw.get("BM_FrameReference60VsBareSdl")
    if not failed(bare):
        goals.append(("Reference frame vs. bare SDL drawing the same quads, in turn in one window, same run; median run",
                      f"≤ {FRAME_VS_BARE_GOAL:g}×",
                      f"{bare['game_over_bare']:.2f}× ({fmt_ms(bare['game_mean_ms'])} ms / {fmt_ms(bare['bare_mean_ms'])} ms)",
                      bare["game_over_bare"] <= FRAME_VS_BARE_GOAL, span(reps_of(bare, "game_over_bare"), "{:.2f}×")))
    else:
        goals.append(("Reference frame vs. bare SDL", f"≤ {FRAME_VS_BARE_GOAL:g}×", "benchmark failed", False))
    if a.web:
        goals += web_goals(a.web)
    contenders = load_contenders(r)
    contender_figures = None
    if contenders:
        more, contender_figures = contender_goals(contenders, draw)
        goals += more
    goals = [g if len(g) == 5 else (*g, "") for g in goals]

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
    w("Each figure is a ratio or a share measured in this run; the spread is over the blocks (or runs, or "
      "rounds) it was taken in, which took turns with what it is held to. The machine is shared: where the "
      "spread is wide, or the load average was high, a figure near its target may be noise.")
    w("")
    w("| Goal | Target | Measured | Spread over blocks | Met |")
    w("|---|---|---|---|---|")
    for g in goals:
        w(f"| {g[0]} | {g[1]} | {g[2]} | {g[4]} | {yes_no(g[3])} |")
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
    partial_section(w, draw, draw_doc.get("context", {}).get("llvmpipe_threads", ""), window, window_lp)
    if survey:
        w("### Every level's frame")
        w("")
        w(f"`BM_FrameGameSurvey`: every level the game can play ({len(survey)}), one after another in one booted "
          "game, each after a second of untimed frames: 40 frames of one step + drawing, whole, into the same "
          "window. The heaviest and the lightest, against the empty frame above:")
        w("")
        w("| Level | Frame, mean (ms) | vs. empty |")
        w("|---|---|---|")
        for name, ms in survey[:8] + [("…", None)] + survey[-3:]:
            if ms is None:
                w(f"| {name} | | |")
                continue
            vs = "" if failed(empty) else f"{ms / empty['mean_ms']:.2f}×"
            w(f"| `{name}` | {fmt_ms(ms)} | {vs} |")
        w("")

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
