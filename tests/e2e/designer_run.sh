#!/usr/bin/env bash
# The guide designer's Run and New under a real window manager: a ring drawn and titled, not
# saved, then Run (F5): the guide itself opens on the unsaved state, and the real pointer on the
# new ring opens its popup, titled as typed; a second F5 while it runs starts no other guide.
# Then File > New from Photograph on a copy of the photograph makes and opens a description
# beside it, which the guide, run on it, opens too; closing the designer leaves that guide
# running.
#
#   designer_run.sh WM GUIDE_TOOL SETTINGS_EXE ASSETS_DIR ARTIFACT_DIR
set -euo pipefail

export E2E_WM=$1
TOOL=$2
SETTINGS=$3
ASSETS=$4
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "e2e_designer_run_$E2E_WM" "$5"

GUIDES=()
stop_guides() {
  local pid
  for pid in "${GUIDES[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap 'stop_guides; e2e_cleanup' EXIT

# The designer finds the guide beside itself: both are put in one folder, as installed.
mkdir -p "$E2E_WORK/bin" "$E2E_WORK/guide" "$E2E_WORK/new"
cp "$TOOL" "$E2E_WORK/bin/qx8840-guide"
cp "$SETTINGS" "$E2E_WORK/bin/qx8840-setup"
cp "$ASSETS/MainForm.form" "$ASSETS/board.jpg" "$E2E_WORK/guide/"
cp "$ASSETS/board.jpg" "$E2E_WORK/new/myboard.jpg"
FORM=$E2E_WORK/guide/MainForm.form
convert "$ASSETS/board.jpg" -depth 8 "rgb:$E2E_WORK/board.rgb"
PHOTO_W=$(identify -format '%w' "$ASSETS/board.jpg")

e2e_launch "$E2E_WORK/bin/qx8840-guide" design "$FORM"
WID=$(e2e_find_window 20 --onlyvisible --name '^MainForm\.form - QX-8840 Guide Designer$')
[[ -n $WID ]] || e2e_fail "no designer window within 20 s"
DESIGNER=$WID
e2e_activate
e2e_wait_designer_canvas

# A ring on a free part of the board (300,400 to 340,430), titled, left unsaved.
xdotool key Insert
sleep 0.2
e2e_drag $((CANVAS_X + 142 + 300)) $((CANVAS_Y + 2 + 400)) $((CANVAS_X + 142 + 340)) $((CANVAS_Y + 2 + 430))
sleep 0.5
xdotool type --delay 20 'Test Ring'
xdotool key Return
e2e_wait_title "$WID" '^MainForm\.form\* - ' 5 "drawing a ring"

# Run: the guide on the unsaved state.
xdotool key F5
WID=$(e2e_find_window 20 --onlyvisible --name '^Setup$')
[[ -n $WID ]] || e2e_fail "F5 brought up no guide window \"Setup\" within 20 s"
GUIDES+=("$(xdotool getwindowpid "$WID")")
e2e_close_help_window
e2e_activate
deadline=$((SECONDS + 10))
until e2e_screenshot "$WID" && e2e_photo_place 600 549; do
  ((SECONDS < deadline)) || e2e_fail "the guide's photograph was not found"
  sleep 0.2
done
e2e_point 320 415
POPUP=$(e2e_find_window 10 --onlyvisible --name '^Test Ring$')
[[ -n $POPUP ]] || e2e_check_failed "the pointer on the new ring in the guide opened no popup \"Test Ring\""
xdotool mousemove 5 5
e2e_screenshot
cp "$E2E_WORK/screen.png" "$E2E_ARTIFACTS/guide-run.png"

# A second Run while the guide runs starts no other.
WID=$DESIGNER
e2e_activate
xdotool key F5
sleep 2
(($(e2e_count_windows --onlyvisible --name '^Setup$') == 1)) || e2e_check_failed "a second F5 while the guide ran started another"
stop_guides
GUIDES=()
e2e_wait_window_gone Setup "ending the guide"

# Saved, then New from Photograph: the dialog takes the photograph's path.
e2e_activate
xdotool key ctrl+s
e2e_wait_title "$WID" '^MainForm\.form - ' 5 "Ctrl+S"
xdotool key ctrl+n
DIALOG=$(e2e_find_window 10 --onlyvisible --name '^New from Photograph$')
[[ -n $DIALOG ]] || e2e_fail "Ctrl+N showed no dialog \"New from Photograph\""
sleep 0.5
xdotool type --delay 10 "$E2E_WORK/new/myboard.jpg"
xdotool key Return
e2e_wait_title "$WID" '^myboard\.form - QX-8840 Guide Designer$' 10 "New from the photograph"
[[ -f $E2E_WORK/new/myboard.form ]] || e2e_check_failed "no myboard.form beside the photograph"
xdotool key F5
WID=$(e2e_find_window 20 --onlyvisible --name '^Setup$')
[[ -n $WID ]] || e2e_fail "the guide did not open the new description within 20 s"
GUIDES+=("$(xdotool getwindowpid "$WID")")
# Its help window opens by itself a moment later and takes the keyboard: closed first.
e2e_close_help_window

# Closing the designer (nothing unsaved) leaves the guide running.
WID=$DESIGNER
e2e_activate
xdotool key ctrl+q
e2e_wait_exit 20 "Ctrl+Q"
((APP_RC == 0)) || e2e_check_failed "the designer ended with exit code $APP_RC, expected 0"
sleep 0.5
kill -0 "${GUIDES[0]}" 2>/dev/null || e2e_check_failed "closing the designer ended the guide it ran"
e2e_end_checks
