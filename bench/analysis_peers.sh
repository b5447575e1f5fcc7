#!/usr/bin/env bash
# Segmentation speed of the word-break engine beside two peers on one file, in
# one run: TinySegmenter (npm tiny-segmenter, under node) and MeCab
# (mecab -Owakati, ipadic).
# usage: bench/analysis_peers.sh [BUILD_DIR] [CORPUS]
#   BUILD_DIR configured with -DLUMORA_BUILD_BENCH=ON (default build)
#   CORPUS    UTF-8 text (default /tmp/corpus10.txt; bench/make-corpus.sh)
#   PEER_DIR  folder holding node_modules/tiny-segmenter (default /tmp/peer;
#             npm install --prefix /tmp/peer tiny-segmenter)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
corpus=${2:-/tmp/corpus10.txt}
peer=${PEER_DIR:-/tmp/peer}
mb=$(awk -v b="$(stat -c %s "$corpus")" 'BEGIN { printf "%.2f", b / 1048576 }')
echo "corpus: $corpus ($mb MiB)"

# Lumora: the benchmark's own timing (median of 5), in MiB/s.
json=$("$build/bench/analysis_bench" --benchmark_filter='BM_Segmentation|BM_WholeIndex/sort:4/fold:0' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
read -r seg_ms seg_mbs idx_ms bytes_each < <(python3 -c '
import json, sys
d = {b["name"]: b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"}
s = next(v for k, v in d.items() if k.startswith("BM_Segmentation"))
w = next(v for k, v in d.items() if k.startswith("BM_WholeIndex"))
print("%.1f %.1f %.1f %.2f" % (s["real_time"], s["bytes_per_second"] / 1048576, w["real_time"], w["with_lists_bytes_each"]))
' <<<"$json")
echo "lumora segmentation:   ${seg_ms} ms, ${seg_mbs} MiB/s"
echo "lumora whole index:    ${idx_ms} ms (segmentation + four lists, sort 4), ${bytes_each} bytes per entry with the lists"

# TinySegmenter.
read -r ts_s ts_mbs ts_tokens < <(NODE_PATH="$peer/node_modules" node "$here/tinyseg_bench.js" "$corpus")
echo "TinySegmenter:         ${ts_s} s, ${ts_mbs} MiB/s (${ts_tokens} tokens)"

# MeCab, the whole process (dictionary loading included, a few ms).
start=$(date +%s.%N)
mecab -Owakati "$corpus" -o /dev/null
end=$(date +%s.%N)
read -r mc_s mc_mbs < <(awk -v s="$start" -v e="$end" -v m="$mb" 'BEGIN { printf "%.3f %.2f\n", e - s, m / (e - s) }')
echo "MeCab -Owakati:        ${mc_s} s, ${mc_mbs} MiB/s"

awk -v l="$seg_mbs" -v t="$ts_mbs" -v m="$mc_mbs" \
  'BEGIN { printf "ratio lumora/TinySegmenter: %.1f x\nratio lumora/MeCab:         %.1f x\n", l / t, l / m }'
