#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, when missing: `deps.sh play` only what building
# and playing need; `deps.sh` also what the tests, checks and benchmarks need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev librsvg2-dev libpugixml-dev nlohmann-json3-dev libicu-dev
  fonts-quicksand libgl1-mesa-dri
)
[ "${1:-}" = play ] || packages+=(
  libgtest-dev libgmock-dev libbenchmark-dev clang-format clang libclang-rt-14-dev
  xvfb xauth sox libsox-fmt-all hyperfine python3
  desktop-file-utils appstream openbox x11-utils
  debhelper dpkg-dev lintian mmdebstrap man-db eatmydata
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
