#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLURKPAW_TESTS=OFF -DLURKPAW_BENCH=OFF >/dev/null
cmake --build build --target lurkpaw -j"$(nproc)"
exec build/lurkpaw "$@"
