#!/usr/bin/env bash
# The first episode with keys only, on the real binary: the bot plays it through the screens with
# the focus ring (direction keys and Enter, no tap), mini-game included, and records it; the binary
# replays that script from a fresh data directory and must reach the second episode.
set -euo pipefail
bin=$1
bot=$(dirname "$bin")/bot
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bot" --as-player 1 --keys --seed 5 --quiet --record "$tmp/play.txt" >"$tmp/bot.out" || { cat "$tmp/bot.out"; exit 1; }
if grep -qE '^(tap|press|move|release) ' "$tmp/play.txt"; then echo "the keys-only play used the pointer"; exit 1; fi
grep -q '^key enter$' "$tmp/play.txt" || { echo "no key was pressed"; exit 1; }
budget=$(sed -n 's/^mini-game: next episode budget \(-\?[0-9]*\)$/\1/p' "$tmp/bot.out")
[ -n "$budget" ] || { echo "the bot saw no mini-game result"; cat "$tmp/bot.out"; exit 1; }

{ cat "$tmp/play.txt"; echo "echo STORE"; echo store; echo tree; } >"$tmp/replay.txt"
"$bin" --headless --seed 5 --data-dir "$tmp/data" --script "$tmp/replay.txt" >"$tmp/out"
store=$(sed -n '/^STORE$/{n;p}' "$tmp/out")
taps=$(python3 -c 'import json,sys; print(json.loads(json.loads(sys.argv[1])["key_value"])["ep_taps"])' "$store")
[ "$taps" = "[51, $budget]" ] || { echo "ep_taps is $taps, expected [51, $budget]"; exit 1; }
grep -q '^ *- Bedroom1 ' "$tmp/out" || { echo "the second episode's first level is not on show"; exit 1; }
echo "1 passed, 0 failed"
