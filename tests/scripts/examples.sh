#!/usr/bin/env bash
# Every example script under tools/scripts runs headless from a fresh data directory, exits 0
# and writes the screenshots it names. A script's "# options: ..." line adds options it needs.
set -euo pipefail
bin=$(realpath "$1") src=$(realpath "$2")
passed=0 failed=0
for script in "$src"/tools/scripts/*.txt; do
  tmp=$(mktemp -d)
  read -r -a options <<<"$(sed -n 's/^# options: //p' "$script")"
  if (cd "$tmp" && "$bin" --headless "${options[@]}" --data-dir "$tmp/data" --script "$script" >out.txt 2>err.txt); then
    missing=""
    for shot in $(sed -n 's/^screenshot \(.*\)$/\1/p' "$script"); do [ -s "$tmp/$shot" ] || missing="$missing $shot"; done
    if [ -z "$missing" ]; then passed=$((passed + 1)); else echo "$script: no$missing"; failed=$((failed + 1)); fi
  else
    echo "$script failed: $(cat "$tmp/err.txt")"
    failed=$((failed + 1))
  fi
  rm -rf "$tmp"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
