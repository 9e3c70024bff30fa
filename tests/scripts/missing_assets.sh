#!/usr/bin/env bash
# A missing or empty asset folder stops the game at once, naming the folder, with a non-zero exit.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/empty"
for dir in /nonexistent/lurkpaw-assets "$tmp/empty"; do
  echo "wait 100" | "$bin" --headless --data-dir "$tmp/data" --assets "$dir" --script - >"$tmp/out" 2>"$tmp/err"
  code=$?
  if [ "$code" -eq 0 ]; then echo "--assets $dir: exit 0"; exit 1; fi
  grep -q "no game assets in $dir" "$tmp/err" || { echo "--assets $dir: stderr does not name it:"; cat "$tmp/err"; exit 1; }
done
# A fault in the art reaches standard error as well as the console.
mkdir -p "$tmp/assets/library" && cp -r "$2/assets/data" "$2/assets/sound" "$tmp/assets/"
cat >"$tmp/assets/library/broken.xml" <<'XML'
<library fps="40"><symbol name="Main"><svg src="nowhere/missing.svg"/></symbol></library>
XML
echo "wait 100" | "$bin" --headless --data-dir "$tmp/data2" --assets "$tmp/assets" --script - >"$tmp/out" 2>"$tmp/err"
grep -q "missing.svg" "$tmp/err" || { echo "a missing SVG is not reported on stderr:"; cat "$tmp/err"; exit 1; }
echo "ok"
