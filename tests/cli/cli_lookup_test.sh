#!/usr/bin/env bash
# lumora-cli lookup against the built-in dictionary (a small EDICT file named in
# the settings) and against a peer process on the dictionary socket.
# usage: cli_lookup_test.sh PATH/TO/lumora-cli PATH/TO/dictpeer EDICT-FIXTURE
set -u
cli=${1:?lumora-cli}
peer=${2:?dictpeer}
edict=${3:?edict fixture}
dir=$(mktemp -d)
peer_pid=
trap '[ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null; rm -rf "$dir"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

export LUMORA_USER_DIR="$dir/user" LUMORA_RUNTIME_DIR="$dir/run"
mkdir -p "$LUMORA_USER_DIR"
mkdir -m 700 "$LUMORA_RUNTIME_DIR"
printf '[Setting]\nDictionaryFile=%s\n' "$edict" >"$LUMORA_USER_DIR/lumora.ini"

# expect NAME CODE WANT-STDOUT STDERR-PATTERN ARGS...
expect() {
  local name=$1 code=$2 want=$3 pattern=$4
  shift 4
  "$cli" lookup "$@" >"$dir/out" 2>"$dir/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$name: exit $rc, want $code ($(cat "$dir/err"))"
  printf '%b' "$want" | cmp -s - "$dir/out" || fail "$name: stdout: $(cat "$dir/out")"
  if [ -n "$pattern" ]; then
    grep -q -- "$pattern" "$dir/err" || fail "$name: stderr lacks '$pattern': $(cat "$dir/err")"
  fi
}

benkyo='勉強\n=====\n[べんきょう] (n,vs) (1) study; (n,vs) (2) diligence\n-----\n'
expect "built-in exact" 0 "$benkyo" "" 勉強
ls "$LUMORA_USER_DIR"/dictindex/*.idx >/dev/null 2>&1 || fail "no index kept in the user folder"
expect "blanks trimmed" 0 "$benkyo" "" "  勉強 "
expect "forward" 0 "$benkyo"'勉強会\n=====\n[べんきょうかい] (n) study meeting\n-----\n' "" --forward 勉強
expect "format" 0 '勉強: [べんきょう] (n,vs) (1) study; (n,vs) (2) diligence\n\nスタディ: (n) study\n\n' "" \
  --format '$w: $j\n$x$l\n' 勉強 スタディ
expect "reading key, English key" 0 '勉強\n勉強\n学ぶ\nスタディ\n' "" --format '$w' べんきょう study
# flies is not in the dictionary: the best-word rules find fly.
expect "best word" 0 '飛ぶ\n蝿\n' "" --format '$w' flies
expect "not found" 1 "$benkyo" "「qqqq」は辞書に見つかりませんでした。" 勉強 qqqq
expect "too long" 1 "" "長すぎる" "$(printf '語%.0s' $(seq 1 125))"
expect "words after --" 1 "" "「--forward」は辞書に" -- --forward
expect "no words" 2 "" "使い方: lumora-cli lookup" --forward
expect "unknown option" 2 "" "不明なオプション" --reverse 勉強
expect "format without value" 2 "" "使い方" --format

printf '[Setting]\nDictionaryFile=%s\n' "$dir/no-such-edict" >"$LUMORA_USER_DIR/lumora.ini"
expect "no dictionary" 1 "" "PDIC" 勉強

# A peer on the socket answers instead, with every step of the conversation.
"$peer" --socket "$LUMORA_RUNTIME_DIR/PDICW.Dictionary.dde" --log "$dir/peer.log" >"$dir/peer.out" &
peer_pid=$!
for _ in $(seq 1 100); do
  grep -q ready "$dir/peer.out" 2>/dev/null && break
  sleep 0.05
done
expect "peer" 0 'peer:word|$w\\n=====\\n$j\\n-----\\n$x|t3\n' "" word
expect "peer forward" 0 'peer:word|$w|t3\n' "" --forward --format '$w' word
grep -q '^P ForwardSearch word$' "$dir/peer.log" || fail "peer got no ForwardSearch: $(cat "$dir/peer.log")"

# --dict names the dictionaries to ask, in their order, in place of the settings' and of the peer.
data=$(dirname "$edict")
expect "--dict alone" 0 'fly: {自動-1} 飛ぶ\n{名-1} ハエ\n' "" --format '$w: $j' --dict "$data/eijiro-sjis.txt" fly
expect "--dict in order" 0 '【pdic-utf8.txt】\nfly\n【eijiro-sjis.txt】\nfly\n' "" --format '$w' \
  --dict="$data/pdic-utf8.txt" --dict "$data/eijiro-sjis.txt" fly
expect "--dict damaged among others" 0 '【pdic-sjis.txt】\nバナナ\n' "読めない行 12/15" --format '$j' \
  --dict "$data/eijiro-damaged.txt" --dict "$data/pdic-sjis.txt" banana
expect "--dict damaged alone" 1 "" "は辞書として読めません" --dict "$data/eijiro-damaged.txt" banana
expect "--dict without a file" 2 "" "--dict に辞書ファイルがありません" fly --dict

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "cli_lookup: all passed"
