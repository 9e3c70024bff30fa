#!/usr/bin/env bash
# Under Xvfb with a window manager that draws title bars (openbox): the game started three times
# opens its window where it was left each time (within 1 px), from the default place and from a
# remembered one; and the window's class is the menu entry's StartupWMClass, in an entry that
# desktop-file-validate accepts. Usage: window_place.sh BUILD/lurkpaw [SOURCE_DIR]
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
if [ "${1:-}" != --inside ]; then
  bin=$(realpath "$1")
  src=$(realpath "${2:-$(dirname "$0")/../..}")
  exec timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --inside "$bin" "$src"
fi
bin=$2 src=$3
tmp=$(mktemp -d)
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grepq 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grepq 'window id' || { echo "openbox did not start"; exit 1; }

fail() { echo "$1"; exit 1; }
entry="$src/assets/desktop/air.tarn.lurkpaw.desktop"
desktop-file-validate "$entry" || fail "the menu entry does not validate"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wmclass" ] || fail "the menu entry has no StartupWMClass"

# One start: the game talks through pipes; once its window has been up a while, where is its
# inside on the screen (and its class), then it quits and remembers.
start() {
  rm -f "$tmp/in" "$tmp/out"
  mkfifo "$tmp/in" "$tmp/out"
  SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/d" --script - <"$tmp/in" >"$tmp/out" 2>"$tmp/err" &
  local game=$!
  exec 3>"$tmp/in" 4<"$tmp/out"
  printf 'wait 800\necho ready\n' >&3
  local line
  while read -r -t 30 line <&4; do [ "$line" = ready ] && break; done
  [ "$line" = ready ] || fail "the game did not answer: $(cat "$tmp/err")"
  local info
  info=$(xwininfo -name Lurkpaw)
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  class=$(xprop -name Lurkpaw WM_CLASS)
  printf 'quit\n' >&3
  exec 3>&- 4<&-
  wait "$game" || fail "the game exited $?: $(cat "$tmp/err")"
}

three() {
  local first_x first_y
  for run in 1 2 3; do
    start
    if [ "$run" = 1 ]; then
      first_x=$x first_y=$y
    elif [ $((x - first_x)) -gt 1 ] || [ $((first_x - x)) -gt 1 ] ||
         [ $((y - first_y)) -gt 1 ] || [ $((first_y - y)) -gt 1 ]; then
      fail "$1: start $run opened at $x,$y, the first at $first_x,$first_y (remembered: $(cat "$tmp/d/prefs.json"))"
    fi
  done
  echo "$1: three starts at $x,$y"
}

three "default place"
[ "$class" = "WM_CLASS(STRING) = \"$wmclass\", \"$wmclass\"" ] ||
  fail "the window's class ($class) is not the entry's StartupWMClass ($wmclass)"
mkdir -p "$tmp/d"
echo '{"window":{"x":300,"y":200,"width":900,"height":540,"fullscreen":false}}' >"$tmp/d/prefs.json"
three "remembered place"
echo "window place ok"
