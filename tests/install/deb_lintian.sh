#!/usr/bin/env bash
# Debian's package checker on the package made by cpack: any error (E:) or warning (W:) fails.
# Informational tags are printed but pass; each one that the package keeps is explained where
# the package is made (packaging/Packaging.cmake).
#
#   deb_lintian.sh DEB_DIR
set -euo pipefail
command -v lintian >/dev/null || { echo "FAIL: 'lintian' is not installed (bash tools/deps.sh test installs it)" >&2; exit 1; }
debs=("$1"/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one package in $1, found: ${debs[*]}" >&2; exit 1; }

# Every tag, however often it occurs, with its explanation.
args=(--info --display-info --tag-display-limit 0)
rc=0
out=$(lintian "${args[@]}" "${debs[0]}" 2>&1) || rc=$?
[[ -z $out ]] || echo "$out"
# Lintian's own exit code is not enough: it is 0 for warnings unless told otherwise, and
# non-zero also when it could not check at all; the tags themselves decide.
bad=$(grep -E '^[EW]: ' <<<"$out" || true)
if [[ -n $bad ]]; then
  echo "FAIL: lintian reports $(wc -l <<<"$bad") error(s) or warning(s):" >&2
  echo "$bad" >&2
  exit 1
fi
if ((rc != 0)); then
  echo "FAIL: lintian ended with exit code $rc without an error or warning tag; it could not check the package" >&2
  exit 1
fi
echo "deb_lintian: passed ($(basename "${debs[0]}"))"
