#!/usr/bin/env bash
# On a 1024 x 768 screen the digital connectors' popup is placed past the right edge and clamped
# back. Built as the run's first popup, it is clamped before the window manager's frame is known;
# once the frame is there, the whole frame must still be on the screen.
#
#   popup_clamp.sh SETTINGS_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=1024x768x24
e2e_init e2e_popup_clamp "$2"

e2e_launch "$EXE"
e2e_wait_window
e2e_close_help_window
e2e_frame_extents "$WID"
e2e_activate
# Options > Digital Connector from the keyboard: the first popup of the run, opened pinned.
xdotool key alt+o
sleep 0.3
xdotool key d
POPUP=$(e2e_find_window 10 --onlyvisible --name '^Digital Connector$')
[[ -n $POPUP ]] || e2e_fail "Options > Digital Connector showed no popup"
e2e_frame_extents "$POPUP"

# The frame's outer rectangle, read until the window manager has settled it (at most 3 s).
right=0 bottom=0 left=0 top=0
for _ in $(seq 30); do
  info=$(xwininfo -id "$POPUP")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  left=$((x - FRAME_L)) top=$((y - FRAME_T)) right=$((x + w + FRAME_R)) bottom=$((y + h + FRAME_B))
  ((left >= 0 && top >= 0 && right <= 1024 && bottom <= 768)) && break
  sleep 0.1
done
e2e_log "popup frame $left,$top to $right,$bottom (frame $FRAME_L,$FRAME_R,$FRAME_T,$FRAME_B)"
((right == 1024)) || e2e_fail "the popup's frame ends at x $right, not at the screen's right edge 1024"
((left >= 0 && top >= 0 && bottom <= 768)) || e2e_fail "the popup's frame $left,$top to $right,$bottom leaves the screen"

e2e_exit_through_file_menu
e2e_log "passed"
