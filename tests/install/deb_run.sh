#!/usr/bin/env bash
# The Debian packages installed on this machine with dpkg. The settings guide alone, as an end
# user gets it: the program its desktop entry starts is on the PATH, runs on a private display,
# shows its window with the WM class the entry promises, and ends through File > Exit. Then the
# guide author's tool beside it: it checks the example the settings guide installed, and its
# designer's desktop entry opens that example in a window with the WM class the entry promises,
# which Ctrl+Q closes. Both are purged afterwards, whatever happened, so the machine is left as
# it was found.
#
#   deb_run.sh DEB_DIR ARTIFACT_DIR
# Exits 77 (skipped) when not root, or when a package is already installed by someone else.
set -euo pipefail
id=io.github.qx8840.setup
guide_id=io.github.qx8840.guide
package=qx8840-setup
program=/usr/bin/qx8840-setup
guide_package=qx8840-guide
guide=/usr/bin/qx8840-guide

if ((EUID != 0)); then
  echo "SKIP: installing a package needs root (CI runs as root); run as root to include this test"
  exit 77
fi
for p in "$package:$program" "$guide_package:$guide"; do
  if dpkg-query -W -f='${Status}' "${p%%:*}" 2>/dev/null | grep -q 'installed' || [[ -e ${p#*:} ]]; then
    echo "SKIP: ${p%%:*} is already on this machine; this test would replace and then remove it"
    exit 77
  fi
done
shopt -s nullglob
setup_debs=("$1"/qx8840-setup_*.deb) guide_debs=("$1"/qx8840-guide_*.deb)
[[ ${#setup_debs[@]} == 1 && ${#guide_debs[@]} == 1 ]] ||
  { echo "FAIL: expected the packages qx8840-setup and qx8840-guide in $1, found: ${setup_debs[*]} ${guide_debs[*]}" >&2; exit 1; }

# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
e2e_init install_deb_run "$2"

# dpkg takes a lock that an apt run elsewhere on the machine may hold for a while.
dpkg_retry() {
  local tries=60 out
  while :; do
    out=$(dpkg "$@" 2>&1) && return 0
    if ((--tries > 0)) && grep -q 'lock' <<<"$out"; then
      sleep 1
      continue
    fi
    echo "$out" >&2
    return 1
  done
}

installed=0
# shellcheck disable=SC2317 # run by the EXIT trap
leave_as_found() {
  local rc=$?
  e2e_cleanup
  if ((installed)); then
    if ! dpkg_retry --purge "$guide_package" "$package" >/dev/null ||
      dpkg-query -W -f='${db:Status-Status}\n' "$package" "$guide_package" 2>/dev/null | grep -qvx 'not-installed' ||
      [[ -e $program || -e $guide ]]; then
      echo "FAIL: $E2E_NAME: could not remove the packages again; remove them with: dpkg --purge $guide_package $package" >&2
      rc=1
    else
      echo "$E2E_NAME: packages purged"
    fi
  fi
  exit "$rc"
}
trap leave_as_found EXIT

installed=1
dpkg_retry -i "${setup_debs[0]}" >"$E2E_WORK/dpkg.log" ||
  e2e_fail "dpkg -i ${setup_debs[0]} failed: $(tail -n 20 "$E2E_WORK/dpkg.log")"
status=$(dpkg-query -W -f='${Status}' "$package" 2>&1) || true
[[ $status == "install ok installed" ]] || e2e_fail "after dpkg -i the package's status is '$status'"

# Start what the installed desktop entry starts, found on the PATH as a launcher finds it.
entry=/usr/share/applications/$id.desktop
[[ -f $entry ]] || e2e_fail "the package installed no $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
found=$(PATH=/usr/local/bin:/usr/bin:/bin command -v "${exec_line%% *}") ||
  e2e_fail "the desktop entry's Exec '$exec_line' is not on the PATH"
[[ $found == "$program" ]] || e2e_fail "the desktop entry starts '$found', expected $program"

e2e_launch "$found"
e2e_wait_window
e2e_log "installed $program shows its window $WID"
# Menus and docks tie the window to the desktop entry by the WM class it promises.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
# Both parts: the instance (the name it was started by) and the class (the program's own name).
classes=$(xprop -id "$WID" WM_CLASS 2>&1) || e2e_fail "xprop could not read WM_CLASS: $classes"
[[ -n $wm_class && $classes == *" = \"$wm_class\", \"$wm_class\"" ]] ||
  e2e_fail "the window's $classes is not the desktop entry's StartupWMClass '$wm_class' in both parts"
# The help window opens by itself a moment after the main window and takes the keyboard.
e2e_close_help_window
e2e_exit_through_file_menu
e2e_log "File > Exit ended it with exit code 0"

# The guide author's tool, on the example the settings guide installed.
dpkg_retry -i "${guide_debs[0]}" >"$E2E_WORK/dpkg-guide.log" ||
  e2e_fail "dpkg -i ${guide_debs[0]} failed: $(tail -n 20 "$E2E_WORK/dpkg-guide.log")"
example=/usr/share/doc/$package/examples/MainForm.form
out=$(cd "$E2E_WORK" && PATH=/usr/bin:/bin "$guide" check "$example" 2>&1) ||
  e2e_fail "the installed $guide check $example failed: $out"
e2e_log "installed $guide checks the installed example: ${out##*$'\n'}"

# The designer, as its installed desktop entry starts it on a file (%f: the example).
entry=/usr/share/applications/$guide_id.desktop
[[ -f $entry ]] || e2e_fail "the package $guide_package installed no $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ $exec_line == *' %f' ]] || e2e_fail "the designer's desktop entry's Exec '$exec_line' takes no file (%f)"
read -ra words <<<"${exec_line% %f}"
found=$(PATH=/usr/local/bin:/usr/bin:/bin command -v "${words[0]}") ||
  e2e_fail "the designer's desktop entry's Exec '$exec_line' is not on the PATH"
[[ $found == "$guide" ]] || e2e_fail "the designer's desktop entry starts '$found', expected $guide"
e2e_launch "$found" "${words[@]:1}" "$example"
WID=$(e2e_find_window 20 --onlyvisible --name '^MainForm\.form - QX-8840 Guide Designer$')
[[ -n $WID ]] || e2e_fail "the designer's desktop entry showed no window \"MainForm.form - QX-8840 Guide Designer\" within 20 s"
e2e_log "installed $guide design shows its window $WID"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
classes=$(xprop -id "$WID" WM_CLASS 2>&1) || e2e_fail "xprop could not read the designer's WM_CLASS: $classes"
[[ -n $wm_class && $classes == *" = \"$wm_class\", \"$wm_class\"" ]] ||
  e2e_fail "the designer's window's $classes is not its desktop entry's StartupWMClass '$wm_class' in both parts"
# Nothing changed: Ctrl+Q closes it without a question.
e2e_activate
xdotool key ctrl+q
e2e_wait_exit 20 "Ctrl+Q in the designer"
((APP_RC == 0)) || e2e_fail "the designer ended with exit code $APP_RC after Ctrl+Q, expected 0"
e2e_log "Ctrl+Q closed the designer with exit code 0"
echo "$E2E_NAME: passed"
