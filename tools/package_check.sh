#!/usr/bin/env bash
# Builds the Debian package from a clean clone of the committed HEAD, checks it with lintian (no
# error, no warning), installs it with apt-get into a fresh Debian root made by mmdebstrap, as a
# player would (`apt-get install ./lurkpaw_*.deb`), and there plays the installed
# /usr/games/lurkpaw headless, from another folder, to the home screen.
#
#   tools/package_check.sh [--strict] [--keep DIR]
#
# --strict builds with the distribution's flags raised as the strictest distributions do (-O3,
# _FORTIFY_SOURCE=3) and warnings as errors; --keep DIR keeps the package and its logs there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
strict=0 keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --strict) strict=1; shift ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: tools/package_check.sh [--strict] [--keep DIR]" >&2; exit 2 ;;
  esac
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
jobs=$(nproc)

work=$(mktemp -d "${TMPDIR:-/tmp}/lurkpaw-package.XXXXXX")
trap '$sudo rm -rf "$work"' EXIT
fail() { echo "tools/package_check.sh: $*" >&2; exit 1; }

[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  echo "(the package is made of the commit $(git -C "$root" rev-parse --short HEAD): edits not committed are not in it)"
git clone -q "$root" "$work/lurkpaw"
version=$(dpkg-parsechangelog -l "$work/lurkpaw/debian/changelog" -S Version)

flags=()
if [ "$strict" -eq 1 ]; then
  flags=(DEB_CPPFLAGS_STRIP=-D_FORTIFY_SOURCE=2 DEB_CPPFLAGS_APPEND=-D_FORTIFY_SOURCE=3
    "DEB_CXXFLAGS_APPEND=-O3 -Werror")
fi
start=$SECONDS
(cd "$work/lurkpaw" && env "${flags[@]}" dpkg-buildpackage -us -uc -b -j"$jobs") >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "dpkg-buildpackage failed"; }
deb="$work/lurkpaw_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") was made"
echo "built $(basename "$deb") in $((SECONDS - start)) s"

# Info tags are shown, not failed: the game's own misspelt texts ("Writting") are one.
status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (exit $status)"
echo "lintian: no error, no warning"

# A fresh root of the same Debian release: apt and what it needs, nothing else.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
start=$SECONDS
$sudo env deb="$deb" mmdebstrap --quiet --variant=apt \
  --customize-hook='cp "$deb" "$1/tmp/"' \
  --customize-hook='chroot "$1" sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(basename "$deb")"' \
  --customize-hook='chroot "$1" sh -c "mkdir -p /tmp/elsewhere && cd /tmp/elsewhere && /usr/games/lurkpaw --version &&
    printf \"wait title\ntree\n\" | /usr/games/lurkpaw --headless --trace --data-dir /tmp/data --script -" >"$1/../run.txt" 2>&1' \
  --customize-hook='chroot "$1" dpkg -L lurkpaw >"$1/../files.txt"' \
  "$suite" "$work/root" >"$work/install.log" 2>&1 ||
  { tail -n 40 "$work/install.log" >&2; cat "$work/run.txt" 2>/dev/null >&2; fail "installing or running the package failed"; }
echo "installed with apt-get into a fresh $suite root and ran in $((SECONDS - start)) s"

grep -qx "lurkpaw $version" "$work/run.txt" || fail "--version does not say $version: $(head -n 1 "$work/run.txt")"
grep -qx "# assets /usr/share/games/lurkpaw" "$work/run.txt" ||
  fail "the installed game did not take its assets from /usr/share/games/lurkpaw: $(grep '^# assets' "$work/run.txt")"
grep -qE '^ +- HomeScreen ' "$work/run.txt" || fail "the installed game did not reach the home screen"
for f in /usr/games/lurkpaw /usr/share/applications/air.tarn.lurkpaw.desktop \
  /usr/share/metainfo/air.tarn.lurkpaw.metainfo.xml /usr/share/icons/hicolor/scalable/apps/air.tarn.lurkpaw.svg \
  /usr/share/man/man6/lurkpaw.6.gz /usr/share/doc/lurkpaw/copyright; do
  grep -qx "$f" "$work/files.txt" || fail "the package has no $f"
done
echo "the installed /usr/games/lurkpaw $version reached the home screen from another folder"

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$deb" "$work"/*.log "$work/run.txt" "$keep/"
fi
