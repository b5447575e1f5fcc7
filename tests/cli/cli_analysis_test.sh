#!/usr/bin/env bash
# lumora-cli index, stats and info on real files.
# usage: cli_analysis_test.sh PATH/TO/lumora-cli
set -u
cli=${1:?lumora-cli}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect NAME WANT-FILE COMMAND...: stdout must equal the file's bytes, exit 0.
expect() {
  local name=$1 want=$2
  shift 2
  if ! "$@" >"$dir/got" 2>"$dir/err"; then
    fail "$name: exit $? ($(cat "$dir/err"))"
    return
  fi
  cmp -s "$want" "$dir/got" || fail "$name: output differs: $(od -c "$dir/got" | head -5)"
}

# expect_exit NAME CODE STDERR-PATTERN COMMAND...
expect_exit() {
  local name=$1 code=$2 pattern=$3
  shift 3
  "$@" >"$dir/got" 2>"$dir/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$name: exit $rc, want $code"
  grep -q -- "$pattern" "$dir/err" || fail "$name: stderr lacks '$pattern': $(cat "$dir/err")"
}

printf 'a b a\n' >"$dir/aba.txt"
printf 'New York is big.\n' >"$dir/ny.txt"
printf 'ＡＢＣ１２３\n' >"$dir/none.txt"
printf '漢字とカナ' >"$dir/kanji.txt"
printf 'Apple apple Apple' >"$dir/apple.txt"

# Plain copy of the word list: one word a line, CR LF.
printf 'a\r\na\r\nb\r\n' >"$dir/want"
expect "index words" "$dir/want" "$cli" index "$dir/aba.txt"

# Statistics, first occurrences only and then all of them.
h='NO\tWORD\tORDER\tINDEX\tFREQ\tLENGTH\tBYTE\r\n'
printf "${h}"'1\ta\t1\t1\t2\t1\t1\r\n2\tb\t1\t3\t1\t1\t1\r\n' >"$dir/want"
expect "index --stats" "$dir/want" "$cli" index --stats "$dir/aba.txt"
printf "${h}"'1\ta\t1\t1\t2\t1\t1\r\n1\ta\t2\t5\t2\t1\t1\r\n2\tb\t1\t3\t1\t1\t1\r\n' >"$dir/want"
expect "index --stats --all-occurrences" "$dir/want" "$cli" index --stats --all-occurrences "$dir/aba.txt"

# Case variants are separate groups under sort 4; sort 0 keeps text order.
printf "${h}"'1\tApple\t1\t1\t1\t5\t5\r\n2\tapple\t1\t7\t1\t5\t5\r\n3\tApple\t1\t13\t1\t5\t5\r\n' >"$dir/want"
expect "index Apple groups" "$dir/want" "$cli" index --stats "$dir/apple.txt"
printf 'Apple\r\n' >"$dir/want"
expect "index --fold" "$dir/want" "$cli" index --fold "$dir/apple.txt"
expect_exit "fold warning" 0 "畳み込みにチェックを入れて解析してあると" "$cli" index --fold --stats "$dir/apple.txt"

# The proper-noun list keeps the trailing space; the reverse list orders by endings.
printf "${h}"'1\tNew York \t1\t1\t1\t9\t9\r\n' >"$dir/want"
expect "index proper" "$dir/want" "$cli" index --list proper --stats "$dir/ny.txt"
printf 'big\r\nYork\r\nis\r\nNew\r\n' >"$dir/want"
expect "index words-rev" "$dir/want" "$cli" index --list words-rev --sort 4 "$dir/ny.txt"
printf 'New\r\nYork\r\nbig\r\nis\r\n' >"$dir/want"
expect "index --sort 1" "$dir/want" "$cli" index --sort 1 "$dir/ny.txt"

# A range keeps positions in the whole text ("York" starts at byte 5).
printf "${h}"'1\tis\t1\t10\t1\t2\t2\r\n2\tYork\t1\t5\t1\t4\t4\r\n' >"$dir/want"
expect "index --range" "$dir/want" "$cli" index --stats --range 5:11 "$dir/ny.txt"
expect_exit "range before the text" 1 "Index が不正です" "$cli" index --range 0:3 "$dir/ny.txt"

# No word: the lists stay empty, so the copy is one empty row.
printf '\r\n' >"$dir/want"
expect "index no words" "$dir/want" "$cli" index "$dir/none.txt"
expect_exit "no words note" 0 "データなし" "$cli" index "$dir/none.txt"

# Exports by extension.
"$cli" stats "$dir/aba.txt" "$dir/s.xls" || fail "stats xls: exit $?"
[ "$(head -c 8 "$dir/s.xls" | od -An -tx1 | tr -d ' \n')" = "0900040002001000" ] || fail "stats xls: no BIFF2 BOF"
[ "$(tail -c 4 "$dir/s.xls" | od -An -tx1 | tr -d ' \n')" = "0a000000" ] || fail "stats xls: no EOF record"
"$cli" stats --all-occurrences "$dir/aba.txt" "$dir/s.csv" || fail "stats csv: exit $?"
printf '\xef\xbb\xbfNO,WORD,ORDER,INDEX,FREQ,LENGTH,BYTE\r\n1,a,1,1,2,1,1\r\n1,a,2,5,2,1,1\r\n2,b,1,3,1,1,1\r\n' >"$dir/want"
cmp -s "$dir/want" "$dir/s.csv" || fail "stats csv: $(od -c "$dir/s.csv" | head -5)"
"$cli" stats --list proper "$dir/ny.txt" "$dir/s.xlsx" || fail "stats xlsx: exit $?"
[ "$(head -c 2 "$dir/s.xlsx")" = "PK" ] || fail "stats xlsx: not a zip"
# The cells read back from the workbook's sheet XML, every character kept.
xlsx_cells() {
  python3 - "$1" <<'PY'
import re, sys, zipfile
import xml.etree.ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
book = zipfile.ZipFile(sys.argv[1])
shared = []
if "xl/sharedStrings.xml" in book.namelist():
    for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", ns):
        shared.append("".join(t.text or "" for t in si.iter("{%s}t" % ns["m"])))
rows = []
for row in ET.fromstring(book.read("xl/worksheets/sheet1.xml")).iter("{%s}row" % ns["m"]):
    out = []
    for c in row.findall("m:c", ns):
        v = c.find("m:v", ns)
        t = c.get("t")
        if t == "s":
            text = shared[int(v.text)]
        elif t == "inlineStr":
            text = "".join(x.text or "" for x in c.iter("{%s}t" % ns["m"]))
        else:
            text = v.text
        out.append(re.sub(r"[0-9]+$", "", c.get("r")) + "=" + text)
    rows.append(" ".join(out))
print("\n".join(rows))
PY
}
printf 'A=NO B=WORD C=ORDER D=INDEX E=FREQ F=LENGTH G=BYTE\nA=1 B=New York  C=1 D=1 E=1 F=9 G=9\n' >"$dir/want"
xlsx_cells "$dir/s.xlsx" >"$dir/got" 2>"$dir/err" || fail "stats xlsx: unreadable ($(cat "$dir/err"))"
cmp -s "$dir/want" "$dir/got" || fail "stats xlsx cells: $(cat "$dir/got")"
printf '한국어 𠮷野家 한국어\n' >"$dir/ko.txt"
"$cli" stats "$dir/ko.txt" "$dir/ko.xlsx" || fail "stats ko xlsx: exit $?"
xlsx_cells "$dir/ko.xlsx" | grep -q 'B=한국어 ' || fail "stats ko xlsx: $(xlsx_cells "$dir/ko.xlsx")"
expect_exit "stats without words" 1 "データなし" "$cli" stats "$dir/none.txt" "$dir/n.xls"
[ ! -e "$dir/n.xls" ] || fail "stats without words wrote a file"
expect_exit "stats unwritable" 1 "保存できませんでした" "$cli" stats "$dir/aba.txt" "$dir/missing/s.xls"

# Document information, CR separators printed as line breaks.
cat >"$dir/want" <<'TXT'
【文章情報】
総文字数=5文字
バイト数（半角文字数）=10バイト（文字）
改行数（本文）=1
改行数（ワードラップしたエディタ上）=1
漢字=2
ひらがな=1
全角カタカナ=2

【選択範囲の情報】：
総文字数=0文字
バイト数（半角文字数）=0バイト（文字）
漢字=0
ひらがな=0
全角カタカナ=0
全体に対する割合=0.00％
TXT
expect "info" "$dir/want" "$cli" info "$dir/kanji.txt"

# Usage errors.
expect_exit "bad sort" 2 "使い方" "$cli" index --sort 5 "$dir/aba.txt"
expect_exit "bad list" 2 "使い方" "$cli" stats --list nouns "$dir/aba.txt" "$dir/x.xls"
expect_exit "fold is not a stats option" 2 "使い方" "$cli" stats --fold "$dir/aba.txt" "$dir/x.xls"
expect_exit "info needs a file" 2 "使い方" "$cli" info

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "cli_analysis: all passed"
