#!/usr/bin/env bash
# The real program's help: the header across the top of the main window, the help window opening
# by itself (centred on the main window, kept on top, grown with the screen), a real Escape in it
# hiding it and starting the guided tour, whose first popup stays pinned, and the Help menu
# bringing back the help window and the technical-support window.
#
#   help.sh SETTINGS_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_help "$2"

# On the 1280 x 1024 screen the help window's 305 x 138 grow by min(1280/800, 1024/450) = 1.6.
HELP_W=488 HELP_H=221
TECH_W=305 TECH_H=122
TOUR_TITLE="Pull-Up Configuration"
TECH_TITLE="Technical Support"

# The share (0..1) of dark pixels (intensity below 0.3) in the region WxH+X+Y of the last screenshot.
dark_share() {
  convert "$E2E_WORK/screen.png" -crop "$1" +repage -colorspace Gray -threshold 30% -negate \
    -format '%[fx:mean]' info:
}

# Chooses Help > $1 (the item's underlined key) on the main window's menu bar.
help_menu() {
  e2e_open_menu h Help
  xdotool key "$1"
}

visible() { [[ -n $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]]; }

e2e_launch "$EXE"
e2e_wait_window
e2e_log "window $WID"

# --- the help window opens by itself --------------------------------------------------------
e2e_wait_help_window
e2e_log "help window $HELP_WID"
read -r hx hy hw hh < <(e2e_geometry "$HELP_WID")
((hw == HELP_W && hh == HELP_H)) ||
  e2e_fail "help window inside its frame is ${hw}x$hh, expected ${HELP_W}x$HELP_H (305 x 138 grown by 1.6)"
[[ $(xprop -id "$HELP_WID" _NET_WM_STATE 2>/dev/null) == *_NET_WM_STATE_ABOVE* ]] ||
  e2e_fail "the help window is not kept above other windows: $(xprop -id "$HELP_WID" _NET_WM_STATE 2>&1)"

# Centred on the main window: both outer frames share a centre. The place is worked out before the
# window manager has framed the help window, from an estimate of its frame: a few pixels either way.
e2e_frame_extents "$HELP_WID"
help_cx=$((hx - FRAME_L + (hw + FRAME_L + FRAME_R) / 2)) help_cy=$((hy - FRAME_T + (hh + FRAME_T + FRAME_B) / 2))
read -r mx my mw mh < <(e2e_geometry "$WID")
e2e_frame_extents "$WID"
main_cx=$((mx - FRAME_L + (mw + FRAME_L + FRAME_R) / 2)) main_cy=$((my - FRAME_T + (mh + FRAME_T + FRAME_B) / 2))
dx=$((help_cx - main_cx)) dy=$((help_cy - main_cy))
((${dx#-} <= 4 && ${dy#-} <= 4)) ||
  e2e_fail "help window centred at $help_cx,$help_cy, the main window at $main_cx,$main_cy"

# --- the header: dark text across the top of the main window's client area -----------------
deadline=$((SECONDS + 10))
until e2e_screenshot && e2e_photo_place 600 549; do
  ((SECONDS < deadline)) || e2e_fail "no white client area below the main window's menu bar within 10 s"
  sleep 0.2
done
client_top=$((PHOTO_Y - BOARD_TOP))
share=$(dark_share "400x28+$((mx + mw / 2 - 200))+$client_top")
awk -v s="$share" 'BEGIN { exit !(s > 0.03) }' ||
  e2e_fail "no header text at the top of the main window: $share of the strip below the menu bar is dark"
e2e_log "header: $share of the strip is dark"
convert "$E2E_WORK/screen.png" -crop "600x40+$((mx + mw / 2 - 300))+$((client_top - 4))" +repage \
  "$E2E_ARTIFACTS/header.png"

# The help window: label, document and a Start button centred at the bottom, which stands out
# from the window's background beside it.
import -window "$HELP_WID" "$E2E_ARTIFACTS/help-window.png"
start_y=$((hh - 8 - 25))
spread() {
  convert "$E2E_ARTIFACTS/help-window.png" -crop "$1" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:
}
beside=$(spread "40x25+4+$start_y")
button=$(spread "173x25+$(((hw - 173) / 2))+$start_y")
awk -v b="$beside" -v s="$button" 'BEGIN { exit !(b < 0.01 && s > 0.05) }' ||
  e2e_fail "no Start button at the bottom centre of the help window (grey spread $button there, $beside beside it)"

# --- Escape hides it and starts the tour ------------------------------------------------------
visible "$TOUR_TITLE" && e2e_fail "the \"$TOUR_TITLE\" popup is open before the tour"
timeout 10 xdotool windowactivate --sync "$HELP_WID" >/dev/null 2>&1 || e2e_fail "could not activate the help window"
xdotool key Escape
e2e_wait_window_gone "$HELP_TITLE" "Escape in it"
deadline=$((SECONDS + 10))
until visible "$TOUR_TITLE"; do
  ((SECONDS < deadline)) || e2e_fail "Escape in the help window opened no \"$TOUR_TITLE\" popup within 10 s"
  sleep 0.05
done
# Pinned: it stays while the pointer wanders over the window.
xdotool mousemove $((mx + 20)) $((my + 60))
sleep 0.3
xdotool mousemove $((mx + mw - 20)) $((my + mh - 20))
sleep 1
visible "$TOUR_TITLE" || e2e_fail "the tour's \"$TOUR_TITLE\" popup closed when the pointer moved: not pinned"
import -window root "$E2E_ARTIFACTS/tour.png"
e2e_log "Escape hid the help window; the tour pinned \"$TOUR_TITLE\""

# --- the Help menu brings both back ------------------------------------------------------------
help_menu o
e2e_wait_help_window 10
help_menu t
TECH_WID=$(e2e_find_window 10 --onlyvisible --name "^$TECH_TITLE\$")
[[ -n $TECH_WID ]] || e2e_fail "Help > Technical Support showed no \"$TECH_TITLE\" window within 10 s"
visible "$HELP_TITLE" || e2e_fail "the help window went away when the technical-support window came"
read -r _ _ tw th < <(e2e_geometry "$TECH_WID")
((tw == TECH_W && th == TECH_H)) || e2e_fail "technical-support window is ${tw}x$th inside its frame, expected ${TECH_W}x$TECH_H"
[[ $(xprop -id "$TECH_WID" _NET_WM_STATE 2>/dev/null) == *_NET_WM_STATE_ABOVE* ]] ||
  e2e_fail "the technical-support window is not kept above other windows"
sleep 0.3
import -window root "$E2E_ARTIFACTS/both-windows.png"
e2e_log "Help menu: both windows shown"

# Escape in the technical-support window hides it.
timeout 10 xdotool windowactivate --sync "$TECH_WID" >/dev/null 2>&1 || e2e_fail "could not activate the technical-support window"
xdotool key Escape
e2e_wait_window_gone "$TECH_TITLE" "Escape in it"

e2e_exit_through_file_menu
echo "$E2E_NAME: passed"
