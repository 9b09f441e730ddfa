#!/usr/bin/env bash
# Forms on a real X server with openbox: a form's Left/Top/Width/Height are the frame the
# window manager draws and its ClientWidth/ClientHeight the area inside; anchored children keep
# their layout on show; positions, size limits, raising and activation reach the real windows; a
# frame the window manager tells after the window stands places the window again.
# The fixture program prints a form's numbers when asked on its standard input; the X server's
# numbers come from xwininfo and _NET_FRAME_EXTENTS.
#
#   forms.sh FORMS_FIXTURE_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_forms "$2"

[[ -x $EXE ]] || e2e_fail "fixture not found or not executable: $EXE"
mkfifo "$E2E_WORK/in"
"$EXE" <"$E2E_WORK/in" >"$E2E_WORK/answers.log" 2>"$E2E_WORK/app.log" &
APP_PID=$!
exec 7>"$E2E_WORK/in"

send() { echo "$*" >&7; }

# Asks the fixture for a form's numbers: NUM=(left top width height clientwidth clientheight
# active) and CHILDREN (name=left,top,width,height ...).
ask() {
  local before line=""
  before=$(wc -l <"$E2E_WORK/answers.log")
  send print "$1"
  for _ in $(seq 100); do
    line=$(tail -n +$((before + 1)) "$E2E_WORK/answers.log" | grep -m1 "^$1 " || true)
    [[ -n $line ]] && break
    sleep 0.05
  done
  [[ -n $line ]] || e2e_fail "the fixture did not answer 'print $1'"
  read -r _ n1 n2 n3 n4 n5 n6 n7 CHILDREN <<<"$line"
  NUM=("$n1" "$n2" "$n3" "$n4" "$n5" "$n6" "$n7")
}

# The X server's view of a form's window: WIN=(x y width height) of the window itself,
# EXT=(left right top bottom) of the frame, OUTER=(x y width height) of the frame.
xgeo() {
  local wid info extents
  wid=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
  [[ -n $wid ]] || return 1
  info=$(xwininfo -id "$wid" 2>/dev/null) || return 1
  extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || return 1
  WIN=("$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")"
    "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
    "$(sed -n 's/^ *Width: *//p' <<<"$info")"
    "$(sed -n 's/^ *Height: *//p' <<<"$info")")
  IFS=, read -ra EXT <<<"$extents"
  OUTER=($((WIN[0] - EXT[0])) $((WIN[1] - EXT[2])) $((WIN[2] + EXT[0] + EXT[1])) $((WIN[3] + EXT[2] + EXT[3])))
  XID=$wid
}

# Waits until the form's numbers are the frame the X server shows (the window manager frames
# and places a window a moment after it appears), then checks them against $2 "x y w h" when
# given. Leaves NUM, WIN, EXT, OUTER set.
settled() {
  local name=$1 want=${2:-} deadline=$((SECONDS + 5))
  while :; do
    ask "$name"
    if xgeo "$name" && [[ "${NUM[*]:0:4}" == "${OUTER[*]}" && ${NUM[4]} == "${WIN[2]}" ]] &&
      [[ -z $want || "${OUTER[*]}" == "$want" ]]; then
      return 0
    fi
    ((SECONDS < deadline)) || break
    sleep 0.2
  done
  e2e_fail "$name: form says Left/Top/Width/Height ${NUM[*]:0:4}, ClientWidth ${NUM[4]};" \
    "the X server shows the frame at ${OUTER[*]:-?} (window ${WIN[*]:-?}, extents ${EXT[*]:-?})${want:+; wanted $want}"
}

# Newest window in openbox's stacking order that belongs to the fixture.
topmost() {
  local ids
  ids=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ',')
  # shellcheck disable=SC2086
  set -- $ids
  printf '%d\n' "${!#}"
}

active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *//p' | cut -d, -f1)"; }

expect_eventually() { # WHAT COMMAND... : retries the command for up to 5 s
  local what=$1 deadline=$((SECONDS + 5))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || e2e_fail "$what"
    sleep 0.1
  done
}

[[ -n $(e2e_find_window 20 --name '^Main$') ]] || e2e_fail "the main form did not appear"

# --- 1. outer frame ---------------------------------------------------------------------------
settled Main "40 30 873 653"
((NUM[5] > 0 && NUM[5] < WIN[3])) || e2e_fail "Main: ClientHeight ${NUM[5]} is not the window's ${WIN[3]} less a menu bar"
e2e_log "Main: frame ${OUTER[*]}, extents ${EXT[*]}, client ${NUM[4]}x${NUM[5]}"

send show Tool
settled Tool
[[ "${OUTER[0]} ${OUTER[1]}" == "0 0" ]] || e2e_fail "Tool: placed at 0, 0 but its frame is at ${OUTER[*]:0:2} (title bar off-screen?)"
[[ "${NUM[4]} ${NUM[5]}" == "193 246" ]] || e2e_fail "Tool: client ${NUM[4]}x${NUM[5]}, designed 193x246"
[[ $CHILDREN == "Panel=6,6,181,58 Button=129,202,57,25" ]] ||
  e2e_fail "Tool: the anchored children moved on show: $CHILDREN"
height=${NUM[3]}
send clientwidth Tool 250
settled Tool "0 0 $((250 + EXT[0] + EXT[1])) $height"
[[ ${NUM[5]} == 246 ]] || e2e_fail "Tool: SetClientWidth changed ClientHeight to ${NUM[5]}"
[[ $CHILDREN == "Panel=6,6,238,58 Button=186,202,57,25" ]] ||
  e2e_fail "Tool: after ClientWidth 193 -> 250 the anchored children are $CHILDREN"
tool_frame="${OUTER[*]}"
send hide Tool
send show Tool
settled Tool "$tool_frame"
e2e_log "Tool: frame ${OUTER[*]}, layout kept, ClientWidth 250 kept the height, same place after hide and show"

# --- 2. positions ---------------------------------------------------------------------------
send show Centred
settled Centred "$((40 + (873 - 301) / 2)) $((30 + (653 - 201) / 2)) 301 201"
send show Placed
settled Placed
[[ "${OUTER[2]} ${OUTER[3]}" == "333 222" ]] || e2e_fail "Placed: designed size 333x222, frame ${OUTER[*]:2:2}"
[[ "${OUTER[0]} ${OUTER[1]}" != "700 600" ]] || e2e_fail "Placed: poDefaultPosOnly kept the designed place 700, 600"
e2e_log "Centred on the main frame; Placed where the window manager chose (${OUTER[*]:0:2})"

# A frame the window manager tells only after the window stands (xfwm4 does so for a window shown
# again after it was maximised): the form is placed again by it, its outer frame where it was.
send show Sizer
settled Sizer "500 400 420 320"
read -r real_l real_r real_t real_b <<<"${EXT[*]}"
e2e_tell_frame_extents "$XID" $((real_l + 3)) $((real_r + 3)) $((real_t + 7)) $((real_b + 3))
settled Sizer "500 400 420 320"
((WIN[0] == 500 + real_l + 3 && WIN[1] == 400 + real_t + 7)) ||
  e2e_fail "Sizer: the window stands at ${WIN[*]:0:2} inside a frame told $((real_l + 3)),$((real_t + 7)) wide at 500,400"
e2e_tell_frame_extents "$XID" "$real_l" "$real_r" "$real_t" "$real_b"
settled Sizer "500 400 420 320"
e2e_log "Sizer: placed again by a frame told later, and by its real frame after"

# --- 3. size limits -------------------------------------------------------------------------
send show Sizer
settled Sizer "500 400 420 320"
xdotool windowsize "$XID" 100 80
sleep 0.5
settled Sizer "500 400 300 200"
xdotool windowsize "$XID" 500 400
settled Sizer "500 400 $((500 + EXT[0] + EXT[1])) $((400 + EXT[2] + EXT[3]))"
send show Dialog
settled Dialog "300 500 260 180"
xdotool windowsize "$XID" 500 400
sleep 0.5
settled Dialog "300 500 260 180"
e2e_log "Sizer stops at its 300x200 minimum and grows; Dialog keeps 260x180"

# --- 4. raise and activate ------------------------------------------------------------------
# The other forms are transient for the main form, so they stay above it; Show on a visible form
# brings it in front of the others and makes it the active window. Only a real window manager
# can show this (the offscreen platform activates every window it shows). These steps still
# pass with the transient-for marking removed: the marking itself is checked in desktop.sh.
xgeo Main
main_id=$XID
send show Main
expect_eventually "Show on the visible main form did not make it the active window" \
  eval '[[ $(active_window) == "$main_id" ]]'
[[ $(topmost) != "$main_id" ]] || e2e_fail "the main form came in front of the forms that are transient for it"
xgeo Sizer
send show Sizer
expect_eventually "Show on the visible form Sizer did not bring it to the front" eval '[[ $(topmost) == "$XID" ]]'
expect_eventually "Show on the visible form Sizer did not make it the active window" \
  eval '[[ $(active_window) == "$XID" ]]'
xgeo Centred
send front Centred
expect_eventually "BringToFront did not raise Centred above the others" eval '[[ $(topmost) == "$XID" ]]'
xgeo Dialog
send focus Dialog
expect_eventually "SetFocus on a control of Dialog did not make Dialog the active window" \
  eval '[[ $(active_window) == "$XID" ]]'
ask Dialog
[[ ${NUM[6]} == 1 ]] || e2e_fail "Dialog holds the focus but is not Active"
send events
sleep 0.3
events=$(grep '^events' "$E2E_WORK/answers.log" | tail -n 1)
[[ $events =~ \ -Sizer\ \+Dialog$ ]] ||
  e2e_fail "activation events should end with Sizer's deactivation, then Dialog's activation: $events"
e2e_log "Show raises and activates, BringToFront raises, SetFocus activates"

send quit
e2e_wait_exit 10 "quit"
echo "$E2E_NAME: passed"
