#!/usr/bin/env bash
# Storage that refuses the progress (the data folder is a file; the store is a folder and cannot
# be read) is said on standard error and, once, in the window: the tree shows the small
# "progress cannot be saved" notice, which leaves by itself. A folder that takes the writes shows
# no notice.
set -euo pipefail
# A grep -q that leaves before the end of its input would fail the pipe (SIGPIPE) under
# pipefail: this one reads it all first.
grepq() { local text; text=$(cat); grep -q "$@" <<<"$text"; }
bin=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "unsaved_progress: $*"; echo "0 passed, 1 failed"; exit 1; }

script='wait 300
echo @early
tree
wait 9000
echo @late
tree
'
run() {  # data dir, name
  out=$(printf '%s' "$script" | "$bin" --headless --assets "$src/assets" --data-dir "$1" --script - 2>"$tmp/err") ||
    fail "$2: exited $?"
  early=$(echo "$out" | awk '$0=="@early"{on=1;next} $0=="@late"{on=0} on')
  late=$(echo "$out" | awk '$0=="@late"{on=1;next} on')
}

touch "$tmp/file"
mkdir -p "$tmp/unreadable/lpw2.json"
for case in "file/data:the folder is a file" "unreadable:the store cannot be read"; do
  dir=$tmp/${case%%:*} name=${case#*:}
  run "$dir" "$name"
  [ "$(echo "$early" | grep -c '^  saveNotice SaveNotice ')" = 1 ] || fail "$name: no notice on the stage: $early"
  echo "$early" | grepq '^    message TextField visible .*"progress cannot be saved"$' ||
    fail "$name: the notice does not say \"progress cannot be saved\""
  echo "$late" | grepq saveNotice && fail "$name: the notice is still there after 9 s"
  grep -q "^store: .*lpw2.json" "$tmp/err" || fail "$name: standard error does not say so: $(cat "$tmp/err")"
  [ "$(grep -c "lpw2.json" "$tmp/err")" = 1 ] || fail "$name: standard error says it more than once"
done
[ -d "$tmp/unreadable/lpw2.json" ] || fail "the unreadable store was replaced"

run "$tmp/fine" "a writable folder"
echo "$early$late" | grepq saveNotice && fail "a writable folder shows the notice"
[ -s "$tmp/fine/lpw2.json" ] || fail "a writable folder got no store"
echo "1 passed, 0 failed"
