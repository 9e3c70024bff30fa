#!/usr/bin/env bash
# Builds the game for the web with Debian's Emscripten into build-web/ (the page, its wasm and
# its packed assets) and prints the folder to serve. Installs what is missing from Debian first;
# pugixml, which Debian ships no wasm build of, is compiled from its Debian source package.
# Usage: web/build.sh [--bench]   (--bench also builds the benchmark page, which needs the reference
# art: ../shared/bench beside the checkout, or $LURKPAW_BENCH_DIR)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
jobs="${LURKPAW_WEB_JOBS:-$(nproc)}"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(emscripten node-acorn cmake make dpkg-dev nlohmann-json3-dev fonts-quicksand librsvg2-bin sox
    libsox-fmt-base)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Emscripten's JavaScript optimiser needs Debian's node packages (acorn) on node's module path.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# pugixml from Debian's source package, unpacked once into build-web/deps.
deps="$out/deps"
pugixml="$(ls -d "$deps"/pugixml-*/src 2>/dev/null | head -n 1 || true)"
if [ -z "$pugixml" ]; then
    if ! apt-get source --print-uris pugixml >/dev/null 2>&1; then
        # Source entries beside the binary ones: the same archives, Types deb-src.
        list=/etc/apt/sources.list.d/lurkpaw-deb-src.sources
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list" >/dev/null
        else
            grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                $sudo tee /etc/apt/sources.list.d/lurkpaw-deb-src.list >/dev/null
        fi
        $sudo apt-get update -qq
    fi
    mkdir -p "$deps"
    (cd "$deps" && apt-get source -qq pugixml >/dev/null)
    pugixml="$(ls -d "$deps"/pugixml-*/src | head -n 1)"
fi

bench=OFF
[ "${1:-}" = --bench ] && bench=ON

start=$(date +%s)
emcmake cmake -S "$root/web" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPUGIXML_SRC="$pugixml" \
    -DLURKPAW_WEB_BENCH="$bench" ${LURKPAW_BENCH_DIR:+-DLURKPAW_BENCH_DIR="$LURKPAW_BENCH_DIR"} >/dev/null
cmake --build "$out" -j "$jobs"
echo "built in $(($(date +%s) - start)) s"
echo "serve it: (cd $out/site && python3 -m http.server 8000), then open http://localhost:8000/"
