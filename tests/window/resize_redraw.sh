#!/usr/bin/env bash
# In a real window (under xvfb-run): the window keeps drawing in part (a level whose pointing hand
# always moves) while it is resized from outside again and again, at random sizes and moments,
# back and forth within a few milliseconds, bigger and smaller than the frame kept, and turned
# full screen and back by the game itself; first with no window manager (each resize lands at
# once), then under openbox (it answers each request). A copy of the kept frame at a size the
# back buffer no longer has would be an X error, which ends the program before its last frame.
# Usage: resize_redraw.sh BUILD/lurkpaw [ROUNDS]
set -euo pipefail
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
if [ "${1:-}" != --inside ]; then
  bin=$(realpath "$1")
  exec timeout 300 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --inside "$bin" "${2:-300}"
fi
bin=$2 rounds=$3
tmp=$(mktemp -d)
wm=
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

# Resizes the window named Lurkpaw ROUNDS times through Xlib, as a window manager or another
# program may: pauses of 0 to 20 ms, and every fifth a size and straight back to the one before.
cat >"$tmp/resize.py" <<'EOF'
import ctypes, random, subprocess, sys, time
rounds, seed = int(sys.argv[1]), int(sys.argv[2])
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
win = None
for _ in range(200):
    out = subprocess.run(["xwininfo", "-name", "Lurkpaw"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "Window id:" in line:
            win = int(line.split()[3], 16)
    if win:
        break
    time.sleep(0.05)
if not win:
    sys.exit("resize.py: no window named Lurkpaw")
d = x.XOpenDisplay(None)
rng = random.Random(seed)
last = (800, 480)
for i in range(rounds):
    size = (rng.randint(120, 1280), rng.randint(80, 800))
    x.XResizeWindow(d, win, *size)
    x.XFlush(d)
    if i % 5 == 4:
        time.sleep(rng.uniform(0, 0.004))
        x.XResizeWindow(d, win, *last)
        x.XFlush(d)
    else:
        last = size
    time.sleep(rng.uniform(0, 0.02))
x.XSync(d, 0)
EOF

run() {  # name seed: the game in a moving level, resized from outside meanwhile
  local name=$1 seed=$2
  # Full screen on and off every 0.7 s by the game's own key, for longer than the resizing
  # takes (at most 14 ms a round), then the frames drawn.
  {
    printf 'wait 2000\nlevel Tutorial_01\nwait 500\necho resizing\n'
    for _ in $(seq $((rounds * 14 / 700 + 2))); do printf 'wait 700\nkey f11\n'; done
    printf 'wait 1000\nframes\nquit\n'
  } >"$tmp/$name.txt"
  "$bin" --data-dir "$tmp/$name-data" --script "$tmp/$name.txt" >"$tmp/$name.out" 2>&1 &
  local game=$!
  for _ in $(seq 200); do
    grep -q '^resizing' "$tmp/$name.out" && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.05
  done
  # It fails too once the window is gone: the game's end, below, says why.
  local resized=0
  python3 "$tmp/resize.py" "$rounds" "$seed" 2>"$tmp/$name.resize" || resized=$?
  local rc=0
  wait "$game" || rc=$?
  if [ "$rc" -ne 0 ] || ! grepq '^frames' <"$tmp/$name.out"; then
    echo "resize_redraw ($name): the window ended before its last frame (exit $rc)"
    tail -n 8 "$tmp/$name.out"
    exit 1
  fi
  [ "$resized" -eq 0 ] || { echo "resize_redraw ($name): the resizing failed"; cat "$tmp/$name.resize"; exit 1; }
  # Partial frames were drawn meanwhile, or the test proved nothing.
  local part
  part=$(awk '$1 == "frames" { p = $3 } END { print p + 0 }' "$tmp/$name.out")
  echo "resize_redraw ($name): $(grep '^frames' "$tmp/$name.out" | tail -n 1) (whole, in part, area)"
  [ "$part" -gt 0 ] || { echo "resize_redraw ($name): no frame was drawn in part"; exit 1; }
}

run bare 1
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grepq 'window id' && break
  sleep 0.1
done
run openbox 2
echo "resize while drawing in part ok"
