#!/usr/bin/env bash
# Debian's package checker on the packages made by cpack, as a packager runs it
# (`lintian -I --pedantic`): any tag but a classification (C:) fails, errors, warnings,
# informational and pedantic tags alike. Classifications only describe the package (for
# example which hardening it has) and are printed.
#
#   deb_lintian.sh DEB_DIR
set -euo pipefail
command -v lintian >/dev/null || { echo "FAIL: 'lintian' is not installed (bash tools/deps.sh test installs it)" >&2; exit 1; }
shopt -s nullglob
debs=("$1"/*.deb)
((${#debs[@]} == 2)) || { echo "FAIL: expected two packages in $1, found: ${debs[*]}" >&2; exit 1; }

# Every tag, however often it occurs, with its explanation.
args=(-I --pedantic --display-info --tag-display-limit 0)
rc=0
out=$(lintian "${args[@]}" "${debs[@]}" 2>&1) || rc=$?
[[ -z $out ]] || echo "$out"
# Lintian's own exit code is not enough: it is 0 for some tags unless told otherwise, and
# non-zero also when it could not check at all; the tags themselves decide. Explanations
# (N: lines) go with the tags.
bad=$(grep -E '^[A-Z]: ' <<<"$out" | grep -vE '^[CN]: ' || true)
if [[ -n $bad ]]; then
  echo "FAIL: lintian reports $(wc -l <<<"$bad") tag(s) other than classifications:" >&2
  echo "$bad" >&2
  exit 1
fi
if ((rc != 0)); then
  echo "FAIL: lintian ended with exit code $rc without a tag; it could not check the packages" >&2
  exit 1
fi
echo "deb_lintian: passed ($(basename -a "${debs[@]}" | tr '\n' ' '))"
