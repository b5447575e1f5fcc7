#!/usr/bin/env bash
# Builds the folder trees for the cross-file search benchmark from Debian's
# Japanese documentation (GIMP's help pages and the Debian reference, installed
# on demand): OUT/utf8 the text as it comes, OUT/mixed the same files each in
# Shift_JIS, EUC-JP or UTF-8 (taken in turn), OUT/sjis every file in Shift_JIS.
# COPIES copies of the whole set make the tree larger.
# usage: bench/make-search-tree.sh OUT [COPIES]
set -euo pipefail
out=${1:?output folder}
copies=${2:-3}
need=()
for p in gimp-help-ja debian-reference-ja; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
rm -rf "$out"
mkdir -p "$out/src"
cp -r /usr/share/gimp/2.0/help/ja "$out/src/gimp"
find "$out/src/gimp" -type f ! -name '*.html' -delete
mkdir -p "$out/src/debian-reference"
cp /usr/share/debian-reference/*.ja.html "$out/src/debian-reference/"
zcat /usr/share/debian-reference/debian-reference.ja.txt.gz > "$out/src/debian-reference/debian-reference.ja.txt"
codes=(SHIFT_JIS EUC-JP UTF-8)
n=0
(cd "$out/src" && find . -type f | sort) | while read -r rel; do
  for c in $(seq 1 "$copies"); do
    for tree in utf8 mixed sjis; do mkdir -p "$out/$tree/copy$c/$(dirname "$rel")"; done
    cp "$out/src/$rel" "$out/utf8/copy$c/$rel"
    # Characters a code cannot hold are left out of every tree alike.
    iconv -c -f UTF-8 -t SHIFT_JIS "$out/src/$rel" > "$out/sjis/copy$c/$rel"
    iconv -f SHIFT_JIS -t UTF-8 "$out/sjis/copy$c/$rel" > "$out/utf8/copy$c/$rel"
    code=${codes[$((n % 3))]}
    iconv -f UTF-8 -t "$code" "$out/utf8/copy$c/$rel" > "$out/mixed/copy$c/$rel"
    n=$((n + 1))
  done
done
rm -rf "$out/src"
du -sh "$out"/utf8 "$out"/mixed "$out"/sjis
