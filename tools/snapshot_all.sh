#!/usr/bin/env bash
# Writes headless screenshots of every level (as it comes in, a few seconds later and after a
# wrong tap) and of every screen the example scripts and the bot reach, into OUT, so that two
# builds can be compared picture for picture: tools/snapshot_all.sh BUILD OUT, then
# `diff -r OUT1 OUT2` (the pictures are byte-identical when nothing a player sees changed).
set -euo pipefail
bin=$(realpath "$1/lurkpaw") bot=$(realpath "$1/bot")
out=$(realpath -m "$2")
src=$(realpath "$(dirname "$0")/..")
mkdir -p "$out/levels" "$out/examples" "$out/bot"

ids=$(grep -o "<level id=\"[^\"]*\"" "$src/assets/data/episodes.xml" | sed "s/.*id=\"\(.*\)\"/\1/" | sort -u)
script=$(mktemp)
{
  echo "wait 13500"
  for id in $ids; do
    echo "level $id"
    echo "wait 200"
    echo "screenshot $out/levels/$id-a.png"
    echo "wait 3000"
    echo "screenshot $out/levels/$id-b.png"
    echo "tap 5 470"
    echo "wait 1500"
    echo "screenshot $out/levels/$id-c.png"
    echo "key back"  # the pause first
    echo "key back"  # then home
    echo "wait 2000"
  done
} >"$script"
"$bin" --headless --seed 7 --data-dir "$(mktemp -d)" --script "$script" >"$out/levels.txt" 2>&1 || true

for s in "$src"/tools/scripts/*.txt; do
  name=$(basename "$s" .txt)
  mkdir -p "$out/examples/$name"
  read -r -a options <<<"$(sed -n 's/^# options: //p' "$s")"
  (cd "$out/examples/$name" && "$bin" --headless --seed 7 "${options[@]}" --data-dir "$(mktemp -d)" \
    --script "$s" >out.txt 2>&1 || true)
done

"$bot" --assets "$src/assets" --seed 7 --shots "$out/bot" --quiet >"$out/bot.txt" 2>&1 || true
rm -f "$script"
echo "$out: $(find "$out" -name '*.png' | wc -l) pictures"
