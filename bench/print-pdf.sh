#!/usr/bin/env bash
# A Japanese text printed to PDF without a window: `lumora --print-to-pdf` on a
# SIZE_MB corpus (UTF-8 and Shift_JIS), best of RUNS, with the page count. The
# target is under 2 s for 1 MB.
# usage: bench/print-pdf.sh LUMORA [SIZE_MB=1] [RUNS=3]
set -euo pipefail
lumora=$(realpath "${1:?path to lumora}")
size=${2:-1}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=${LUMORA_BENCH_DIR:-/tmp/lumora-print-pdf}
mkdir -p "$work"
text=$work/corpus-$size.txt
[ -s "$text" ] || bash "$here/make-corpus.sh" "$size" "$text" >/dev/null
[ -s "$work/corpus-$size.sjis" ] || iconv -c -f UTF-8 -t CP932 "$text" >"$work/corpus-$size.sjis" || true
for f in "$text" "$work/corpus-$size.sjis"; do
  best=
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$lumora" --print-to-pdf "$work/out.pdf" "$f" 2>/dev/null
    t=$(echo "$(date +%s.%N) - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  pages=$(pdfinfo "$work/out.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  printf '%s\t%s bytes\t%.2f s\t%s pages\n' "$(basename "$f")" "$(stat -c %s "$f")" "$best" "${pages:-?}"
done
