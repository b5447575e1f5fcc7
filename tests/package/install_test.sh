#!/usr/bin/env bash
# Installs the build into a scratch root, as a package or a DESTDIR install
# lays it out, and runs the installed programs from there: every shipped file
# in its place, the desktop files and metadata valid, the manual page naming
# every command, lumora-cli working and lumora and huebox starting with all
# their data found.
# Arguments: BUILD_DIR SOURCE_DIR PROJECT_VERSION
set -uo pipefail
build=$1 src=$2 version=$3
root=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$root"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1; then
  cat "$root/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
usr=$root/usr

# ---- the layout ----
expected=(bin/lumora bin/huebox bin/lumora-cli
  share/applications/lumora.desktop share/applications/huebox.desktop
  share/metainfo/org.example.lumora.metainfo.xml
  share/man/man1/lumora-cli.1.gz share/man/man1/lumora.1.gz share/man/man1/huebox.1.gz)
for f in SearchEngines.txt teikei.txt Default.ecl sample.txt sample.htm sample.pas sample.pl sample.cpp; do
  expected+=("share/lumora/$f")
  cmp -s "$src/data/$f" "$usr/share/lumora/$f" || fail "share/lumora/$f differs from data/$f"
done
for icon in lumora huebox; do
  expected+=("share/icons/hicolor/scalable/apps/$icon.svg")
  for size in 16 22 24 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/$icon.png
    expected+=("$png")
    # The PNG header holds width and height as big-endian words at bytes 16 and 20.
    if [ -f "$usr/$png" ]; then
      dims=$(od -An -tu4 --endian=big -j16 -N8 "$usr/$png" | tr -s ' ')
      [ "$dims" = " $size $size" ] || fail "$png is not ${size}x${size} (${dims})"
    fi
  done
done
for f in "${expected[@]}"; do
  [ -f "$usr/$f" ] || fail "not installed: $f"
done
for p in lumora huebox lumora-cli; do
  [ -x "$usr/bin/$p" ] || fail "bin/$p is not executable"
done
# The manual is installed whole whenever the sources have one.
if [ -d "$src/data/help" ]; then
  diff -r "$src/data/help" "$usr/share/lumora/help" >/dev/null || fail "share/lumora/help differs from data/help"
fi
# Nothing lands outside the prefix.
extra=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr ! -name install.log)
[ -z "$extra" ] || fail "installed outside /usr: $extra"

# ---- desktop integration ----
grep -qx 'MimeType=text/plain;' "$usr/share/applications/lumora.desktop" || fail "lumora.desktop: no text/plain"
grep -qx 'Name\[ja\]=ルモラエディタ' "$usr/share/applications/lumora.desktop" || fail "lumora.desktop: no Japanese name"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/lumora.desktop" "$usr/share/applications/huebox.desktop" ||
    fail "desktop-file-validate"
else
  fail "desktop-file-validate is not installed (scripts/install-deps.sh)"
fi
metainfo=$usr/share/metainfo/org.example.lumora.metainfo.xml
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$root/appstream.log" 2>&1 || { cat "$root/appstream.log"; fail "appstreamcli validate"; }
else
  fail "appstreamcli is not installed (scripts/install-deps.sh)"
fi
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# ---- the manual page covers every command and option that --help lists ----
# grep -q reads from a here-string: in a pipe it may stop before printf ends, and
# pipefail would count printf's broken pipe as a missing option.
help=$("$usr/bin/lumora-cli" --help) || fail "lumora-cli --help"
manual=$(gzip -dc "$usr/share/man/man1/lumora-cli.1.gz" | sed 's/\\-/-/g')
commands=$(printf '%s\n' "$help" | awk '$1 == "lumora-cli" { print $2 }')
[ "$(printf '%s\n' "$commands" | wc -l)" -ge 10 ] || fail "lumora-cli --help lists too few commands: $commands"
for c in $commands; do
  grep -q "^\.SS \"$c " <<<"$manual" || fail "the manual page has no section for '$c'"
done
for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$manual" || fail "the manual page does not mention $option"
done

# ---- lumora-cli runs from the installed tree ----
calendar=$("$usr/bin/lumora-cli" calendar 2004-04 2>&1)
[ "$(printf '%s\n' "$calendar" | head -1)" = "2004年4月" ] || fail "lumora-cli calendar: $calendar"
printf '\xa4\xb3\xa4\xec\xa4\xcf\xcb\xdc\xa4\xc7\xa4\xb9\xa1\xa3\r\n' >"$root/euc.txt"
detected=$("$usr/bin/lumora-cli" detect "$root/euc.txt" 2>&1)
[ "$detected" = "EUC/CRLF	$root/euc.txt" ] || fail "lumora-cli detect: $detected"

# ---- lumora and huebox start from the installed tree and find their data ----
export QT_QPA_PLATFORM=offscreen LUMORA_USER_DIR=$root/cfg LUMORA_RUNTIME_DIR=$root/run XDG_DATA_HOME=$root/xdg
mkdir -p "$root/cfg" && mkdir -m 700 "$root/run"
printf 'テキスト\r\n' >"$root/doc.txt"
"$usr/bin/lumora" "$root/doc.txt" >"$root/lumora.out" 2>"$root/lumora.err" &
pids+=($!)
"$usr/bin/huebox" >"$root/huebox.out" 2>"$root/huebox.err" &
pids+=($!)
# A copy's socket on the bus means its window exists: the check of its files came before.
# Up to 30 s: a loaded machine starts slowly, and the loop ends as soon as the socket is there.
for _ in $(seq 300); do
  compgen -G "$root/run/*" >/dev/null && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
compgen -G "$root/run/*" >/dev/null || fail "the installed lumora did not start: $(cat "$root/lumora.err")"
sleep 0.5
kill -0 "${pids[1]}" 2>/dev/null || fail "the installed huebox ended: $(cat "$root/huebox.err")"
for p in lumora huebox; do
  if grep -q "見つかりません" "$root/$p.err"; then fail "the installed $p misses files: $(cat "$root/$p.err")"; fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install test: all checks passed"
