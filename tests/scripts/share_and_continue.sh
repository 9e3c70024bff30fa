#!/usr/bin/env bash
# Share and continue on the simulated Facebook: a level played with two taps runs out; the
# first share's dialog fails and the player stays on the game-over screen; the second one (no
# second login) finishes, and the level that was lost comes back with the share's 10 taps,
# which the latest unlocked episode's recorded budget gains too.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/script.txt" <<'SCRIPT'
wait title
level Backyard1 2
wait 100
tap 400 470
tap 400 470
wait 100
echo OVER
tree
fb dialog fail
tap @sharecontinue_btn
wait 1600
echo FAILED
tree
store
tap @sharecontinue_btn
wait 1100
echo RESUMED
tree
store
SCRIPT
"$bin" --headless --simulate-facebook --trace --seed 3 --data-dir "$tmp/data" --script "$tmp/script.txt" >"$tmp/out"
section() { sed -n "/^$1\$/,/^[A-Z]*\$/p" "$tmp/out"; }
# The "ep_taps" of the first `store` output after a marker line.
budgets() { sed -n "/^$1\$/,\$p" "$tmp/out" | sed -n '/^{/{p;q}' |
  python3 -c 'import json,sys; print(json.loads(json.load(sys.stdin)["key_value"])["ep_taps"])'; }
fail() { echo "$1"; cat "$tmp/out" | grep -v '^ ' | tail -40; exit 1; }

section OVER | grepq '^ *- GameOver ' || fail "no game-over screen"
section FAILED | grepq '^ *- GameOver ' || fail "a failed dialog left the game-over screen"
[ "$(budgets FAILED)" = "[51]" ] || fail "a failed dialog changed the budget: $(budgets FAILED)"
section RESUMED | grepq '^ *- Backyard1 ' || fail "the lost level is not back"
section RESUMED | grepq '^    clicks ClickText 1/1 visible' || fail "the tap counter is hidden"
section RESUMED | grepq 'clicksCount TextField .* "10"$' || fail "the level does not resume with 10 taps"
[ "$(budgets RESUMED)" = "[61]" ] || fail "ep_taps is $(budgets RESUMED), expected [61]"
# One login, two feed dialogs with the standard payload; the failure, then the finish.
[ "$(grep -c '^# facebook login "user_about_me, status_update"$' "$tmp/out")" = 1 ] || fail "not one login"
[ "$(grep -c '^# facebook dialogFeed "Lurkpaw" "Do you have what it takes to find all the cats?" ' "$tmp/out")" = 2 ] ||
  fail "not two feed dialogs"
[ "$(grep '^# facebook event fbDialog' "$tmp/out" | tr '\n' ' ')" = \
  "# facebook event fbDialogFailed # facebook event fbDialogFinished " ] || fail "dialog events out of order"
echo "1 passed, 0 failed"
