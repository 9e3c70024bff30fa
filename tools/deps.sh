#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and be tested, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev librsvg2-dev libpugixml-dev nlohmann-json3-dev libicu-dev
  fonts-quicksand
  libgtest-dev libgmock-dev libbenchmark-dev clang-format clang libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri sox libsox-fmt-all hyperfine python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
