#!/usr/bin/env bash
# The game against a bare SDL program, in one run and interleaved round by round, so that load from
# elsewhere on a shared machine falls on both: the window's start to its first frame and resident
# memory while a level is played (the reference frame against bare SDL is bench_draw's, drawn in
# turn in one window); then the window's CPU on still screens and the headless play-through.
# Writes JSON into OUT (read by report.py). Run by bench/run.sh, under Xvfb.
#
#   bench/contenders.sh BUILD OUT ART_DIR
set -euo pipefail

build=$1 out=$2 art=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rounds=${CONTENDER_ROUNDS:-7}
sample="python3 $here/proc_sample.py"
mkdir -p "$out"
data="$(mktemp -d "${TMPDIR:-/tmp}/lurkpaw-contenders.XXXXXX")"
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy

cut -d' ' -f1-3 /proc/loadavg >"$out/load_before.txt"
"$build/bare_art" "$art/background.svg" 1 "$data/background.rgba"
"$build/bare_art" "$art/sprite.svg" 1 "$data/sprite.rgba"
fresh() { rm -rf "$data/d" && mkdir -p "$data/d" && echo "$data/d"; }

for r in $(seq 1 "$rounds"); do
    echo "== round $r of $rounds: start, memory"
    # Start: exec to the first present (the game with a fresh data folder each time, as a first run).
    hyperfine -N --style none --warmup 2 --runs 10 --export-json "$out/start_$r.json" \
        --prepare "rm -rf $data/s" "$build/bare_sdl start" \
        "$build/lurkpaw --data-dir $data/s --quit-after-first-frame" >/dev/null
    # Memory: the bare program drawing the reference frame at 40 fps, the game playing a level.
    $sample "$out/memory_bare_$r.json" -- "$build/bare_sdl" hold "$data/background.rgba" "$data/sprite.rgba" 4
    $sample "$out/memory_game_$r.json" -- "$build/lurkpaw" --data-dir "$(fresh)" \
        --script "$here/scripts/play_level.txt" >/dev/null
done

echo "== still screens: a paused level, the title after its intro"
$sample "$out/idle_paused.json" -- "$build/lurkpaw" --data-dir "$(fresh)" --script "$here/scripts/idle_paused.txt"
$sample "$out/idle_title.json" -- "$build/lurkpaw" --data-dir "$(fresh)" --script "$here/scripts/idle_title.txt"

echo "== headless play-through of every level"
"$build/bot" --as-player 14 --seed 5 --quiet --record "$data/play.txt" >"$data/bot.out"
grep -q '^the end of the game$' "$data/bot.out" || { echo "contenders.sh: the bot did not reach the end" >&2; exit 1; }
{ cat "$data/play.txt"; echo "echo mark end"; } >"$data/replay.txt"
awk '$1 == "wait" { ms += $2 } END { printf "{\"game_ms\": %d, \"levels\": %d}\n", ms, levels }' \
    levels="$(grep -c '^level ' "$data/bot.out" || true)" "$data/replay.txt" >"$out/playthrough.json"
for r in 1 2 3; do
    $sample "$out/headless_$r.json" -- "$build/lurkpaw" --headless --seed 5 --data-dir "$(fresh)" \
        --script "$data/replay.txt"
done
cut -d' ' -f1-3 /proc/loadavg >"$out/load_after.txt"
