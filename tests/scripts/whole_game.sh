#!/usr/bin/env bash
# The whole game on the real binary: the bot plays all fourteen episodes through the screens
# only (title, menu, every level, episode complete, every mini-game) and records it; the binary
# replays that script from a fresh data folder with the same seed and must end on the end screen,
# the same way twice.
set -euo pipefail
bin=$1
bot=$(dirname "$bin")/bot
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bot" --as-player 14 --seed 5 --quiet --record "$tmp/play.txt" >"$tmp/bot.out" || { cat "$tmp/bot.out"; exit 1; }
grep -q '^the end of the game$' "$tmp/bot.out" || { echo "the bot did not reach the end"; tail "$tmp/bot.out"; exit 1; }
[ "$(grep -c '^mini-game: ' "$tmp/bot.out")" -eq 13 ] || { echo "not every mini-game was played"; exit 1; }

{ cat "$tmp/play.txt"; echo "echo STORE"; echo store; echo tree; } >"$tmp/replay.txt"
for run in 1 2; do
  "$bin" --headless --seed 5 --data-dir "$tmp/data$run" --script "$tmp/replay.txt" >"$tmp/out$run"
  grep -q '^ *- EndScreen ' "$tmp/out$run" || { echo "replay $run does not end on the end screen"; exit 1; }
done
sed -n '/^STORE$/{n;p}' "$tmp/out1" >"$tmp/store1"
sed -n '/^STORE$/{n;p}' "$tmp/out2" >"$tmp/store2"
# Time stamps differ between runs; the budgets must not.
python3 - "$tmp/store1" "$tmp/store2" <<'PY'
import json, sys
a, b = (json.loads(json.loads(open(f).read())["key_value"])["ep_taps"] for f in sys.argv[1:3])
assert len(a) == 14, f"{len(a)} episodes unlocked, expected 14"
assert a == b, f"the two replays differ: {a} / {b}"
PY
echo "1 passed, 0 failed"
