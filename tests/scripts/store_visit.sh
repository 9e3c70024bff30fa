#!/usr/bin/env bash
# A store visit on the simulated Facebook, from the title's Free taps button: a share whose
# dialog fails pays nothing; a share and an invitation that finish pay 10 and 30 into the
# latest unlocked episode's stored budget. Without the simulation, the fb command is refused.
set -euo pipefail
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/script.txt" <<'SCRIPT'
wait title
tap @title.store_btn
wait 300
fb dialog fail
tap @share_btn
wait 1600
echo FAILED
store
tap @share_btn
wait 1100
echo SHARED
store
tap @invite_btn
wait 1100
echo INVITED
store
tree
key back
wait 300
tree
SCRIPT
"$bin" --headless --simulate-facebook --trace --data-dir "$tmp/data" --script "$tmp/script.txt" >"$tmp/out"
# The "ep_taps" of the first `store` output after a marker line.
budgets() { sed -n "/^$1\$/,\$p" "$tmp/out" | sed -n '/^{/{p;q}' |
  python3 -c 'import json,sys; print(json.loads(json.load(sys.stdin)["key_value"])["ep_taps"])'; }
fail() { echo "$1"; grep -v '^ ' "$tmp/out" | tail -40; exit 1; }

[ "$(budgets FAILED)" = "[51]" ] || fail "a failed dialog paid: $(budgets FAILED)"
[ "$(budgets SHARED)" = "[61]" ] || fail "the share paid $(budgets SHARED), expected [61]"
[ "$(budgets INVITED)" = "[91]" ] || fail "the invitation paid $(budgets INVITED), expected [91]"
grep -q 'budget TextField .* "Episode 1: 91 taps"$' "$tmp/out" || fail "the budget line does not show 91"
grep -q '^# facebook dialogRequest "Lurkpaw is awesome" "Play This Game" ""$' "$tmp/out" || fail "no invitation"
grep -q '^ *- HomeScreen ' "$tmp/out" || fail "the back key does not lead home"

printf 'wait 100\nfb dialog ok\n' >"$tmp/plain.txt"
if "$bin" --headless --data-dir "$tmp/data2" --script "$tmp/plain.txt" >/dev/null 2>"$tmp/err"; then
  fail "fb without --simulate-facebook was accepted"
fi
grep -q 'plain.txt:2: fb: steers the simulated Facebook only' "$tmp/err" || fail "unclear refusal: $(cat "$tmp/err")"
echo "1 passed, 0 failed"
