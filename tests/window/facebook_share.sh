#!/usr/bin/env bash
# In a real window (under xvfb-run), Facebook on the desktop: a level lost, the game over's
# store button, then the store's share. A stand-in browser (xdg-open first on the PATH) records
# the address handed to it; the trace shows it, and the share's 10 taps reach the stored budget.
# A second visit the same day pays nothing more; and with no xdg-open at all nothing is opened
# and nothing paid.
# Usage: facebook_share.sh BUILD/lurkpaw
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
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
grep '^{"key_value"' <<<"$out" | grepq -F '\"ep_taps\":[61]' || { echo "the share paid nothing"; exit 1; }

# The same day, after a restart, the same way in: the card rests and the budget stays.
out=$(PATH="$tmp/bin:$PATH" SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
  "$bin" --trace --data-dir "$tmp/d" --script "$tmp/share.txt")
grep '^{"key_value"' <<<"$out" | grepq -F '\"ep_taps\":[61]' || { echo "a second share the same day paid"; exit 1; }

# No opener installed: the share page cannot be opened, so it pays nothing.
mkdir "$tmp/empty"
out=$(SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
  env PATH="$tmp/empty" "$bin" --trace --data-dir "$tmp/d2" --script "$tmp/share.txt")
grep -qF "# open failed" <<<"$out" || { echo "no failed open traced"; exit 1; }
grep '^{"key_value"' <<<"$out" | grepq -F '\"ep_taps\":[51]' || { echo "a page never opened paid"; exit 1; }
echo "desktop Facebook share ok"
