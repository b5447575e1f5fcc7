#!/usr/bin/env bash
# Cross-file search against ripgrep, in one run. lumora-cli detects the code of
# every file of the mixed tree by itself; rg is told the code (-E) and gets the
# single-code copy of the same files. Then the hits are counted: the true number
# (rg on the UTF-8 tree), ours on the mixed tree, and rg without -E on the mixed
# tree, which misreads Shift_JIS and EUC-JP bytes.
# usage: bench/search_peers.sh LUMORA_CLI TREE   (TREE made by bench/make-search-tree.sh)
set -euo pipefail
cli=${1:?lumora-cli}
tree=${2:?tree}
command -v rg >/dev/null || { apt-get install -y -qq ripgrep >/dev/null; }
runs=${RUNS:-5}

best() {  # best wall time of $runs runs, in seconds
  local best=999999 t s e
  for _ in $(seq "$runs"); do
    s=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc)
    if (( $(echo "$t < $best" | bc) )); then best=$t; fi
  done
  printf '%.3f' "$best"
}

echo "tree: $(du -sh "$tree/mixed" | cut -f1) in $(find "$tree/mixed" -type f | wc -l) files; $(nproc) cores"
printf '%-22s %10s %12s %8s\n' pattern lumora rg-E-sjis ratio
for pattern in 'レイヤー' '[0-9]+ピクセル' 'GIMP' 'パッケージ|ファイル'; do
  # Page the tree in once, so that both read from memory.
  cat $(find "$tree/mixed" "$tree/sjis" -type f) > /dev/null
  ours=$(best "$cli" grep --grep "$pattern" "$tree/mixed")
  theirs=$(best rg -E shift_jis -n --no-heading "$pattern" "$tree/sjis")
  printf '%-22s %9ss %11ss %8.2f\n' "$pattern" "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)"
done

echo
echo "hit lines (A: a letter that Shift_JIS also uses as the second byte of katakana and kanji)"
printf '%-10s %8s %8s %14s\n' pattern truth lumora rg-no-E-mixed
for pattern in 'A' 'レイヤー'; do
  truth=$(rg -c --no-filename "$pattern" "$tree/utf8" | paste -sd+ | bc)
  ours=$("$cli" grep --grep "$pattern" "$tree/mixed" 2>/dev/null | wc -l)
  naive=$(rg -c -a --no-filename "$pattern" "$tree/mixed" | paste -sd+ | bc)
  printf '%-10s %8s %8s %14s\n' "$pattern" "$truth" "$ours" "$naive"
done
