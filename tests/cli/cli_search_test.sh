#!/usr/bin/env bash
# lumora-cli capture, html and grep, run as a real process on real files.
set -u
cli=$(realpath "$1")
data=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"; failures=$((failures + 1)); fi
}

printf '日本語,にほんご,名詞\r\n\r\n"a b",空白\r\n' | iconv -f UTF-8 -t CP932 > words.csv
printf 'これは日本語の文です。a b\r\n二行目の日本語\r\n' > doc.txt
header=$'発見行\tヒットした言葉\t情報\t情報2\t本文\tGrepWord\r'
out=$("$cli" capture words.csv doc.txt 2> err.txt); rc=$?
check "capture exit" "0" "$rc"
check "capture rows (lines)" "$header
000001	日本語	にほんご	名詞	これは日本語の文です。a b	日本語"$'\r'"
000002	日本語	にほんご	名詞	二行目の日本語	日本語"$'\r'"
000001	a b	空白		これは日本語の文です。a b	a b"$'\r'"" "$out"
check "capture finish message on stderr" "語群補足処理が終了しました。(3件該当)" "$(cat err.txt)"
# At 10 columns the first line wraps inside 日本語: found once, on the earlier row.
out=$("$cli" capture --wrap 10 words.csv doc.txt 2>/dev/null)
check "capture over wrapped rows" "000001	日本語	にほんご	名詞	これは日本語の文で	日本語"$'\r' "$(printf '%s\n' "$out" | sed -n 2p)"
printf 'x\n' > empty.csv
check "no hits leaves the blank row" "$header"$'\n\t\t\t\t\t\r' "$("$cli" capture empty.csv doc.txt 2>/dev/null)"
"$cli" capture missing.csv doc.txt > /dev/null 2> err.txt; rc=$?
check "missing word-group file" "1 検索ファイルを正しく指定してください。" "$rc $(cat err.txt)"
mkfifo fifo.csv
timeout 10 "$cli" capture fifo.csv doc.txt > /dev/null 2> err.txt; rc=$?
check "a FIFO is no word-group file (and does not hang)" "1 検索ファイルを正しく指定してください。" "$rc $(cat err.txt)"
rm fifo.csv

check "html" "吾輩は猫である。名前はまだ無い。" "$("$cli" html "$data/extract/page.html" | sed -n 2p | tr -d '\r')"
check "html classic keeps the page's own lines" "吾輩は猫である。名前はまだ無い。" \
  "$("$cli" html --html=classic "$data/extract/page.html" | sed -n 3p | tr -d '\r')"
check "html readable decodes every reference" "<b> と a"$'\xc2\xa0'"b と & と © 2024" \
  "$("$cli" html --html=readable "$data/extract/page.html" | sed -n 4p | tr -d '\r')"
"$cli" html --html=fancy "$data/extract/page.html" > /dev/null 2>&1; check "bad --html is a usage error" "2" "$?"
"$cli" --help | grep -q 'html \[--html=readable|classic\] FILE' ; check "--html in the help" "0" "$?"
printf '<p>Tom &amp; Jerry</p>\n<script>\nvar cat = "Tom";\n</script>\n<p>&#29483;<br>犬</p>\n' > page.htm
# Each hit is shown with the page's own line, where the double click jumps.
check "grep reads HTML as its reader sees it" "page.htm(1):≪Tom &≫ Jerry
page.htm(5):≪猫≫" "$("$cli" grep --grep 'Tom &|猫' page.htm 2>/dev/null)"
check "grep --html=classic reads the file's text" "page.htm(1):<p>≪Tom≫ &amp; Jerry</p>
page.htm(3):var cat = \"≪Tom≫\";" "$("$cli" grep --grep --html=classic 'Tom' page.htm 2>/dev/null | tr -d '\r')"

mkdir -p tree/sub tree/.hidden
printf '吾輩は猫である。\r\n' | iconv -f UTF-8 -t CP932 > tree/a.txt
printf '隣の猫と猫\n' | iconv -f UTF-8 -t EUC-JP > tree/sub/b.txt
printf '猫\n' > tree/.hidden/c.txt
printf '猫のページ\n' > tree/d.html
cp "$data/extract/page.doc" tree/sub/e.doc
mkfifo tree/f.txt
ln -s .. tree/sub/loop
out=$(timeout 20 "$cli" grep 猫 tree 2> err.txt); rc=$?
check "grep exit" "0" "$rc"
check "grep KWIC in walk order, hit at column 31" "a.txt(1):               吾輩は≪猫≫である。
d.html(1):                    ≪猫≫のページ
sub/b.txt(1):             隣の≪猫≫と猫
sub/b.txt(1):               と≪猫≫
sub/e.doc(1):           吾輩は≪猫≫である。名前はまだ無い。" "$out"
check "end message" "1" "$(grep -c '^ファイル一括検索終了。\[検索時間：[0-9]*\.[0-9][0-9]秒\]$' err.txt)"
check "grep lines, no subfolders, own brackets" 'a.txt(1):吾輩は\&猫&である。' \
  "$("$cli" grep --grep --no-sub --left '\&' --right '&' --mask '*.txt' 猫 tree 2>/dev/null)"
check "cut to columns" "a.txt(1):               吾輩は≪猫≫で" "$("$cli" grep --cols 38 --no-sub 猫 tree/a.txt 2>/dev/null)"
check "width" "a.txt(1):   吾輩は≪猫≫である。" "$("$cli" grep --width 18 猫 tree/a.txt 2>/dev/null)"
"$cli" grep '猫(' tree > /dev/null 2> err.txt; rc=$?
check "invalid expression" "1 括弧 ( ) の対応がとれていません。" "$rc $(cat err.txt)"
"$cli" grep --width x 猫 tree > /dev/null 2>&1; check "bad width is a usage error" "2" "$?"
"$cli" grep 猫 > /dev/null 2>&1; check "missing path is a usage error" "2" "$?"

# The word-group file, the searched files and an imported page are read UTF-8
# first, or by the classic rule with --detect=classic.
mkdir -p detect
printf 'Müller,人名,\n' > detect/words.csv
printf 'Herr Müller kam.\n' > detect/doc.txt
{ printf '<html><!-- '; head -c 600 /dev/zero | tr '\0' x; printf ' -->\n<p>fox 猫</p>\n'; } > detect/fox.html
printf 'fox 猫\n' > detect/fox.txt
check "capture finds a word of two-byte characters" "1" \
  "$("$cli" capture detect/words.csv detect/doc.txt 2>/dev/null | grep -c 'Müller')"
check "capture --detect=classic reads both files the classic way" "0" \
  "$("$cli" capture --detect=classic detect/words.csv detect/doc.txt 2>/dev/null | grep -c 'Müller')"
check "html reads UTF-8 first" "fox 猫" "$("$cli" html detect/fox.html | tr -d '\r' | grep fox)"
check "html --detect=classic" "fox 迪ｫ" "$("$cli" html --detect=classic detect/fox.html | tr -d '\r' | grep fox)"
check "grep finds what grep finds" "1" "$("$cli" grep --mask '*.txt' 猫 detect 2>/dev/null | grep -c 'fox.txt')"
check "grep --detect=classic misses it" "0" "$("$cli" grep --detect=classic --mask '*.txt' 猫 detect 2>/dev/null | grep -c 'fox.txt')"

echo "$failures failed"
[ "$failures" -eq 0 ]
