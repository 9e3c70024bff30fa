#!/usr/bin/env bash
# `assetcheck --levels` passes on the shipped episodes, and fails on a level that no class plays
# or that is a clip, naming each with its line of episodes.xml.
set -uo pipefail
check=$1 assets=$2
"$check" --levels --assets "$assets" >/dev/null || { echo "the shipped episodes fail"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data"
ln -s "$(realpath "$assets/library")" "$tmp/library"
cat >"$tmp/data/episodes.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<episodes>
  <episode id="0" icon="MenuItem_1">
    <level id="Tutorial_01"/>
    <level id="NoSuchLevel"/>
    <level id="cutTheRopeA"/>
  </episode>
</episodes>
XML
"$check" --levels --assets "$tmp" >"$tmp/out" 2>&1
code=$?
[ "$code" -eq 1 ] || { echo "exit $code, expected 1"; cat "$tmp/out"; exit 1; }
for want in \
  "episodes.xml:5: level NoSuchLevel has no class" \
  "episodes.xml:6: level cutTheRopeA CatClip (a clip, not a level)" \
  "assetcheck --levels: 3 levels, 2 faults"; do
  grep -qF "$want" "$tmp/out" || { echo "missing: $want"; cat "$tmp/out"; exit 1; }
done
echo ok
