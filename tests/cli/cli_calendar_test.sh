#!/usr/bin/env bash
# lumora-cli calendar as a real process.
# usage: cli_calendar_test.sh PATH/TO/lumora-cli
set -u
cli=${1:?lumora-cli}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# cal NAME WANT-BYTES ARGS...: the output must be exactly WANT (printf format).
cal() {
  local name=$1 want=$2
  shift 2
  printf "$want" >"$dir/want"
  if ! "$cli" calendar "$@" >"$dir/got" 2>"$dir/err"; then
    fail "$name: exit $? ($(cat "$dir/err"))"
    return
  fi
  cmp -s "$dir/want" "$dir/got" || fail "$name: got $(od -An -c "$dir/got" | head -4)"
  [ -s "$dir/err" ] && fail "$name: wrote to stderr: $(cat "$dir/err")"
}

# expect_exit NAME CODE STDERR-PATTERN ARGS...
expect_exit() {
  local name=$1 code=$2 pattern=$3
  shift 3
  "$cli" calendar "$@" >"$dir/got" 2>"$dir/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$name: exit $rc, want $code"
  grep -q -- "$pattern" "$dir/err" || fail "$name: stderr lacks '$pattern': $(cat "$dir/err")"
  [ -s "$dir/got" ] && fail "$name: printed $(cat "$dir/got")"
}

cal "April 2004" '2004年4月\n日 月 火 水 木 金 土\n            01 02 03\n04 05 06 07 08 09 10\n11 12 13 14 15 16 17\n18 19 20 21 22 23 24\n25 26 27 28 29 30\n' 2004-04
cal "April 2004, English, one-digit month" '2004/4\nSu Mo Tu We Th Fr Sa\n            01 02 03\n04 05 06 07 08 09 10\n11 12 13 14 15 16 17\n18 19 20 21 22 23 24\n25 26 27 28 29 30\n' --english 2004-4
cal "February 2009" '2009年2月\n日 月 火 水 木 金 土\n01 02 03 04 05 06 07\n08 09 10 11 12 13 14\n15 16 17 18 19 20 21\n22 23 24 25 26 27 28\n' 2009-02

expect_exit "no month" 2 '使い方: lumora-cli calendar' 
expect_exit "month 13" 2 'YYYY-MM' 2004-13
expect_exit "year 0" 2 'YYYY-MM' 0-01
expect_exit "not a date" 2 'YYYY-MM' 2004/04
expect_exit "unknown option" 2 '不明なオプション' --german 2004-04
expect_exit "two months" 2 '使い方' 2004-04 2004-05

[ "$failures" -eq 0 ] || exit 1
echo "cli_calendar: all passed"
