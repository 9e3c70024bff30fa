#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/), runs them and writes docs/PERFORMANCE.md.
# Usage: bench/run.sh   (from any folder; needs xvfb-run, hyperfine, python3)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build-bench"
cores="$(nproc)"

for tool in cmake xvfb-run hyperfine python3; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/lurkpaw-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "== build ($build, Release)"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLURKPAW_TESTS=OFF -DLURKPAW_BENCH=ON &&
    cmake --build "$build" -j "$cores"; } >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    echo "bench/run.sh: the build failed" >&2
    exit 1
fi

export SDL_AUDIODRIVER=dummy

bench() {  # name, then the command's prefix (if any)
    local name="$1"
    shift
    echo "== $name"
    "$@" "$build/bench_$name" --benchmark_out="$work/$name.json" --benchmark_out_format=json
}

# The drawing runs on the desktop renderer: SDL's OpenGL renderer on Mesa inside Xvfb.
bench draw xvfb-run -a -s "-screen 0 1024x768x24"
bench step
bench hittest
bench raster
bench screenshot

echo "== cold start"
script="$work/first-frame.txt"
printf 'screenshot %s\nquit\n' "$work/first-frame.png" >"$script"
mkdir -p "$work/data"
cold="$build/lurkpaw --headless --data-dir $work/data --script $script"
hyperfine --style basic --warmup 3 --runs 30 --shell=none --export-json "$work/coldstart.json" "$cold"
[ -s "$work/first-frame.png" ] || { echo "bench/run.sh: the cold-start run drew no frame" >&2; exit 1; }

commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || true)"
if [ -n "$commit" ] && [ -n "$(git -C "$root" status --porcelain -- src bench CMakeLists.txt 2>/dev/null)" ]; then
    commit="$commit with local changes"
fi

echo "== report"
python3 "$here/report.py" --results "$work" --out "$root/docs/PERFORMANCE.md" --nproc "$cores" \
    --commit "$commit" \
    --cold-command "hyperfine --warmup 3 --runs 30 'lurkpaw --headless --data-dir DIR --script FILE'"
echo "wrote $root/docs/PERFORMANCE.md"
