#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Setup. A machine that already has
# them all is left alone: no apt-get call at all.
set -euo pipefail

packages=(
  build-essential cmake pkg-config # toolchain
  qt6-base-dev libjpeg62-turbo-dev libfontconfig-dev # the program's libraries
  libxcb1-dev # restacking a form on the X server
  libgtest-dev googletest libbenchmark-dev # tests and benchmarks
  xvfb openbox xdotool imagemagick x11-utils xauth # virtual display and end-to-end tests
  xfwm4 mutter kwin-x11 wmctrl # the same tests under other window managers
  weston qt6-wayland # a nested Wayland compositor and Qt's plugin for it
  clang libclang-rt-14-dev # libFuzzer targets (the runtime is only recommended by clang)
  dpkg-dev desktop-file-utils appstream lintian # the Debian package and checks of the installed files
  dbus-bin at-spi2-core python3-pyatspi # the accessibility bus and its reader in the accessibility test
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "deps: all ${#packages[@]} packages present"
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
