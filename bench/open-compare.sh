#!/usr/bin/env bash
# Opening a large Shift_JIS text in lumora, until its window is idle, compared
# in one run with Kate opening the same text in UTF-8: time to an idle window,
# CPU time and resident memory, several runs each (/work/shared/tools/open-bench.sh
# or OPEN_BENCH does the measuring).
#
# usage: bench/open-compare.sh [-n RUNS] [SIZE_MB] [LUMORA]
#   SIZE_MB  size of the Shift_JIS text (default 50)
#   LUMORA   the program to time (default build/src/app/lumora)
# The texts are made once in $LUMORA_BENCH_DIR (default /tmp/lumora-open-bench)
# from bench/make-corpus.sh. Kate is only compared when installed
# (apt-get install kate); it is never a dependency of Lumora.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
size_mb=${1:-50}
lumora=${2:-build/src/app/lumora}
bench=${OPEN_BENCH:-/work/shared/tools/open-bench.sh}
dir=${LUMORA_BENCH_DIR:-/tmp/lumora-open-bench}
mkdir -p "$dir"
sjis=$dir/text-${size_mb}mb.sjis.txt
utf8=$dir/text-${size_mb}mb.utf8.txt

if [ ! -s "$sjis" ]; then
  # Japanese prose takes about a quarter fewer bytes in Shift_JIS than in UTF-8.
  corpus=$dir/corpus-$((size_mb * 3 / 2))mb.txt
  [ -s "$corpus" ] || bash bench/make-corpus.sh $((size_mb * 3 / 2)) "$corpus"
  # Cut at a line end so no character is split; drop what code page 932 lacks.
  iconv -c -f UTF-8 -t CP932 "$corpus" 2>/dev/null | head -c $((size_mb * 1024 * 1024)) | LC_ALL=C sed '$d' >"$sjis" || true
  iconv -f CP932 -t UTF-8 "$sjis" >"$utf8"
fi
echo "text: $(stat -c %s "$sjis") bytes Shift_JIS, $(stat -c %s "$utf8") bytes UTF-8"

# Lumora with settings of its own, so no question stops the start.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
echo "lumora ($lumora):"
LUMORA_USER_DIR=$home/user LUMORA_RUNTIME_DIR=$home/run "$bench" -n "$runs" "$lumora" "$sjis" || true
if command -v kate >/dev/null; then
  echo "kate:"
  HOME=$home "$bench" -n "$runs" kate -n "$utf8" || true
else
  echo "kate: not installed (apt-get install kate to compare)"
fi
