#!/usr/bin/env bash
# Without a display (and without a sound device) the window build says what is missing and
# exits non-zero at once, instead of playing on in a window nobody can see.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER AUDIODEV=/nonexistent \
  timeout 10 "$bin" --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
code=$?
ms=$((($(date +%s%N) - start) / 1000000))
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] || { echo "exit $code after $ms ms"; cat "$tmp/err"; exit 1; }
grep -q "no display to open the window on" "$tmp/err" || { echo "stderr does not say so:"; cat "$tmp/err"; exit 1; }
# A generous bound for a loaded machine; it takes a few tens of milliseconds.
[ "$ms" -lt 2000 ] || { echo "took $ms ms"; exit 1; }
[ ! -e "$tmp/data/lpw2.json" ] || { echo "the game started anyway"; exit 1; }
echo "ok ($ms ms)"
