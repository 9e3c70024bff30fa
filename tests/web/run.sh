#!/usr/bin/env bash
# Checks how the web build packs the assets (tests/web/site_test.mjs), then plays the build
# (build-web/site, from web/build.sh) in Debian's headless Chromium: against the headless desktop
# binary (tests/web/web_test.mjs), then as a phone (tests/web/phone_test.mjs); each file says
# what it checks.
# Usage: tests/web/run.sh LURKPAW_BINARY [OUT_DIR]   (OUT_DIR keeps the screenshots)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$(realpath "$1")"
"$here/setup.sh"
[ -f "$root/build-web/site/lurkpaw.wasm" ] || { echo "tests/web/run.sh: build the page first: web/build.sh" >&2; exit 1; }
status=0
node "$here/site_test.mjs" || status=1
node "$here/web_test.mjs" "$root/build-web/site" "$bin" ${2:+"$2"} || status=1
node "$here/phone_test.mjs" "$root/build-web/site" ${2:+"$2/phone"} || status=1
exit $status
