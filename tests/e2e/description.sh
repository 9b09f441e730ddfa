#!/usr/bin/env bash
# The program on a description of the user's: --help, --version and a wrong option answered
# without any display; a copy of the real description with one title changed shows that title in
# the real window (the guided tour's first popup); a damaged copy ends, after its message box, with
# exit code 1 and the fault on standard error naming the file.
#
#   description.sh SETTINGS_EXE DESCRIPTION PHOTO ARTIFACT_DIR
set -euo pipefail

EXE=$1 DESCRIPTION=$2 PHOTO=$3
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_description "$4"

# --- --help, --version and a wrong option: no display, no window -----------------------------
# Started through a link of the installed name: the program names itself as it was started.
ln -s "$(realpath "$EXE")" "$E2E_WORK/qx8840-setup"
no_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$E2E_WORK/qx8840-setup" "$@" \
    >"$E2E_WORK/out.log" 2>"$E2E_WORK/err.log" && rc=0 || rc=$?
  out=$(<"$E2E_WORK/out.log") err=$(<"$E2E_WORK/err.log")
}
no_display --help
[[ $rc == 0 && $out == "Usage: qx8840-setup [--description FILE]"* && $out == *--version* && -z $err ]] ||
  e2e_fail "--help without a display: exit code $rc, output \"$out\", errors \"$err\""
no_display -platform xcb --version
[[ $rc == 0 && $out =~ ^qx8840-setup\ [0-9]+\.[0-9]+ && -z $err ]] ||
  e2e_fail "-platform xcb --version without a display: exit code $rc, output \"$out\", errors \"$err\""
no_display --descripton x.form
expected="qx8840-setup: unknown option '--descripton'
Try 'qx8840-setup --help' for more information."
[[ $rc == 2 && -z $out && $err == "$expected" ]] ||
  e2e_fail "a wrong option without a display: exit code $rc (2 expected), output \"$out\", errors \"$err\""
e2e_log "--help, --version and a wrong option answered without a display"

# --- a copy with one title changed ------------------------------------------------------------
copy="$E2E_WORK/my board"
mkdir "$copy"
cp "$DESCRIPTION" "$copy/MainForm.form"
cp "$PHOTO" "$copy/board.jpg"
grep -q "Title = '&Pull-Up Configuration'" "$copy/MainForm.form" ||
  e2e_fail "the description has no pull-up title to change"
sed -i "s/Title = '&Pull-Up Configuration'/Title = '\&Pull-Up Configuration of the copy'/" "$copy/MainForm.form"
TOUR_TITLE="Pull-Up Configuration of the copy"

xdotool mousemove 1270 1010
e2e_launch "$EXE" --description "$copy/MainForm.form"
e2e_wait_window
e2e_wait_help_window 20
timeout 10 xdotool windowactivate --sync "$HELP_WID" >/dev/null 2>&1 || e2e_fail "could not activate the help window"
xdotool key Escape
e2e_wait_window_gone "$HELP_TITLE" "Escape in it"
[[ -n $(e2e_find_window 10 --onlyvisible --name "^$TOUR_TITLE\$") ]] ||
  e2e_fail "the tour opened no \"$TOUR_TITLE\" popup within 10 s; visible: $(e2e_visible_titles)"
import -window root "$E2E_ARTIFACTS/copy.png"
e2e_log "the tour's popup is titled \"$TOUR_TITLE\""
e2e_exit_through_file_menu

# --- a damaged copy ---------------------------------------------------------------------------
sed -i 's/^    Top = 2$/    Top == 2/' "$copy/MainForm.form"
grep -q '^    Top == 2$' "$copy/MainForm.form" || e2e_fail "could not damage the copy"
e2e_launch "$EXE" "--description=$copy/MainForm.form"
# The message box, captioned as the program; no main window comes before or after it.
BOX=$(e2e_find_window 20 --onlyvisible --name '^Setup$')
[[ -n $BOX ]] || e2e_fail "no message box within 20 s on a damaged description"
[[ $(xprop -id "$BOX" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_DIALOG* ]] ||
  e2e_fail "the window titled \"Setup\" is no message box: $(e2e_describe_window "$BOX")"
import -window root "$E2E_ARTIFACTS/damaged.png"
timeout 10 xdotool windowactivate --sync "$BOX" >/dev/null 2>&1 || e2e_fail "could not activate the message box"
xdotool key Return
e2e_wait_exit 20 "Return in its message box"
((APP_RC == 1)) || e2e_fail "the damaged description ended the program with exit code $APP_RC, expected 1"
expected="Settings: the board description '$copy/MainForm.form' cannot be read: MainForm.form, line"
grep -qF "$expected" "$E2E_WORK/app.log" ||
  e2e_fail "standard error does not name the file: expected \"$expected ...\""
e2e_log "damaged copy: message box, exit code 1, the file named"
echo "$E2E_NAME: passed"
