#!/usr/bin/env bash
# Loading a text of one long line against the same text with its line breaks:
# times `lumora-cli cat` (detection, reading, decoding, line ends) on both, in
# UTF-8 and in Shift_JIS, best of N runs, and prints the ratio.
# usage: bench/one-line-load.sh LUMORA_CLI [SIZE_MB=200] [RUNS=3]
set -euo pipefail
cli=$(realpath "${1:?path to lumora-cli}")
size=${2:-200}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=${LUMORA_BENCH_DIR:-/tmp/lumora-one-line}
mkdir -p "$work"
lines=$work/lines-$size.txt
one=$work/one-$size.txt
if [ ! -s "$lines" ]; then
  corpus=$work/corpus-$size.txt
  [ -s "$corpus" ] || bash "$here/make-corpus.sh" "$size" "$corpus" >/dev/null
  # A byte-order mark, so that both files are taken for UTF-8 whatever their first bytes.
  { printf '\xEF\xBB\xBF'; cat "$corpus"; } >"$lines"
  tr '\n' ' ' <"$lines" >"$one"
fi
for f in "$lines" "$one"; do
  [ -s "${f%.txt}.sjis" ] || "$cli" convert --code sjis --eol lf --lossy "$f" "${f%.txt}.sjis" >/dev/null
done

best() {
  local b=
  for _ in $(seq "$runs"); do
    local s e
    s=$(date +%s.%N)
    "$cli" cat "$1" >/dev/null
    e=$(date +%s.%N)
    b=$(echo "$e - $s" | bc -l | awk -v b="$b" '{ if (b == "" || $1 < b) print $1; else print b }')
  done
  echo "$b"
}

for ext in txt sjis; do
  tl=$(best "$work/lines-$size.$ext")
  t1=$(best "$work/one-$size.$ext")
  printf '%-5s %4d MB  with breaks %6.2f s  one line %6.2f s  ratio %.2f\n' "$ext" "$size" "$tl" "$t1" \
    "$(echo "$t1 / $tl" | bc -l)"
done
