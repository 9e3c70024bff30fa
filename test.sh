#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and script tests in a normal
# build (with the store kill test) and again under AddressSanitizer + UndefinedBehaviorSanitizer,
# a guided soak of the sanitizer build, the asset check, the format check, each fuzz target for a
# minute, runs of the real window under Xvfb, and the web build played in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
stage() { printf '== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

stage "format"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

stage "build"
# Line tables only: stack traces keep their lines, and the build takes a quarter less.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DLURKPAW_BENCH=OFF >/dev/null
cmake --build build -j"$jobs"

stage "tests"
ctest --test-dir build --output-on-failure -j"$jobs"

stage "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# -O1, as the sanitizers advise: the tests and the soak run about twice as fast as at -O0.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DLURKPAW_SANITIZE=ON \
  -DLURKPAW_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

stage "guided soak under the sanitizers: 100,000 inputs for each of three seeds"
pids=()
for seed in 1 2 3; do
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    python3 tools/soak.py --game build-asan/lurkpaw --inputs 100000 --seed "$seed" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

stage "install"
prefix=$(mktemp -d)
cmake --install build --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/air.tarn.lurkpaw.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/air.tarn.lurkpaw.metainfo.xml" >/dev/null
# The installed binary, run from elsewhere without --assets, finds its own assets.
out=$(cd "$(mktemp -d)" && printf 'wait title\ntree\n' |
  "$prefix/bin/lurkpaw" --headless --trace --data-dir "$(mktemp -d)" --script -)
grep -q "^# assets $prefix/share/lurkpaw$" <<<"$out"
grep -q " HomeScreen " <<<"$out"
rm -rf "$prefix"

stage "fuzzing, a minute a target"
tools/fuzz.sh --seconds 60 --jobs "$jobs"

stage "window smoke run"
xvfb-run -a -s "-screen 0 1024x768x24" build/lurkpaw --data-dir "$(mktemp -d)" --script tools/scripts/smoke.txt
tests/window/window_prefs.sh build/lurkpaw
tests/window/facebook_share.sh build/lurkpaw
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" build/gamepad_check "$PWD/assets"

stage "cover meshes change no pixel: every level, headless and in a window (about 30 s)"
tools/mesh_equality.sh build

stage "web build and a play in headless Chromium"
web/build.sh
tests/web/run.sh build/lurkpaw
echo "all tests passed in $((SECONDS / 60))m$((SECONDS % 60))s"
