#!/usr/bin/env bash
# The title answers at once: a tap in the first second of the intro jumps it to its end and
# Play then takes a tap; a key in the intro does the same and shows the focus ring on Play.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$1"; grep -v '^      ' "$2" | tail -40; exit 1; }

printf 'wait 5600\ntap 700 100\nwait 100\necho =SKIPPED\ntree\ntap @title.play_btn\nwait 600\necho =PLAYED\ntree\n' >"$tmp/tap.txt"
"$bin" --headless --seed 7 --data-dir "$tmp/a" --script "$tmp/tap.txt" >"$tmp/tap.out"
sed -n '/^=SKIPPED$/,/^=PLAYED$/p' "$tmp/tap.out" | grepq ' title Intro 325/325 visible' ||
  fail "a tap in the intro did not jump it to its end" "$tmp/tap.out"
sed -n '/^=PLAYED$/,$p' "$tmp/tap.out" | grepq ' - MenuScreen .*visible' || fail "Play did not answer" "$tmp/tap.out"

printf 'wait 5600\nkey right\nwait 100\ntree\n' >"$tmp/key.txt"
"$bin" --headless --seed 7 --data-dir "$tmp/b" --script "$tmp/key.txt" >"$tmp/key.out"
grep -q ' title Intro 325/325 visible' "$tmp/key.out" || fail "a key in the intro did not jump it to its end" "$tmp/key.out"
grep -q 'play_btn PlayButton .* focused' "$tmp/key.out" || fail "the ring is not on Play" "$tmp/key.out"
echo "1 passed, 0 failed"
