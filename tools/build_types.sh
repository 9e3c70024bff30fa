#!/usr/bin/env bash
# Builds everything (game, tools, tests) with warnings as errors in every CMake build type and
# with a distribution's flags (Debian's own, then -O3 and _FORTIFY_SOURCE=3 on top), with GCC and
# with clang, each in build-types/COMPILER-TYPE/. It stops at the first that fails and says which.
# CI builds Release and the distribution's flags; this is the whole set, for before a release.
#
#   tools/build_types.sh [--jobs N] [gcc|clang]...
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc) compilers=()
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    gcc | clang) compilers+=("$1"); shift ;;
    *) echo "usage: tools/build_types.sh [--jobs N] [gcc|clang]..." >&2; exit 2 ;;
  esac
done
[ ${#compilers[@]} -gt 0 ] || compilers=(gcc clang)

# The flags dpkg-buildflags gives a package, with the optimisation and fortification raised as
# some distributions do.
distro_flags() {
  local cpp cxx ld
  cpp=$(dpkg-buildflags --get CPPFLAGS | sed 's/-D_FORTIFY_SOURCE=[0-9]/-D_FORTIFY_SOURCE=3/')
  cxx=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
  ld=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
  printf '%s\n' "$cpp $cxx -O3" "$ld"
}

for cc in "${compilers[@]}"; do
  case $cc in
    gcc) export CC=gcc CXX=g++ ;;
    clang) export CC=clang CXX=clang++ ;;
  esac
  for type in Debug Release RelWithDebInfo MinSizeRel distribution; do
    dir=build-types/$cc-$type
    start=$SECONDS
    args=(-DLURKPAW_WERROR=ON -DLURKPAW_TESTS=ON -DLURKPAW_BENCH=OFF)
    if [ "$type" = distribution ]; then
      { read -r cxxflags; read -r ldflags; } < <(distro_flags)
      args+=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags")
    else
      args+=(-DCMAKE_BUILD_TYPE="$type")
    fi
    if ! { cmake -S . -B "$dir" "${args[@]}" >/dev/null && cmake --build "$dir" -j"$jobs" >"$dir.log" 2>&1; }; then
      grep -E 'error|warning' "$dir.log" | head -20 >&2 || tail -20 "$dir.log" >&2
      echo "tools/build_types.sh: $cc $type failed (the log: $dir.log)" >&2
      exit 1
    fi
    echo "$cc $type: built in $((SECONDS - start)) s"
  done
done
