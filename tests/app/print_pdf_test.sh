#!/usr/bin/env bash
# lumora --print-to-pdf: the pages rendered with pdftoppm, their text read back
# with pdftotext, the font checked with pdffonts.
# usage: print_pdf_test.sh PATH/TO/lumora
set -u
lumora=${1:?lumora}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
for tool in pdftoppm pdftotext pdffonts pdfinfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (poppler-utils)" >&2; exit 1; }
done

# A Shift_JIS file: read in its own code, like every file the editor opens.
printf '吾輩は猫である。名前はまだ無い。\r\nどこで生れたかとんと見当がつかぬ。\r\n長い行を見る。\r\n' | iconv -f UTF-8 -t CP932 >"$dir/neko.txt"
QT_QPA_PLATFORM= DISPLAY= "$lumora" --print-to-pdf "$dir/neko.pdf" "$dir/neko.txt" 2>"$dir/err" || fail "exit $? ($(cat "$dir/err"))"
[ "$(head -c 5 "$dir/neko.pdf")" = "%PDF-" ] || fail "not a PDF"
pdftotext -layout -f 1 -l 1 "$dir/neko.pdf" "$dir/p1.txt" || fail "pdftotext"
grep -q '吾輩は猫である。名前はまだ無い。' "$dir/p1.txt" || fail "text not searchable: $(cat "$dir/p1.txt")"
grep -q 'neko.txt' "$dir/p1.txt" || fail "no file name in the header"
# 長 and 行 share their glyphs with the radicals ⻑ and ⾏: copied and searched as themselves.
grep -q '長い行を見る。' "$dir/p1.txt" || fail "ideographs read back as radicals: $(grep '見る' "$dir/p1.txt")"
grep -q '1 / 1' "$dir/p1.txt" || fail "no page number n / N"
pdffonts "$dir/neko.pdf" | awk 'NR > 2 && $0 ~ /CJK/ && $0 ~ / yes / { ok = 1 } END { exit !ok }' ||
  fail "no embedded Japanese font: $(pdffonts "$dir/neko.pdf")"

# The first page rendered: the header and the two lines are ink on white, the
# lower half is empty.
pdftoppm -gray -r 40 -f 1 -l 1 "$dir/neko.pdf" "$dir/page" || fail "pdftoppm"
python3 - "$dir"/page-1.pgm <<'PY' || fail "rendered page: unexpected ink"
import sys
data = open(sys.argv[1], "rb").read()
# P5 header: magic, width, height, maxval, then the bytes.
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pixels = parts[4]
def ink(top, bottom):
    return sum(1 for y in range(top, bottom) for x in range(w) if pixels[y * w + x] < 128)
top = ink(0, h // 4)
bottom = ink(h // 2, h)
print("ink top", top, "bottom", bottom)
sys.exit(0 if top > 100 and bottom == 0 else 1)
PY

# --wrap: the first line in rows of 20 columns, hanging punctuation never at a row's start.
"$lumora" --print-to-pdf "$dir/wrap.pdf" --wrap 20 --font-size 12 "$dir/neko.txt" 2>/dev/null || fail "wrap: exit $?"
pdftotext -f 1 -l 1 "$dir/wrap.pdf" - | grep -qx '吾輩は猫である。名前' || fail "wrap 20: $(pdftotext "$dir/wrap.pdf" -)"
# An alternation, not a bracket: in a locale that is not UTF-8 a bracket holds the
# characters' single bytes, and every row starting with kana would match.
pdftotext "$dir/wrap.pdf" - | grep -qE '^(、|。)' && fail "a row starts with punctuation"

# Many lines: several pages, each numbered n / N.
for i in $(seq 1 300); do echo "行 $i の文章です。"; done >"$dir/long.txt"
"$lumora" --print-to-pdf "$dir/long.pdf" "$dir/long.txt" 2>/dev/null || fail "long: exit $?"
pages=$(pdfinfo "$dir/long.pdf" | awk '/^Pages:/ { print $2 }')
[ "${pages:-0}" -ge 2 ] || fail "300 lines on ${pages:-0} pages"
pdftotext -f 2 -l 2 "$dir/long.pdf" - | grep -q "2 / $pages" || fail "page 2 is not numbered 2 / $pages"

# Failures are said in Japanese and write nothing.
"$lumora" --print-to-pdf "$dir/none.pdf" "$dir/missing.txt" 2>"$dir/err" && fail "a missing file succeeded"
[ -e "$dir/none.pdf" ] && fail "a PDF was written for a missing file"
grep -q 'lumora: ' "$dir/err" || fail "no message: $(cat "$dir/err")"
"$lumora" --print-to-pdf "$dir/x.pdf" --wrap abc "$dir/neko.txt" 2>"$dir/err" && fail "--wrap abc accepted"
grep -q '使い方' "$dir/err" || fail "no usage: $(cat "$dir/err")"

echo "$failures failed"
[ "$failures" -eq 0 ]
