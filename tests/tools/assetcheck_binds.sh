#!/usr/bin/env bash
# The asset check finds the children that the level tables bind: a spot renamed in its drawing,
# a cat button that does not last the clip that binds it once, an event a scene waits for that
# its clip no longer dispatches, and a prop whose reaction waits for taps drawn as plain art are
# each a fault naming the symbol and the class.
set -uo pipefail
check=$1 assets=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$assets/library" "$tmp/library"
ln -s "$(realpath "$assets/art")" "$tmp/art"
mkdir -p "$tmp/contract"
sed -i 's/name="bObj1"/name="bObjX"/' "$tmp/library/backyard.xml"
sed -i 's/<clip symbol="LurkpawCatButton" name="kittyBtn" x="555" y="272">/<clip symbol="LurkpawCatButton" name="kittyBtn" x="555" y="272" to="70">/' \
  "$tmp/library/reveals.xml"
sed -i 's/dispatch="activateKitty"/dispatch="activateKittyNow"/' "$tmp/library/timed.xml"
sed -i 's|<clip symbol="Level16_CartBox" name="cartBox"|<svg src="reveals/cart_box.svg" name="cartBox"|' "$tmp/library/reveals.xml"
"$check" --assets "$tmp" >"$tmp/out" 2>&1
code=$?
[ "$code" -eq 1 ] || { echo "exit $code, expected 1"; cat "$tmp/out"; exit 1; }
for want in \
  "symbol Backyard: no child \"bObj1\" on frame 1, which HidingSpotScene binds" \
  "symbol Symbol2: child \"kittyBtn\" of frame 1 is gone by frame 77, but RevealScene binds it once for all of them" \
  "symbol Level30: child \"level\" (transmission_level_assets_Symbol1) never dispatches \"activateKitty\", which PlaceCyclingScene waits for" \
  "symbol Symbol2: child \"cartBox\" is plain art, which takes no taps of its own, but RevealScene listens for taps on it (place it as a clip)"; do
  grep -qF "$want" "$tmp/out" || { echo "missing: $want"; cat "$tmp/out"; exit 1; }
done
echo ok
