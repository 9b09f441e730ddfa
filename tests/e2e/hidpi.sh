#!/usr/bin/env bash
# The real program under the desktop's scaling (QT_SCALE_FACTOR 1.25, 1.5 and 2) on Xvfb + openbox:
# the photograph is drawn at its natural size in logical pixels, the pointer on the pull-up ring
# (at its scaled place) lights the ring at its scaled place on both sides, and the ring's popup
# opens with its frame at its scaled place. Screenshots of each scale are kept. Ends each run
# through File > Exit.
#
#   hidpi.sh SETTINGS_EXE BOARD_JPG ARTIFACT_DIR
set -euo pipefail

EXE=$1
BOARD=$2
# Room for the main window at scale 2: 1200 x 1000 logical pixels.
export E2E_SCREEN=2400x2000x24
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_hidpi "$3"

PHOTO_W=600
PHOTO_H=549
TOLERANCE=10 # per channel: the JPEG is decoded by different callers, the blend rounds
# The pull-up highlight and its panel as the description places them (photograph pixels for the
# highlight; the main window's client for the panel and the board image).
PULL_L=152 PULL_T=160 PULL_W=449 PULL_H=33
PANEL_DX=$((256 - 142)) PANEL_DY=$((248 - 2))
RING="255 255 0"
LIT=0.75

[[ -r $BOARD ]] || e2e_fail "board photograph not found: $BOARD"
convert "$BOARD" -depth 8 "rgb:$E2E_WORK/board.rgb"
# Device pixel of logical coordinate $1 at scale $2: the middle of the logical pixel's block.
dev() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", (v + 0.5) * s }'; }
scaled() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'; }
# The ring's crest on the horizontal axis (u = +-0.875), "x y weight" in the highlight's pixels.
crest() {
  awk -v W="$1" -v H="$2" -v side="$3" 'BEGIN {
    mx = W - 1; my = H - 1; x = int((side > 0 ? 0.9375 : 0.0625) * mx + 0.5); y = int(my / 2)
    u = x * 2 / mx - 1; v = y * 2 / my - 1; r = sqrt(u * u + v * v)
    w = 1 - 8 * (r > 0.875 ? r - 0.875 : 0.875 - r); print x, y, w }'
}
# The first and last non-white pixel of screen row $1 between x = $2 and $3 ("" when none), read
# in one go from the last screenshot.
row_span() {
  od -An -tu1 -v -w3 -j $((($1 * SCREEN_W + $2) * 3)) -N $((($3 - $2) * 3)) "$E2E_WORK/screen.rgb" |
    awk -v x0="$2" '$1 != 255 || $2 != 255 || $3 != 255 { if (f == "") f = NR - 1; l = NR - 1 }
      END { if (f != "") print x0 + f, x0 + l }'
}
# The first white, then the first non-white pixel at or below y = $2 in screen column $1.
column_edges() {
  convert "$E2E_WORK/screen.png" -crop "1x$((SCREEN_H - $2))+$1+$2" -depth 8 rgb:- | od -An -tu1 -v -w3 |
    awk -v y0="$2" '{ white = $1 == 255 && $2 == 255 && $3 == 255 }
      w == "" && white { w = NR - 1; next } w != "" && !white { print y0 + w, y0 + NR - 1; exit }'
}

run_at_scale() {
  local scale=$1 info win_x win_y win_w client_top="" y mid left right top photo_w want got
  e2e_log "--- QT_SCALE_FACTOR=$scale"
  QT_SCALE_FACTOR=$scale e2e_launch "$EXE"
  e2e_wait_window
  e2e_close_help_window
  # The photograph: the first and last non-white pixels across its middle row, and its top edge,
  # once the window is painted (the client area below the menu bar is white).
  local deadline=$((SECONDS + 15))
  while :; do
    e2e_screenshot
    info=$(xwininfo -id "$WID")
    win_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    win_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    win_w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    # Beside the header's caption, which is centred above the photograph, yet on the photograph.
    mid=$((win_x + win_w / 2 + $(scaled 260 "$scale")))
    client_top="" top=""
    read -r client_top top < <(column_edges "$mid" "$win_y") || true
    [[ -n $top ]] && break
    ((SECONDS < deadline)) || e2e_fail "scale $scale: no photograph on a white client area within 15 s"
    sleep 0.3
  done
  y=$((top + $(scaled $((PHOTO_H / 2)) "$scale")))
  left="" right=""
  read -r left right < <(row_span "$y" "$win_x" $((win_x + win_w))) || true
  [[ -n $left ]] || e2e_fail "scale $scale: no photograph across row $y"
  photo_w=$((right - left + 1))
  want=$(scaled "$PHOTO_W" "$scale")
  ((photo_w >= want - 1 && photo_w <= want + 1)) ||
    e2e_fail "scale $scale: the photograph is $photo_w device pixels wide at row $y, expected $want ($PHOTO_W logical)"
  e2e_log "photograph at device $left,$top, $photo_w wide"

  # The pointer onto the ring's middle, at its scaled place: lit, its popup opens.
  xdotool mousemove "$((left + $(dev $((PULL_L + PULL_W / 2)) "$scale")))" \
    "$((top + $(dev $((PULL_T + PULL_H / 2)) "$scale")))"
  local popup
  popup=$(e2e_find_window 5 --onlyvisible --name '^Pull-Up Configuration$')
  [[ -n $popup ]] || e2e_fail "scale $scale: the pointer on the pull-up ring opened no popup"
  sleep 0.5
  e2e_screenshot
  cp "$E2E_WORK/screen.png" "$E2E_ARTIFACTS/scale-$scale.png"

  # The popup's frame where the panel was designed, as far from the board image's place in the
  # main window's client area, in logical pixels; within a logical pixel's rounding.
  e2e_frame_extents "$popup"
  info=$(xwininfo -id "$popup")
  local px py pw ph ex ey tol
  px=$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") - FRAME_L))
  py=$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") - FRAME_T))
  pw=$(($(sed -n 's/^ *Width: *//p' <<<"$info") + FRAME_L + FRAME_R))
  ph=$(($(sed -n 's/^ *Height: *//p' <<<"$info") + FRAME_T + FRAME_B))
  ex=$((left - win_x + $(scaled "$PANEL_DX" "$scale")))
  ey=$((top - client_top + $(scaled "$PANEL_DY" "$scale")))
  tol=$(scaled 1 "$scale")
  ((px >= ex - tol && px <= ex + tol && py >= ey - tol && py <= ey + tol)) ||
    e2e_fail "scale $scale: the popup's frame is at device $px,$py, expected $ex,$ey (+-$tol): the board image at client $((left - win_x)),$((top - client_top)) plus the panel's offset $PANEL_DX,$PANEL_DY logical"
  e2e_log "popup frame at device $px,$py, expected $ex,$ey"

  # Both crests of the ring, at their scaled places: lit, or with the white core of an active
  # popup; the photograph's own pixel there is neither.
  local side cx cy cw jp lit sx sy r g b
  for side in 1 -1; do
    read -r cx cy cw < <(crest "$PULL_W" "$PULL_H" "$side")
    jp=$(e2e_jpeg_pixel $((PULL_L + cx)) $((PULL_T + cy)))
    lit=$(e2e_blend "$jp" "$RING" "$(awk -v w="$cw" -v s="$LIT" 'BEGIN { print w * s }')")
    sx=$((left + $(dev $((PULL_L + cx)) "$scale")))
    sy=$((top + $(dev $((PULL_T + cy)) "$scale")))
    ((sx < px || sx >= px + pw || sy < py || sy >= py + ph)) ||
      e2e_fail "scale $scale: the ring's crest at device $sx,$sy lies under the popup; the test needs another point"
    got=$(e2e_pixel "$sx" "$sy")
    read -r r g b <<<"$got"
    if ! e2e_close_enough "$got" "$lit" && ! ((r >= 230 && g >= 230 && b >= 230)); then
      e2e_fail "scale $scale: the ring's crest (photo $((PULL_L + cx)),$((PULL_T + cy)), device $sx,$sy): expected lit ($lit) or white, saw ($got); the JPEG has ($jp)"
    fi
    e2e_log "crest at photo $((PULL_L + cx)),$((PULL_T + cy)) -> device $sx,$sy: ($got), JPEG ($jp)"
  done

  e2e_exit_through_file_menu
}

for scale in 1.25 1.5 2; do run_at_scale "$scale"; done
e2e_log "${SECONDS} s in all"
echo "$E2E_NAME: passed"
