#!/usr/bin/env bash
# lumora-cli scheme, run as a real process on real files.
set -u
cli=$(realpath "$1")
shipped=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"; failures=$((failures + 1)); fi
}

"$cli" scheme default out.ecl; check "default writes" "0" "$?"
check "the shipped Default.ecl is what default writes" "same" "$(cmp -s out.ecl "$shipped" && echo same || echo differs)"

"$cli" scheme show --preset blue out.ecl > blue.txt; check "show" "0" "$?"
check "show names the section first" "[Blue]" "$(head -n 1 blue.txt)"
check "blue background" "BKColor	clNavy" "$(grep '^BKColor' blue.txt)"
check "a custom colour is shown as its value" "BKColor	\$003F272B" "$("$cli" scheme show --preset twilight out.ecl | grep '^BKColor')"
check "fountain items" "CPP.Comment	clSilver	clNone	" "$(grep '^CPP.Comment' blue.txt)"
check "bracket items" "Delphi.Brackets (* *)	clSilver	clNone	" "$(grep -F 'Delphi.Brackets (*' blue.txt)"
check "all three presets" "3" "$("$cli" scheme show out.ecl | grep -c '^\[')"

printf '[Mine]\nkeep=1\n[Blue]\nOwn=2\nBKColor=1\n' > user.ecl
"$cli" scheme default user.ecl
check "foreign keys are kept" "keep=1 Own=2" "$(grep -E '^(keep|Own)=' user.ecl | tr '\n' ' ' | sed 's/ $//')"
check "our keys are replaced" "BKColor=8388608" "$(sed -n '/^\[Blue\]/,/^\[/p' user.ecl | grep '^BKColor=')"

printf '[Standard]\nHTML_c=1\nHTML_d0=54504630FF\nColor=255\n' > damaged.ecl
"$cli" scheme show --preset standard damaged.ecl > shown.txt 2> err.txt; rc=$?
check "damaged data fails" "1" "$rc"
check "damaged data is named" "壊れた色分けデータ（初期値で読みました）: Standard/HTML" "$(cat err.txt)"
check "the rest is still read" "Color	clRed" "$(grep '^Color' shown.txt)"
check "the damaged fountain is fresh" "HTML.Url	clNone	clNone	" "$(grep '^HTML.Url' shown.txt)"

"$cli" scheme show missing.ecl > /dev/null 2>&1; check "a missing file fails" "1" "$?"
"$cli" scheme show --preset dusk out.ecl > /dev/null 2>&1; check "an unknown preset is a usage error" "2" "$?"
"$cli" scheme > /dev/null 2>&1; check "no subcommand is a usage error" "2" "$?"

echo "$failures failed"
[ "$failures" -eq 0 ]
