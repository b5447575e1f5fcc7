#!/usr/bin/env bash
# lumora-cli detect, cat and convert, run as a real process on real files.
set -u
cli=$(realpath "$1")
hex() { od -An -v -tx1 "$@" | tr -d ' \n'; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"; failures=$((failures + 1)); fi
}

printf '日本語のテキストです。\r\n二行目\r\n' > utf8.txt
printf '日本語のテキストです。\n二行目' | iconv -f UTF-8 -t CP932 > sjis.txt
printf '日本語のテキストです。\r二行目\r' | iconv -f UTF-8 -t EUC-JP > euc.txt
printf '日本語\n' | iconv -f UTF-8 -t ISO-2022-JP > jis.txt
printf '\xff\xfe' > utf16.txt; printf 'ab\r\n' | iconv -f UTF-8 -t UTF-16LE >> utf16.txt
printf 'plain ascii\n' > ascii.txt
printf 'MZ\0\0\0\0\0\0\0\0\0\0' > binary.bin

check "detect" "$(printf 'UTF/CRLF\tutf8.txt\nSJIS/LF\tsjis.txt\nEUC/CR\teuc.txt\nJIS83/LF\tjis.txt\nUnicode/CRLF\tutf16.txt\nASCII/LF\tascii.txt\nBINARY/CRLF\tbinary.bin')" \
  "$("$cli" detect utf8.txt sjis.txt euc.txt jis.txt utf16.txt ascii.txt binary.bin)"

check "cat joins lines with CR LF and keeps a missing final break" \
  "$(printf '日本語のテキストです。\r\n二行目' | hex)" "$("$cli" cat sjis.txt | hex)"
check "cat of EUC with CR line ends" "$(printf '日本語のテキストです。\r\n二行目\r\n' | hex)" "$("$cli" cat euc.txt | hex)"

"$cli" cat binary.bin > out.txt 2> err.txt; rc=$?
check "cat refuses a binary file" "1" "$rc"
check "binary message" "テキストファイルではないか，不明なファイルタイプです。" "$(head -n 1 err.txt)"

"$cli" cat missing.txt > /dev/null 2> err.txt; rc=$?
check "cat of a missing file fails" "1" "$rc"
check "missing message" "missing.txt" "$(head -n 1 err.txt)"

check "convert prints what it wrote" "EUC/LF" "$("$cli" convert --code euc --eol lf sjis.txt out-euc.txt)"
check "convert writes EUC-JP" "$(printf '日本語のテキストです。\n二行目' | iconv -f UTF-8 -t EUC-JP | hex)" "$(hex out-euc.txt)"
check "convert to UTF-16" "Unicode/CR" "$("$cli" convert --code unicode --eol cr utf8.txt out16.txt)"
check "UTF-16 bytes" "fffe$(printf '日本語のテキストです。\r二行目\r' | iconv -f UTF-8 -t UTF-16LE | hex)" "$(hex out16.txt)"
check "convert back to Shift_JIS is byte-identical" "SJIS/LF" "$("$cli" convert --code sjis --eol lf out-euc.txt back.txt)"
check "identical" "$(hex sjis.txt)" "$(hex back.txt)"

printf '𠮷野家と😀\n' > rare.txt
"$cli" convert --code sjis --eol crlf rare.txt out-rare.txt 2> err.txt; rc=$?
check "unencodable characters refuse" "1" "$rc"
check "nothing written" "no" "$([ -e out-rare.txt ] && echo yes || echo no)"
check "message names count and first" "保存先の文字コード（SJIS）で表せない文字が 2 文字あります。最初は 1 行 1 文字目の「𠮷」です。" "$(head -n 1 err.txt)"
check "lossy writes anyway" "SJIS/CRLF" "$("$cli" convert --code sjis --eol crlf --lossy rare.txt out-rare.txt)"
check "lossy bytes" "$(printf '?野家と?\r\n' | iconv -f UTF-8 -t CP932 | hex)" "$(hex out-rare.txt)"

printf 'ｶﾞｷ\n' > kana.txt
"$cli" convert --code jis --eol lf kana.txt out-kana.txt 2> err.txt; rc=$?
check "half-width kana into JIS ask first" "1" "$rc"
check "kana message counts no loss" "保存先の文字コード（JIS83）には半角カナがないため，半角カナ 3 文字は全角カナになります。" "$(head -n 1 err.txt)"

printf '#!/bin/sh\necho 日本語\n' > script.sh
"$cli" convert --code utf8 --eol lf script.sh script-out.sh > /dev/null
check "UTF-8 without a byte-order mark stays without one" "$(hex script.sh)" "$(hex script-out.sh)"
"$cli" convert --code utf8 --eol lf sjis.txt from-sjis.txt > /dev/null
check "UTF-8 from Shift_JIS gets the mark" "efbbbf" "$(head -c 3 from-sjis.txt | hex)"

mkfifo fifo
timeout 10 "$cli" cat fifo > /dev/null 2> err.txt; rc=$?
check "cat refuses a FIFO instead of waiting" "1" "$rc"
check "FIFO message" "を開けませんでした。通常のファイルではありません（デバイス、FIFO、ソケットなど）。" "$(sed -n 2p err.txt)"
timeout 10 "$cli" convert --code sjis --eol lf sjis.txt fifo > /dev/null 2> err.txt; rc=$?
check "convert refuses to write into a FIFO" "1" "$rc"
check "still a FIFO" "yes" "$([ -p fifo ] && echo yes || echo no)"

# UTF-8 first, and the classic rule on request, for every command that reads a file.
printf 'fox 猫\n' > fox.txt
{ for i in $(seq 300); do printf '.\\" line %03d\n' "$i"; done; printf '.SH 名前\n'; } > man.7
printf 'Jörg Müller\n' > accents.txt
check "UTF-8 first" "$(printf 'UTF/LF\tfox.txt\nUTF/LF\tman.7\nUTF/LF\taccents.txt')" "$("$cli" detect fox.txt man.7 accents.txt)"
check "the classic rule" "$(printf 'SJIS/LF\tfox.txt\nASCII/LF\tman.7\nEUC/LF\taccents.txt')" \
  "$("$cli" detect --detect=classic fox.txt man.7 accents.txt)"
check "--detect=auto is the default" "$("$cli" detect fox.txt)" "$("$cli" detect --detect=auto fox.txt)"
check "cat reads UTF-8 first" "$(printf 'fox 猫\r\n' | hex)" "$("$cli" cat fox.txt | hex)"
check "cat --detect=classic" "$(printf 'fox 迪ｫ\r\n' | hex)" "$("$cli" cat --detect=classic fox.txt | hex)"
"$cli" convert --detect=classic --code utf8 --eol lf fox.txt fox-classic.txt > /dev/null
check "convert --detect=classic reads the way it says" "$(printf 'fox 迪ｫ\n' | hex)" "$(tail -c +4 fox-classic.txt | hex)"
"$cli" detect --detect=sometimes fox.txt > /dev/null 2>&1; check "an unknown --detect is a usage error" "2" "$?"
check "--help names the option" "yes" "$("$cli" --help | grep -q -- '--detect=classic' && echo yes || echo no)"

# One rule for UTF-16 line ends: what the window shows (the text's first line end).
{ printf '\xff\xfe'; printf 'あ\r\nい\r\n' | iconv -f UTF-8 -t UTF-16LE; } > utf16-ja.txt
check "UTF-16 CR LF after a kanji" "$(printf 'Unicode/CRLF\tutf16-ja.txt')" "$("$cli" detect utf16-ja.txt)"
check "and the text has CR LF" "$(printf 'あ\r\nい\r\n' | hex)" "$("$cli" cat utf16-ja.txt | hex)"

# A file without a write bit is read-only for root too: refused, never replaced.
printf 'keep me\n' > locked.txt; chmod 0444 locked.txt
before=$(stat -c '%i %a %U' locked.txt)
"$cli" convert --code utf8 --eol lf sjis.txt locked.txt > /dev/null 2> err.txt; rc=$?
check "convert onto a write-protected file fails" "1" "$rc"
check "write-protected message" "を保存できませんでした。読み取り専用になっています（書き込みの許可がありません）。" "$(sed -n 2p err.txt)"
check "write-protected file untouched" "keep me|$before" "$(cat locked.txt)|$(stat -c '%i %a %U' locked.txt)"

"$cli" convert --code latin1 --eol crlf a b > /dev/null 2>&1; check "unknown code is a usage error" "2" "$?"
"$cli" detect > /dev/null 2>&1; check "detect without files is a usage error" "2" "$?"
"$cli" frobnicate > /dev/null 2>&1; check "unknown command is a usage error" "2" "$?"

echo "$failures failed"
[ "$failures" -eq 0 ]
