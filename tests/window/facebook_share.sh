#!/usr/bin/env bash
# In a real window (under xvfb-run), Facebook on the desktop: a level lost, the game over's
# store button, then the store's share. A stand-in browser (xdg-open first on the PATH) records
# the address handed to it; the trace shows it, and the share's 10 taps reach the stored budget.
# Usage: facebook_share.sh BUILD/lurkpaw
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$tmp" >"$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
printf 'wait 500\nlevel Backyard1 1\nwait 200\ntap 400 470\nwait 200\ntap @store_btn\nwait 200\ntap @share_btn\nwait 300\nstore\n' >"$tmp/share.txt"
out=$(PATH="$tmp/bin:$PATH" SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
  "$bin" --trace --data-dir "$tmp/d" --script "$tmp/share.txt")
share='https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dair.tarn.lurkpaw'
grep -qxF "# open $share" <<<"$out" || { echo "no share page traced"; exit 1; }
grep -qxF "$share" "$tmp/opened" || { echo "the browser was not handed the share page"; exit 1; }
grep '^{"key_value"' <<<"$out" | grep -qF '\"ep_taps\":[61]' || { echo "the share paid nothing"; exit 1; }
echo "desktop Facebook share ok"
