#!/usr/bin/env bash
# The asset check fails on a library whose symbols contain themselves or whose numbers are out
# of range, and names each fault with its file, line and attribute.
set -uo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/library" "$tmp/contract" "$tmp/art"
cat >"$tmp/library/loops.xml" <<'XML'
<library fps="40">
  <symbol name="Loop"><clip symbol="Loop"/></symbol>
  <symbol name="Far" frames="2.2e70"><clip symbol="Near" frame="1e99"/></symbol>
  <symbol name="Near"><clip symbol="Far"/></symbol>
</library>
XML
"$check" --assets "$tmp" >"$tmp/out" 2>&1
code=$?
[ "$code" -eq 1 ] || { echo "exit $code, expected 1"; cat "$tmp/out"; exit 1; }
for want in \
  "loops.xml:2: symbol Loop contains itself (Loop -> Loop); its clip Loop is left out" \
  "loops.xml:4: symbol Near contains itself (Far -> Near -> Far); its clip Far is left out" \
  "loops.xml:3: attribute frames=\"2.2e70\" is out of range (1..100000)" \
  "loops.xml:3: attribute frame=\"1e99\" is out of range (0..100000)"; do
  grep -qF "$want" "$tmp/out" || { echo "missing: $want"; cat "$tmp/out"; exit 1; }
done
echo ok
