#!/usr/bin/env bash
# Whole-file conversion, lumora-cli against iconv, on the same files in one run.
# usage: bench/compare-iconv.sh BUILD_DIR [CORPUS_UTF8]   (default corpus: 20 MB made by make-corpus.sh)
set -euo pipefail
build=${1:?build dir}
corpus=${2:-/tmp/corpus20.txt}
[ -f "$corpus" ] || "$(dirname "$0")/make-corpus.sh" 20 "$corpus"
cli="$build/src/cli/lumora-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
iconv -c -f UTF-8 -t CP932 "$corpus" > "$work/in.sjis"
iconv -f CP932 -t UTF-8 "$work/in.sjis" > "$work/in.utf8"
iconv -f UTF-8 -t EUC-JP-MS "$work/in.utf8" > "$work/in.euc"
ls -l "$work"/in.* | awk '{print $5, $9}'

best() {  # best of 5 wall-clock seconds of a command
  local b=999
  for _ in 1 2 3 4 5; do
    local s e
    s=$(date +%s.%N); "$@" > /dev/null; e=$(date +%s.%N)
    b=$(echo "$e - $s" | bc -l | awk -v b="$b" '{print ($1 < b) ? $1 : b}')
  done
  echo "$b"
}
row() {  # row NAME LUMORA_CMD... -- ICONV_CMD...
  local name=$1; shift
  local a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done; shift
  b=("$@")
  local tl ti
  tl=$(best "${a[@]}"); ti=$(best bash -c "${b[*]}")
  printf '%-22s lumora %6.3fs   iconv %6.3fs   ratio %.2f\n' "$name" "$tl" "$ti" "$(echo "$ti / $tl" | bc -l)"
}
if command -v hyperfine >/dev/null; then
  # Mean and spread over 20 runs each, lumora against iconv.
  hf() { hyperfine -N -w 3 -r 20 --style basic "$1" "$2" | grep -E "Benchmark|Time|faster"; }
  echo "== SJIS -> UTF-8"; hf "$cli convert --code utf8 --eol lf $work/in.sjis $work/o1" "iconv -f CP932 -t UTF-8 $work/in.sjis -o $work/i1"
  echo "== UTF-8 -> SJIS"; hf "$cli convert --code sjis --eol lf $work/in.utf8 $work/o2" "iconv -f UTF-8 -t CP932 $work/in.utf8 -o $work/i2"
  echo "== EUC -> UTF-8"; hf "$cli convert --code utf8 --eol lf $work/in.euc $work/o3" "iconv -f EUC-JP-MS -t UTF-8 $work/in.euc -o $work/i3"
fi
row "SJIS -> UTF-8" "$cli" convert --code utf8 --eol lf "$work/in.sjis" "$work/o1" -- iconv -f CP932 -t UTF-8 "$work/in.sjis" ">" "$work/i1"
row "UTF-8 -> SJIS" "$cli" convert --code sjis --eol lf "$work/in.utf8" "$work/o2" -- iconv -f UTF-8 -t CP932 "$work/in.utf8" ">" "$work/i2"
row "EUC -> UTF-8" "$cli" convert --code utf8 --eol lf "$work/in.euc" "$work/o3" -- iconv -f EUC-JP-MS -t UTF-8 "$work/in.euc" ">" "$work/i3"
echo "(ratio = iconv time / lumora time; above 1 means lumora is faster. lumora's figure includes detection,"
echo " line-end handling and the write through a temporary file.)"
cmp <(tail -c +4 "$work/o1") "$work/i1" && echo "SJIS -> UTF-8 output identical to iconv's (after the BOM)"
cmp "$work/o2" "$work/i2" && echo "UTF-8 -> SJIS output identical to iconv's"
