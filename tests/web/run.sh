#!/usr/bin/env bash
# Plays the web build (build-web/site, from web/build.sh) in Debian's headless Chromium, driven by
# playwright-core from npm (no browser download), against the headless desktop binary.
# Installs Chromium and the test's npm packages when missing.
# Usage: tests/web/run.sh LURKPAW_BINARY [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$(realpath "$1")"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The locked version, installed again only when it is not the one in node_modules.
if ! (cd "$here" && node -e "const want = require('./package-lock.json').packages['node_modules/playwright-core'];
    process.exit(want.version === require('playwright-core/package.json').version ? 0 : 1)" 2>/dev/null); then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

[ -f "$root/build-web/site/lurkpaw.wasm" ] || { echo "tests/web/run.sh: build the page first: web/build.sh" >&2; exit 1; }
node "$here/web_test.mjs" "$root/build-web/site" "$bin" ${2:+"$2"}
