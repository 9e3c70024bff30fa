#!/usr/bin/env bash
# Makes the README's pictures (docs/home.png, docs/level.png) with the real binary, headless.
# Usage: tools/docs_screenshots.sh (after a build).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build/lurkpaw --headless --quiet --seed 1 --data-dir "$tmp/data" --screenshot-scale 1 --script - <<SCRIPT
wait 13500
screenshot docs/home.png
level Backyard1
wait 200
tap @bObj1
wait 900
screenshot docs/level.png
SCRIPT
echo "docs/home.png docs/level.png"
