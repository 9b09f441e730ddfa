#!/usr/bin/env bash
# The Debian packages made by cpack (qx8840-setup and qx8840-guide): their control fields, their
# dependencies as dpkg-shlibdeps computed them from the programs, and their files (together the
# set `cmake --install` puts down, owned by root, the programs stripped).
#
#   deb_contents.sh DEB_DIR
set -euo pipefail
id=io.github.qx8840.setup
guide_id=io.github.qx8840.guide
sizes=(16 24 32 48 64 128 256)

# Two packages: the settings guide for end users, and the guide author's tool on its own.
shopt -s nullglob
debs=("$1"/*.deb)
setup_debs=("$1"/qx8840-setup_*.deb) guide_debs=("$1"/qx8840-guide_*.deb)
[[ ${#debs[@]} == 2 && ${#setup_debs[@]} == 1 && ${#guide_debs[@]} == 1 ]] ||
  { echo "FAIL: expected the packages qx8840-setup and qx8840-guide in $1, found: ${debs[*]}" >&2; exit 1; }
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/deb_contents.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Checks one package: PACKAGE DEB PROGRAM SUMMARY FILE...
check_package() {
  local package=$1 deb=$2 program=$3 summary=$4
  shift 4
  local expected=("$@")
  field() { dpkg-deb -f "$deb" "$1"; }

  # --- control fields ------------------------------------------------------------------------
  # field | expected value (an extended regular expression, whole value)
  local checks=(
    "Package|$package"
    "Version|1\.0"
    "Architecture|$(dpkg --print-architecture)"
    "Section|misc"
    "Maintainer|[^<>]+ <[^<>@ ]+@[^<>@ ]+>"
    "Description|$summary"
  ) c name want got
  for c in "${checks[@]}"; do
    IFS='|' read -r name want <<<"$c"
    # The first line only (Description goes on over several); cut here, not with head, whose
    # early exit would kill dpkg-deb with SIGPIPE and end this script silently under pipefail.
    got=$(field "$name")
    got=${got%%$'\n'*}
    [[ $got =~ ^($want)$ ]] || fail "$package: control field $name is '$got', expected /$want/"
  done

  # Depends as dpkg-shlibdeps computes it from the program's ELF dependencies: one package per
  # library the program links, the versions taken from the libraries' symbol files; for the
  # guide's tool also the settings guide of the same version.
  local depends
  depends=$(field Depends)
  echo "$package: Depends: $depends"
  echo "$package: Recommends: $(field Recommends)"
  local -A constraint=()
  local entries e w pkg
  IFS=',' read -ra entries <<<"$depends"
  for e in "${entries[@]}"; do
    e=${e# }
    name=${e%% *}
    constraint[$name]=${e#"$name"}
    constraint[$name]=${constraint[$name]# }
  done
  # package | its version constraint (regular expression; empty: none expected)
  local wanted=(
    "libc6|\(>= [0-9.]+\)"
    "libstdc++6|\(>= [0-9.]+\)"
    "libqt6core6|\(>= 6\.[0-9.]+\)"
    "libqt6gui6|\(>= 6\.[0-9.]+\)"
    "libqt6widgets6|\(>= 6\.[0-9.]+\)"
    "libjpeg62-turbo|\(>= [0-9.]+\)"
  )
  [[ $package == qx8840-setup ]] && wanted+=("libxcb1|")
  [[ $package == qx8840-guide ]] && wanted+=("qx8840-setup|\(= $(field Version)\)")
  for w in "${wanted[@]}"; do
    IFS='|' read -r pkg want <<<"$w"
    if [[ ! -v constraint[$pkg] ]]; then
      fail "$package: Depends lacks $pkg: $depends"
    elif [[ ! ${constraint[$pkg]} =~ ^($want)$ ]]; then
      fail "$package: Depends has $pkg with '${constraint[$pkg]}', expected a constraint like /$want/"
    fi
  done
  [[ $depends != *-dev* ]] || fail "$package: Depends names a development package: $depends"
  # Native Wayland needs Qt's plugin for it: the settings guide and the tool, whose designer is a
  # window on the display, both recommend it.
  [[ ,$(field Recommends | tr -d ' '), == *,qt6-wayland,* ]] || fail "$package: Recommends lacks qt6-wayland: '$(field Recommends)'"

  # --- files ---------------------------------------------------------------------------------
  local listing files diff_out bad_owner mode sections
  listing=$(dpkg-deb -c "$deb")
  files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
  diff_out=$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files")) ||
    fail "$package: files differ from the expected ones (< expected, > packaged):"$'\n'"$diff_out"
  bad_owner=$(awk '$2 != "root/root" {print $2, $6}' <<<"$listing")
  [[ -z $bad_owner ]] || fail "$package: entries not owned by root/root:"$'\n'"$bad_owner"
  mkdir -p "$tmp/$package"
  dpkg-deb -x "$deb" "$tmp/$package"
  mode=$(awk -v f="./usr/bin/$program" '$6 == f {print $1}' <<<"$listing")
  [[ $mode == -rwxr-xr-x ]] || fail "$package: usr/bin/$program has mode '$mode', expected -rwxr-xr-x"
  if [[ -f $tmp/$package/usr/bin/$program ]]; then
    sections=$(readelf -S -W "$tmp/$package/usr/bin/$program")
    ! grep -qE '\.debug_|\.symtab' <<<"$sections" || fail "$package: usr/bin/$program is not stripped"
  fi
  echo "$package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
}

setup_files=(./usr/bin/qx8840-setup "./usr/share/applications/$id.desktop"
  "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man1/qx8840-setup.1.gz
  ./usr/share/doc/qx8840-setup/copyright ./usr/share/doc/qx8840-setup/changelog.gz
  ./usr/share/doc/qx8840-setup/examples/MainForm.form ./usr/share/doc/qx8840-setup/examples/board.jpg)
for s in "${sizes[@]}"; do setup_files+=("./usr/share/icons/hicolor/${s}x$s/apps/$id.png"); done
guide_files=(./usr/bin/qx8840-guide "./usr/share/applications/$guide_id.desktop" ./usr/share/man/man1/qx8840-guide.1.gz
  ./usr/share/doc/qx8840-guide/copyright ./usr/share/doc/qx8840-guide/changelog.gz)

check_package qx8840-setup "${setup_debs[0]}" qx8840-setup \
  "settings guide for the QX-8840 USB digital I/O board" "${setup_files[@]}"
check_package qx8840-guide "${guide_debs[0]}" qx8840-guide \
  "design, check and preview board descriptions of the QX-8840 settings guide" "${guide_files[@]}"
# The example in the package is the product's own description and photograph, byte for byte.
assets=$(dirname "$0")/../../assets
for f in MainForm.form board.jpg; do
  cmp -s "$assets/$f" "$tmp/qx8840-setup/usr/share/doc/qx8840-setup/examples/$f" ||
    fail "qx8840-setup: the example $f differs from assets/$f"
done

((failures == 0)) || { echo "deb_contents: $failures failure(s)" >&2; exit 1; }
echo "deb_contents: passed"
