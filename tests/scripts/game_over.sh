#!/usr/bin/env bash
# Running out of taps: from a fresh start the player picks the first episode and taps the empty
# floor of the first level until the budget is gone; the game-over screen follows.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
{
  echo "wait title"
  echo "tap @title.play_btn"
  echo "wait 600"
  echo "tap @menu.screen_1.MenuItem_1.btn"
  echo "wait 500"
  for i in $(seq 1 60); do echo "tap 700 470"; echo "wait 50"; done
  echo "wait 500"
  echo "tree"
} >"$tmp/script.txt"
out=$("$bin" --headless --seed 3 --data-dir "$tmp/data" --script "$tmp/script.txt")
echo "$out" | grepq '^purr: game over$' || { echo "no game over line"; exit 1; }
echo "$out" | grepq '^ *- GameOver ' || { echo "the game-over screen is not on show"; exit 1; }
echo "$out" | grepq '^    clicks ClickText 1/1 hidden' || { echo "the tap counter should be hidden"; exit 1; }
echo "1 passed, 0 failed"
