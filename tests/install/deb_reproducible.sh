#!/usr/bin/env bash
# The packages are reproducible: made twice from the same build, a while apart, they are the
# same bytes (the archives' times come from the changelog, not the clock; the compressed files
# carry no time; the members come in one order). Every time in them is the date of the
# changelog's newest entry. Prints both packages' SHA-256 sums.
#
#   deb_reproducible.sh BUILD_DIR OUT_DIR CHANGELOG
set -euo pipefail
build=$1 out=$2 changelog=$3
for tool in cpack dpkg-deb sha256sum; do
  command -v "$tool" >/dev/null || { echo "FAIL: '$tool' is not installed (bash tools/deps.sh test installs it)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
# Whoever runs the test may have set a date of their own; the packages' own must be at work.
unset SOURCE_DATE_EPOCH
for run in first second; do
  # Over a second apart, so that anything taken from the clock differs between the two.
  [[ $run == second ]] && sleep 2
  if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out/$run" >"$out/$run.log" 2>&1; then
    echo "FAIL: cpack could not make the packages ($run run):" >&2
    cat "$out/$run.log" >&2
    exit 1
  fi
done

shopt -s nullglob
first=("$out"/first/*.deb)
((${#first[@]} == 2)) || { echo "FAIL: expected two packages from cpack, found: ${first[*]}" >&2; exit 1; }
failures=0
for deb in "${first[@]}"; do
  name=$(basename "$deb")
  other=$out/second/$name
  if [[ ! -f $other ]]; then
    echo "FAIL: the second run made no $name" >&2
    failures=$((failures + 1))
    continue
  fi
  sha256sum "$deb" "$other" | sed "s|$out/||"
  if ! cmp -s "$deb" "$other"; then
    failures=$((failures + 1))
    echo "FAIL: $name differs between two runs of cpack: $(cmp "$deb" "$other" 2>&1 || true)" >&2
    # Where: the ar members with their times, and the files with theirs.
    for d in "$deb" "$other"; do
      echo "  ${d#"$out"/}: $(ar tv "$d" 2>&1 | tr '\n' ';')" >&2
      dpkg-deb -c "$d" | awk '{print "    " $4, $5, $6}' | head -n 5 >&2
    done
  fi
done

# The times: the newest changelog entry's date, to the minute as the listings show it.
stamp=$(sed -n '0,/^ -- .*>  /s/^ -- .*>  //p' "$changelog")
want=$(TZ=UTC date -d "$stamp" '+%Y-%m-%d %H:%M') || { echo "FAIL: no date in $changelog's newest entry: '$stamp'" >&2; exit 1; }
for deb in "${first[@]}"; do
  name=$(basename "$deb")
  members=$(TZ=UTC ar tv "$deb" | awk '{print $1, $2, $3, $4, $5, $6, $7, $8}' | while read -r _ _ _ mon day hm year name_; do
    echo "$(date -d "$mon $day $year $hm UTC" '+%Y-%m-%d %H:%M') $name_"; done)
  entries=$(TZ=UTC dpkg-deb -c "$deb" | awk '{print $4, $5, $6}')
  wrong=$(grep -v "^$want " <<<"$members"$'\n'"$entries" || true)
  if [[ -n $wrong ]]; then
    failures=$((failures + 1))
    echo "FAIL: $name has times other than the changelog's $want (UTC):"$'\n'"$(head -n 5 <<<"$wrong")" >&2
  fi
done
((failures == 0)) || { echo "deb_reproducible: $failures failure(s)" >&2; exit 1; }
echo "deb_reproducible: passed (the same bytes from two runs)"
