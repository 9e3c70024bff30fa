#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/), runs them and writes docs/PERFORMANCE.md.
# Usage: bench/run.sh   (from any folder; needs xvfb-run, hyperfine, python3)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build-bench"
cores="$(nproc)"
# The machine is shared: the build keeps to a few jobs.
jobs="${BENCH_JOBS:-4}"
# The reference art (background.svg, sprite.svg) beside the repository, unless named.
art="${LURKPAW_BENCH_DIR:-$(dirname "$root")/shared/bench}"

for tool in cmake xvfb-run hyperfine python3; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing" >&2; exit 1; }
done
[ -f "$art/background.svg" ] && [ -f "$art/sprite.svg" ] ||
    { echo "bench/run.sh: no reference art in $art (name its folder with LURKPAW_BENCH_DIR)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/lurkpaw-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# GCC 12 at -O3 reports a false -Wrestrict overlap inside std::string's operator+ (GCC bug 105651);
# it stays a warning here so that a compiler fault cannot stop the measurements.
extra_flags="-Wno-error=restrict"

# Only what is measured: a broken tool elsewhere in the tree need not stop the benchmarks.
targets=()
for src in "$here"/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
targets+=(bare_sdl bare_art bot)  # the bare SDL contender, and the play-through bot

echo "== build ($build, Release)"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$extra_flags" \
    -DLURKPAW_TESTS=OFF -DLURKPAW_BENCH=ON -DLURKPAW_BENCH_DIR="$art" &&
    cmake --build "$build" -j "$jobs" --target lurkpaw "${targets[@]}"; } >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    echo "bench/run.sh: the build failed" >&2
    exit 1
fi

export SDL_AUDIODRIVER=dummy

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

bench() {  # name, repetitions, then what the program runs under (if anything)
    local name="$1" reps="$2"
    shift 2
    echo "== $name"
    local spread=()
    # Repetitions of the benchmarks in one program, shuffled, so a burst of load elsewhere on a
    # shared machine lands on all of them rather than on one.
    [ "$reps" -gt 1 ] && spread=(--benchmark_enable_random_interleaving=true)
    "$@" "$build/bench_$name" --benchmark_repetitions="$reps" "${spread[@]}" \
        --benchmark_out="$work/$name.json" --benchmark_out_format=json
}

# The drawing runs on the desktop renderer: SDL's OpenGL renderer on Mesa inside Xvfb. The
# benchmarks with goals report the median of several runs.
bench draw 7 xvfb-run -a -s "-screen 0 1024x768x24"
# A partial frame's cost is mostly llvmpipe handing it to its threads and waiting for the last:
# partial against whole frames again with the threads the game's window asks for.
echo "== draw: partial against whole frames with the window's llvmpipe threads"
LURKPAW_BENCH_THREADS=window xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench_draw" \
    --benchmark_filter=PartVsWhole --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
    --benchmark_out="$work/draw_window.json" --benchmark_out_format=json
echo "== draw: every level's frame, once (the survey that names the heaviest)"
LURKPAW_BENCH_SURVEY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench_draw" --benchmark_filter=Survey \
    --benchmark_out="$work/survey.json" --benchmark_out_format=json >/dev/null
bench step 5
bench game 5
bench hittest 1
bench raster 1
bench mesh 1
bench screenshot 1

echo "== cold start"
script="$work/first-frame.txt"
printf 'screenshot %s\nquit\n' "$work/first-frame.png" >"$script"
mkdir -p "$work/data"
cold="$build/lurkpaw --headless --data-dir $work/data --script $script"
hyperfine --style basic --warmup 3 --runs 30 --shell=none --export-json "$work/coldstart.json" "$cold"
[ -s "$work/first-frame.png" ] || { echo "bench/run.sh: the cold-start run drew no frame" >&2; exit 1; }

# --- The web build: the same reference scene drawn by its WebGL renderer in Debian's headless
# Chromium (SwiftShader, the browser's software GPU), in turn with PixiJS and Phaser drawing it
# (bench/web's locked npm dev dependencies), and the size of the game's page.
echo "== web (headless Chromium)"
web_report=()
site=""
if LURKPAW_WEB_JOBS="$jobs" LURKPAW_BENCH_DIR="$art" "$root/web/build.sh" --bench >"$work/web-build.log" 2>&1 &&
    "$root/tests/web/setup.sh" >>"$work/web-build.log" 2>&1 &&
    (cd "$here/web" && npm ci --no-audit --no-fund --loglevel=error) >>"$work/web-build.log" 2>&1 &&
    LURKPAW_BENCH_DIR="$art" node "$here/web/run.mjs" draw "$root/build-web/site" "$work/web.json"; then
    web_report=(--web "$work/web.json")
    site="$root/build-web/site"
else
    tail -n 30 "$work/web-build.log" >&2
    echo "bench/run.sh: the web benchmark failed; the page is written without it" >&2
fi
# --- end of the web build's block

# The game against a bare SDL program (start, frame, memory), interleaved round by round; the
# window on still screens; the headless play-through of every level (about five minutes).
echo "== against bare SDL and the web page, memory, every screen left alone, the play-through"
xvfb-run -a -s "-screen 0 1024x768x24" "$here/contenders.sh" "$build" "$work/contenders" "$art" "$site"

commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || true)"
if [ -n "$commit" ] && [ -n "$(git -C "$root" status --porcelain -- src bench CMakeLists.txt 2>/dev/null)" ]; then
    commit="$commit with local changes"
fi

flags="$(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=//p' "$build/CMakeCache.txt") $extra_flags"

echo "== report"
python3 "$here/report.py" --results "$work" --out "$root/docs/PERFORMANCE.md" --nproc "$cores" \
    --commit "$commit" --flags "$flags" --load "$load_before / $(cut -d' ' -f1-3 /proc/loadavg)" \
    --cold-command "hyperfine --warmup 3 --runs 30 'lurkpaw --headless --data-dir DIR --script FILE'" \
    ${web_report[@]+"${web_report[@]}"}
echo "wrote $root/docs/PERFORMANCE.md"

# The web build on a phone (Chromium's mobile emulation): its own section, added to the page.
echo "== phone (Chromium's mobile emulation)"
"$here/phone.sh" --no-build || echo "bench/run.sh: the phone benchmark failed; the page has no phone section" >&2
