#!/usr/bin/env bash
# Draws every level of episodes.xml idle (as the player first sees it, a second after it comes in)
# into one labelled picture, in the order of play, ten to a row, so a look tells whether the 139
# levels read as one game and apart from each other; then compares the levels by perceptual hash
# and fails when any two are fewer than 10 of 64 bits apart (the same picture at a glance).
# Usage: tools/contact_sheet.sh [OUT.png] [BUILD_DIR] (default docs/levels.png, build).
# `build/preview --sheet OUT.png SYMBOL...` draws any symbols side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/levels.png}
build=${2:-build}
"$build/preview" --levels --scale 0.25 --columns 10 --sheet "$out" --distinct 10
echo "$out: every level of assets/data/episodes.xml in the order of play"
