#!/usr/bin/env bash
# The game against a bare SDL program (and the web build against the desktop), in one run and
# interleaved round by round, so that load from elsewhere on a shared machine falls on all of
# them: the window's start to its first frame against a bare SDL window's and the web page's;
# memory where a player is (the first level paused, reached from the title) and on a level just
# opened, against the bare program drawing the reference frame and the SVG rasteriser alone; then
# every screen of the game left alone for ten seconds, and the headless play-through. (The
# reference frame against bare SDL is bench_draw's, drawn in turn in one window.)
# Writes JSON into OUT (read by report.py). Run by bench/run.sh, under Xvfb.
#
#   bench/contenders.sh BUILD OUT ART_DIR [WEB_SITE]
#
# CONTENDER_ROUNDS (default 7) sets the rounds; CONTENDER_PARTS (default "start memory idle
# playthrough") picks what is measured, e.g. CONTENDER_PARTS="memory playthrough" for the memory
# alone (about a minute a round).
set -euo pipefail

build=$1 out=$2 art=$3 site=${4:-}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
rounds=${CONTENDER_ROUNDS:-7}
parts=" ${CONTENDER_PARTS:-start memory idle playthrough} "
part() { [[ "$parts" == *" $1 "* ]]; }
sample="python3 $here/proc_sample.py"
mkdir -p "$out"
data="$(mktemp -d "${TMPDIR:-/tmp}/lurkpaw-contenders.XXXXXX")"
keeper=""
trap '[ -z "$keeper" ] || kill "$keeper" 2>/dev/null; rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }

loadavg >"$out/load_before.txt"
"$build/bare_art" "$art/background.svg" 1 "$data/background.rgba"
"$build/bare_art" "$art/sprite.svg" 1 "$data/sprite.rgba"
fresh() { rm -rf "$data/d" && mkdir -p "$data/d" && echo "$data/d"; }
# The art a player meets on the way to the pause, for the SVG rasteriser alone.
player_art=("$root"/assets/art/{splash,common,home,menu,tutorial,pause,shell,ui}/*.svg)

# The SVG stack mapped by another program while `what` runs, as on a desktop where other GTK
# programs have the same libraries mapped: their clean pages are then shared, not the game's alone.
# bare_art keeps them until its standard input closes.
with_stack_shared() {
    mkfifo "$data/keep"
    "$build/bare_art" keep "${player_art[@]}" <"$data/keep" >"$data/keep.out" &
    keeper=$!
    exec 7>"$data/keep"
    rm -f "$data/keep"
    for _ in $(seq 1 100); do grep -q '^ready$' "$data/keep.out" && break; sleep 0.1; done
    "$@"
    exec 7>&-
    wait "$keeper" || true
    keeper=""
}
# The X server's pages (and the keeper's) shared with the measured program are left out of its
# own_kb, whatever else runs on the machine (see proc_sample.py).
xserver=$(pgrep -f "^(/usr/bin/)?Xvfb ${DISPLAY:-none}( |$)" | head -1 || true)
memory_round() {  # SUFFIX
    local beside="$xserver${keeper:+ $keeper}"
    PROC_SAMPLE_BESIDE="$beside" $sample "$out/memory_bare$1_$r.json" -- \
        "$build/bare_sdl" hold "$data/background.rgba" "$data/sprite.rgba" 4
    PROC_SAMPLE_BESIDE="$beside" $sample "$out/memory_game$1_$r.json" -- "$build/lurkpaw" --data-dir "$(fresh)" \
        --script "$here/scripts/memory_pause.txt" >/dev/null
}

for r in $(seq 1 "$rounds"); do
    part start || part memory || break
    echo "== round $r of $rounds:$(part start && echo " start")$(part memory && echo " memory")"
    loadavg >"$out/load_round_$r.txt"
    if part start; then
        # Start: exec to the first present (the game with a fresh data folder each time, as a first run).
        hyperfine -N --style none --warmup 2 --runs 10 --export-json "$out/start_$r.json" \
            --prepare "rm -rf $data/s" "$build/bare_sdl start" \
            "$build/lurkpaw --data-dir $data/s --quit-after-first-frame" >/dev/null
        # The web page's start in the same round: a fresh browser context each time.
        if [ -n "$site" ]; then
            node "$here/web/run.mjs" start "$site" "$out/web_start_$r.json" 3 ||
                echo "contenders.sh: the web page's start was not measured" >&2
        fi
    fi
    part memory || continue
    # Memory: the bare program drawing the reference frame at 40 fps; the game where a player is
    # (the first level paused, reached through the menu) and on a level just opened; the SVG
    # rasteriser alone on the art of the way there; then the bare program and the game again with
    # the SVG stack mapped by another program meanwhile.
    memory_round ""
    PROC_SAMPLE_BESIDE="$xserver" $sample "$out/memory_level_$r.json" -- "$build/lurkpaw" --data-dir "$(fresh)" \
        --script "$here/scripts/play_level.txt" >/dev/null
    $sample "$out/memory_art_$r.json" -- "$build/bare_art" hold "${player_art[@]}"
    with_stack_shared memory_round _shared
done

if part idle; then
    echo "== every screen left alone for ten seconds (about five minutes)"
    loadavg >"$out/load_idle_before.txt"
    $sample "$out/idle_screens.json" -- "$build/lurkpaw" --data-dir "$(fresh)" --script "$here/scripts/idle_screens.txt"
    # The two screens with goals of their own again, with llvmpipe's own pool of a thread per core.
    LP_NUM_THREADS="$(nproc)" $sample "$out/idle_pool.json" -- "$build/lurkpaw" --data-dir "$(fresh)" \
        --script "$here/scripts/idle_moving.txt"
    loadavg >"$out/load_idle_after.txt"
fi

part playthrough || { loadavg >"$out/load_after.txt"; exit 0; }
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
loadavg >"$out/load_after.txt"
