#!/usr/bin/env bash
# The real program under one window manager (openbox, xfwm4, or mutter as an X11 window manager):
# - the help window's frame centred on the main window's frame;
# - the help window and the popups transient for the main window's own X window;
# - the pull-up popup, shown again after the tour's Done, is the active window and its ring shows
#   the white core;
# - hover opens it, the pointer may go into it, leaving closes it, a click pins it, its menu entry
#   closes and opens it;
# - maximised (the pull-up popup) or minimised (the USB popup) through the window manager, a popup
#   comes back on the next hover at its placed size and place, in normal state and active, the
#   main window still maximised.
# Checks that leave the program usable are all run and listed together at the end.
#
#   desktop.sh WM SETTINGS_EXE BOARD_JPG ARTIFACT_DIR
set -euo pipefail

E2E_WM=$1
EXE=$2
BOARD=$3
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "e2e_desktop_$E2E_WM" "$4"
[[ -r $BOARD ]] || e2e_fail "board photograph not found: $BOARD"
command -v wmctrl >/dev/null || e2e_fail "required tool 'wmctrl' is not installed (bash tools/deps.sh test installs it)"

PHOTO_W=600 PHOTO_H=549
TITLE="Pull-Up Configuration"
# PullHighlight, 449 x 33 at 152,160 of the photograph. Its popup is 193 x 246 inside, its frame at
# the panel's designed place (256,248 in the form) moved as far as the board image (designed at
# 142,2) moved.
RING_L=152 RING_T=160 RING_W=449 RING_H=33
RING_X=$((RING_L + RING_W / 2)) RING_Y=$((RING_T + RING_H / 2))
POPUP_W=193 POPUP_H=246
# Photograph pixel on no ring and under no popup.
EMPTY_X=560 EMPTY_Y=350

mapped() { [[ $(e2e_wm_state "$1") == Normal || $(e2e_wm_state "$1") == Iconic ]]; }
main_id() { printf '0x%x' "$WID"; }
hex() { if [[ -n $1 ]]; then printf '0x%x' "$1"; else echo none; fi; }

# Up to 5 s for the program to show popup $1 (mapped: Normal or Iconic); $2 says what was done.
wait_mapped() {
  local deadline=$((SECONDS + 5))
  until mapped "$1"; do
    ((SECONDS < deadline)) || e2e_fail "$2: the popup \"$(xdotool getwindowname "$1")\" did not show within 5 s (WM_STATE $(e2e_wm_state "$1"))"
    sleep 0.05
  done
}
wait_unmapped() {
  local deadline=$((SECONDS + 5))
  while mapped "$1"; do
    ((SECONDS < deadline)) || e2e_fail "$2: the popup is still shown 5 s later: $(e2e_describe_window "$1")"
    sleep 0.05
  done
}
stays_shown() {
  local i
  for ((i = 0; i < 10; i++)); do
    [[ $(e2e_wm_state "$1") == Normal ]] || e2e_fail "$2: expected the popup to stay shown; $(e2e_describe_window "$1")"
    sleep 0.1
  done
}

# Whether popup $1 has its frame at $2,$3 and its inside $4 x $5, read until the window manager
# has settled it (up to 3 s); PLACED_SEEN says what was seen.
PLACED_SEEN=""
at_placed() {
  local deadline=$((SECONDS + 3)) x y w h
  while :; do
    read -r x y w h < <(e2e_geometry "$1")
    e2e_frame_extents "$1"
    PLACED_SEEN="frame at $((x - FRAME_L)),$((y - FRAME_T)), inside ${w}x$h (frame $FRAME_L,$FRAME_R,$FRAME_T,$FRAME_B)"
    ((x - FRAME_L == $2 && y - FRAME_T == $3 && w == $4 && h == $5)) && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Popup $1 shown again by the pointer after $2: normal, not maximised, placed as "$3" (frame x, y,
# inside w, h; empty: anywhere), active; the main window still maximised.
check_back_as_placed() {
  local state
  state=$(e2e_wm_state "$1")
  [[ $state == Normal ]] || e2e_check_failed "$2, then the pointer on the ring again: the popup's WM_STATE is $state, expected Normal"
  # shellcheck disable=SC2086 # the four numbers of $3
  [[ $state != Normal || -z $3 ]] || at_placed "$1" $3 ||
    e2e_check_failed "$2, then the pointer on the ring again: expected the popup's frame at ${3% * *} inside ${3#* * }, saw $PLACED_SEEN"
  [[ $(xprop -id "$1" _NET_WM_STATE 2>/dev/null) != *MAXIMIZED* ]] ||
    e2e_check_failed "$2, then the pointer on the ring again: the popup is still maximised: $(xprop -id "$1" _NET_WM_STATE)"
  e2e_wait_active "$1" 3 ||
    e2e_check_failed "$2, then the pointer on the ring again: expected the popup to be the active window, saw $(hex "$ACTIVE")"
  # The main window keeps its own state meanwhile.
  [[ $(e2e_wm_state "$WID") == Normal && $(xprop -id "$WID" _NET_WM_STATE 2>/dev/null) == *MAXIMIZED_HORZ* ]] ||
    e2e_check_failed "$2, then the pointer on the ring again: the main window is no longer shown maximised: $(e2e_describe_window "$WID")"
  e2e_log "$2, back on hover: $(e2e_describe_window "$1")"
}

e2e_launch "$EXE"
e2e_wait_window
e2e_log "main window $(main_id), $(xprop -id "$WID" WM_CLIENT_LEADER 2>/dev/null)"

# --- the help window: centred on the main window by their frames, transient for it ----------
e2e_wait_help_window 20
deadline=$((SECONDS + 3))
while :; do
  read -r hx hy hw hh < <(e2e_outer "$HELP_WID")
  read -r mx my mw mh < <(e2e_outer "$WID")
  dx=$(((2 * hx + hw) - (2 * mx + mw))) dy=$(((2 * hy + hh) - (2 * my + mh)))
  # Twice the offset of the centres, so that odd sizes need no rounding.
  ((${dx#-} <= 4 && ${dy#-} <= 4)) && break
  ((SECONDS < deadline)) || break
  sleep 0.1
done
e2e_log "help window outer ${hw}x$hh at $hx,$hy; main window outer ${mw}x$mh at $mx,$my; centres apart by $((dx / 2)),$((dy / 2))"
((${dx#-} <= 4 && ${dy#-} <= 4)) ||
  e2e_check_failed "the help window's frame (${hw}x$hh at $hx,$hy) is not centred on the main window's frame (${mw}x$mh at $mx,$my) within 2 px: its centre is $((dx / 2)),$((dy / 2)) px away"
# Only a real window manager can show the transient-for marking: the offscreen platform of the
# component tests has no WM_TRANSIENT_FOR, so these two checks are the only ones that guard it.
owner=$(e2e_transient_for "$HELP_WID")
[[ $owner == "$(main_id)" ]] ||
  e2e_check_failed "the help window is transient for $owner, expected the main window $(main_id)"

# --- the photograph's place ------------------------------------------------------------------
deadline=$((SECONDS + 10))
until [[ $(xprop -id "$WID" _NET_WM_STATE 2>/dev/null) == *MAXIMIZED_HORZ* ]] && e2e_screenshot &&
  e2e_photo_place "$PHOTO_W" "$PHOTO_H"; do
  ((SECONDS < deadline)) || e2e_fail "no maximized main window with a white client area within 10 s"
  sleep 0.2
done
POPUP_FX=$((BOARD_LEFT + 256 - 142)) POPUP_FY=$((BOARD_TOP + 248 - 2))
e2e_log "photograph at $PHOTO_X,$PHOTO_Y; the pull-up popup's frame belongs at $POPUP_FX,$POPUP_FY"

# --- Escape: the tour pins the popup, Done closes it -------------------------------------------
timeout 10 xdotool windowactivate --sync "$HELP_WID" >/dev/null 2>&1 || e2e_fail "could not activate the help window"
xdotool key Escape
e2e_wait_window_gone "$HELP_TITLE" "Escape in it"
POPUP=$(e2e_find_window 10 --onlyvisible --name "^$TITLE\$")
[[ -n $POPUP ]] || e2e_fail "Escape in the help window: the tour showed no \"$TITLE\" popup within 10 s"
# 193 x 246 inside, unless the outer frame would be under its minimum of 194 x 122.
e2e_frame_extents "$POPUP"
PULL_PLACED="$POPUP_FX $POPUP_FY $((POPUP_W + FRAME_L + FRAME_R < 194 ? 194 - FRAME_L - FRAME_R : POPUP_W))"
PULL_PLACED+=" $((POPUP_H + FRAME_T + FRAME_B < 122 ? 122 - FRAME_T - FRAME_B : POPUP_H))"
# shellcheck disable=SC2086 # the four numbers
at_placed "$POPUP" $PULL_PLACED ||
  e2e_check_failed "the tour's popup: expected its frame at ${PULL_PLACED% * *} inside ${PULL_PLACED#* * }, saw $PLACED_SEEN"
owner=$(e2e_transient_for "$POPUP")
[[ $owner == "$(main_id)" ]] ||
  e2e_check_failed "the popup is transient for $owner, expected the main window $(main_id)"
e2e_log "the tour's popup: $(e2e_describe_window "$POPUP")"
# Done, 58 x 25, sits 64 from the right and 44 from the bottom of the popup's inside, whatever size
# the popup came up at.
read -r px py pw ph < <(e2e_geometry "$POPUP")
xdotool mousemove $((px + pw - 64 + 29)) $((py + ph - 44 + 12)) click 1 sleep 0.2 mousemove 1270 1010
wait_unmapped "$POPUP" "a click on the tour popup's Done"

# --- shown again: active, its ring with the white core --------------------------------------
# Only a real window manager can show the re-activation of a popup shown again: the offscreen
# platform of the component tests activates every window it shows, whatever the program asks.
e2e_point "$RING_X" "$RING_Y"
wait_mapped "$POPUP" "the pointer on the ring after the tour"
e2e_wait_active "$POPUP" 3 ||
  e2e_check_failed "the popup shown again after the tour's Done: expected it to be the active window, saw $(hex "$ACTIVE")"
read -r cx cy _ < <(e2e_ring_crest "$RING_W" "$RING_H")
e2e_wait_focus_look "$WID" $((PHOTO_X + RING_L + cx)) $((PHOTO_Y + RING_T + cy)) ||
  e2e_check_failed "the popup shown again after the tour's Done: expected the ring's crest at photo ($((RING_L + cx)),$((RING_T + cy))) near white (each channel >= 230, the focus look), saw ($FOCUS_SEEN)"
e2e_log "shown again after the tour: crest ($FOCUS_SEEN), active $(hex "$ACTIVE")"

# --- into the popup it stays, leaving closes it; a click pins it ----------------------------
read -r px py pw ph < <(e2e_geometry "$POPUP")
xdotool mousemove $((px + pw / 2)) $((py + ph / 2))
stays_shown "$POPUP" "the pointer from the ring into the popup"
e2e_point "$EMPTY_X" "$EMPTY_Y"
wait_unmapped "$POPUP" "the pointer out of the popup onto empty board"
e2e_point "$RING_X" "$RING_Y"
wait_mapped "$POPUP" "the pointer on the ring for the click"
xdotool click 1
e2e_point "$EMPTY_X" "$EMPTY_Y"
stays_shown "$POPUP" "a click on the ring, then the pointer onto empty board"
e2e_wait_active "$POPUP" 3 || e2e_check_failed "a click on the ring: expected the popup to be the active window, saw $(hex "$ACTIVE")"

# --- its menu entry: checked it closes the popup, unchecked it opens it --------------------------
menu_entry() {
  e2e_open_menu s Settings
  xdotool key p
}
menu_entry
wait_unmapped "$POPUP" "Settings > $TITLE while pinned"
menu_entry
wait_mapped "$POPUP" "Settings > $TITLE while closed"
stays_shown "$POPUP" "Settings > $TITLE while closed"
menu_entry
wait_unmapped "$POPUP" "Settings > $TITLE chosen again"
e2e_log "hover, into the popup, leave, click and menu entry as designed"

# --- maximised by the window manager, closed, hovered again ---------------------------------------
# The maximised popup comes under the pointer: the board's leave then either keeps it (the pointer
# is in it) or closes it; either way the next hover must bring it back as placed.
e2e_point "$RING_X" "$RING_Y"
wait_mapped "$POPUP" "the pointer on the ring before maximising"
wmctrl -i -r "$POPUP" -b add,maximized_vert,maximized_horz
deadline=$((SECONDS + 3))
until [[ $(xprop -id "$POPUP" _NET_WM_STATE 2>/dev/null) == *MAXIMIZED_VERT* ]] || ((SECONDS >= deadline)); do
  sleep 0.05
done
# A window manager that refuses, or marks the popup maximised without growing it (openbox, for a
# transient utility window), may still nudge the frame by a pixel as it switches decorations; the
# program keeps that as any change in the normal state. Then only the state is checked.
pull_expected=$PULL_PLACED
read -r _ _ max_w _ < <(e2e_outer "$POPUP")
read -r _ _ placed_w _ <<<"$PULL_PLACED"
if [[ $(xprop -id "$POPUP" _NET_WM_STATE 2>/dev/null) != *MAXIMIZED_VERT* ]]; then
  e2e_log "$E2E_WM did not maximise the popup (it may refuse to); its place is not checked in this step"
  pull_expected=""
elif ((max_w < 2 * placed_w)); then
  e2e_log "$E2E_WM marked the popup maximised without growing it (outer width $max_w); its place is not checked in this step"
  pull_expected=""
fi
e2e_log "maximised by $E2E_WM: $(e2e_describe_window "$POPUP")"
# Off the ring first, or the close would uncover the ring under the pointer and open it again.
e2e_point "$EMPTY_X" "$EMPTY_Y"
sleep 0.2
mapped "$POPUP" && wmctrl -i -c "$POPUP"
wait_unmapped "$POPUP" "the window manager's close of the maximised popup"
e2e_point "$RING_X" "$RING_Y"
wait_mapped "$POPUP" "the pointer on the ring after the maximised popup was closed"
check_back_as_placed "$POPUP" "maximised by the window manager and closed" "$pull_expected"
# Whatever came back, it is closed again before the next step.
wmctrl -i -r "$POPUP" -b remove,maximized_vert,maximized_horz
e2e_point "$EMPTY_X" "$EMPTY_Y"
sleep 0.2
mapped "$POPUP" && wmctrl -i -c "$POPUP"
wait_unmapped "$POPUP" "the window manager's close after the maximise step"

# --- minimised by the window manager, left, hovered again ---------------------------------------
# On the USB Connector popup, which the steps above left alone: a popup that came back wrong from
# being maximised may not be minimised like a fresh one. Its placed frame is where its first
# showing settled (its designed place is checked in the highlights test).
USB_X=$((0 + 109 / 2)) USB_Y=$((200 + 81 / 2)) # USBHighlight, 109 x 81 at 0,200 of the photograph
e2e_point "$USB_X" "$USB_Y"
USB_POPUP=$(e2e_find_window 5 --onlyvisible --name '^USB Connector$')
[[ -n $USB_POPUP ]] || e2e_fail "the pointer on the USB ring showed no \"USB Connector\" popup within 5 s"
usb_placed=""
deadline=$((SECONDS + 3))
while :; do
  read -r x y w h < <(e2e_geometry "$USB_POPUP")
  e2e_frame_extents "$USB_POPUP"
  seen="$((x - FRAME_L)) $((y - FRAME_T)) $w $h"
  [[ $seen == "$usb_placed" ]] && break
  usb_placed=$seen
  ((SECONDS < deadline)) || break
  sleep 0.3
done
xdotool windowminimize "$USB_POPUP"
deadline=$((SECONDS + 3))
until [[ $(e2e_wm_state "$USB_POPUP") == Iconic ]] || ((SECONDS >= deadline)); do sleep 0.05; done
[[ $(e2e_wm_state "$USB_POPUP") == Iconic ]] || e2e_log "$E2E_WM did not minimise the popup (it may refuse to)"
e2e_log "minimised by $E2E_WM: $(e2e_describe_window "$USB_POPUP")"
# A window manager may minimise a transient window together with its owner (openbox does): the
# board leaves the screen, and with it the pointer leaves the ring. The user then brings the main
# window back from the taskbar, as here.
sleep 0.3
if [[ $(e2e_wm_state "$WID") == Iconic ]]; then
  e2e_log "$E2E_WM minimised the main window with its popup; bringing it back as a taskbar would"
  timeout 10 xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || wmctrl -i -a "$WID"
  deadline=$((SECONDS + 5))
  until [[ $(e2e_wm_state "$WID") == Normal ]] || ((SECONDS >= deadline)); do sleep 0.05; done
  [[ $(e2e_wm_state "$WID") == Normal ]] || e2e_fail "the main window did not come back from the taskbar"
fi
e2e_point "$EMPTY_X" "$EMPTY_Y"
wait_unmapped "$USB_POPUP" "the pointer onto empty board with the popup minimised"
e2e_point "$USB_X" "$USB_Y"
wait_mapped "$USB_POPUP" "the pointer on the USB ring after the popup was minimised"
check_back_as_placed "$USB_POPUP" "minimised by the window manager" "$usb_placed"
e2e_point "$EMPTY_X" "$EMPTY_Y"

# --- File > Exit -----------------------------------------------------------------------------------
e2e_exit_through_file_menu
e2e_end_checks
e2e_log "passed in $SECONDS s"
echo "$E2E_NAME: passed"
