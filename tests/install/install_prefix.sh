#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: exactly the expected files, the program under its
# installed name, desktop entries (the program's, the guide designer's) and AppStream metadata
# that pass their validators and agree with each other and with what was installed, manual pages
# in the usual order that name each other and whose example can be followed with what was
# installed, and theme icons of their sizes, drawn at their size (not enlarged) from the window
# icon's drawing.
#
#   install_prefix.sh BUILD_DIR WINDOW_ICON
set -euo pipefail
build=$1 window_icon=$2
id=io.github.qx8840.setup
guide_id=io.github.qx8840.guide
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
expected=(bin/qx8840-setup bin/qx8840-guide "share/applications/$id.desktop" "share/applications/$guide_id.desktop"
  "share/metainfo/$id.metainfo.xml"
  share/man/man1/qx8840-setup.1.gz share/man/man1/qx8840-guide.1.gz share/doc/qx8840-setup/copyright
  share/doc/qx8840-setup/changelog.gz share/doc/qx8840-setup/examples/MainForm.form
  share/doc/qx8840-setup/examples/board.jpg share/doc/qx8840-guide/copyright share/doc/qx8840-guide/changelog.gz)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x$s/apps/$id.png"); done
diff_out=$(diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort)) ||
  fail "installed files differ from the expected ones (< expected, > installed):"$'\n'"$diff_out"
for program in qx8840-setup qx8840-guide; do
  [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
done
# --version without a display, in the usual form: "NAME VERSION", then the copyright line of the
# package's copyright file, and nothing else.
holder=$(sed -n 's/^Copyright: *//p' "$prefix/share/doc/qx8840-setup/copyright" 2>/dev/null | head -n 1) || true
for program in qx8840-setup qx8840-guide; do
  [[ -x $prefix/bin/$program ]] || continue
  if ! version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version 2>"$prefix/version.err"); then
    fail "$program --version failed: $version$(cat "$prefix/version.err")"
    continue
  fi
  want="$program [0-9]+(\.[0-9]+)+"$'\n'"Copyright \(C\) ${holder//./\\.}"
  [[ $version =~ ^$want$ ]] || fail "$program --version says '$version', expected /$want/"
done
rm -f "$prefix/version.err"

# --- desktop entries and metadata: valid, and pointing at what was installed --------------
desktop=$prefix/share/applications/$id.desktop
guide_desktop=$prefix/share/applications/$guide_id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
# Hints count too: they name entries that menus file badly or ignore.
for entry in "$desktop" "$guide_desktop"; do
  if ! out=$(desktop-file-validate "$entry" 2>&1) || [[ -n $out ]]; then
    fail "desktop-file-validate rejects the desktop entry ${entry##*/}:"$'\n'"$out"
  fi
done
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli validate rejects the metadata:"$'\n'"$out"

key() { sed -n "s/^$1=//p" "${2:-$desktop}"; }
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

# The guide designer's entry: the installed tool's design command on the file it is given, in the
# development tools, with the program's icon, tied to the tool's windows by their WM class (Qt's
# is the executable's name).
# key | expected value
checks=(
  "Name|QX-8840 Guide Designer"
  "Exec|qx8840-guide design %f"
  "Icon|$id"
  "Type|Application"
  "Terminal|false"
  "StartupWMClass|qx8840-guide"
)
for c in "${checks[@]}"; do
  IFS='|' read -r name want <<<"$c"
  got=$(key "$name" "$guide_desktop")
  [[ $got == "$want" ]] || fail "the designer's desktop entry's $name is '$got', expected '$want'"
done
[[ -n $(key Comment "$guide_desktop") ]] || fail "the designer's desktop entry has no Comment"
[[ ";$(key Categories "$guide_desktop")" == *";Development;"* ]] ||
  fail "the designer's desktop entry's Categories lack Development: $(key Categories "$guide_desktop")"
# Both entries' icon is one the theme holds, at every size.
for entry in "$desktop" "$guide_desktop"; do
  icon=$(key Icon "$entry") missing=()
  for s in "${sizes[@]}"; do
    [[ -f $prefix/share/icons/hicolor/${s}x$s/apps/$icon.png ]] || missing+=("${s}x$s")
  done
  ((${#missing[@]} == 0)) || fail "the desktop entry ${entry##*/} names the icon '$icon', which is not installed at ${missing[*]}"
done
# The installed tool takes the entry's command: its usage (drawn off screen, no display needed).
exec_line=$(key Exec "$guide_desktop")
if [[ -x $prefix/bin/${exec_line%% *} ]]; then
  read -ra words <<<"${exec_line% %f}"
  if ! out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$prefix/bin/${words[0]}" "${words[@]:1}" --help 2>&1) ||
    [[ $out != "Usage: ${exec_line% %f} [FILE]"* ]]; then
    fail "the installed '${exec_line% %f} --help' does not give the command's usage: $out"
  fi
else
  fail "the designer's desktop entry starts '${exec_line%% *}', which is not installed in bin"
fi

# --- manual pages and copyright -----------------------------------------------------------
# Each page's sections, all of them and in the order manual pages keep (man-pages(7)).
# page | its sections
pages=(
  "qx8840-setup|NAME, SYNOPSIS, DESCRIPTION, OPTIONS, EXIT STATUS, ENVIRONMENT, FILES, SEE ALSO"
  "qx8840-guide|NAME, SYNOPSIS, DESCRIPTION, OPTIONS, EXIT STATUS, FILES, EXAMPLES, SEE ALSO"
)
for p in "${pages[@]}"; do
  IFS='|' read -r page want <<<"$p"
  manpage=$prefix/share/man/man1/$page.1.gz
  [[ -f $manpage ]] || continue
  if ! text=$(zcat "$manpage"); then
    fail "the manual page $page.1 is not gzip-compressed"
    continue
  fi
  sections=$(sed -n 's/^\.SH *//p' <<<"$text" | tr -d '"')
  [[ ${sections//$'\n'/, } == "$want" ]] || fail "the manual page $page.1 has the sections ${sections//$'\n'/, }; expected $want"
  # SEE ALSO names the other page, both ways.
  other=qx8840-setup
  [[ $page == qx8840-setup ]] && other=qx8840-guide
  see_also=$(sed -n '/^\.SH "*SEE ALSO/,$p' <<<"$text")
  grep -q "^\.BR $other (1)" <<<"$see_also" || fail "the manual page $page.1's SEE ALSO does not name $other(1)"
  # Every file the page names under /usr is one that the packages install.
  while read -r named; do
    [[ -e $prefix/${named#/usr/} ]] || fail "the manual page $page.1 names $named, which is not installed"
  done < <(grep -oE '/usr/[A-Za-z0-9._/-]+' <<<"$text" | sort -u)
done
# The guide's example, followed as a reader types it (continued lines joined), with the installed
# files and tool: the copies it makes pass the check and preview. The steps that open a window
# (the designer, the program) need a display and are left to the tests that have one.
guide_page=$prefix/share/man/man1/qx8840-guide.1.gz
if [[ -f $guide_page ]]; then
  example=$(zcat "$guide_page" | sed -n '/^\.SH EXAMPLES/,/^\.SH/{/^\.nf/,/^\.fi/p}' | sed '/^\.nf/d; /^\.fi/d' |
    sed 's/\\-/-/g; s/\\e$/\\/' | sed -e ':a' -e '/\\$/N; s/\\\n */ /; ta')
  work=$prefix/example-work
  mkdir -p "$work"
  steps=0 failed=0
  while read -r line; do
    [[ -z $line || $line == qx8840-setup* || $line == "qx8840-guide design"* ]] && continue
    line=${line//\/usr\//$prefix/}
    steps=$((steps + 1))
    if ! out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$prefix/bin:$PATH" bash -c "$line" 2>&1); then
      fail "the guide's manual page example fails at '$line':"$'\n'"$out"
      failed=1
      break
    fi
  done <<<"$example"
  if ((!failed)); then
    ((steps >= 3)) || fail "the guide's manual page has no example to follow (found: $example)"
    [[ -f $work/myboard/preview/index.html ]] || fail "following the guide's example made no myboard/preview/index.html"
  fi
  rm -rf "$work"
fi
# The licence the copyright file states is the one the software centres show.
copyright=$prefix/share/doc/qx8840-setup/copyright
cmp -s "$copyright" "$prefix/share/doc/qx8840-guide/copyright" || fail "the two packages' copyright files differ"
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
  # Drawn at their size, not as the small icon's cells made larger: a cell enlarged shows as a
  # block of one colour (8 x 8 pixels at 256), so nearly every edge between two colours lies on
  # the 32 x 32 grid. Drawn at the size, pins, leads and rounded corners put most edges between
  # the grid lines. Counted over neighbouring pixels of different colour.
  for s in 64 128 256; do
    share=$(convert "$icons/${s}x$s/apps/$id.png" -depth 8 rgba:- | od -An -v -tu1 -w4 | awk -v n="$s" '
      { p[NR - 1] = $0 }
      END {
        c = n / 32; inside = 0; total = 0
        for (y = 0; y < n; y++) for (x = 0; x < n; x++) {
          i = y * n + x
          if (x + 1 < n && p[i] != p[i + 1]) { total++; if ((x + 1) % c) inside++ }
          if (y + 1 < n && p[i] != p[i + n]) { total++; if ((y + 1) % c) inside++ }
        }
        printf "%d", total ? 100 * inside / total : 0
      }')
    ((share >= 25)) ||
      fail "the ${s}x$s icon is the 32x32 drawing's cells enlarged: only $share% of its colour edges lie off the 32 x 32 grid (at least 25% expected)"
  done
fi

((failures == 0)) || { echo "install_prefix: $failures failure(s)" >&2; exit 1; }
echo "install_prefix: passed ($prefix)"
