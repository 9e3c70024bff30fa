#!/usr/bin/env bash
# `wait title` lets the game run until the title's buttons (Play and Free taps) take taps: on the first start
# (after the splash and the whole intro) and on a later visit (the short intro), so a tap on Play
# right after it leaves the home screen. Where no title comes it is an error naming its line
# once its bound has passed, and it takes no other word.
set -uo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "wait_title: $*"; echo "0 passed, 1 failed"; exit 1; }
run() { timeout 60 "$bin" --headless --assets "$src/assets" --data-dir "$tmp/data" --script - 2>"$tmp/err"; }

out=$(run <<'SCRIPT'
wait title
echo @first
tree
tap @title.play_btn
wait 100
echo @menu
tree
key back
wait title
tap @title.play_btn
wait 100
echo @again
tree
SCRIPT
) || fail "exit $?: $(cat "$tmp/err")"
part() { echo "$out" | awk -v from="@$1" -v to="@$2" '$0==from{on=1;next} $0==to{on=0} on'; }
part first menu | grepq -E '^ +store_btn .* visible ' || fail "the first wait ended before the title's buttons were drawn"
part menu again | grepq -E '^ +- MenuScreen ' || fail "Play right after the first wait did not open the menu"
part again END | grepq -E '^ +- MenuScreen ' || fail "Play right after the wait on a later visit did not open the menu"

# The menu has no title: the wait gives up after a minute of game time, on its own line.
printf 'wait title\ntap @title.play_btn\nwait 600\nwait title\necho never\n' | run >"$tmp/out"
code=$?
[ "$code" -eq 2 ] || fail "wait title on the menu: exit $code, expected 2"
grep -qx "stdin:4: wait title: the title's buttons took no taps within 60000 ms of game time" "$tmp/err" ||
  fail "wait title on the menu: $(cat "$tmp/err")"
grep -q never "$tmp/out" && fail "the script went on after the failed wait"

for line in "wait title now" "wait titles" "wait"; do
  printf '%s\n' "$line" | run >/dev/null
  code=$?
  [ "$code" -eq 2 ] && grep -q "^stdin:1: wait" "$tmp/err" || fail "'$line': exit $code, $(cat "$tmp/err")"
done
echo "1 passed, 0 failed"
