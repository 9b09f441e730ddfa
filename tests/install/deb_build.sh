#!/usr/bin/env bash
# Makes the Debian package from the build's install rules with cpack, into OUT_DIR.
#
#   deb_build.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2
for tool in cpack dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "FAIL: '$tool' is not installed (bash tools/deps.sh test installs it)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  echo "FAIL: cpack could not make the package:" >&2
  cat "$out/cpack.log" >&2
  exit 1
fi
ls -l "$out"/*.deb
