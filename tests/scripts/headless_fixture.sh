#!/usr/bin/env bash
# The real binary, headless, on the fixture library: a tap plays the door, a screenshot is
# written at 800 x 480, the tree shows the clip's frame, and a bad script line fails by number.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/play.txt" <<SCRIPT
# a comment, then the door (a child of the root clip) is tapped and allowed to play
wait 100
tap @/door
wait 100
tree
screenshot $tmp/shot.png
screenshot $tmp/again.png
frames
echo finished
SCRIPT
# The fixture door stops on frame 1 and plays on nothing by itself; tapping it does nothing
# either (no code is bound), so the point here is the run, the tree and the picture.
out=$("$bin" --headless --assets "$src/tests/fixtures" --data-dir "$tmp/data" --script "$tmp/play.txt")
echo "$out" | grepq '^    door Door 1/12 visible 400,200,60,40$' || { echo "tree lacks the door: $out"; exit 1; }
echo "$out" | grepq '"Hello"' || { echo "tree lacks the text field"; exit 1; }
echo "$out" | tail -n 1 | grepq -x finished
# The same picture again draws nothing: one frame drawn whole, none in part.
echo "$out" | grepq -x 'frames 1 0 0' || { echo "frames: $(echo "$out" | grep frames)"; exit 1; }
cmp -s "$tmp/shot.png" "$tmp/again.png" || { echo "the second screenshot differs"; exit 1; }
size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$tmp/shot.png")
[ "$size" = "800 480" ] || { echo "screenshot is $size"; exit 1; }

# An unknown command stops the run with a non-zero code and names its line.
printf 'wait 10\nfly away\n' >"$tmp/bad.txt"
set +e
"$bin" --headless --assets "$src/tests/fixtures" --data-dir "$tmp/data" --script "$tmp/bad.txt" 2>"$tmp/err" >/dev/null
code=$?
set -e
[ $code -ne 0 ] || { echo "bad script exited 0"; exit 1; }
grep -q "bad.txt:2: unknown command \"fly\"" "$tmp/err" || { echo "error does not name the line: $(cat "$tmp/err")"; exit 1; }

# A path that finds nothing is an error too; standard input works as a script.
set +e
echo 'tap @nothing.here' | "$bin" --headless --assets "$src/tests/fixtures" --data-dir "$tmp/data" --script - 2>"$tmp/err" >/dev/null
code=$?
set -e
[ $code -ne 0 ] && grep -q 'stdin:1: tap @nothing.here' "$tmp/err" || { echo "missing path not reported"; exit 1; }
echo "1 passed, 0 failed"
