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

best() {  # best wall time and best CPU time (user + system) of $runs runs, in seconds
  local bw=999999 bc_=999999 w c
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %U %S' -o "$timing" "$@" >/dev/null 2>&1 || true
    read -r w u s < <(tail -n 1 "$timing")
    c=$(echo "$u + $s" | bc)
    if (( $(echo "$w < $bw" | bc) )); then bw=$w; fi
    if (( $(echo "$c < $bc_" | bc) )); then bc_=$c; fi
  done
  echo "$bw $bc_"
}
timing=$(mktemp)
trap 'rm -f "$timing"' EXIT

echo "tree: $(du -sh "$tree/mixed" | cut -f1) in $(find "$tree/mixed" -type f | wc -l) files; $(nproc) cores"
# The machine may be shared: CPU time is the steadier figure.
printf '%-22s %18s %18s %12s %12s\n' pattern 'lumora wall/cpu' 'rg-E wall/cpu' 'wall ratio' 'cpu ratio'
for pattern in 'レイヤー' '[0-9]+ピクセル' 'GIMP' 'パッケージ|ファイル'; do
  # Page the tree in once, so that both read from memory.
  cat $(find "$tree/mixed" "$tree/sjis" -type f) > /dev/null
  read -r ow oc < <(best "$cli" grep --grep "$pattern" "$tree/mixed")
  read -r tw tc < <(best rg -E shift_jis -n --no-heading "$pattern" "$tree/sjis")
  printf '%-22s %8ss/%7ss %8ss/%7ss %12.2f %12.2f\n' "$pattern" "$ow" "$oc" "$tw" "$tc" \
    "$(echo "$tw / $ow" | bc -l)" "$(echo "$tc / $oc" | bc -l)"
done
echo "(ratio: rg's time over ours; 1 is as fast as rg, 0.5 half its speed)"

echo
echo "hit lines (A: a letter that Shift_JIS also uses as the second byte of katakana and kanji)"
printf '%-10s %8s %8s %14s\n' pattern truth lumora rg-no-E-mixed
for pattern in 'A' 'レイヤー'; do
  truth=$(rg -c --no-filename "$pattern" "$tree/utf8" | paste -sd+ | bc)
  ours=$("$cli" grep --grep "$pattern" "$tree/mixed" 2>/dev/null | wc -l)
  naive=$(rg -c -a --no-filename "$pattern" "$tree/mixed" | paste -sd+ | bc)
  printf '%-10s %8s %8s %14s\n' "$pattern" "$truth" "$ours" "$naive"
done
