#!/usr/bin/env bash
# Installs the Debian 12 packages Setup needs, in two lists:
#
#   deps.sh run    what building and running the program needs (tools/run.sh): the compiler,
#                  the program's libraries, and the virtual display run.sh starts when there
#                  is no display of its own
#   deps.sh test   the above and everything the tests need (tools/test.sh): the test and
#                  benchmark libraries, the other window managers and Wayland, clang for the
#                  fuzz targets, the package tools, the accessibility bus
#
# A machine that already has every package of the list is left alone: no apt-get call at all.
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config # toolchain
  qt6-base-dev libjpeg62-turbo-dev libfontconfig-dev # the program's libraries
  libxcb1-dev # restacking a form on the X server
  xvfb openbox xdotool imagemagick x11-utils # run.sh without a display: Xvfb, a window manager, the screenshot
  dbus-daemon # and the virtual display session's own bus
)
test_packages=(
  libgtest-dev googletest libbenchmark-dev # tests and benchmarks
  xauth # virtual display and end-to-end tests (with the run list's)
  xfwm4 mutter kwin-x11 wmctrl # the same tests under other window managers
  weston qt6-wayland # a nested Wayland compositor and Qt's plugin for it
  clang libclang-rt-14-dev # libFuzzer targets (the runtime is only recommended by clang)
  dpkg-dev desktop-file-utils appstream lintian # the Debian package and checks of the installed files
  dbus-bin at-spi2-core python3-pyatspi # the accessibility bus and its reader in the accessibility test
)

case ${1:-} in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: deps.sh run|test  (run: to build and run the program; test: to run every test too)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "deps: all ${#packages[@]} packages to $1 present"
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || { echo "deps: not root and no sudo; install as root: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
