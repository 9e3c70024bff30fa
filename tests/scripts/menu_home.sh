#!/usr/bin/env bash
# A mouse-only player's way back from the episode menu: its home button leads to the home screen.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'wait 13500\ntap @title.play_btn\nwait 600\necho =MENU\ntree\ntap @home_btn\nwait 300\necho =HOME\ntree\n' >"$tmp/s.txt"
"$bin" --headless --seed 7 --data-dir "$tmp/d" --script "$tmp/s.txt" >"$tmp/out"
fail() { echo "$1"; grep -v '^      ' "$tmp/out" | tail -30; exit 1; }
sed -n '/^=MENU$/,/^=HOME$/p' "$tmp/out" | grepq 'home_btn MenuHomeButton visible' || fail "no home button on the menu"
sed -n '/^=HOME$/,$p' "$tmp/out" | grepq ' - HomeScreen .*visible' || fail "the home button did not lead home"
echo "1 passed, 0 failed"
