#!/usr/bin/env bash
# lumora-cli convert-text on real files.
# usage: cli_convert_test.sh PATH/TO/lumora-cli
set -u
cli=${1:?lumora-cli}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# conv NAME INPUT-BYTES WANT-BYTES CONVERT-TEXT-ARGS...: the file holding
# INPUT (printf format) converted must print exactly WANT (printf format).
conv() {
  local name=$1 input=$2 want=$3
  shift 3
  printf "$input" >"$dir/in"
  printf "$want" >"$dir/want"
  if ! "$cli" convert-text "$@" "$dir/in" >"$dir/got" 2>"$dir/err"; then
    fail "$name: exit $? ($(cat "$dir/err"))"
    return
  fi
  cmp -s "$dir/want" "$dir/got" || fail "$name: got $(od -An -c "$dir/got" | head -3)"
  [ -s "$dir/err" ] && fail "$name: wrote to stderr: $(cat "$dir/err")"
}

# expect_exit NAME CODE STDERR-PATTERN ARGS...
expect_exit() {
  local name=$1 code=$2 pattern=$3
  shift 3
  "$cli" convert-text "$@" >"$dir/got" 2>"$dir/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$name: exit $rc, want $code"
  grep -q -- "$pattern" "$dir/err" || fail "$name: stderr lacks '$pattern': $(cat "$dir/err")"
  [ -s "$dir/got" ] && fail "$name: printed $(cat "$dir/got")"
}

# The whole text is the selection; its last line has a break only when the file has one.
conv "ToZenkaku" 'abc' 'ａｂｃ' --cmd ToZenkaku
conv "ToZenkaku, final break" 'abc\n' 'ａｂｃ\r\n' --cmd ToZenkaku
conv "ToHankaku" 'ガギグ\n' 'ｶﾞｷﾞｸﾞ\r\n' --cmd ToHankaku
conv "ToHiragana" 'カタカナ' 'かたかな' --cmd ToHiragana
conv "ToKatakana" 'ひらがな' 'ヒラガナ' --cmd ToKatakana
conv "ToUpperCase" 'abｃ ＡＢ' 'ABＣ ＡＢ' --cmd ToUpperCase
conv "ToLowerCase" 'ABＣ ａｂ' 'abｃ ａｂ' --cmd ToLowerCase
conv "ToHiraganaSpace" 'これはペンです' '　　　ペン　　' --cmd ToHiraganaSpace
conv "ToKanjiSpace" '漢字かな々' '　　かな　' --cmd ToKanjiSpace
conv "ToSpacesSpace" 'a  　b\n' 'a b\r\n' --cmd ToSpacesSpace
conv "ToSpaceCRLF" 'a b' 'a\r\nb' --cmd ToSpaceCRLF
conv "ToCRsOneCR" 'a\n\n\nb' 'a\r\nb' --cmd ToCRsOneCR
conv "ToSort" 'b\nA\nc' 'A\r\nb\r\nc\r\n' --cmd ToSort
conv "ToRenban" 'x\nx\ny\n' '1) x\r\n2) x\r\n3) y\r\n' --cmd ToRenban
conv "ToInsAtHead" 'a\n\nb' 'http://a\r\nhttp://\r\nhttp://b\r\n' --cmd ToInsAtHead --arg 'http://'
conv "ToInsAtTail, empty string" 'a\nb' 'a\r\nb\r\n' --cmd ToInsAtTail --arg ''
conv "ToInsAtTail, string like an option" 'a' 'a--x\r\n' --cmd ToInsAtTail --arg '--x'
conv "ToSameLinesOneLine" 'x\nx\ny\nx' 'x\r\ny\r\nx\r\n' --cmd ToSameLinesOneLine
conv "ToSameLinesOneLine, one line" 'x\n' 'x\r\n' --cmd ToSameLinesOneLine
conv "ToReverse" 'abc\r\nあいう\r\n' 'cba\r\nういあ' --cmd ToReverse
conv "empty file" '' '' --cmd ToRenban

# Loaded as the editor loads: any code, any line end; printed as UTF-8 with CR LF.
conv "Shift_JIS" '\x83\x4b\xb6\xde\xb7\xde\r\n' 'ガガギ\r\n' --cmd ToZenkaku
conv "EUC-JP" '\xa4\xab\xa4\xca\xa4\xcf\n' 'カナハ\r\n' --cmd ToKatakana
conv "CR line ends" 'a\rb\r' '1) a\r\n2) b\r\n' --cmd ToRenban
conv "UTF-16LE" '\xff\xfea\x00\n\x00' 'A\r\n' --cmd ToUpperCase
conv "--arg before --cmd" 'a' '>a\r\n' --arg '>' --cmd ToInsAtHead

# Failures: 1 with a Japanese message when the file cannot be loaded, 2 for usage errors.
expect_exit "missing file" 1 "見つかりません" --cmd ToSort "$dir/none.txt"
printf 'MZ\0\0\0\0\0\0\0\0\0\0' >"$dir/bin"
expect_exit "binary file" 1 "テキストファイルではない" --cmd ToSort "$dir/bin"
printf 'a\n' >"$dir/a.txt"
expect_exit "unknown command" 2 "不明な変換です: ToNothing" --cmd ToNothing "$dir/a.txt"
expect_exit "HTTP command is not here" 2 "不明な変換です" --cmd ToHTTPEncode "$dir/a.txt"
expect_exit "missing --arg, head" 2 "ToInsAtHead には --arg" --cmd ToInsAtHead "$dir/a.txt"
expect_exit "missing --arg, tail" 2 "ToInsAtTail には --arg" --cmd ToInsAtTail "$dir/a.txt"
expect_exit "no --cmd" 2 "使い方" "$dir/a.txt"
expect_exit "--cmd without value" 2 "--cmd に値がありません" --cmd
expect_exit "two files" 2 "使い方" --cmd ToSort "$dir/a.txt" "$dir/a.txt"
expect_exit "unknown option" 2 "不明なオプションです: --x" --cmd ToSort --x "$dir/a.txt"
expect_exit "--arg not UTF-8" 2 "UTF-8" --cmd ToInsAtHead --arg $'\xff' "$dir/a.txt"
expect_exit "unknown command before a bad file" 2 "不明な変換です" --cmd ToNothing "$dir/none.txt"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "all convert-text tests passed"
