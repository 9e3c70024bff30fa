#!/usr/bin/env bash
# The three back keys on the real binary: Escape in a level pauses and a second Escape resumes the
# same run (level and taps); the back key pauses first and then goes home; a phone's back asks
# before it throws away a run with taps spent; Escape on the home screen asks to leave, and
# Escape on that question stays.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/script.txt" <<'SCRIPT'
wait 13500
tap @title.play_btn
wait 600
tap @menu.screen_1.MenuItem_1.btn
wait 300
tap 700 100
wait 300
echo =PLAYING
tree
key escape
wait 100
echo =PAUSED
tree
key escape
wait 100
echo =RESUMED
tree
key phoneback
wait 100
echo =ASKED
tree
key escape
wait 100
echo =STAYED
tree
key back
wait 100
echo =BACK-PAUSED
tree
key back
wait 100
echo =BACK-HOME
tree
key escape
wait 100
echo =PROMPT
tree
key escape
wait 100
echo =STAYED-HOME
tree
SCRIPT
"$bin" --headless --seed 7 --data-dir "$tmp/data" --script "$tmp/script.txt" >"$tmp/out"
# The tree printed after a marker, up to the next marker.
at() { sed -n "/^=$1\$/,/^=/p" "$tmp/out"; }
fail() { echo "$1"; at "$2" | grep -v '^      ' | head -60; exit 1; }
has() { at "$1" | grepq -E "$2" || fail "$1: no line matching '$2'" "$1"; }
hasnt() { ! at "$1" | grepq -E "$2" || fail "$1: a line matching '$2'" "$1"; }

playing=' - Tutorial_01 .* visible'
has PLAYING "$playing"
has PLAYING 'clicksCount TextField visible .* "50"$'
has PAUSED ' GamePause .* visible'
has PAUSED "$playing"
hasnt RESUMED ' GamePause '
has RESUMED "$playing"
has RESUMED 'clicksCount TextField visible .* "50"$'
has RESUMED 'episode TextField visible .* "1-1"$'
has ASKED 'leave_episode LeaveEpisodePrompt .* visible'
hasnt STAYED ' LeaveEpisodePrompt '
has STAYED 'clicksCount TextField visible .* "50"$'
has BACK-PAUSED ' GamePause .* visible'
has BACK-HOME ' - HomeScreen .* visible'
hasnt BACK-HOME ' GamePause '
has PROMPT 'rate_exit RateExitPrompt .* visible'
has STAYED-HOME 'rate_exit RateExitPrompt .* hidden'
has STAYED-HOME 'contentLoader ContentLoader visible'
has STAYED-HOME ' - HomeScreen .* visible'
echo "1 passed, 0 failed"
