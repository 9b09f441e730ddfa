#!/usr/bin/env bash
# The guide designer on the real description under a real window manager: drag the USB ring 20 px
# right and 10 px down with the real pointer, undo, redo and save (the file differs from the
# original in exactly that ring's Left and Top lines, the title's "*" following each step), then
# move it with an arrow key and close: the designer asks first, Cancel keeps it open, Save saves
# and ends it. Leaves screenshots of the designer at 100 % and zoomed in.
#
#   designer.sh WM GUIDE_TOOL ASSETS_DIR ARTIFACT_DIR
set -euo pipefail

export E2E_WM=$1
TOOL=$2
ASSETS=$3
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "e2e_designer_$E2E_WM" "$4"

mkdir -p "$E2E_WORK/guide"
cp "$ASSETS/MainForm.form" "$ASSETS/board.jpg" "$E2E_WORK/guide/"
FORM=$E2E_WORK/guide/MainForm.form
convert "$ASSETS/board.jpg" -depth 8 "rgb:$E2E_WORK/board.rgb"
PHOTO_W=$(identify -format '%w' "$ASSETS/board.jpg")
TITLE='^MainForm\.form - QX-8840 Guide Designer$'
CHANGED='^MainForm\.form\* - QX-8840 Guide Designer$'

e2e_launch "$TOOL" design "$FORM"
WID=$(e2e_find_window 20 --onlyvisible --name "$TITLE")
[[ -n $WID ]] || e2e_fail "no designer window titled \"MainForm.form - QX-8840 Guide Designer\" within 20 s"
e2e_activate

# The canvas, found on the screen and proved by a pixel of the photograph (board image at 142,2
# of the main window's inside; photograph pixel 300,400 is under no ring or popup).
deadline=$((SECONDS + 10))
until e2e_screenshot "$WID" && e2e_designer_canvas &&
  TOLERANCE=8 e2e_close_enough "$(e2e_pixel $((CANVAS_X + 142 + 300)) $((CANVAS_Y + 2 + 400)))" "$(e2e_jpeg_pixel 300 400)"; do
  ((SECONDS < deadline)) || e2e_fail "the board canvas was not found with the photograph at its place"
  sleep 0.2
done
cp "$E2E_WORK/screen.png" "$E2E_ARTIFACTS/designer-100.png"
e2e_log "canvas at $CANVAS_X,$CANVAS_Y"

# The USB ring (0,200 on the board, 109 x 81): its middle, dragged 20 right and 10 down.
UX=$((CANVAS_X + 142 + 54))
UY=$((CANVAS_Y + 2 + 240))
e2e_drag "$UX" "$UY" $((UX + 20)) $((UY + 10))
e2e_wait_title "$WID" "$CHANGED" 5 "the drag"
xdotool key ctrl+z
e2e_wait_title "$WID" "$TITLE" 5 "Ctrl+Z"
xdotool key ctrl+shift+z
e2e_wait_title "$WID" "$CHANGED" 5 "Ctrl+Shift+Z"
xdotool key ctrl+s
e2e_wait_title "$WID" "$TITLE" 5 "Ctrl+S"
DIFF=$(diff "$ASSETS/MainForm.form" "$FORM" || true)
EXPECTED=$'39,40c39,40\n<       Left = 0\n<       Top = 200\n---\n>       Left = 20\n>       Top = 210'
[[ $DIFF == "$EXPECTED" ]] || e2e_check_failed "the saved file differs from the original by:
$DIFF
expected exactly the USB ring's Left and Top lines (0,200 -> 20,210)"

# Zoomed in twice (150 %, 200 %): a screenshot for the record.
xdotool key ctrl+plus ctrl+plus
sleep 0.5
e2e_screenshot "$WID"
cp "$E2E_WORK/screen.png" "$E2E_ARTIFACTS/designer-200.png"
xdotool key ctrl+0

# One more step, then closing asks first.
xdotool key Right
e2e_wait_title "$WID" "$CHANGED" 5 "the Right key"
xdotool key ctrl+q
ASK=$(e2e_find_window 10 --onlyvisible --name '^QX-8840 Guide Designer$')
[[ -n $ASK ]] || e2e_fail "closing with unsaved changes asked nothing"
xdotool key Escape
e2e_wait_window_gone 'QX-8840 Guide Designer' "Escape (Cancel)"
e2e_app_running || e2e_fail "Cancel ended the designer"
e2e_activate
xdotool key ctrl+q
ASK=$(e2e_find_window 10 --onlyvisible --name '^QX-8840 Guide Designer$')
[[ -n $ASK ]] || e2e_fail "closing again with unsaved changes asked nothing"
xdotool key Return
e2e_wait_exit 20 "Save in the question on closing"
((APP_RC == 0)) || e2e_check_failed "the designer ended with exit code $APP_RC, expected 0"
grep -q '^      Left = 21$' "$FORM" || e2e_check_failed "the Right key's step was not saved on closing (Save)"
e2e_end_checks
