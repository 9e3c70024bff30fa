#!/usr/bin/env bash
# Draws every hiding-spot family idle into one picture, so a look tells whether the rooms read as
# one game and apart from each other. Usage: tools/contact_sheet.sh [OUT.png] (after a build).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-contact_sheet.png}
families=(Backyard BedMumbai Bedroom BedroomMumbai Canteen Chinese1_ DhobiGhat DogNBed FishMarketLevel
  PackerMovers RestaurentKitchen RoadSide ShoeShop SlideMumbai StoreRoom YardMumbai)
build/preview --frame 1 --scale 0.5 --columns 4 --sheet "$out" "${families[@]}"
echo "$out: ${families[*]} (left to right, top to bottom)"
