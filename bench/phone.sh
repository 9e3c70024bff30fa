#!/usr/bin/env bash
# The web build on a phone: builds it with the benchmark page (web/build.sh --bench), measures it
# in Chromium's mobile emulation through the DevTools protocol (bench/web/phone.mjs: the first
# start over a slow network, the download, every frame of the reference scene and of every
# level with the CPU slowed 4x) and writes the phone section of docs/PERFORMANCE.md
# (bench/web/phone_report.py). A few minutes; run it on a quiet machine.
# Usage: bench/phone.sh [--no-build]   (the reference art: ../shared/bench, or $LURKPAW_BENCH_DIR)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" != --no-build ]; then
    "$root/web/build.sh" --bench >"$work/web-build.log" 2>&1 || { tail -n 30 "$work/web-build.log" >&2; exit 1; }
fi
"$root/tests/web/setup.sh"
node "$here/web/phone.mjs" "$root/build-web/site" "$work/phone.json"
commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || true)"
if [ -n "$commit" ] && [ -n "$(git -C "$root" status --porcelain -- src web bench 2>/dev/null)" ]; then
    commit="$commit with local changes"
fi
python3 "$here/web/phone_report.py" --results "$work/phone.json" --doc "$root/docs/PERFORMANCE.md" --commit "$commit"
echo "wrote the phone section of $root/docs/PERFORMANCE.md"
