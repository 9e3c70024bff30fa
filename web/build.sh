#!/usr/bin/env bash
# Builds the game for the web with Debian's Emscripten into build-web/ (the page, its wasm and
# its packed assets) and prints the folder to serve. Installs what is missing from Debian first;
# pugixml, which Debian ships no wasm build of, is compiled from its Debian source package.
# Usage: web/build.sh [--bench] [--werror]   (--bench also builds the benchmark page, which needs
# the reference art: ../shared/bench beside the checkout, or $LURKPAW_BENCH_DIR; --werror makes
# warnings errors, as test.sh asks)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
jobs="${LURKPAW_WEB_JOBS:-$(nproc)}"
bench=OFF werror=OFF
for arg in "$@"; do
    case $arg in
        --bench) bench=ON ;;
        --werror) werror=ON ;;
        *) echo "usage: web/build.sh [--bench] [--werror]" >&2; exit 2 ;;
    esac
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(emscripten node-acorn cmake make dpkg-dev nlohmann-json3-dev fonts-quicksand fonttools librsvg2-bin
    sox libsox-fmt-base zopfli)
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

# pugixml from Debian's source package, unpacked once into build-web/deps. Where the system's apt
# has no source entries, a throw-away apt configuration in build-web/deps/apt, with the same
# archives as source entries, fetches it: the system's apt configuration is left as it is.
deps="$out/deps"
pugixml="$(ls -d "$deps"/pugixml-*/src 2>/dev/null | head -n 1 || true)"
if [ -z "$pugixml" ]; then
    mkdir -p "$deps"
    apt=()
    if ! apt-get source --print-uris pugixml >/dev/null 2>&1; then
        cfg="$deps/apt"
        echo "pugixml: fetching Debian's source package with a throw-away apt configuration in $cfg (the system's is not changed)"
        rm -rf "$cfg"
        mkdir -p "$cfg/sources.list.d" "$cfg/lists/partial" "$cfg/cache/archives/partial"
        # The archives of the binary entries; files of source entries only are left out.
        for f in /etc/apt/sources.list.d/*.sources; do
            if [ -f "$f" ] && grep -qE '^Types:(.* )?deb( |$)' "$f"; then
                sed 's/^Types:.*/Types: deb-src/' "$f" >"$cfg/sources.list.d/$(basename "$f")"
            fi
        done
        { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
            sed -n 's/^deb /deb-src /p' >"$cfg/sources.list"
        apt=(-o Dir::Etc::SourceList="$cfg/sources.list" -o Dir::Etc::SourceParts="$cfg/sources.list.d"
            -o Dir::State::Lists="$cfg/lists" -o Dir::Cache="$cfg/cache" -o APT::Sandbox::User="$(id -un)")
        apt-get "${apt[@]}" update -qq
    fi
    (cd "$deps" && apt-get "${apt[@]}" source -qq pugixml >/dev/null)
    pugixml="$(ls -d "$deps"/pugixml-*/src | head -n 1)"
fi

start=$(date +%s)
emcmake cmake -S "$root/web" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPUGIXML_SRC="$pugixml" \
    -DLURKPAW_WEB_BENCH="$bench" -DLURKPAW_WERROR="$werror" ${LURKPAW_BENCH_DIR:+-DLURKPAW_BENCH_DIR="$LURKPAW_BENCH_DIR"} >/dev/null
cmake --build "$out" -j "$jobs"
echo "built in $(($(date +%s) - start)) s"
echo "serve it: (cd $out/site && python3 -m http.server 8000 --bind 127.0.0.1), then open http://127.0.0.1:8000/"
