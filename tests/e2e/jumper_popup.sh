#!/usr/bin/env bash
# The real program: a hover and a click on the pull-up ring pin the "Pull-Up Configuration"
# popup; real clicks on its jumper picture cycle the cap and move the radio check, a click on
# "Floating" opens the cap, and File > Exit still ends the program with code 0.
#
#   jumper_popup.sh SETTINGS_EXE BOARD_JPG ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_jumper_popup "$3"

PHOTO_W=600
PHOTO_H=549
# The pull-up ring's centre in the photograph (PullHighlight 449 x 33 at 152,160).
RING_X=$((152 + 449 / 2)) RING_Y=$((160 + 33 / 2))
# Popup client coordinates: the panel sits at the client origin, the picture 43 x 18 at 75,23.
JUMPER_X=$((75 + 21)) JUMPER_Y=$((23 + 9))
# Inside the cap on the "+5V" (right) side and inside the bar's left end: with the half turn,
# jsLeft covers x 16..42 of the picture and jsRight x 0..27.
RIGHT_END_X=$((75 + 40)) LEFT_END_X=$((75 + 3)) END_Y=$((23 + 9))
MAROON="#800000"
# The radio buttons' tops, in the order of the cap states they stand for; the indicator is the
# square at the button's left.
RADIO_X=56
declare -A RADIO_TOP=([jsLeft]=72 [jsRight]=88 [jsOpen]=104)
declare -A RADIO_NAME=([jsLeft]="Pulled Up" [jsRight]="Pulled Down" [jsOpen]="Floating")

e2e_launch "$EXE"
e2e_wait_window
e2e_close_help_window
e2e_log "window $WID"

# --- the photograph's place, by the centring rule ------------------------------------------
# Waits (up to 10 s) for the maximized window and the first white row below its menu bar.
deadline=$((SECONDS + 10))
until [[ $(xprop -id "$WID" _NET_WM_STATE 2>/dev/null) == *MAXIMIZED_HORZ* ]] && e2e_screenshot &&
  e2e_photo_place "$PHOTO_W" "$PHOTO_H"; do
  ((SECONDS < deadline)) || e2e_fail "no maximized window with a menu bar above a white client area within 10 s"
  sleep 0.2
done
photo_x=$PHOTO_X
photo_y=$PHOTO_Y
e2e_log "photo at $photo_x,$photo_y"

# Screen pixel $1,$2 as "#RRGGBB".
screen_pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n '2s/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}

# --- hover and click on the pull-up ring --------------------------------------------------
xdotool mousemove $((photo_x + RING_X)) $((photo_y + RING_Y))
POPUP=$(e2e_find_window 10 --onlyvisible --name '^Pull-Up Configuration$')
[[ -n $POPUP ]] || e2e_fail "the pointer on the pull-up ring at photo $RING_X,$RING_Y opened no \"Pull-Up Configuration\" window within 10 s"
xdotool click 1
info=$(xwininfo -id "$POPUP")
CX=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
CY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
e2e_log "popup $POPUP, client origin $CX,$CY"

# --- what the screen shows ----------------------------------------------------------------
# The state the cap pixels show: jsLeft (on "+5V"), jsRight, jsOpen, or "none of them".
cap_state() {
  local right left
  right=$(screen_pixel $((CX + RIGHT_END_X)) $((CY + END_Y)))
  left=$(screen_pixel $((CX + LEFT_END_X)) $((CY + END_Y)))
  if [[ $right == "$MAROON" && $left != "$MAROON" ]]; then echo jsLeft
  elif [[ $left == "$MAROON" && $right != "$MAROON" ]]; then echo jsRight
  elif [[ $left != "$MAROON" && $right != "$MAROON" ]]; then echo jsOpen
  else echo "a cap over both ends"; fi
}

# The state whose radio indicator differs from the two others, which must look alike; else "none".
radio_state() {
  local s o odd="" other
  declare -A sum
  for s in jsLeft jsRight jsOpen; do
    sum[$s]=$(import -window root -crop "14x15+$((CX + RADIO_X))+$((CY + RADIO_TOP[$s] + 1))" \
      -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32)
  done
  for s in jsLeft jsRight jsOpen; do
    other=()
    for o in jsLeft jsRight jsOpen; do [[ $o != "$s" ]] && other+=("$o"); done
    if [[ ${sum[${other[0]}]} == "${sum[${other[1]}]}" && ${sum[$s]} != "${sum[${other[0]}]}" ]]; then
      odd=$s
    fi
  done
  echo "${odd:-none}"
}

# Polls (up to 5 s) for the cap and the radio check both showing $1; screenshot as $2.
expect_state() {
  local cap radio deadline=$((SECONDS + 5))
  while :; do
    cap=$(cap_state)
    radio=$(radio_state)
    [[ $cap == "$1" && $radio == "$1" ]] && break
    ((SECONDS >= deadline)) &&
      e2e_fail "$3: expected the cap and the check at $1 (\"${RADIO_NAME[$1]}\"), the screen shows the cap at $cap and the check at $radio"
    sleep 0.1
  done
  import -window root "$E2E_ARTIFACTS/$2.png"
  e2e_log "$3: cap and check at $1"
}

click_client() { xdotool mousemove $((CX + $1)) $((CY + $2)) click 1; }

expect_state jsLeft 1-start-jsLeft "start"
click_client $JUMPER_X $JUMPER_Y
expect_state jsRight 2-click-jsRight "first click on the picture"
click_client $JUMPER_X $JUMPER_Y
expect_state jsOpen 3-click-jsOpen "second click on the picture"
# A pause longer than a double-click, so that the third click is a click of its own.
sleep 0.6
click_client $JUMPER_X $JUMPER_Y
expect_state jsLeft 4-click-jsLeft "third click on the picture"
click_client $((RADIO_X + 8)) $((RADIO_TOP[jsOpen] + 8))
expect_state jsOpen 5-floating-jsOpen "click on \"Floating\""

# --- File > Exit ------------------------------------------------------------------------------
e2e_exit_through_file_menu
echo "$E2E_NAME: passed"
