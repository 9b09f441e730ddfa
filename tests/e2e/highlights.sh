#!/usr/bin/env bash
# The highlights of the real program under Xvfb + openbox, driven by the real pointer: each
# linked group's ring opens the group's popup where its panel was designed, leaving into empty
# board closes it, moving into the popup keeps it until the pointer leaves the popup, a click pins
# it, the category menu entry opens and closes it; the rings are blended over the photograph in
# their colours and the active popup's group shows the white core. Ends through File > Exit.
#
#   highlights.sh SETTINGS_EXE BOARD_JPG ARTIFACT_DIR
set -euo pipefail

EXE=$1
BOARD=$2
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_highlights "$3"

PHOTO_W=600
PHOTO_H=549
TOLERANCE=8 # per channel: the JPEG is decoded by different callers, the blend rounds
# Photograph pixel on no ring and under no popup: "empty board".
EMPTY_X=560
EMPTY_Y=350

[[ -r $BOARD ]] || e2e_fail "board photograph not found: $BOARD"
convert "$BOARD" -depth 8 "rgb:$E2E_WORK/board.rgb"
DESCRIPTION=$(dirname "$BOARD")/MainForm.form
[[ -r $DESCRIPTION ]] || e2e_fail "board description not found: $DESCRIPTION"

# From the description: the board image's designed place, each radio panel's designed place and
# each highlight's box, type, panel and title (tab-separated).
read -r DESIGN_LEFT DESIGN_TOP < <(awk '
  /: TBoardImage/ { inside = 1; next }
  inside && $1 == "Left" { l = $3 } inside && $1 == "Top" { print l, $3; exit }' "$DESCRIPTION")
declare -A PANEL_LEFT PANEL_TOP
while read -r name l t; do
  PANEL_LEFT[$name]=$l
  PANEL_TOP[$name]=$t
done < <(awk '
  /^ *object / { panel = ($3 == "TRadioPanel") ? substr($2, 1, length($2) - 1) : ""; next }
  panel != "" && $1 == "Left" { l = $3 } panel != "" && $1 == "Top" { print panel, l, $3; panel = "" }
' "$DESCRIPTION")
e2e_read_highlights "$DESCRIPTION"
((${#HIGHLIGHTS[@]} == 6)) || e2e_fail "expected 6 highlights in $DESCRIPTION, found ${#HIGHLIGHTS[@]}"
[[ -n $DESIGN_LEFT && -n $DESIGN_TOP ]] || e2e_fail "no board image place in $DESCRIPTION"

popup_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Waits up to 5 s for the visible window titled exactly $1; POPUP gets it. $2 says what was done.
wait_popup_shown() {
  POPUP=$(e2e_find_window 5 --onlyvisible --name "^$1\$")
  [[ -n $POPUP ]] ||
    e2e_fail "$2: expected the popup \"$1\" to show within 5 s; visible windows: $(e2e_visible_titles)"
}
wait_popup_hidden() {
  local deadline=$((SECONDS + 5))
  while popup_viewable "$1" && ((SECONDS < deadline)); do sleep 0.05; done
  ! popup_viewable "$1" || e2e_fail "$3: expected the popup \"$2\" to close within 5 s; it is still shown"
}
# Nothing to wait for when a window must stay: it is watched for a while instead.
stays_shown() {
  local i
  for ((i = 0; i < 10; i++)); do
    popup_viewable "$1" || e2e_fail "$3: expected the popup \"$2\" to stay shown; it closed"
    sleep 0.1
  done
}

e2e_launch "$EXE"
e2e_wait_window
e2e_close_help_window
e2e_log "window $WID"

# --- the photograph on screen, with the idle rings --------------------------------------------
# The first frames may not be painted yet: a few points outside the rings must match the JPEG.
deadline=$((SECONDS + 15))
while :; do
  e2e_screenshot
  placed=0
  if e2e_photo_place "$PHOTO_W" "$PHOTO_H"; then
    placed=1
    seen=""
    for p in "10 10" "589 538" "300 274" "$EMPTY_X $EMPTY_Y"; do
      read -r px py <<<"$p"
      got=$(e2e_pixel $((PHOTO_X + px)) $((PHOTO_Y + py)))
      e2e_close_enough "$got" "$(e2e_jpeg_pixel "$px" "$py")" || seen+=" ($px,$py): screen ($got), JPEG ($(e2e_jpeg_pixel "$px" "$py"))"
    done
    [[ -z $seen ]] && break
  fi
  ((SECONDS < deadline)) || break
  sleep 0.3
done
((placed)) || e2e_fail "no white client area below the main window's top: the window is not painted"
[[ -z $seen ]] || e2e_fail "the photograph is not at $PHOTO_X,$PHOTO_Y on screen:$seen"
e2e_log "photograph at screen $PHOTO_X,$PHOTO_Y (board image at client $BOARD_LEFT,$BOARD_TOP)"

declare -A RING_COLOR=([htSettings]="255 255 0" [htOptions]="0 0 255")
declare -A IDLE_STRENGTH=([htSettings]=0.5 [htOptions]=0.25)
declare -A LIT_STRENGTH=([htSettings]=0.75 [htOptions]=0.5)
# Checks the crest of highlight $1 (by name) in the last screenshot against strength $2; $3 says
# in which state.
check_crest() {
  local entry name l t w h type panel title cx cy cw want got jp
  for entry in "${HIGHLIGHTS[@]}"; do
    IFS=$'\t' read -r name l t w h type panel title <<<"$entry"
    [[ $name == "$1" ]] && break
  done
  read -r cx cy cw < <(e2e_ring_crest "$w" "$h")
  jp=$(e2e_jpeg_pixel $((l + cx)) $((t + cy)))
  want=$(e2e_blend "$jp" "${RING_COLOR[$type]}" "$(awk -v w="$cw" -v s="$2" 'BEGIN { print w * s }')")
  got=$(e2e_pixel $((PHOTO_X + l + cx)) $((PHOTO_Y + t + cy)))
  e2e_close_enough "$got" "$want" ||
    e2e_fail "$name's crest at photo ($((l + cx)),$((t + cy))) $3: expected ($want), the JPEG's ($jp) blended toward (${RING_COLOR[$type]}) by $cw x $2; the screen shows ($got)"
  e2e_log "$name's crest $3: ($got), the JPEG has ($jp)"
}
check_crest PullHighlight "${IDLE_STRENGTH[htSettings]}" "idle"
check_crest USBHighlight "${IDLE_STRENGTH[htOptions]}" "idle"

# --- each linked group: hover opens its popup in place, leaving into empty board closes it -----
# A wrong size does not stop the walk: it is reported at the end, with whatever else fails.
LATE_FAILURES=()
e2e_point "$EMPTY_X" "$EMPTY_Y"
declare -A GROUP_POPUP
for entry in "${HIGHLIGHTS[@]}"; do
  IFS=$'\t' read -r name l t w h type panel title <<<"$entry"
  plain=${title//&/}
  e2e_point $((l + w / 2)) $((t + h / 2))
  wait_popup_shown "$plain" "pointer onto $name"
  group="$type/$title"
  if [[ -n ${GROUP_POPUP[$group]:-} ]]; then
    # A linked member shows the group's one popup.
    ((POPUP == GROUP_POPUP[$group])) ||
      e2e_fail "pointer onto $name: expected the group's popup $(printf '0x%x' "${GROUP_POPUP[$group]}"), saw a second window $(printf '0x%x' "$POPUP") titled \"$plain\""
  else
    GROUP_POPUP[$group]=$POPUP
    # The panel's designed place in the main window, moved as far as the board image moved, used
    # as the frame's screen position; clamped to the screen.
    # The window manager frames and moves the window a moment after it appears: up to 3 s.
    deadline=$((SECONDS + 3))
    while :; do
      e2e_frame_extents "$POPUP"
      info=$(xwininfo -id "$POPUP")
      x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
      y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
      iw=$(sed -n 's/^ *Width: *//p' <<<"$info")
      ih=$(sed -n 's/^ *Height: *//p' <<<"$info")
      ow=$((iw + FRAME_L + FRAME_R))
      oh=$((ih + FRAME_T + FRAME_B))
      ex=$((BOARD_LEFT + PANEL_LEFT[$panel] - DESIGN_LEFT))
      ey=$((BOARD_TOP + PANEL_TOP[$panel] - DESIGN_TOP))
      if ((ex < 0)); then ex=0; elif ((ex + ow > SCREEN_W)); then ex=$((SCREEN_W - ow)); fi
      if ((ey < 0)); then ey=0; elif ((ey + oh > SCREEN_H)); then ey=$((SCREEN_H - oh)); fi
      ((x - FRAME_L == ex && y - FRAME_T == ey)) || ((SECONDS >= deadline)) || { sleep 0.1; continue; }
      break
    done
    ((x - FRAME_L == ex && y - FRAME_T == ey)) ||
      e2e_fail "popup \"$plain\": expected its frame at $ex,$ey ($panel designed at ${PANEL_LEFT[$panel]},${PANEL_TOP[$panel]}, board image at $BOARD_LEFT,$BOARD_TOP), saw it at $((x - FRAME_L)),$((y - FRAME_T)) (inside ${iw}x$ih at $x,$y)"
    if [[ $panel == PullPanel ]]; then
      # 193 x 246 inside, unless the outer frame would be under its minimum of 194 x 122.
      want_w=$((193 + FRAME_L + FRAME_R < 194 ? 194 - FRAME_L - FRAME_R : 193))
      want_h=$((246 + FRAME_T + FRAME_B < 122 ? 122 - FRAME_T - FRAME_B : 246))
      ((iw == want_w && ih == want_h)) ||
        LATE_FAILURES+=("popup \"$plain\": expected its inside ${want_w}x$want_h (frame $FRAME_L,$FRAME_R,$FRAME_T,$FRAME_B), saw ${iw}x$ih")
      PULL_POPUP=$POPUP
      PULL_TITLE=$plain
      PULL_INSIDE="$x $y $iw $ih"
    fi
    e2e_log "$name: popup \"$plain\" with its frame at $ex,$ey, inside ${iw}x$ih"
  fi
  e2e_point "$EMPTY_X" "$EMPTY_Y"
  wait_popup_hidden "$POPUP" "$plain" "pointer from $name onto empty board"
done
((${#GROUP_POPUP[@]} == 4)) || e2e_fail "expected 4 linked groups, saw ${#GROUP_POPUP[@]}"
[[ -n ${PULL_POPUP:-} ]] || e2e_fail "the pull-up highlight opened no popup"
count=$(e2e_count_windows --name "^Digital Connector\$")
((count == 1)) || e2e_fail "expected one window titled \"Digital Connector\" for the three connectors, found $count"

# --- into the popup: it stays until the pointer leaves it ---------------------------------------
IFS=$'\t' read -r _ pl pt pw ph _ <<<"${HIGHLIGHTS[0]}"
read -r x y iw ih <<<"$PULL_INSIDE"
e2e_point $((pl + pw / 2)) $((pt + ph / 2))
wait_popup_shown "$PULL_TITLE" "pointer onto PullHighlight again"
xdotool mousemove $((x + iw / 2)) $((y + ih / 2))
stays_shown "$PULL_POPUP" "$PULL_TITLE" "pointer from the ring into the popup"
e2e_point "$EMPTY_X" "$EMPTY_Y"
wait_popup_hidden "$PULL_POPUP" "$PULL_TITLE" "pointer out of the popup onto empty board"
e2e_log "the popup stayed while the pointer was in it and closed when it left"

# --- a click pins it; the active popup gives the ring its white core ----------------------------
e2e_point $((pl + pw / 2)) $((pt + ph / 2))
wait_popup_shown "$PULL_TITLE" "pointer onto PullHighlight for the click"
xdotool click 1
e2e_point "$EMPTY_X" "$EMPTY_Y"
stays_shown "$PULL_POPUP" "$PULL_TITLE" "click on the ring, then pointer onto empty board"
active=""
deadline=$((SECONDS + 5))
while ((SECONDS < deadline)); do
  active=$(xdotool getactivewindow 2>/dev/null || true)
  [[ $active == "$PULL_POPUP" ]] && break
  sleep 0.05
done
[[ $active == "$PULL_POPUP" ]] || e2e_fail "click on the ring: expected the popup to be the active window, saw ${active:-none}"
e2e_screenshot
cp "$E2E_WORK/screen.png" "$E2E_ARTIFACTS/pinned.png"
read -r cx cy _ < <(e2e_ring_crest "$pw" "$ph")
got=$(e2e_pixel $((PHOTO_X + pl + cx)) $((PHOTO_Y + pt + cy)))
read -r r g b <<<"$got"
((r >= 230 && g >= 230 && b >= 230)) ||
  e2e_fail "popup active: expected PullHighlight's crest at photo ($((pl + cx)),$((pt + cy))) near white (each channel >= 230), saw ($got)"
e2e_log "pinned popup active: PullHighlight's crest ($got)"

# The main window active again: the pinned popup stays, its group lit without the white core.
e2e_activate
stays_shown "$PULL_POPUP" "$PULL_TITLE" "main window activated over a pinned popup"
deadline=$((SECONDS + 5))
while :; do
  e2e_screenshot
  got=$(e2e_pixel $((PHOTO_X + pl + cx)) $((PHOTO_Y + pt + cy)))
  read -r r g b <<<"$got"
  ((b < 200)) || ((SECONDS >= deadline)) || { sleep 0.1; continue; }
  break
done
check_crest PullHighlight "${LIT_STRENGTH[htSettings]}" "lit, popup pinned but inactive"

# --- the menu entry: checked, it closes the popup; unchecked, it opens it pinned ---------------
# Alt+S, then P once the Settings menu's window is up.
menu_pull_up() {
  e2e_activate
  local before deadline=$((SECONDS + 5))
  before=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
  xdotool key alt+s
  until (($(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l) > before)); do
    ((SECONDS < deadline)) || e2e_fail "Alt+S did not open the Settings menu; visible windows: $(e2e_visible_titles)"
    sleep 0.05
  done
  xdotool key p
}
menu_pull_up
wait_popup_hidden "$PULL_POPUP" "$PULL_TITLE" "Settings > Pull-Up Configuration while pinned"
menu_pull_up
wait_popup_shown "$PULL_TITLE" "Settings > Pull-Up Configuration while closed"
# Opened pinned: the pointer's passing over the ring and away leaves it.
e2e_point $((pl + pw / 2)) $((pt + ph / 2))
e2e_point "$EMPTY_X" "$EMPTY_Y"
stays_shown "$PULL_POPUP" "$PULL_TITLE" "menu-opened popup, pointer over the ring and onto empty board"
menu_pull_up
wait_popup_hidden "$PULL_POPUP" "$PULL_TITLE" "Settings > Pull-Up Configuration chosen again"
e2e_log "the menu entry closed the pinned popup, opened it pinned and closed it again"

# --- File > Exit, and nothing Qt complained about ----------------------------------------------
e2e_exit_through_file_menu
if grep -E 'QWidget|QObject|Warning' "$E2E_WORK/app.log" >"$E2E_WORK/warnings.txt"; then
  LATE_FAILURES+=("expected no Qt warnings from the program, saw: $(cat "$E2E_WORK/warnings.txt")")
fi
if ((${#LATE_FAILURES[@]})); then
  printf '  %s\n' "${LATE_FAILURES[@]}" >&2
  e2e_fail "${#LATE_FAILURES[@]} check(s) failed, listed above"
fi
e2e_log "File > Exit ended the program with exit code 0, no Qt warnings; ${SECONDS} s in all"
echo "$E2E_NAME: passed"
