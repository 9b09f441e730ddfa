#!/usr/bin/env bash
# The Debian package made by cpack: its control fields, its dependencies as dpkg-shlibdeps
# computed them from the program, and its files (the same set `cmake --install` puts down,
# owned by root, the program stripped).
#
#   deb_contents.sh DEB_DIR
set -euo pipefail
id=io.github.qx8840.setup
sizes=(16 24 32 48 64 128 256)

debs=("$1"/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one package in $1, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }

# --- control fields --------------------------------------------------------------------------
# field | expected value (an extended regular expression, whole value)
checks=(
  "Package|qx8840-setup"
  "Version|1\\.0"
  "Architecture|$(dpkg --print-architecture)"
  "Section|misc"
  "Maintainer|[^<>]+ <[^<>@ ]+@[^<>@ ]+>"
  "Description|settings guide for the QX-8840 USB digital I/O board"
)
for c in "${checks[@]}"; do
  IFS='|' read -r name want <<<"$c"
  # The first line only (Description goes on over several); cut here, not with head, whose
  # early exit would kill dpkg-deb with SIGPIPE and end this script silently under pipefail.
  got=$(field "$name")
  got=${got%%$'\n'*}
  [[ $got =~ ^($want)$ ]] || fail "control field $name is '$got', expected /$want/"
done

# Depends as dpkg-shlibdeps computes it from the program's ELF dependencies: one package per
# library the program links, the versions taken from the libraries' symbol files.
depends=$(field Depends)
echo "Depends: $depends"
declare -A constraint=()
IFS=',' read -ra entries <<<"$depends"
for e in "${entries[@]}"; do
  e=${e# }
  name=${e%% *}
  constraint[$name]=${e#"$name"}
  constraint[$name]=${constraint[$name]# }
done
# package | its version constraint (regular expression; empty: none expected)
wanted=(
  "libc6|\(>= [0-9.]+\)"
  "libstdc++6|\(>= [0-9.]+\)"
  "libqt6core6|\(>= 6\.[0-9.]+\)"
  "libqt6gui6|\(>= 6\.[0-9.]+\)"
  "libqt6widgets6|\(>= 6\.[0-9.]+\)"
  "libjpeg62-turbo|\(>= [0-9.]+\)"
  "libxcb1|"
)
for w in "${wanted[@]}"; do
  IFS='|' read -r pkg want <<<"$w"
  if [[ ! -v constraint[$pkg] ]]; then
    fail "Depends lacks $pkg: $depends"
  elif [[ ! ${constraint[$pkg]} =~ ^($want)$ ]]; then
    fail "Depends has $pkg with '${constraint[$pkg]}', expected a constraint like /$want/"
  fi
done
[[ $depends != *-dev* ]] || fail "Depends names a development package: $depends"

# --- files -------------------------------------------------------------------------------------
listing=$(dpkg-deb -c "$deb")
expected=(./usr/bin/qx8840-setup ./usr/bin/qx8840-guide "./usr/share/applications/$id.desktop"
  "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man1/qx8840-setup.1.gz ./usr/share/man/man1/qx8840-guide.1.gz
  ./usr/share/doc/qx8840-setup/copyright
  ./usr/share/doc/qx8840-setup/changelog.gz)
for s in "${sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${s}x$s/apps/$id.png"); done
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
diff_out=$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files")) ||
  fail "package files differ from the expected ones (< expected, > packaged):"$'\n'"$diff_out"
bad_owner=$(awk '$2 != "root/root" {print $2, $6}' <<<"$listing")
[[ -z $bad_owner ]] || fail "entries not owned by root/root:"$'\n'"$bad_owner"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/deb_contents.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
for program in qx8840-setup qx8840-guide; do
  mode=$(awk -v f="./usr/bin/$program" '$6 == f {print $1}' <<<"$listing")
  [[ $mode == -rwxr-xr-x ]] || fail "usr/bin/$program has mode '$mode', expected -rwxr-xr-x"
  if [[ -f $tmp/usr/bin/$program ]]; then
    sections=$(readelf -S -W "$tmp/usr/bin/$program")
    ! grep -qE '\.debug_|\.symtab' <<<"$sections" || fail "usr/bin/$program is not stripped"
  fi
done

((failures == 0)) || { echo "deb_contents: $failures failure(s)" >&2; exit 1; }
echo "deb_contents: passed ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
