#!/usr/bin/env bash
# A whole first episode through the screens, on the real binary: the bot plays it as a player
# (title, menu, levels, episode-complete, mini-game tapping faces, continue) and records what it
# does; the binary replays that script from a fresh data directory with the same seed and must
# end in the second episode with "ep_taps" holding two budgets, the second the mini-game's.
set -euo pipefail
bin=$1 src=$2
bot=$(dirname "$bin")/bot
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bot" --as-player 1 --seed 5 --quiet --record "$tmp/play.txt" >"$tmp/bot.out" || { cat "$tmp/bot.out"; exit 1; }
budget=$(sed -n 's/^mini-game: next episode budget \(-\?[0-9]*\)$/\1/p' "$tmp/bot.out")
[ -n "$budget" ] || { echo "the bot saw no mini-game result"; cat "$tmp/bot.out"; exit 1; }

{ cat "$tmp/play.txt"; echo "echo STORE"; echo store; echo tree; } >"$tmp/replay.txt"
"$bin" --headless --seed 5 --data-dir "$tmp/data" --script "$tmp/replay.txt" >"$tmp/out"
store=$(sed -n '/^STORE$/{n;p}' "$tmp/out")
taps=$(python3 -c 'import json,sys; print(json.loads(json.loads(sys.argv[1])["key_value"])["ep_taps"])' "$store")
[ "$taps" = "[51, $budget]" ] || { echo "ep_taps is $taps, expected [51, $budget]"; exit 1; }
grep -q '^ *- Bedroom1 ' "$tmp/out" || { echo "the second episode's first level is not on show"; exit 1; }
grep -q '"2-1"' "$tmp/out" || { echo "the tap counter does not show 2-1"; exit 1; }
echo "1 passed, 0 failed"
