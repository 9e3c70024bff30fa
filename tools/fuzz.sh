#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (ASan + UBSan) in build-fuzz/ and runs
# each for SECONDS (default 60) from its seed corpus in tests/fuzz/corpus/, two at a time.
# A crash, a hang (an input over 10 s) or running out of memory fails the run; the input is kept
# in build-fuzz/artifacts/. With --json FILE the figures are written there as well. $JOBS sets the
# parallel jobs of the build (default: one a core). --build DIR takes the targets from a build
# already configured with -DLURKPAW_FUZZ=ON (test.sh's sanitizer build) instead of build-fuzz/.
#
#   tools/fuzz.sh [--seconds N] [--jobs N] [--json FILE] [--build DIR] [TARGET...]
#
# Replay a kept input: build-fuzz/fuzz_TARGET build-fuzz/artifacts/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60 jobs=2 json="" build="" targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --json) json=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(library episodes store script)

if [ -z "$build" ]; then
  build=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLURKPAW_FUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DLURKPAW_TESTS=OFF -DLURKPAW_BENCH=OFF >/dev/null
elif ! grep -q '^LURKPAW_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "tools/fuzz.sh: $build is not a build configured with -DLURKPAW_FUZZ=ON" >&2
  exit 2
fi
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
run() {
  local t=$1
  mkdir -p "$work/$t"
  # New inputs go to a scratch corpus: the committed seeds stay as they are. Per-input leak
  # checks are off (the sanitizer test build checks leaks); a unit over 10 s counts as a hang.
  ASAN_OPTIONS=detect_leaks=0 "$build"/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$build"/artifacts/"$t"- \
    "$work/$t" tests/fuzz/corpus/"$t" >"$work/$t.log" 2>&1
  echo $? >"$work/$t.rc"
}
export -f run
export seconds work build
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'

failed=0
rows=()
for t in "${targets[@]}"; do
  rc=$(cat "$work/$t.rc")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -1)
  cov=$(grep -ao 'cov: [0-9]*' "$work/$t.log" | tail -1 | cut -d' ' -f2)
  crashes=0
  if [ "$rc" -ne 0 ]; then
    crashes=1
    failed=1
    echo "== fuzz_$t failed (exit $rc):"
    grep -aE 'ERROR|SUMMARY|Test unit written' "$work/$t.log" | head -5
  fi
  echo "fuzz_$t: ${execs:-0} executions in ${seconds} s, coverage ${cov:-0}, $crashes crash"
  rows+=("\"$t\": {\"seconds\": $seconds, \"executions\": ${execs:-0}, \"coverage\": ${cov:-0}, \"crashes\": $crashes}")
done
if [ -n "$json" ]; then
  (IFS=,; echo "{${rows[*]}}") | python3 -m json.tool >"$json"
fi
exit $failed
