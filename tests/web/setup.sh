#!/usr/bin/env bash
# Installs what driving the web build in a browser needs, when missing: Debian's Chromium, npm,
# and this folder's locked npm packages (playwright-core, which downloads no browser).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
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
