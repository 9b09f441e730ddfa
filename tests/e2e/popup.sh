#!/usr/bin/env bash
# One popup on a real X server with openbox: a stay-on-top tool window with a frame, its inside
# 193 x 246, its frame placed at the board image's Left + 114, Top + 246, and still above the
# main window after the main window is activated. Leaves a screenshot in the artifacts.
#
#   popup.sh POPUP_FIXTURE_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_popup "$2"

[[ -x $EXE ]] || e2e_fail "fixture not found or not executable: $EXE"
"$EXE" >"$E2E_WORK/answers.log" 2>"$E2E_WORK/app.log" &
APP_PID=$!
e2e_wait_window
MAIN=$WID

POPUP=$(e2e_find_window 20 --name '^Pull-Up Configuration$')
[[ -n $POPUP ]] || e2e_fail "no window titled \"Pull-Up Configuration\" appeared"
for _ in $(seq 100); do
  grep -q '^popup ' "$E2E_WORK/answers.log" && break
  sleep 0.05
done
read -r _ BL BT < <(grep -m1 '^board ' "$E2E_WORK/answers.log") || e2e_fail "the fixture printed no board line"
EXPECT_X=$((BL + 114))
EXPECT_Y=$((BT + 246))

# The window manager frames and places the window a moment after it appears.
ok=0
for _ in $(seq 60); do
  info=$(xwininfo -id "$POPUP")
  extents=$(xprop -id "$POPUP" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]]; then
    IFS=, read -r EL ER ET EB <<<"$extents"
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    W=$(sed -n 's/^ *Width: *//p' <<<"$info")
    H=$(sed -n 's/^ *Height: *//p' <<<"$info")
    OX=$((X - EL))
    OY=$((Y - ET))
    if ((OX == EXPECT_X && OY == EXPECT_Y && W == 193 && H == 246)); then
      ok=1
      break
    fi
  fi
  sleep 0.1
done
((ok)) || e2e_fail "popup frame at ${OX:-?},${OY:-?} inside ${W:-?}x${H:-?}, expected frame at $EXPECT_X,$EXPECT_Y inside 193x246 (frame ${extents:-none})"
((ET > EL)) || e2e_fail "the popup has no title bar (frame $extents)"

state=$(xprop -id "$POPUP" _NET_WM_STATE _NET_WM_WINDOW_TYPE)
grep -q '_NET_WM_STATE_ABOVE' <<<"$state" || e2e_fail "the popup does not stay on top: $state"
grep -q '_NET_WM_WINDOW_TYPE_UTILITY' <<<"$state" || e2e_fail "the popup is no tool window: $state"

# Activating the main window leaves the popup above it.
timeout 10 xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || e2e_fail "could not activate the main window"
sleep 0.3
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ' ')
main_at=$(tr ',' '\n' <<<"$stacking" | grep -n -i "^$(printf '0x%x' "$MAIN")\$" | cut -d: -f1)
popup_at=$(tr ',' '\n' <<<"$stacking" | grep -n -i "^$(printf '0x%x' "$POPUP")\$" | cut -d: -f1)
[[ -n $main_at && -n $popup_at ]] || e2e_fail "windows missing from the stacking list: $stacking"
((popup_at > main_at)) || e2e_fail "the active main window covers the popup (stacking $stacking)"

timeout 20 import -window root "$E2E_ARTIFACTS/popup.png" || true
e2e_log "popup frame at $OX,$OY inside ${W}x${H}, frame $extents; screenshot $E2E_ARTIFACTS/popup.png"
kill "$APP_PID" 2>/dev/null || true
