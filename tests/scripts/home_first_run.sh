#!/usr/bin/env bash
# The real binary, headless, from a fresh data directory: the splash leads to the home screen at
# 5 s, the title's Play button answers as soon as it is drawn (before the intro has landed) and
# leaves the home screen, the store holds the first-run keys, and a second start reads no first-run file.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "home_first_run: $*"; echo "0 passed, 1 failed"; exit 1; }

# Markers split the output into the parts checked below.
cat >"$tmp/first.txt" <<'SCRIPT'
wait 5100
echo @splash-done
tree
# The intro is near its end: Play is drawn in its final place, the title not landed yet.
wait 7000
echo @before
tree
tap 400 250
wait 100
echo @played
tree
echo @store
store
SCRIPT
out=$("$bin" --headless --assets "$src/assets" --data-dir "$tmp/data" --script "$tmp/first.txt") ||
    fail "first run exited $?"
part() { echo "$out" | awk -v from="@$1" -v to="@$2" '$0==from{on=1;next} $0==to{on=0} on'; }

part splash-done before | grepq -E '^ +- HomeScreen ' || fail "no HomeScreen after 5.1 s"
before=$(part before played)
echo "$before" | grepq -E '^ +play_btn PlayButton visible ' || fail "play_btn was not drawn before the tap"
frame=$(echo "$before" | sed -nE 's/^ +title Intro ([0-9]+)\/325 .*/\1/p')
[ -n "$frame" ] && [ "$frame" -lt 325 ] || fail "the tap was not before frame 325 (frame '$frame')"
played=$(part played store)
echo "$played" | grepq -E '^ +- HomeScreen ' && fail "Play, drawn, did not leave the home screen"
echo "$played" | grepq -E '^ +- MenuScreen ' || fail "Play did not lead to MenuScreen"

store=$(part store END)
python3 - "$store" <<'PY' || fail "the store lacks the first-run keys: $store"
import json, sys
kv = json.loads(json.loads(sys.argv[1])["key_value"])
stamp = kv.pop("first_play_timestamp")
assert isinstance(stamp, str) and stamp, stamp
assert kv == {"ep_taps": [51], "ad_free": "false", "user_rated": "false",
              "minigame_cat_multiplier": 2, "minigame_dog_multiplier": -1,
              "taps_for_share": "10", "taps_for_invite": "30", "configured": True}, kv
PY
echo "$out" | grepq '^GameSingleton: _configData\[7\]: taps_for_invite | 30$' || fail "first run did not configure"

# A second start on the same data directory reads only the episodes.
second=$(printf 'wait 5100\ntree\n' | "$bin" --headless --assets "$src/assets" --data-dir "$tmp/data" --script -) ||
    fail "second run exited $?"
echo "$second" | grepq '_configData' && fail "the second start read first-run.xml"
echo "$second" | grepq -x '==Loadig Episode==' || fail "the second start did not load the episodes"
echo "$second" | grepq -E '^ +- HomeScreen ' || fail "no HomeScreen on the second start"
echo "1 passed, 0 failed"
