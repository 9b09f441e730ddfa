#!/usr/bin/env bash
# The real program beside a nested Wayland compositor (weston, on a socket of our own in a private
# runtime directory), on Xvfb + openbox:
#   session  A Wayland session that also offers an X display (WAYLAND_DISPLAY, DISPLAY and
#            XDG_SESSION_TYPE=wayland set, QT_QPA_PLATFORM not set): the program must choose X11,
#            its "Setup" window on the X display, and the USB Connector popup's frame must land at
#            its designed place.
#   forced   QT_QPA_PLATFORM=wayland on weston's X11 backend, which shows its output as a window on
#            Xvfb: the tour pins a popup, a click on the board photograph must leave that popup
#            above the main window (seen in screenshots of weston's window).
#
#   wayland.sh session|forced SETTINGS_EXE ARTIFACT_DIR
set -euo pipefail

MODE=$1
EXE=$2
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "e2e_wayland_$MODE" "$3"
command -v weston >/dev/null || e2e_fail "required tool 'weston' is not installed (bash tools/deps.sh test installs it)"
[[ -x $EXE ]] || e2e_fail "program not found or not executable: $EXE"

# The compositor's socket lives in a runtime directory of this test alone.
export XDG_RUNTIME_DIR=$E2E_WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
SOCKET=wayland-e2e-$$
case $MODE in
  session) backend=(--backend=headless-backend.so --width=1280 --height=1024) ;;
  forced) backend=(--backend=x11-backend.so --width=1024 --height=768 --use-pixman) ;;
  *) e2e_fail "unknown mode '$MODE' (session or forced)" ;;
esac
weston "${backend[@]}" --socket="$SOCKET" --no-config --idle-time=0 >"$E2E_WORK/weston.log" 2>&1 &
WESTON_PID=$!
# The program ends before the compositor, the compositor before the display it may be a window on.
e2e_wayland_cleanup() {
  if [[ -n $APP_PID ]] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
  fi
  kill "$WESTON_PID" 2>/dev/null || true
  wait "$WESTON_PID" 2>/dev/null || true
  e2e_cleanup
}
trap e2e_wayland_cleanup EXIT
deadline=$((SECONDS + 15))
until [[ -S $XDG_RUNTIME_DIR/$SOCKET ]]; do
  kill -0 "$WESTON_PID" 2>/dev/null || e2e_fail "weston ended at start: $(tail -n 5 "$E2E_WORK/weston.log")"
  ((SECONDS < deadline)) || e2e_fail "weston made no socket $SOCKET within 15 s"
  sleep 0.1
done
e2e_log "weston (${backend[0]#--backend=}) on $SOCKET"

if [[ $MODE == session ]]; then
  # --- a Wayland session with an X display: the program must choose X11 ---------------------
  unset QT_QPA_PLATFORM
  WAYLAND_DISPLAY=$SOCKET XDG_SESSION_TYPE=wayland "$EXE" >"$E2E_WORK/app.log" 2>&1 &
  APP_PID=$!
  WID=$(e2e_find_window 15 --name '^Setup$')
  [[ -n $WID ]] ||
    e2e_fail "with WAYLAND_DISPLAY and DISPLAY both set and no QT_QPA_PLATFORM, no \"Setup\" window appeared on the X display within 15 s: the program did not choose X11 (program $(e2e_app_running && echo "still running" || echo ended))"
  e2e_log "the program chose X11: window $(printf '0x%x' "$WID")"

  # The USB Connector popup from its menu entry: its frame at the USB panel's designed place
  # (-128,320 in the form) moved as far as the board image (designed at 142,2) moved, clamped to
  # the screen.
  deadline=$((SECONDS + 10))
  until [[ $(xprop -id "$WID" _NET_WM_STATE 2>/dev/null) == *MAXIMIZED_HORZ* ]] && e2e_screenshot &&
    e2e_photo_place 600 549; do
    ((SECONDS < deadline)) || e2e_fail "no maximized main window with a white client area within 10 s"
    sleep 0.2
  done
  e2e_open_menu o Options
  xdotool key u
  POPUP=$(e2e_find_window 10 --onlyvisible --name '^USB Connector$')
  [[ -n $POPUP ]] || e2e_fail "Options > USB Connector showed no popup within 10 s"
  deadline=$((SECONDS + 3))
  while :; do
    read -r ox oy ow oh < <(e2e_outer "$POPUP")
    ex=$((BOARD_LEFT - 128 - 142)) ey=$((BOARD_TOP + 320 - 2))
    if ((ex < 0)); then ex=0; elif ((ex + ow > SCREEN_W)); then ex=$((SCREEN_W - ow)); fi
    if ((ey < 0)); then ey=0; elif ((ey + oh > SCREEN_H)); then ey=$((SCREEN_H - oh)); fi
    ((ox == ex && oy == ey)) && break
    ((SECONDS < deadline)) || e2e_fail "the USB Connector popup's frame is at $ox,$oy (${ow}x$oh), expected $ex,$ey"
    sleep 0.1
  done
  e2e_log "USB Connector popup's frame at $ox,$oy (${ow}x$oh) as designed"
  e2e_exit_through_file_menu
  e2e_log "passed in $SECONDS s"
  echo "$E2E_NAME: passed"
  exit 0
fi

# --- forced onto Wayland: a pinned popup stays above the main window after a click on the board --
WESTON_WID=$(e2e_find_window 15 --onlyvisible --class '^Weston Compositor$')
[[ -n $WESTON_WID ]] || e2e_fail "weston's window did not appear on the X display within 15 s"
read -r WX WY WW WH < <(e2e_geometry "$WESTON_WID")
timeout 10 xdotool windowactivate --sync "$WESTON_WID" >/dev/null 2>&1 || e2e_fail "could not activate weston's window"
# The pointer stays off weston's window until the click, so that it opens no popup by hovering.
xdotool mousemove $((WX + WW + 20)) $((WY + WH + 20))

# How many pixels of two images differ by more than 3 % (compare fails when any do).
pixels_apart() { { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1; }
differ() { pixels_apart "$E2E_WORK/$1.png" "$E2E_WORK/$2.png"; }
# Screenshots of weston's window: shot NAME waits (up to 15 s) until two in a row agree and
# keeps the last as $E2E_WORK/NAME.png.
shot() {
  local deadline=$((SECONDS + 15)) n
  timeout 20 import -window "$WESTON_WID" "$E2E_WORK/$1.png" 2>/dev/null || e2e_fail "no screenshot of weston's window"
  while :; do
    sleep 0.4
    timeout 20 import -window "$WESTON_WID" "$E2E_WORK/next.png" 2>/dev/null || e2e_fail "no screenshot of weston's window"
    n=$(pixels_apart "$E2E_WORK/$1.png" "$E2E_WORK/next.png")
    mv "$E2E_WORK/next.png" "$E2E_WORK/$1.png"
    [[ $n == 0 ]] && break
    ((SECONDS < deadline)) || e2e_fail "weston's window did not settle within 15 s for $1"
  done
  cp "$E2E_WORK/$1.png" "$E2E_ARTIFACTS/$1.png"
}

shot desktop
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$SOCKET "$EXE" >"$E2E_WORK/app.log" 2>&1 &
APP_PID=$!
# The main window and the help window that opens by itself.
deadline=$((SECONDS + 20))
while :; do
  sleep 1
  e2e_app_running || e2e_fail "the program ended on weston"
  shot help
  (($(differ desktop help) > 100000)) && break
  ((SECONDS < deadline)) || e2e_fail "the program showed nothing on weston within 20 s"
done
# The help window follows the main window by a moment: a settled screen a second later has it.
sleep 1
shot help
# Escape in the help window starts the tour, which pins the pull-up popup.
xdotool key Escape
shot pinned
(($(differ help pinned) > 20000)) || e2e_fail "Escape in the help window changed nothing on weston: no tour popup"

# A point of the board photograph to click: the photograph is centred on the main window, which
# fills the output below weston's panel, so its middle band (between the pull-up ring and the
# bottom connector's ring, right of the USB socket) lies around there. The first candidate that
# no changed region of the Escape covers (help window gone, popup come, ring lit) is taken.
compare -fuzz 3% "$E2E_WORK/help.png" "$E2E_WORK/pinned.png" -compose src -highlight-color white \
  -lowlight-color black "$E2E_WORK/changed.png" 2>/dev/null || true
mapfile -t boxes < <(convert "$E2E_WORK/changed.png" -colorspace gray -threshold 50% \
  -define connected-components:verbose=true -define connected-components:area-threshold=500 \
  -connected-components 8 null: 2>/dev/null | awk '$NF == "gray(255)" || $NF == "srgb(255,255,255)" { print $2 }')
cx=$((WW / 2)) cy=$((32 + (WH - 32) / 2))
click_x="" click_y=""
for d in "-150 40" "0 40" "150 40" "-150 120" "0 120" "150 120"; do
  read -r dx dy <<<"$d"
  x=$((cx + dx)) y=$((cy + dy)) free=1
  for box in "${boxes[@]}"; do
    IFS='x+' read -r bw bh bx by <<<"$box"
    ((x >= bx - 10 && x < bx + bw + 10 && y >= by - 10 && y < by + bh + 10)) && free=0
  done
  ((free)) && { click_x=$x click_y=$y; break; }
done
[[ -n $click_x ]] || e2e_fail "no point of the board left to click: changed regions ${boxes[*]}"
e2e_log "changed regions after Escape: ${boxes[*]}; clicking the board at $click_x,$click_y of weston's output"
xdotool mousemove $((WX + click_x)) $((WY + click_y)) click 1
shot clicked
# The main window without the popup, to compare with: a click on the popup's Done, which sits
# 35 px above and 38 px left of the bottom right corner of the popup's frame. The popup is the
# largest region the tour changed (the compositor chose its place).
largest="" largest_area=0
for box in "${boxes[@]}"; do
  IFS='x+' read -r bw bh bx by <<<"$box"
  ((bw * bh > largest_area)) && largest=$box largest_area=$((bw * bh))
done
IFS='x+' read -r bw bh bx by <<<"$largest"
xdotool mousemove $((WX + bx + bw - 38)) $((WY + by + bh - 35)) click 1
sleep 0.5
xdotool mousemove $((WX + WW + 20)) $((WY + WH + 20))
shot closed
popup_there=$(differ pinned closed)
after_click=$(differ clicked closed)
e2e_log "pixels apart: pinned vs closed $popup_there, clicked vs closed $after_click"
((popup_there > 20000)) || e2e_fail "a click on Done (in the region $largest) did not close the pinned popup (only $popup_there pixels changed)"
((after_click * 2 > popup_there)) ||
  e2e_fail "after a click on the board the pinned popup is no longer above the main window: the screen then differs from the main window alone by $after_click pixels, the popup covered $popup_there (screens in $E2E_ARTIFACTS)"
e2e_log "passed in $SECONDS s"
echo "$E2E_NAME: passed"
