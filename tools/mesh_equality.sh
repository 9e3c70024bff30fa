#!/usr/bin/env bash
# Every built level drawn with cover meshes (and unfiltered sampling of texel-for-pixel art) and
# with whole, linearly filtered rectangles, compared (after a build):
#  1. the bot's headless screenshots of every level, idle and with the cat found, byte for byte;
#  2. meshcheck through SDL's software renderer (the headless screenshots' path), byte for byte;
#  3. meshcheck in a real window under Xvfb (SDL's OpenGL renderer on llvmpipe), read back. A GPU
#     interpolates texture coordinates per triangle in floating point, so there a pixel may round
#     one step (of 255) apart; a pixel a mesh left out would differ by far more.
# and then partial redraw (only what changed since the last frame) against whole frames, frame
# by frame, through the software renderer and in a window (meshcheck --redraw), byte for byte.
# Usage: tools/mesh_equality.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d "${TMPDIR:-/tmp}/lurkpaw-meshes.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

echo "== headless screenshots of every level (bot --all-levels --shots)"
"$build/bot" --all-levels --seed 1 --quiet --shots "$work/meshes" >/dev/null
LURKPAW_FULL_QUADS=1 "$build/bot" --all-levels --seed 1 --quiet --shots "$work/quads" >/dev/null
shots=$(find "$work/meshes" -name '*.png' | wc -l)
[ "$shots" -gt 0 ] || { echo "mesh_equality: the bot took no screenshots" >&2; exit 1; }
if ! diff -r "$work/meshes" "$work/quads"; then
    echo "mesh_equality: headless screenshots differ" >&2
    exit 1
fi
echo "$shots screenshots identical"

echo "== software renderer, every level"
"$build/meshcheck" --all | tail -n 1

echo "== window (OpenGL under Xvfb), every level"
xvfb-run -a -s "-screen 0 1024x768x24" "$build/meshcheck" --window --all --tolerance 1 | tail -n 2

# Partial redraw against whole frames: every frame of three seconds of every level, byte for byte.
echo "== partial redraw, software renderer, every level"
"$build/meshcheck" --redraw --all | tail -n 1
echo "== partial redraw, window (OpenGL under Xvfb), every level"
xvfb-run -a -s "-screen 0 1024x768x24" "$build/meshcheck" --redraw --window --all | tail -n 2

# The window drawing in part while its size changes (full screen on and off, over a moving hand):
# the frame kept at the old size must not be shown at the new one (an X error would end the run).
echo "== partial redraw while the window changes size"
{
    printf 'wait 13500\nlevel Tutorial_01\nwait 500\n'
    for _ in 1 2 3 4; do printf 'key f11\nwait 400\n'; done
    printf 'frames\nquit\n'
} >"$work/resize.txt"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/lurkpaw" --data-dir "$work/resize-data" --script "$work/resize.txt" |
    grep '^frames' || { echo "mesh_equality: the window ended before its last frame" >&2; exit 1; }
