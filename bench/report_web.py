"""The web build's figures (bench/web/run.mjs draw): the reference scene drawn by the web build and by
its peers in blocks that take turns in one Chromium, and the size of the game's page."""

from report_util import fmt_ms, load, median

VS_PHASER_GOAL = 0.8  # the web build's reference frame / Phaser's, same browser, same run
VS_PIXI_GOAL = 1.0  # / PixiJS's best setting

LABELS = {"BM_FrameEmpty": "Empty (cleared to black)", "BM_FrameBackground": "Background only",
          "BM_FrameSprites60Only": "60 sprites, no background", "BM_FrameReference60":
          "Reference: background + 60 sprites"}
PEERS = {"webgl": "WebGL alone (the browser's floor: one program, the 60 sprites' whole quads in one draw call)",
         "phaser": "Phaser, sprites (WebGL, no multisampling)", "pixi": "PixiJS, sprites in a container (WebGL)",
         "pixi-particles": "PixiJS, a ParticleContainer (WebGL)", "pixi-webgpu": "PixiJS, a ParticleContainer (WebGPU)"}


def block_means(blocks):
    return [sum(b) / len(b) for b in blocks if b]


def all_frames(blocks):
    return [t for b in blocks for t in b]


def rank(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, max(0, int(round(p * len(v) + 0.5)) - 1))] if v else None


def span(values, fmt):
    return f"{fmt.format(min(values))} … {fmt.format(max(values))} ({len(values)} blocks)" if values else ""


def web_figures(path):
    doc = load(path)
    scenes = {s["name"]: s for s in doc.get("scenes", [])}
    ref = scenes.get("BM_FrameReference60")
    peers = {p["label"]: p for p in doc.get("peers", []) if p.get("blocks")}
    return doc, scenes, ref, peers


def per_block_ratio(ours, theirs):
    """Our block mean over theirs, block by block (the blocks took turns)."""
    return [a / b for a, b in zip(block_means(ours), block_means(theirs)) if b > 0]


def web_goals(path):
    doc, scenes, ref, peers = web_figures(path)
    goals = []
    if not ref or not ref.get("blocks"):
        return [("Web reference frame vs. Phaser's", f"≤ {VS_PHASER_GOAL:g}×", "not measured", False, "")]
    ours = median(block_means(ref["blocks"]))
    phaser = peers.get("phaser")
    if phaser:
        ratios = per_block_ratio(ref["blocks"], phaser["blocks"])
        r = median(ratios)
        goals.append(("Web build's reference frame vs. Phaser drawing the same scene, same Chromium, blocks in turn; "
                      "median of the blocks", f"≤ {VS_PHASER_GOAL:g}×",
                      f"{r:.2f}× ({fmt_ms(ours)} ms / {fmt_ms(median(block_means(phaser['blocks'])))} ms)",
                      r <= VS_PHASER_GOAL, span(ratios, "{:.2f}×")))
    else:
        goals.append(("Web reference frame vs. Phaser's", f"≤ {VS_PHASER_GOAL:g}×", "Phaser did not run", False, ""))
    pixis = {k: v for k, v in peers.items() if k.startswith("pixi")}
    if pixis:
        best_label = min(pixis, key=lambda k: median(block_means(pixis[k]["blocks"])))
        best = pixis[best_label]
        ratios = per_block_ratio(ref["blocks"], best["blocks"])
        r = median(ratios)
        goals.append((f"Web build's reference frame vs. PixiJS's best setting ({PEERS.get(best_label, best_label)}, "
                      f"of {len(pixis)} tried), same Chromium, blocks in turn; median of the blocks",
                      f"≤ {VS_PIXI_GOAL:g}×",
                      f"{r:.2f}× ({fmt_ms(ours)} ms / {fmt_ms(median(block_means(best['blocks'])))} ms)",
                      r <= VS_PIXI_GOAL, span(ratios, "{:.2f}×")))
    else:
        goals.append(("Web reference frame vs. PixiJS's best", f"≤ {VS_PIXI_GOAL:g}×", "PixiJS did not run", False, ""))
    return goals


def web_section(path, desktop_ref):
    doc, scenes, ref, peers = web_figures(path)
    out = ["## 8. In a web browser (the web build in headless Chromium)", ""]
    loads = doc.get("loads", [])
    out.append(f"The scenes of section 1 drawn by the web build's WebGL renderer (`src/platform/web`) through "
               f"`Runtime::render` into an 800 × 480 canvas at a device-pixel ratio of 1 (its drawing buffer kept, "
               f"as the game's page keeps it for partial redraw), in {doc.get('browser', 'Chromium')} (Debian's, "
               f"headless) on `{doc.get('gl_renderer', '?')}`, one pixel read back with `glReadPixels` per frame; "
               f"measured in the same run as the desktop figures. Built by `web/build.sh --bench` (Emscripten, "
               f"`-O2`); `bench/web/run.mjs draw` runs `bench.html` and the peers' pages (`bench/web/peers.html`: "
               f"the same scene, the same rasters made by the browser, one pixel read back) in "
               f"{doc.get('blocks', '?')} blocks of {doc.get('frames_per_block', '?')} frames that take turns, "
               f"each contender in a page and WebGL context of its own. The browser's clock counts in steps of "
               f"0.1 ms. Load average at the start and after each block: {', '.join(loads)}.")
    out.append("")
    out.append("| Frame | Mean (ms) | p99 (ms) | Max (ms) | Frames | Rasterised after the first frame | "
               "Mean of each block (ms) |")
    out.append("|---|---|---|---|---|---|---|")
    for name, label in LABELS.items():
        s = scenes.get(name)
        if not s or not s.get("blocks"):
            out.append(f"| {label} | not measured | | | | | |")
            continue
        frames = all_frames(s["blocks"])
        drawn = "" if s.get("drawn", True) else " (**the art was not drawn**)"
        out.append(f"| {label}{drawn} | {fmt_ms(sum(frames) / len(frames))} | {fmt_ms(rank(frames, 0.99))} | "
                   f"{fmt_ms(max(frames))} | {len(frames)} | {int(s.get('rasters_after_first_frame', 0))} | "
                   f"{' / '.join(fmt_ms(m) for m in block_means(s['blocks']))} |")
    out.append("")
    if ref and ref.get("blocks"):
        ours = median(block_means(ref["blocks"]))
        out.append("The reference frame by each contender, the same blocks in turn:")
        out.append("")
        out.append("| Drawn by | Version | Mean (ms) | p99 (ms) | Web build / it, per block | Frames read back black |")
        out.append("|---|---|---|---|---|---|")
        frames = all_frames(ref["blocks"])
        out.append(f"| The web build | | {fmt_ms(sum(frames) / len(frames))} | {fmt_ms(rank(frames, 0.99))} | | |")
        for p in doc.get("peers", []):
            label = PEERS.get(p["label"], p["label"])
            info = p.get("info", {})
            if info.get("error") or not p.get("blocks"):
                out.append(f"| {label} | {info.get('version', '')} | did not run: {info.get('error', 'no frames')} "
                           "| | | |")
                continue
            pf = all_frames(p["blocks"])
            ratios = per_block_ratio(ref["blocks"], p["blocks"])
            out.append(f"| {label} | {info.get('version', '')} | {fmt_ms(sum(pf) / len(pf))} | {fmt_ms(rank(pf, 0.99))} "
                       f"| {median(ratios):.2f}× ({min(ratios):.2f} … {max(ratios):.2f}) | {p.get('black', 0)} |")
        out.append("")
        if desktop_ref:
            out.append(f"The web build's reference frame takes {ours / desktop_ref['mean_ms']:.2f}× the desktop "
                       f"renderer's ({fmt_ms(ours)} ms against {fmt_ms(desktop_ref['mean_ms'])} ms); both rasterise "
                       "on the CPU here (SwiftShader, llvmpipe). Nearly all of each contender's frame is the "
                       "read-back's wait for SwiftShader to fill the pixels: the web build fills only what its "
                       "covers hold, the background unblended and unfiltered, with one plain shader; the engines "
                       "fill whole quads, blended and filtered, through shaders that choose among many textures.")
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
