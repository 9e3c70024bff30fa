#!/usr/bin/env bash
# Inputs beyond what a script can mean are errors that name their line, never a hang: a wait of
# more than a day of game time, a wait that is no number, and a script that is a folder.
set -uo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { timeout 20 "$bin" --headless --assets "$src/tests/fixtures" --data-dir "$tmp/data" "$@"; }

for w in 86400001 1e15 1e300 inf nan -1; do
  printf 'wait 10\nwait %s\n' "$w" | run --script - >/dev/null 2>"$tmp/err"
  code=$?
  [ "$code" -eq 2 ] || { echo "wait $w: exit $code, expected 2"; cat "$tmp/err"; exit 1; }
  grep -q "^stdin:2: wait " "$tmp/err" || { echo "wait $w: error does not name line 2:"; cat "$tmp/err"; exit 1; }
done
# A long wait within the bound runs (an hour: a day takes seconds even on the fixture).
printf 'wait 3600000\necho after an hour\n' | run --script - 2>/dev/null | grepq -x "after an hour" ||
  { echo "a wait of an hour did not finish"; exit 1; }

mkdir "$tmp/scripts"
run --script "$tmp/scripts" >/dev/null 2>"$tmp/err"
code=$?
[ "$code" -eq 2 ] || { echo "--script DIR: exit $code, expected 2"; exit 1; }
grep -q "cannot open script $tmp/scripts: it is a directory" "$tmp/err" ||
  { echo "--script DIR: stderr does not say so:"; cat "$tmp/err"; exit 1; }
echo ok
