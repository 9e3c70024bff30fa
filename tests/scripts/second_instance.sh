#!/usr/bin/env bash
# Two games on one data folder: while one plays, a second start is refused with a message naming
# the folder and the first game's process, and leaves the progress alone; once the first is
# killed (SIGKILL: no chance to tidy up), the next start plays and saves at once.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
holder=""
cleanup() {
  [ -n "$holder" ] && kill -KILL "$holder" 2>/dev/null
  exec 3>&- 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "second_instance: $*"; echo "0 passed, 1 failed"; exit 1; }

# The first game reads its script from a pipe that stays open, so it plays on until killed.
mkfifo "$tmp/in"
"$bin" --headless --assets "$src/assets" --data-dir "$tmp/data" --script - <"$tmp/in" >"$tmp/first.out" 2>&1 &
holder=$!
exec 3>"$tmp/in"
printf 'wait 5100\necho @ready\n' >&3
for _ in $(seq 1 200); do
  grep -q '^@ready$' "$tmp/first.out" && break
  sleep 0.05
done
grep -q '^@ready$' "$tmp/first.out" || fail "the first game did not start: $(cat "$tmp/first.out")"
before=$(cat "$tmp/data/lpw2.json")

set +e
printf 'wait 5100\ntree\n' | "$bin" --headless --assets "$src/assets" --data-dir "$tmp/data" --script - \
  >"$tmp/second.out" 2>"$tmp/second.err"
code=$?
set -e
[ "$code" = 1 ] || fail "the second game exited $code, not 1"
grep -q "^lurkpaw: another Lurkpaw (process $holder) is playing on the progress in $tmp/data; close it first" \
  "$tmp/second.err" || fail "the refusal does not say who holds the folder: $(cat "$tmp/second.err")"
[ -s "$tmp/second.out" ] && fail "the refused game played: $(head -3 "$tmp/second.out")"
[ "$(cat "$tmp/data/lpw2.json")" = "$before" ] || fail "the refused game changed the store"

kill -KILL "$holder"
wait "$holder" 2>/dev/null || true
holder=""
out=$(printf 'wait 5100\ntree\n' | "$bin" --headless --trace --assets "$src/assets" --data-dir "$tmp/data" --script - \
  2>"$tmp/third.err") || fail "the start after the kill exited $?: $(cat "$tmp/third.err")"
echo "$out" | grepq -E '^ +- HomeScreen ' || fail "the start after the kill did not reach the home screen"
grep -q "another Lurkpaw" "$tmp/third.err" && fail "the kill left the folder locked"
echo "$out" | grepq '^# store written lpw2$' || fail "the start after the kill did not save"
echo "1 passed, 0 failed"
