#!/usr/bin/env bash
# The guide designer on the real description under a real window manager: drag the USB ring 20 px
# right and 10 px down with the real pointer, undo, redo and save (the file differs from the
# original in exactly that ring's Left and Top lines, the title's "*" following each step); draw
# a ring over the USB ring's corner and type its title: saved, the check finds it overlapping;
# give the USB ring a panel another item holds (its error box, nothing changed), then free its
# panel and give it to a connector ring (the synchronisation question for each linked ring, Yes:
# all three take it); then move a ring with an arrow key and close: the designer asks first,
# Cancel keeps it open, Save saves and ends it. Leaves screenshots of the designer at 100 % and
# zoomed in.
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

e2e_wait_designer_canvas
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

# A ring drawn over the USB ring's lower right corner (board 100,250 to 160,300), its title typed.
xdotool key Insert
sleep 0.2
e2e_drag $((CANVAS_X + 142 + 100)) $((CANVAS_Y + 2 + 250)) $((CANVAS_X + 142 + 160)) $((CANVAS_Y + 2 + 300))
sleep 0.5
xdotool type --delay 20 'Test Ring'
xdotool key Return
e2e_wait_title "$WID" "$CHANGED" 5 "drawing a ring"
xdotool key ctrl+s
e2e_wait_title "$WID" "$TITLE" 5 "Ctrl+S after drawing a ring"
grep -q "^    object Highlight1: TBoardHighlight$" "$FORM" || e2e_check_failed "the drawn ring Highlight1 is not in the saved file"
grep -q "^      Title = 'Test Ring'$" "$FORM" || e2e_check_failed "the drawn ring's typed title is not in the saved file"
CHECK=$("$TOOL" check "$FORM" 2>&1 || true)
grep -q "the ring of Highlight1 ('Test Ring') overlaps the ring of USBHighlight" <<<"$CHECK" ||
  e2e_check_failed "qx8840-guide check did not find the drawn ring over the USB ring:
$CHECK"

# The property editor from the keyboard: Alt+3, the row found by typing its name, Enter opens
# its editor, a letter picks the choice, Enter makes the change.
set_panel() { # $1: ring's middle on the board "X Y"; $2: the letters that choose the panel
  local x y
  read -r x y <<<"$1"
  xdotool mousemove $((CANVAS_X + 142 + x)) $((CANVAS_Y + 2 + y)) click 1
  sleep 0.3
  xdotool key alt+3
  sleep 0.3
  xdotool type --delay 20 RadioPanel
  xdotool key Return
  sleep 0.5
  xdotool type --delay 20 "$2"
  xdotool key Return
}
set_panel "74 250" D
BOX=$(e2e_find_window 5 --onlyvisible --name '^Error')
[[ -n $BOX ]] || e2e_check_failed "giving the USB ring DataPanel (held by the connector's rings) showed no error box"
[[ -n $BOX ]] && xdotool key Return
sleep 0.3
e2e_wait_title "$WID" "$TITLE" 2 "the refused panel (nothing to save)"
set_panel "74 250" '('
e2e_wait_title "$WID" "$CHANGED" 5 "clearing the USB ring's panel"
set_panel "250 28" U
for n in 1 2; do
  ASK=$(e2e_find_window 5 --onlyvisible --name '^Confirm')
  [[ -n $ASK ]] || e2e_fail "question $n of synchronising the connector's linked rings did not come"
  xdotool key Return
  sleep 0.3
done
xdotool key ctrl+s
e2e_wait_title "$WID" "$TITLE" 5 "Ctrl+S after the panels"
(($(grep -c "^      RadioPanel = USBPanel$" "$FORM") == 3)) ||
  e2e_check_failed "the three connector rings do not all show USBPanel after Yes to both questions:
$(grep -n "RadioPanel" "$FORM")"
xdotool key alt+1

# Zoomed in twice (150 %, 200 %): a screenshot for the record.
xdotool key ctrl+plus ctrl+plus
sleep 0.5
e2e_screenshot "$WID"
cp "$E2E_WORK/screen.png" "$E2E_ARTIFACTS/designer-200.png"
xdotool key ctrl+0

# One more step (the USB ring chosen, one pixel right), then closing asks first.
xdotool mousemove $((CANVAS_X + 142 + 74)) $((CANVAS_Y + 2 + 250)) click 1
sleep 0.3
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
