#!/usr/bin/env bash
# Fails when a layer includes one above it or beside it: the runtime knows no game, platform or
# SDL; the game knows only the runtime (no platform, SDL, librsvg, cairo). Usage: check_layers.sh SRC
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
status=0

forbid() {  # forbid LAYER DESCRIPTION REGEX
    local hits
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($3)" "$src/$1" || true)
    if [ -n "$hits" ]; then
        echo "src/$1 must not include $2:"
        echo "$hits"
        status=1
    fi
}

forbid runtime "game/, platform/, SDL or Emscripten" 'game/|platform/|SDL|librsvg|rsvg|cairo|emscripten|GLES'
forbid game "platform/, SDL or Emscripten" 'platform/|app/|SDL|librsvg|rsvg|cairo|emscripten|GLES'
# The level framework announces a found cat by an event; the shell in game/app answers it.
forbid game/core "game/app/" 'game/app/'
[ $status -eq 0 ] && echo "layers are clean"
exit $status
