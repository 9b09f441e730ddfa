#!/usr/bin/env bash
# The program on a description of the user's: --help, --version and a wrong option answered
# without any display; no display, a bogus platform and a full disk each said in one line
# with exit code 1; a copy of the real description with one title changed shows that title in
# the real window (the guided tour's first popup); a damaged copy ends, after its message box, with
# exit code 1 and the fault on standard error naming the file; on the offscreen platform with
# no box at all.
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

# --- no display, a platform that cannot start, output that cannot be written ------------------
# The program names itself and the display it tried, and ends with 1 before any other work (no
# abort, none of Qt's own lines); a description that cannot be read is said first.
free_display=:$((900 + $$ % 90))
[[ ! -e /tmp/.X11-unix/X${free_display#:} ]] || e2e_fail "display $free_display is in use"
quiet_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
run_bare() {
  timeout 20 "${quiet_env[@]}" "$@" >"$E2E_WORK/out.log" 2>"$E2E_WORK/err.log" && rc=0 || rc=$?
  out=$(<"$E2E_WORK/out.log") err=$(<"$E2E_WORK/err.log")
}
expect_bare() {  # WHAT EXIT_CODE EXPECTED_STDERR -- COMMAND...
  local what=$1 code=$2 expected=$3
  shift 4
  run_bare "$@"
  [[ $rc == "$code" && -z $out && $err == "$expected" ]] ||
    e2e_fail "$what: exit code $rc ($code expected), output \"$out\", errors \"$err\" (expected \"$expected\")"
}
expect_bare "DISPLAY unset" 1 "qx8840-setup: cannot open display: DISPLAY is not set (and no -display given)" -- \
  "$E2E_WORK/qx8840-setup"
expect_bare "DISPLAY naming nothing" 1 "qx8840-setup: cannot open display '$free_display'" -- \
  env DISPLAY="$free_display" "$E2E_WORK/qx8840-setup"
expect_bare "-display naming nothing" 1 "qx8840-setup: cannot open display '$free_display'" -- \
  env DISPLAY="$DISPLAY" "$E2E_WORK/qx8840-setup" -display "$free_display"
expect_bare "-platform xcb, no display" 1 "qx8840-setup: cannot open display: DISPLAY is not set (and no -display given)" -- \
  "$E2E_WORK/qx8840-setup" -platform xcb
run_bare env DISPLAY="$DISPLAY" "$E2E_WORK/qx8840-setup" -platform bogus
[[ $rc == 1 && $err == "qx8840-setup: cannot start the window system platform 'bogus' (there are: "*xcb*")" ]] ||
  e2e_fail "-platform bogus: exit code $rc (1 expected), errors \"$err\""
expect_bare "an unreadable description without a display" 1 "qx8840-setup: the board description cannot be read: $E2E_WORK/none.form: no such file
qx8840-setup: cannot open display '$free_display'" -- \
  "$E2E_WORK/qx8840-setup" --description "$E2E_WORK/none.form" -display "$free_display"
expect_bare "--help to a full disk" 1 "qx8840-setup: write error: No space left on device" -- \
  bash -c '"$1" --help >/dev/full' _ "$E2E_WORK/qx8840-setup"
expect_bare "--version to a full disk" 1 "qx8840-setup: write error: No space left on device" -- \
  bash -c '"$1" --version >/dev/full' _ "$E2E_WORK/qx8840-setup"
e2e_log "no display, a bogus platform and a full disk: one line naming the program, exit code 1"

# --- a copy with one title changed ------------------------------------------------------------
copy="$E2E_WORK/my board"
mkdir "$copy"
cp "$DESCRIPTION" "$copy/MainForm.form"
cp "$PHOTO" "$copy/board.jpg"
grep -q "Title = '&Pull-Up Configuration'" "$copy/MainForm.form" ||
  e2e_fail "the description has no pull-up title to change"
sed -i "s/Title = '&Pull-Up Configuration'/Title = '\&Pull-Up Configuration of the copy'/" "$copy/MainForm.form"
TOUR_TITLE="Pull-Up Configuration of the copy"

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
expected="Settings: the board description cannot be read: $copy/MainForm.form, line"
grep -qF "$expected" "$E2E_WORK/app.log" ||
  e2e_fail "standard error does not name the file: expected \"$expected ...\""
e2e_log "damaged copy: message box, exit code 1, the file named"

# --- where no message box can be shown ---------------------------------------------------------
# The offscreen platform shows no window: the fault on standard error only, and the same exit
# code, not a wait for ever on a box nobody sees. Read from standard input, it is named so.
line=$(grep -n '^    Top == 2$' "$copy/MainForm.form" | cut -d: -f1)
timeout 20 env QT_QPA_PLATFORM=offscreen "$EXE" --description "$copy/MainForm.form" >"$E2E_WORK/out.log" \
  2>"$E2E_WORK/err.log" && rc=0 || rc=$?
err=$(<"$E2E_WORK/err.log")
[[ $rc == 1 && $err == "Settings: the board description cannot be read: $copy/MainForm.form, line $line, column 10: "* &&
  $(wc -l <"$E2E_WORK/err.log") == 1 ]] ||
  e2e_fail "offscreen, a damaged description: exit code $rc (1 expected; 124 is a wait for ever), errors \"$err\""
(cd "$copy" && timeout 20 env QT_QPA_PLATFORM=offscreen "$EXE" --description - <MainForm.form) >"$E2E_WORK/out.log" \
  2>"$E2E_WORK/err.log" && rc=0 || rc=$?
err=$(<"$E2E_WORK/err.log")
[[ $rc == 1 && $err == "Settings: the board description cannot be read: standard input, line $line, column 10: "* ]] ||
  e2e_fail "offscreen, a damaged description on standard input: exit code $rc (1 expected), errors \"$err\""
# A description that cannot be read at all is found before the window system starts: said once.
timeout 20 env QT_QPA_PLATFORM=offscreen "$EXE" --description "$E2E_WORK/none.form" >"$E2E_WORK/out.log" \
  2>"$E2E_WORK/err.log" && rc=0 || rc=$?
err=$(<"$E2E_WORK/err.log")
[[ $rc == 1 && $err == "Settings: the board description cannot be read: $E2E_WORK/none.form: no such file" ]] ||
  e2e_fail "offscreen, a description that cannot be read: exit code $rc (1 expected), errors \"$err\" (one line expected)"
e2e_log "offscreen: the fault on standard error only, exit code 1"
echo "$E2E_NAME: passed"
