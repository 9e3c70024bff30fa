#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and script tests in a Release build
# (with the store kill test), then in one clang build under AddressSanitizer +
# UndefinedBehaviorSanitizer that also holds the fuzz targets; a guided soak of that build, the
# asset check, the format check, each fuzz target for a minute, the installed files, runs of the
# real window under Xvfb, the web build played in headless Chromium, and the Debian package built
# from a clean clone, checked by lintian, installed into a fresh Debian root and played there.
# Warnings are errors in every build here. Each stage's time is printed, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
times=() current="" since=0
finish_stage() {
  [ -n "$current" ] && times+=("$(printf '%5d s  %s' $((SECONDS - since)) "$current")")
  current=""
}
stage() {
  finish_stage
  current=$1 since=$SECONDS
  printf '== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60))
}
summary() {
  local code=$?
  finish_stage
  echo "== stage times ($jobs cores)"
  printf '%s\n' "${times[@]}"
  [ "$code" -eq 0 ] || echo "test.sh failed (exit $code) in the last stage above"
}
trap summary EXIT
# The tests write stores and files by the thousand; their durability against a power cut is not
# what they test (a kill is), so the page cache is not flushed to the disk for them.
nosync=eatmydata
sanitizers=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp)

stage "format"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

stage "build (GCC, Release)"
# The unit tests run as a few GoogleTest shards rather than a process each.
shards=$((2 * jobs))
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLURKPAW_WERROR=ON -DLURKPAW_TEST_SHARDS=$shards >/dev/null
cmake --build build -j"$jobs"

stage "tests"
$nosync ctest --test-dir build --output-on-failure -j"$jobs"

stage "build (clang, AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets)"
# -O1, as the sanitizers advise: the tests and the soak run about twice as fast as at -O0. One
# build serves the tests, the soak and the fuzzers.
CC=clang CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DLURKPAW_SANITIZE=ON -DLURKPAW_FUZZ=ON -DLURKPAW_WERROR=ON -DLURKPAW_MANPAGE=OFF -DLURKPAW_TEST_SHARDS=$shards >/dev/null
cmake --build build-san -j"$jobs"

stage "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
env "${sanitizers[@]}" $nosync ctest --test-dir build-san --output-on-failure -j"$jobs"

stage "guided soak under the sanitizers: 100,000 inputs for each of three seeds"
pids=()
for seed in 1 2 3; do
  env "${sanitizers[@]}" $nosync python3 tools/soak.py --game build-san/lurkpaw --inputs 100000 --seed "$seed" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

stage "install"
prefix=$(mktemp -d)
cmake --install build --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/air.tarn.lurkpaw.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/air.tarn.lurkpaw.metainfo.xml" >/dev/null
man --warnings -l "$prefix/share/man/man6/lurkpaw.6" 2>&1 >/dev/null | { ! grep .; }
# The installed binary, run from elsewhere without --assets, finds its own assets.
out=$(cd "$(mktemp -d)" && printf 'wait title\ntree\n' |
  "$prefix/bin/lurkpaw" --headless --trace --data-dir "$(mktemp -d)" --script -)
grep -q "^# assets $prefix/share/lurkpaw$" <<<"$out"
grep -q " HomeScreen " <<<"$out"
rm -rf "$prefix"

stage "fuzzing, a minute a target"
tools/fuzz.sh --build build-san --seconds 60 --jobs "$jobs"

stage "window smoke run"
xvfb-run -a -s "-screen 0 1024x768x24" build/lurkpaw --data-dir "$(mktemp -d)" --script tools/scripts/smoke.txt
tests/window/window_prefs.sh build/lurkpaw
tests/window/resize_redraw.sh build/lurkpaw
tests/window/window_place.sh build/lurkpaw
tests/window/facebook_share.sh build/lurkpaw
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" build/gamepad_check "$PWD/assets"

stage "cover meshes change no pixel: every level, headless and in a window (about 30 s)"
tools/mesh_equality.sh build

stage "web build and a play in headless Chromium"
web/build.sh --werror
tests/web/run.sh build/lurkpaw

stage "Debian package: built from a clean clone, lintian, installed into a fresh root and played"
# The distribution's flags, raised to -O3 and _FORTIFY_SOURCE=3, with warnings as errors.
tools/package_check.sh --strict

trap - EXIT
summary
echo "all tests passed in $((SECONDS / 60))m$((SECONDS % 60))s"
