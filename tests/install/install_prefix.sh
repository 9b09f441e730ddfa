#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: exactly the expected files, the program under its
# installed name, a desktop entry and AppStream metadata that pass their validators and agree
# with each other and with what was installed, and theme icons of their sizes, drawn (not
# enlarged) from the window icon's drawing.
#
#   install_prefix.sh BUILD_DIR WINDOW_ICON
set -euo pipefail
build=$1 window_icon=$2
id=io.github.qx8840.setup
sizes=(16 24 32 48 64 128 256)

for tool in desktop-file-validate appstreamcli identify compare convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: '$tool' is not installed (bash tools/deps.sh test installs it)" >&2; exit 1; }
done
prefix=$(mktemp -d "${TMPDIR:-/tmp}/install_prefix.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! out=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
  echo "FAIL: cmake --install into $prefix failed:" >&2
  echo "$out" >&2
  exit 1
fi

# --- the files, all of them and nothing else ---------------------------------------------
expected=(bin/qx8840-setup bin/qx8840-guide "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  share/man/man1/qx8840-setup.1.gz share/man/man1/qx8840-guide.1.gz share/doc/qx8840-setup/copyright
  share/doc/qx8840-setup/changelog.gz)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x$s/apps/$id.png"); done
diff_out=$(diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort)) ||
  fail "installed files differ from the expected ones (< expected, > installed):"$'\n'"$diff_out"
for program in qx8840-setup qx8840-guide; do
  [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
done
# The installed tool runs without a display and names itself.
if [[ -x $prefix/bin/qx8840-guide ]]; then
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/qx8840-guide" --version 2>/dev/null) || fail "qx8840-guide --version failed: $version"
  [[ $version == "qx8840-guide "* ]] || fail "qx8840-guide --version says '$version'"
fi

# --- desktop entry and metadata: valid, and pointing at what was installed ----------------
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
# Hints count too: they name entries that menus file badly or ignore.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $out ]]; then
  fail "desktop-file-validate rejects the desktop entry:"$'\n'"$out"
fi
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli validate rejects the metadata:"$'\n'"$out"

key() { sed -n "s/^$1=//p" "$desktop"; }
# The first match only, cut in bash: head's early exit could end sed with SIGPIPE under pipefail.
xml() {
  local v
  v=$(sed -n "s:.*<$1[^>]*>\\(.*\\)</$1>.*:\\1:p" "$metainfo")
  echo "${v%%$'\n'*}"
}
# key or element | file | expected value
checks=(
  "Name|desktop|QX-8840 Settings"
  "Exec|desktop|qx8840-setup"
  "Icon|desktop|$id"
  "Type|desktop|Application"
  "id|metainfo|$id"
  "name|metainfo|QX-8840 Settings"
  "launchable|metainfo|$id.desktop"
  "binary|metainfo|qx8840-setup"
  "metadata_license|metainfo|CC0-1.0"
)
for c in "${checks[@]}"; do
  IFS='|' read -r name file want <<<"$c"
  if [[ $file == desktop ]]; then got=$(key "$name"); else got=$(xml "$name"); fi
  [[ $got == "$want" ]] || fail "$file $name is '$got', expected '$want'"
done
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "metainfo has no oars-1.1 content rating"
grep -q '<project_license>' "$metainfo" || fail "metainfo has no project_license"
[[ -n $(key Comment) ]] || fail "desktop entry has no Comment"
[[ $(key Categories) == *Settings* ]] || fail "desktop entry's Categories lack Settings: $(key Categories)"

# --- manual page and copyright ------------------------------------------------------------
for page in qx8840-setup:"NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT" qx8840-guide:"NAME SYNOPSIS DESCRIPTION OPTIONS"; do
  manpage=$prefix/share/man/man1/${page%%:*}.1.gz
  [[ -f $manpage ]] || continue
  if ! sections=$(zcat "$manpage" | sed -n 's/^\.SH *//p'); then
    fail "the manual page ${page%%:*}.1 is not gzip-compressed"
    continue
  fi
  read -ra wanted <<<"${page#*:}"
  for want in "${wanted[@]}" "EXIT STATUS"; do
    grep -qx -- "$want" <<<"$sections" || fail "the manual page ${page%%:*}.1 has no $want section (it has: ${sections//$'\n'/, })"
  done
done
# The licence the copyright file states is the one the software centres show.
copyright=$prefix/share/doc/qx8840-setup/copyright
if [[ -f $copyright ]]; then
  licences=$(sed -n 's/^License: *//p' "$copyright" | sort -u)
  [[ $licences == "$(xml project_license)" ]] ||
    fail "the copyright file's License '${licences//$'\n'/, }' differs from the metainfo's project_license '$(xml project_license)'"
fi

# --- icons: their sizes, with transparency, from the window icon's drawing -----------------
for s in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${s}x$s/apps/$id.png
  [[ -f $png ]] || continue
  got=$(identify -format '%m %w %h %A' "$png" 2>&1) || { fail "${s}x$s icon unreadable: $got"; continue; }
  # ImageMagick 6 says True/Blend for an alpha channel, depending on the format.
  [[ $got =~ ^PNG\ $s\ $s\ (True|Blend)$ ]] || fail "${s}x$s icon is '$got', expected 'PNG $s $s' with alpha"
done
icons=$prefix/share/icons/hicolor
if [[ -f $icons/32x32/apps/$id.png ]]; then
  # The 32 x 32 theme icon is the window icon, pixel for pixel (transparent pixels included).
  # Compared as raw RGBA: compare's pixel count would not see a transparent pixel made opaque.
  rgba() { convert "$1" -depth 8 rgba:- | od -An -v -tx1 -w4; }
  differ=$(diff <(rgba "$window_icon") <(rgba "$icons/32x32/apps/$id.png") | grep -c '^>') || true
  ((differ == 0)) || fail "the 32x32 theme icon differs from the window icon in $differ pixels"
  # Larger sizes are the drawing scaled, not the small icon's pixels enlarged.
  for s in 64 256; do
    ae=$(convert "$icons/32x32/apps/$id.png" -filter point -resize "${s}x$s" png:- |
      compare -metric AE - "$icons/${s}x$s/apps/$id.png" null: 2>&1) || true
    if [[ ! $ae =~ ^[0-9]+$ ]] || ((ae == 0)); then
      fail "the ${s}x$s icon is the 32x32 one enlarged pixel by pixel (AE $ae)"
    fi
  done
fi

((failures == 0)) || { echo "install_prefix: $failures failure(s)" >&2; exit 1; }
echo "install_prefix: passed ($prefix)"
