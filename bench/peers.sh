#!/usr/bin/env bash
# Every side-by-side comparison with the peer tools, in one run, as one table:
# work, Lumora, peer, ratio (Lumora over the peer: below 1 is faster or smaller).
# Each figure is the median of RUNS runs (default 5). Wall times suffer when
# the machine is shared; the CPU rows are the steadier figures then.
#
# usage: bench/peers.sh [BUILD_DIR]
#   BUILD_DIR   configured with -DLUMORA_BUILD_BENCH=ON (default build)
#   RUNS        runs per figure (default 5)
#   OPEN_SIZES  sizes in MB of the opened text (default "50 500"; "" skips opening)
#   TREE        the search tree (default /tmp/lumora-peers/tree, made by
#               bench/make-search-tree.sh with 8 copies, about 100 MB a side)
#   WORK        where the texts are made once (default /tmp/lumora-peers)
# Peers: Kate, ripgrep, iconv and MeCab, installed for the benchmark only
# (apt-get install kate ripgrep mecab mecab-ipadic-utf8); none is a dependency.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
runs=${RUNS:-5}
work=${WORK:-/tmp/lumora-peers}
tree=${TREE:-$work/tree}
open_sizes=${OPEN_SIZES-50 500}
cli=$build/src/cli/lumora-cli
mkdir -p "$work"
for t in rg iconv mecab python3; do
  command -v $t >/dev/null || { echo "peers: $t is missing" >&2; exit 2; }
done

# The texts, made once.
corpus10=$work/corpus10.txt
[ -s "$corpus10" ] || bash "$here/make-corpus.sh" 10 "$corpus10" >/dev/null
first5=$work/first5.txt
[ -s "$first5" ] || head -c 5242880 "$corpus10" | iconv -c -f UTF-8 -t UTF-8 >"$first5"
sjis10=$work/text10.sjis
utf10=$work/text10.utf8
if [ ! -s "$sjis10" ]; then
  iconv -c -f UTF-8 -t CP932 "$corpus10" >"$sjis10" 2>/dev/null || true
  iconv -f CP932 -t UTF-8 "$sjis10" >"$utf10"
fi
words=$work/words.txt
if [ ! -s "$words" ]; then
  # The 500 most frequent words, without the characters that are operators of
  # the capture's expressions (rg -F takes every word as plain text).
  mecab -Owakati "$corpus10" | tr ' ' '\n' | grep -v '^$' | LC_ALL=C grep -v '[][ ,"\\.^$|*+?()]' |
    sort | uniq -c | sort -rn | head -500 | awk '{print $2}' >"$words"
fi
lines80=$work/lines80.txt
one80=$work/one80.txt
if [ ! -s "$one80" ]; then
  corpus80=$work/corpus80.txt
  [ -s "$corpus80" ] || bash "$here/make-corpus.sh" 80 "$corpus80" >/dev/null
  # A byte-order mark, so that both are taken for UTF-8 whatever their first bytes.
  { printf '\xEF\xBB\xBF'; cat "$corpus80"; } >"$lines80"
  tr '\n' ' ' <"$lines80" >"$one80"
fi
[ -d "$tree/sjis" ] || bash "$here/make-search-tree.sh" "$tree" 8 >/dev/null

timing=$(mktemp)
out=$(mktemp -d)
trap 'rm -rf "$timing" "$out"' EXIT
# median WHAT CMD...: the median over $runs runs of the wall seconds (WHAT=wall)
# or of the CPU seconds, user and system of the process and its children (WHAT=cpu).
median() {
  python3 - "$runs" "$@" <<'PY'
import os, statistics, subprocess, sys, time
what, runs, cmd = sys.argv[2], int(sys.argv[1]), sys.argv[3:]
vals = []
for _ in range(runs):
    t = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, ru = os.wait4(p.pid, 0)
    vals.append(time.perf_counter() - t if what == "wall" else ru.ru_utime + ru.ru_stime)
print("%.3f" % statistics.median(vals))
PY
}
rows=()
row() {  # row WORK LUMORA PEER
  rows+=("$(printf '%s\t%s\t%s\t%s' "$1" "$2" "$3" "$(awk -v a="$2" -v b="$3" 'BEGIN { printf (b > 0) ? "%.2f" : "-", a / b }')")")
}

# Opening a Shift_JIS text (Kate: the same text in UTF-8) until the window is idle.
if [ -n "$open_sizes" ] && command -v kate >/dev/null; then
  for mb in $open_sizes; do
    log_l=$(LUMORA_BENCH_DIR=$work bash "$here/open-compare.sh" -n "$runs" "$mb" "$build/src/app/lumora" 2>&1 || true)
    # open-bench.sh prints one line a run: "run N: S s, C s CPU, M MB"; take the medians.
    pick() {  # pick PROGRAM FIELD: the median of one field of the program's runs
      awk -v p="$1" -v f="$2" '/^[a-z].*:$/ { on = ($0 ~ "^" p "[ :]"); next } on && /^run/ { gsub(/[^0-9. ]/, " "); split($0, a, " +"); print a[f + 1] }' <<<"$log_l" |
        sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; else print 0 }'
    }
    row "open ${mb} MB, wall s (Kate)" "$(pick lumora 2)" "$(pick kate 2)"
    row "open ${mb} MB, CPU s (Kate)" "$(pick lumora 3)" "$(pick kate 3)"
    row "open ${mb} MB, resident MB (Kate)" "$(pick lumora 4)" "$(pick kate 4)"
  done
fi

# Cross-file search: Lumora over the tree of mixed codes, detecting each file;
# rg over the Shift_JIS copy of it, told the code.
cat $(find "$tree/mixed" "$tree/sjis" -type f) >/dev/null
for pattern in 'レイヤー' '[0-9]+ピクセル'; do
  row "grep '$pattern', wall s (rg -E shift_jis)" \
    "$(median wall "$cli" grep --grep "$pattern" "$tree/mixed")" \
    "$(median wall rg -E shift_jis -n --no-heading "$pattern" "$tree/sjis")"
  row "grep '$pattern', CPU s (rg -E shift_jis)" \
    "$(median cpu "$cli" grep --grep "$pattern" "$tree/mixed")" \
    "$(median cpu rg -E shift_jis -n --no-heading "$pattern" "$tree/sjis")"
done

# The same search in the window's tab, from the button to the last hit shown
# (the benchmark's own median of its runs, in milliseconds), against rg's wall.
if [ -x "$build/bench/filegrep_panel_bench" ]; then
  tab=$(LUMORA_SEARCH_TREE=$tree/mixed LUMORA_SEARCH_PATTERN='レイヤー' "$build/bench/filegrep_panel_bench" \
    --benchmark_repetitions="$runs" --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, statistics, sys; print("%.3f" % (statistics.median(b["real_time"] for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration") / 1000))')
  row "grep tab 'レイヤー', wall s (rg -E shift_jis)" "$tab" \
    "$(median wall rg -E shift_jis -n --no-heading 'レイヤー' "$tree/sjis")"
fi

# Conversion of 10 MB, the safe write included (iconv writes with -o).
row "convert 10 MB SJIS->UTF-8, wall s (iconv)" \
  "$(median wall "$cli" convert --code utf8 --eol lf "$sjis10" "$out/a")" \
  "$(median wall iconv -f CP932 -t UTF-8 "$sjis10" -o "$out/b")"
row "convert 10 MB UTF-8->SJIS, wall s (iconv)" \
  "$(median wall "$cli" convert --code sjis --eol lf "$utf10" "$out/c")" \
  "$(median wall iconv -f UTF-8 -t CP932 "$utf10" -o "$out/d")"

# One line of 80 MB against the same bytes in lines (the peer is Lumora itself).
row "convert 80 MB one line, wall s (in lines)" \
  "$(median wall "$cli" convert --code sjis --eol lf --lossy "$one80" "$out/e")" \
  "$(median wall "$cli" convert --code sjis --eol lf --lossy "$lines80" "$out/f")"

# The whole index of 10 MB (four lists, Japanese collation) against MeCab's
# segmentation alone, the process included on both sides.
row "index 10 MB, wall s (mecab -Owakati)" \
  "$(median wall "$cli" index --list words --sort 4 "$corpus10")" \
  "$(median wall mecab -Owakati "$corpus10" -o "$out/g")"

# Word-group capture of the 500 most frequent words over 5 MB: the engine's
# own time against rg finding every hit of the same words.
cap=$(LUMORA_CORPUS=$first5 LUMORA_CAPTURE_WORDS=$words "$build/bench/capture_bench" \
  --benchmark_filter=BM_CaptureWordFile --benchmark_repetitions="$runs" --benchmark_format=json 2>/dev/null |
  python3 -c 'import json, sys; print("%.3f" % ([b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"][0]["real_time"] / 1000))')
row "capture 500 words in 5 MB, s (rg -F -o -n -f)" "$cap" "$(median wall rg -F -o -n -f "$words" "$first5")"

echo "$(nproc) cores; $(uptime | sed 's/.*load average/load average/')"
{
  printf 'work\tLumora\tpeer\tratio\n'
  printf '%s\n' "${rows[@]}"
} | column -t -s $'\t'
