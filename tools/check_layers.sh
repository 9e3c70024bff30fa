#!/usr/bin/env bash
# Fails when a layer includes one above it or beside it: the runtime knows no game, platform or
# SDL; the game knows only the runtime (no platform, SDL, librsvg, cairo); the game's ground
# floor (game/core, game/data) knows nothing of the shell and controller (game/app), the screens
# or the levels built on it; the platforms know the runtime but no game (what knows both is
# src/app). Usage: check_layers.sh SRC
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
status=0

forbid() {  # forbid LAYER DESCRIPTION REGEX [ALLOWED]: ALLOWED matches hits that are let pass
    local hits
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($3)" "$src/$1" || true)
    if [ -n "${4:-}" ] && [ -n "$hits" ]; then hits=$(grep -vE "$4" <<<"$hits" || true); fi
    if [ -n "$hits" ]; then
        echo "src/$1 must not include $2:"
        echo "$hits"
        status=1
    fi
}

forbid runtime "game/, platform/, SDL or Emscripten" 'game/|platform/|SDL|librsvg|rsvg|cairo|emscripten|GLES'
forbid game "platform/, SDL or Emscripten" 'platform/|app/|SDL|librsvg|rsvg|cairo|emscripten|GLES'
forbid platform "game/ or app/" 'game/|app/'
# The level framework announces a found cat by an event; the shell in game/app answers it.
forbid game/core "game/app/, game/screens/ or game/levels/" 'game/(app|screens|levels)/'
forbid game/data "game/app/, game/screens/ or game/levels/" 'game/(app|screens|levels)/'
[ $status -eq 0 ] && echo "layers are clean"
exit $status
