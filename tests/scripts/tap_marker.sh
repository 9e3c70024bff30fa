#!/usr/bin/env bash
# A tap on empty space in a level costs a tap and shows that it was counted: the tap marker
# bursts at that point, on top, and the soft tap sound plays.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'wait 5100\nlevel Tutorial_01\nwait 300\ntap 700 100\nwait 50\ntree\n' >"$tmp/s.txt"
"$bin" --headless --trace --seed 7 --data-dir "$tmp/d" --script "$tmp/s.txt" >"$tmp/out"
fail() { echo "$1"; grep -v '^      ' "$tmp/out" | tail -30; exit 1; }
marker=$(grep -E '^    clicker Clicker ' "$tmp/out") || fail "no tap marker"
read -r frame x y w h < <(sed -E 's/.* ([0-9]+)\/16 visible ([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)$/\1 \2 \3 \4 \5/' <<<"$marker")
[ "$frame" -le 4 ] || fail "the marker is at frame $frame, not bursting: $marker"
python3 -c "import sys; x,y,w,h=map(float,sys.argv[1:]); sys.exit(not (w > 10 and abs(x+w/2-700) < 1 and abs(y+h/2-100) < 1))" \
  "$x" "$y" "$w" "$h" || fail "the marker is not at the tap: $marker"
[ "$(grep -E '^    [a-zA-Z_-]+ ' "$tmp/out" | tail -1)" = "$marker" ] || fail "the marker is not drawn on top"
grep -q '^# sound play TapSound loops=0$' "$tmp/out" || fail "no tap sound"
grep -q 'clicksCount TextField visible .* "50"$' "$tmp/out" || fail "the tap was not charged"
echo "1 passed, 0 failed"
