#!/usr/bin/env bash
# In a real window (under xvfb-run): the window's place and full screen are remembered across
# runs, a remembered size that no longer fits falls back to the default, and the sound toggle
# (the M key) is remembered too. Usage: window_prefs.sh BUILD/lurkpaw
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$bin" --data-dir "$tmp/d" --script "$1" >/dev/null; }
field() { python3 -c "import json,sys; print(json.load(open('$tmp/d/prefs.json'))$1)"; }

printf 'wait 300\nkey m\nkey f11\nwait 300\nquit\n' >"$tmp/first.txt"
run "$tmp/first.txt"
[ "$(field "['window']['fullscreen']")" = True ] || { echo "full screen not remembered"; exit 1; }
[ "$(field "['sound']")" = False ] || { echo "sound toggle not remembered"; exit 1; }

printf 'wait 300\nquit\n' >"$tmp/again.txt"
echo '{"sound":false,"window":{"x":40,"y":30,"width":1000,"height":600,"fullscreen":false}}' >"$tmp/d/prefs.json"
run "$tmp/again.txt"
[ "$(field "['window']['width']")" = 1000 ] || { echo "the remembered size was not used: $(cat "$tmp/d/prefs.json")"; exit 1; }

echo '{"window":{"x":0,"y":0,"width":5000,"height":4000,"fullscreen":false}}' >"$tmp/d/prefs.json"
run "$tmp/again.txt"
[ "$(field "['window']['width']")" = 800 ] || { echo "a size that does not fit was used: $(cat "$tmp/d/prefs.json")"; exit 1; }
echo "window preferences ok"
