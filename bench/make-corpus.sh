#!/usr/bin/env bash
# Builds a corpus of real Japanese prose for the benchmarks from Debian's
# Japanese documentation (installed on demand), repeated up to SIZE megabytes.
# usage: bench/make-corpus.sh SIZE_MB OUT.txt      (UTF-8, LF line ends)
set -euo pipefail
size_mb=${1:?size in MB}
out=${2:?output file}
need=()
for p in debian-reference-ja manpages-ja man-db groff-base; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
zcat /usr/share/debian-reference/debian-reference.ja.txt.gz >>"$tmp"
# Japanese manual pages, rendered as plain text.
find /usr/share/man/ja -name '*.gz' | sort | head -400 | while read -r f; do
  MANWIDTH=80 man -E UTF-8 -l "$f" 2>/dev/null | col -bx || true
done >>"$tmp"
: >"$out"
limit=$((size_mb * 1024 * 1024))
while [ "$(stat -c %s "$out")" -lt "$limit" ]; do cat "$tmp" >>"$out"; done
truncate -s "$limit" "$out"
# Do not end in the middle of a character.
iconv -c -f UTF-8 -t UTF-8 "$out" -o "$out.tmp" && mv "$out.tmp" "$out"
echo "$out: $(stat -c %s "$out") bytes"
