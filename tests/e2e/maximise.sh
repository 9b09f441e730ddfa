#!/usr/bin/env bash
# Windows the user maximised, under one window manager (openbox, xfwm4, mutter or kwin):
# - the help window and the technical-support window, maximised through the window manager at once
#   after showing and again after standing still, stay maximised; given back their normal state
#   while shown, they are where they were; closed and opened again from the Help menu, they come
#   back normal at their place (the help window centred on the main window within 2 px) and active;
# - the pinned USB Connector popup maximised (where the window manager allows it), closed from its
#   Options entry and hovered, comes back normal at its place, off its ring, and the ring shows the
#   focus look;
# - the main window stays maximised throughout.
# Each step runs twice: the faults it guards showed in one round of two.
#
#   maximise.sh WM SETTINGS_EXE ARTIFACT_DIR
set -euo pipefail

E2E_WM=$1
EXE=$2
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "e2e_maximise_$E2E_WM" "$3"
command -v wmctrl >/dev/null || e2e_fail "required tool 'wmctrl' is not installed (bash tools/deps.sh installs it)"

HELP="$HELP_TITLE"
TECH="Technical Support"
USB="USB Connector"
# USBHighlight, 109 x 81 at 0,200 of the 600 x 549 photograph.
RING_L=0 RING_T=200 RING_W=109 RING_H=81
EMPTY_X=560 EMPTY_Y=350

help_menu() {
  e2e_open_menu h Help
  xdotool key "$1"
}
find_shown() {
  local win
  win=$(e2e_find_window 10 --onlyvisible --name "^$1\$")
  [[ -n $win ]] || e2e_fail "$2: no \"$1\" window within 10 s"
  echo "$win"
}

# The outer frame of $1 once it has stood still for 0.3 s (up to 3 s), into OUTER.
OUTER=""
settled_outer() {
  local deadline=$((SECONDS + 3)) last=""
  while :; do
    OUTER=$(e2e_outer "$1")
    [[ $OUTER == "$last" ]] && return 0
    last=$OUTER
    ((SECONDS < deadline)) || return 0
    sleep 0.3
  done
}

check_main_maximised() {
  [[ $(e2e_wm_state "$WID") == Normal ]] && e2e_maximised "$WID" ||
    e2e_check_failed "$1: the main window is no longer shown maximised: $(e2e_describe_window "$WID")"
}

# The window manager maximises $1 ("$2" says when); 1 s later it is still maximised, and as large
# as the window manager made it.
maximise_holds() {
  local win=$1 what=$2 grown
  e2e_maximise "$win" || {
    e2e_check_failed "$what: the window is not maximised 3 s after the request (refused by $E2E_WM, or undone by the program): $(e2e_describe_window "$win")"
    return 0
  }
  sleep 0.3
  grown=$(e2e_outer "$win")
  sleep 1
  e2e_maximised "$win" || e2e_check_failed "$what: the maximise was undone within 1 s: $(e2e_describe_window "$win")"
  [[ $(e2e_outer "$win") == "$grown" ]] ||
    e2e_check_failed "$what: the maximised window was resized or moved from $grown: $(e2e_describe_window "$win")"
  e2e_log "$what: held maximised at $(e2e_outer "$win")"
}

# Window $1 shown normal after "$2": not maximised, at "$3" (outer x y w h; empty: anywhere),
# active, the main window still maximised.
check_back_normal() {
  local win=$1 what=$2 want=$3
  settled_outer "$win"
  ! e2e_maximised "$win" || e2e_check_failed "$what: the window came back maximised: $(e2e_describe_window "$win")"
  [[ -z $want || $OUTER == "$want" ]] || e2e_check_failed "$what: expected the window's frame at $want, saw $OUTER"
  e2e_wait_active "$win" 3 || e2e_check_failed "$what: expected the window to be active, saw $(printf '0x%x' "${ACTIVE:-0}")"
  check_main_maximised "$what"
  e2e_log "$what: $(e2e_describe_window "$win")"
}

# Whether outer "x y w h" $2 is centred on the main window's frame within 2 px ($1 says when).
check_centred() {
  local hx hy hw hh mx my mw mh dx dy
  read -r hx hy hw hh <<<"$2"
  read -r mx my mw mh < <(e2e_outer "$WID")
  dx=$(((2 * hx + hw) - (2 * mx + mw))) dy=$(((2 * hy + hh) - (2 * my + mh)))
  ((${dx#-} <= 4 && ${dy#-} <= 4)) ||
    e2e_check_failed "$1: the frame ${hw}x$hh at $hx,$hy is not centred on the main window's ${mw}x$mh at $mx,$my within 2 px"
}

# One window of the Help menu (title $1, menu key $2) through two rounds of maximise, close, open;
# $3: centred on the main window; $4: its normal outer frame "x y w h" from an earlier showing
# (empty: the first reopened place is taken as the reference, and the centring checks it). The
# window is shown when this starts; its first round maximises it at once.
help_window_rounds() {
  local title=$1 key=$2 centred=$3 place=${4:-} win round
  for round in 1 2; do
    win=$(find_shown "$title" "round $round")
    if ((round == 1)); then
      maximise_holds "$win" "$title, maximised at once after it appeared"
    else
      sleep 1.5
      maximise_holds "$win" "$title, maximised after standing still"
      # Given back its normal state while shown, it is where it was.
      wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
      sleep 0.5
      check_back_normal "$win" "$title, maximised and given back its normal state" "$place"
      e2e_maximise "$win" ||
        e2e_check_failed "$title: the window is not maximised 3 s after a second request (refused by $E2E_WM, or undone by the program)"
      sleep 0.5
    fi
    e2e_wm_close "$win"
    help_menu "$key"
    win=$(find_shown "$title" "Help > $title after the maximised window was closed (round $round)")
    check_back_normal "$win" "$title, maximised, closed and opened from the Help menu (round $round)" "$place"
    [[ -z $place ]] && place=$OUTER
    ((centred)) && check_centred "$title opened again (round $round)" "$OUTER"
  done
  e2e_wm_close "$win"
}

e2e_launch "$EXE"
e2e_wait_window

# --- the help window, maximised the moment it appears -------------------------------------------
e2e_wait_help_window 20
help_window_rounds "$HELP" o 1

# --- the technical-support window ---------------------------------------------------------------
# The window manager places it at its first showing: that place is the reference for every later one.
help_menu t
tech=$(find_shown "$TECH" "Help > $TECH")
settled_outer "$tech"
tech_place=$OUTER
e2e_log "$TECH first shown at $tech_place"
e2e_wm_close "$tech"
help_menu t
help_window_rounds "$TECH" t 0 "$tech_place"

# --- the pinned USB popup --------------------------------------------------------------------------
deadline=$((SECONDS + 10))
until e2e_maximised "$WID" && e2e_screenshot && e2e_photo_place 600 549; do
  ((SECONDS < deadline)) || e2e_fail "no maximized main window with a white client area within 10 s"
  sleep 0.2
done
# Its frame at the USB panel's designed place (-128,320 in the form) moved as far as the board image
# (designed at 142,2) moved, kept on the screen.
usb_place=""
read -r ring_x ring_y _ < <(e2e_ring_crest "$RING_W" "$RING_H")
for round in 1 2; do
  e2e_open_menu o Options
  xdotool key u
  popup=$(find_shown "$USB" "Options > $USB (round $round)")
  if ((round == 2)); then
    settled_outer "$popup"
    sleep 1.5
  fi
  if e2e_maximise "$popup"; then
    sleep 1
    e2e_maximised "$popup" || e2e_check_failed "$USB, maximised (round $round): the maximise was undone within 1 s"
  else
    e2e_log "$E2E_WM did not maximise the popup (round $round; it may refuse to)"
  fi
  e2e_open_menu o Options
  xdotool key u
  deadline=$((SECONDS + 5))
  while [[ $(e2e_wm_state "$popup") == Normal ]]; do
    ((SECONDS < deadline)) || e2e_fail "Options > $USB on the pinned popup left it shown: $(e2e_describe_window "$popup")"
    sleep 0.05
  done
  e2e_point "$EMPTY_X" "$EMPTY_Y"
  sleep 0.2
  e2e_point $((RING_L + RING_W / 2)) $((RING_T + RING_H / 2))
  popup=$(find_shown "$USB" "the pointer on the USB ring (round $round)")
  if [[ -z $usb_place ]]; then
    read -r _ _ ow oh < <(e2e_outer "$popup")
    ex=$((BOARD_LEFT - 128 - 142)) ey=$((BOARD_TOP + 320 - 2))
    if ((ex < 0)); then ex=0; elif ((ex + ow > SCREEN_W)); then ex=$((SCREEN_W - ow)); fi
    if ((ey < 0)); then ey=0; elif ((ey + oh > SCREEN_H)); then ey=$((SCREEN_H - oh)); fi
    usb_place="$ex $ey $ow $oh"
  fi
  what="$USB, maximised, closed from its Options entry and hovered (round $round)"
  check_back_normal "$popup" "$what" "$usb_place"
  read -r ox oy ow oh <<<"$OUTER"
  ((ox >= PHOTO_X + RING_L + RING_W || ox + ow <= PHOTO_X + RING_L || oy >= PHOTO_Y + RING_T + RING_H ||
    oy + oh <= PHOTO_Y + RING_T)) || e2e_check_failed "$what: the popup ($OUTER) covers its ring"
  # The focus look, read from the main window's own pixels: the ring's crest near white.
  e2e_wait_focus_look "$WID" $((PHOTO_X + RING_L + ring_x)) $((PHOTO_Y + RING_T + ring_y)) ||
    e2e_check_failed "$what: expected the ring's crest near white (the focus look), saw ($FOCUS_SEEN)"
  e2e_point "$EMPTY_X" "$EMPTY_Y"
  deadline=$((SECONDS + 5))
  while [[ $(e2e_wm_state "$popup") == Normal ]]; do
    ((SECONDS < deadline)) || e2e_fail "the pointer off the USB ring left its popup shown"
    sleep 0.05
  done
done

e2e_exit_through_file_menu
e2e_end_checks
e2e_log "passed in $SECONDS s"
echo "$E2E_NAME: passed"
