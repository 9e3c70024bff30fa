#!/usr/bin/env bash
# The version has one source, CMake's project version: --version prints it, the metainfo's
# release list and the manual page made beside the binary carry it, and the Debian package's
# changelog is at it.
set -uo pipefail
bin=$1 src=$2
build=$(dirname "$(realpath "$bin")")
fail() { echo "version: $*"; echo "0 passed, 1 failed"; exit 1; }

want=$(sed -nE 's/^project\(lurkpaw VERSION ([0-9.]+) .*/\1/p' "$src/CMakeLists.txt")
[ -n "$want" ] || fail "no project version in CMakeLists.txt"
[ "$("$bin" --version)" = "lurkpaw $want" ] || fail "--version says '$("$bin" --version)', not 'lurkpaw $want'"
grep -q "<release version=\"$want\" date=\"[0-9-]*\"/>" "$build/air.tarn.lurkpaw.metainfo.xml" ||
  fail "the metainfo's releases do not list $want"
if [ -f "$build/lurkpaw.6" ]; then
  grep -q "^\.TH LURKPAW 6 \"[0-9-]*\" \"lurkpaw $want\"" "$build/lurkpaw.6" || fail "the manual page is not of $want"
fi
# The package's own version: the upstream part, before any Debian revision.
package=$(sed -nE '1s/^lurkpaw \(([^)-]+)(-[^)]*)?\).*/\1/p' "$src/debian/changelog")
[ "$package" = "$want" ] || fail "debian/changelog is at '$package', CMake at $want"
echo "1 passed, 0 failed"
