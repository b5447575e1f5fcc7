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

check "html" "吾輩は猫である。名前はまだ無い。" "$("$cli" html "$data/extract/page.html" | sed -n 3p | tr -d '\r')"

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

echo "$failures failed"
[ "$failures" -eq 0 ]
