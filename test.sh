#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and script tests in a normal
# build (with the store kill test) and again under AddressSanitizer + UndefinedBehaviorSanitizer,
# the asset check, the format check, each fuzz target for a minute, and a smoke run of the real
# window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy

echo "== format"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLURKPAW_BENCH=OFF >/dev/null
cmake --build build -j"$jobs"

echo "== tests"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLURKPAW_SANITIZE=ON -DLURKPAW_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== fuzzing, a minute a target"
tools/fuzz.sh --seconds 60 --jobs "$jobs"

echo "== window smoke run"
xvfb-run -a -s "-screen 0 1024x768x24" build/lurkpaw --data-dir "$(mktemp -d)" --script tools/scripts/smoke.txt
echo "all tests passed"
