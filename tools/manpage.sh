#!/usr/bin/env bash
# Writes the manual page from the binary's own --help and --version, so the two never disagree:
# the page's frame (docs/lurkpaw.6.in) with @VERSION@ and @DATE@ filled in and @HELP@ replaced by
# the help's sections (the options, then each titled part, such as the script commands).
#
#   tools/manpage.sh BINARY TEMPLATE DATE OUT
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: tools/manpage.sh BINARY TEMPLATE DATE OUT" >&2; exit 2; }
bin=$1 template=$2 date=$3 out=$4
version=$("$bin" --version | sed -n '1s/^lurkpaw //p')
[ -n "$version" ] || { echo "tools/manpage.sh: $bin --version printed no version" >&2; exit 1; }

# The help: an opening line, "Usage:", then entries ("  TERM   text", continued by lines indented
# deeper) under the options and under each "Title:" line.
sections=$("$bin" --help | awk '
  function roff(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return s }
  # Words in capitals (DIR, FILE.png, [TAPS]) are what the reader puts in: italic; the rest bold.
  function term(s,   out, c) {
    out = "\\fB"
    while (match(s, /[A-Z][A-Z0-9_]*/)) {
      c = substr(s, RSTART + RLENGTH, 1)
      if (c ~ /[a-z]/) { out = out roff(substr(s, 1, RSTART + RLENGTH)); s = substr(s, RSTART + RLENGTH + 1); continue }
      out = out roff(substr(s, 1, RSTART - 1)) "\\fI" substr(s, RSTART, RLENGTH) "\\fB"
      s = substr(s, RSTART + RLENGTH)
    }
    return out roff(s) "\\fR"
  }
  function text(s) { sub(/^ +/, "", s); s = roff(s); if (s ~ /^[.'"'"']/) s = "\\&" s; return s }
  NR == 1 || /^Usage:/ || /^$/ { next }
  !started { print ".SH OPTIONS"; started = 1 }
  /^[^ ]/ { t = $0; sub(/:$/, "", t); sub(/,.*/, "", t); print ".SH " toupper(roff(t)); next }
  /^  [^ ]/ {
    line = substr($0, 3)
    if (match(line, /   */)) { tag = substr(line, 1, RSTART - 1); rest = substr(line, RSTART + RLENGTH) }
    else { tag = line; rest = "" }
    print ".TP"; print term(tag)
    if (rest != "") print text(rest)
    next
  }
  { print text($0) }
')
[ -n "$sections" ] || { echo "tools/manpage.sh: $bin --help printed nothing" >&2; exit 1; }

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
while IFS= read -r line || [ -n "$line" ]; do
  if [ "$line" = "@HELP@" ]; then
    printf '%s\n' "$sections"
  else
    line=${line//@VERSION@/$version}
    printf '%s\n' "${line//@DATE@/$date}"
  fi
done <"$template" >"$tmp"
mv "$tmp" "$out"
