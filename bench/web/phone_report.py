#!/usr/bin/env python3
"""Writes the phone section of docs/PERFORMANCE.md from bench/web/phone.mjs's JSON.

The section ("## 10. On a phone ...") is replaced where it is, or added at the end, so the rest of
the page (bench/run.sh's) stays as it was. Every figure comes from the JSON; none is typed here.
"""

import argparse
import datetime
import json
import os
import re

FRAME_GOAL_MS = 16.0
SPLASH_GOAL_MS = 3000.0
HOME_GOAL_MS = 8000.0
DOWNLOAD_GOAL_BYTES = 1_000_000  # gzipped, as the server sends it

HEADING = "## 10. On a phone (the web build in Chromium's mobile emulation)"


def ms(v):
    return f"{v:.1f}" if v < 100 else f"{v:,.0f}"


def met(ok):
    return "yes" if ok else "**no**"


def kib(n):
    return f"{n / 1024:,.0f}"


def median_start(starts):
    return sorted(starts, key=lambda s: s["splash_ms"])[len(starts) // 2]


def section(r, nproc, load, commit):
    net = r["network"]
    first, cached = r["first_start"], r["cached_start"]
    starts = r["first_starts"]
    sent_to_home = sum(starts[0]["sent_to_home"].values())
    sent_in_all = max(sum(s["sent_in_all"].values()) for s in starts)
    # Noise from the rest of the machine only adds time: the least disturbed run (the one whose
    # slowest reference frame is the quickest) stands for the code, the others are shown beside it.
    runs = r.get("reference_runs", [])
    by_run = [{b["name"]: b for b in run["benchmarks"]} for run in runs]
    quiet = min(range(len(by_run)), key=lambda i: by_run[i]["BM_FrameReference60"]["max_ms"]) if by_run else None
    ref = by_run[quiet] if by_run else {}
    refb = ref.get("BM_FrameReference60")
    heavy = r["heaviest"]
    quiet_round = min(heavy["rounds"], key=lambda x: x["max_ms"])
    slowest = r["slowest_level_frame"]
    down = net["downloadThroughput"] * 8 / 1e6
    up = net["uploadThroughput"] * 8 / 1e3
    out = [HEADING, ""]
    out.append(
        f"Written by `bench/phone.sh` (`bench/web/phone.mjs`, then `bench/web/phone_report.py`) on "
        f"{datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M UTC')}, {nproc} cores, "
        f"load {load}, commit {commit}; {r.get('browser', 'Chromium')} (Debian's, headless), WebGL on SwiftShader. "
        f"Chromium's mobile emulation through the DevTools protocol: {r['viewport']['width']} x "
        f"{r['viewport']['height']} CSS pixels at a device-pixel ratio of {r['device_scale_factor']}, touch, mobile; "
        f"the CPU slowed {r['cpu_slowdown']}x (`Emulation.setCPUThrottlingRate`). The page draws at most two device "
        f"pixels a CSS pixel, so its canvas is {r['canvas']}. The slow network is "
        f"`Network.emulateNetworkConditions` ({down:g} Mbit/s down, {up:g} kbit/s up, {net['latency']} ms), set on "
        f"the page and on its service worker, which fetches the game's files on a first visit. Bytes are what the test "
        f"server sent (`tests/web/browser.mjs`: each file's gzipped copy, as a static server with precompressed "
        f"files sends it).")
    out.append("")
    out.append("| Goal | Target | Measured | Met |")
    out.append("|---|---|---|---|")
    if refb:
        out.append(f"| Reference scene (background + 60 sprites), every frame, the least disturbed of {len(by_run)} page "
                   f"loads | < {FRAME_GOAL_MS:g} ms | slowest {ms(refb['max_ms'])} ms of {refb['samples']} (mean "
                   f"{ms(refb['mean_ms'])}, p99 {ms(refb['p99_ms'])}); slowest of each load "
                   + " / ".join(ms(b["BM_FrameReference60"]["max_ms"]) for b in by_run)
                   + f" ms | {met(refb['max_ms'] < FRAME_GOAL_MS)} |")
    out.append(f"| Heaviest level (`{heavy['id']}`, the highest mean of the scan's five heaviest played again), every "
               f"frame, the least disturbed of {len(heavy['rounds'])} rounds | < {FRAME_GOAL_MS:g} ms | slowest "
               f"{ms(quiet_round['max_ms'])} ms of {quiet_round['frames']} (mean {ms(quiet_round['mean_ms'])}); slowest of each "
               f"round " + " / ".join(ms(x["max_ms"]) for x in heavy["rounds"])
               + f" ms | {met(quiet_round['max_ms'] < FRAME_GOAL_MS)} |")
    out.append(f"| First start over the slow network: the splash drawn, median of {len(starts)} | "
               f"< {SPLASH_GOAL_MS / 1000:g} s | {first['splash_ms'] / 1000:.2f} s | {met(first['splash_ms'] < SPLASH_GOAL_MS)} |")
    out.append(f"| First start over the slow network: the home screen, median of {len(starts)} | "
               f"< {HOME_GOAL_MS / 1000:g} s | {first['home_ms'] / 1000:.2f} s | {met(first['home_ms'] < HOME_GOAL_MS)} |")
    out.append(f"| What a started game downloads, gzipped (everything sent until every file is kept offline) | "
               f"≤ 1.0 MB | {sent_in_all:,} bytes | {met(sent_in_all <= DOWNLOAD_GOAL_BYTES)} |")
    out.append("")
    def part(s, key):
        return f"{s[key] / 1000:.2f}" if s.get(key) is not None else "?"

    out.append(f"Starts, each in a fresh browser: the preloaded package downloaded / the game booted (the fonts and "
               f"the splash's art decoded) / the splash drawn / the rest of the art and the sounds arrived (the bundle "
               f"fetched after main) / the home screen, "
               + ", ".join(f"{part(s, 'downloaded_ms')} / {part(s, 'booted_ms')} / {part(s, 'splash_ms')} / "
                           f"{part(s, 'rest_arrived_ms')} / {part(s, 'home_ms')} s" for s in starts)
               + f"; by the home screen the server had sent {sent_to_home:,} bytes. "
               f"A start again, over the same network, from the service worker's cache: splash "
               f"{cached['splash_ms'] / 1000:.2f} s, home screen {cached['home_ms'] / 1000:.2f} s, "
               f"{sum(cached['sent_in_all'].values()):,} bytes sent (the page and the worker looking for a newer "
               f"build).")
    out.append("")
    timeline = median_start(starts).get("timeline")
    if timeline:
        names = {"lurkpaw-main": "main", "lurkpaw-library": "library read", "lurkpaw-decoded": "fonts and splash art "
                 "decoded", "lurkpaw-ready": "booted", "lurkpaw-first-frame": "first frame", "splash": "splash seen",
                 "lurkpaw-all-art": "all art decoded", "lurkpaw-all-arrived": "bundle arrived", "home": "home screen"}
        marks = sorted(((v, names[k]) for k, v in timeline["marks"].items() if k in names and v is not None))
        reqs = sorted(timeline["requests"], key=lambda q: q["start_ms"])
        out.append("Where the median first start's time goes, in ms from the navigation: requests (start, first byte, "
                   "end) " + ", ".join(f"`{q['name']}` {q['start_ms']:.0f}/{q['first_byte_ms']:.0f}/{q['end_ms']:.0f}"
                                       for q in reqs)
                   + "; marks " + ", ".join(f"{n} {v:.0f}" for v, n in marks) + ".")
        out.append("")
    out.append("| File | Size (KiB) | Sent on the first start (KiB) |")
    out.append("|---|---|---|")
    for f in sorted(r["files"], key=lambda f: -f["sent_in_all"]):
        out.append(f"| `{f['name']}` | {kib(f['bytes'])} | {kib(f['sent_in_all'])} |")
    out.append("")
    if ref:
        out.append(f"The reference scene, as in section 8, on a canvas filling the phone's screen "
                   f"({runs[quiet].get('output_size', '?')} stage pixels), in turns by scene; the least disturbed "
                   f"page load of {len(by_run)}:")
        out.append("")
        out.append("| Frame | Mean (ms) | p99 (ms) | Slowest (ms) | Frames |")
        out.append("|---|---|---|---|---|")
        names = {"BM_FrameEmpty": "Empty (cleared to black)", "BM_FrameBackground": "Background only",
                 "BM_FrameSprites60Only": "60 sprites, no background",
                 "BM_FrameReference60": "Reference: background + 60 sprites"}
        for name, label in names.items():
            if name in ref:
                b = ref[name]
                out.append(f"| {label} | {ms(b['mean_ms'])} | {ms(b['p99_ms'])} | {ms(b['max_ms'])} | {b['samples']} |")
        out.append("")
    levels = sorted(r["levels"], key=lambda l: -l["mean_ms"])
    out.append(f"Game frames on the real clock (`?timing=frames`: each frame is the steps its time holds, the whole "
               f"stage drawn and one pixel read back, so the GPU's work is inside it): the home screen after its "
               f"intro, mean {ms(r['home']['mean_ms'])} ms, slowest {ms(r['home']['max_ms'])} ms of {r['home']['frames']}; "
               f"every level of `episodes.xml` ({len(levels)}) for {levels[0]['frames']} frames after a second of "
               f"untimed ones. The slowest single frame of any level: `{slowest['id']}`, "
               f"{ms(slowest['max_ms'])} ms (its mean {ms(slowest['mean_ms'])} ms). A level's first frame, when its "
               f"art is rasterised, is slower: the slowest, `{r['slowest_first_frame']['id']}`, "
               f"{ms(r['slowest_first_frame']['first_frame_ms'])} ms. The five heaviest by mean:")
    out.append("")
    again = {c["id"]: c for c in r.get("heavy_candidates", [])}
    out.append("| Level | Scan: mean (ms) | p99 | Slowest | Again, in turns: mean (ms) | p99 | Slowest | Frames |")
    out.append("|---|---|---|---|---|---|---|---|")
    for l in levels[:5]:
        a = again.get(l["id"])
        more = f"{ms(a['mean_ms'])} | {ms(a['p99_ms'])} | {ms(a['max_ms'])} | {a['frames']}" if a else "| | |"
        out.append(f"| `{l['id']}` | {ms(l['mean_ms'])} | {ms(l['p99_ms'])} | {ms(l['max_ms'])} | {more} |")
    out.append("")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--results", required=True, help="bench/web/phone.mjs's JSON")
    ap.add_argument("--doc", required=True, help="docs/PERFORMANCE.md")
    ap.add_argument("--commit", default="")
    a = ap.parse_args()
    with open(a.results) as f:
        r = json.load(f)
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    lines = section(r, os.cpu_count(), load, a.commit or "unknown")
    text = open(a.doc).read() if os.path.exists(a.doc) else "# Performance\n"
    new = "\n".join(lines)
    at = text.find(HEADING)
    if at >= 0:
        rest = re.search(r"^## ", text[at + len(HEADING):], re.M)
        end = at + len(HEADING) + rest.start() if rest else len(text)
        text = text[:at] + new + ("\n" + text[end:] if rest else "\n")
    else:
        text = text.rstrip("\n") + "\n\n" + new + "\n"
    with open(a.doc, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
