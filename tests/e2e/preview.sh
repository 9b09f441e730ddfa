#!/usr/bin/env bash
# The guide author's preview beside the real program: qx8840-guide preview draws the real
# description off screen for a screen of the display's size; the real program then runs under
# Xvfb + openbox and the real pointer rests on each linked group's ring in turn. Aligned on the
# photograph's origin (the preview's, as its contact sheet gives it; the screen's, as the window
# shows it), the rings' crests in the preview's picture of the lit group equal the screenshot's,
# and so do the idle rings' crests in the preview's main window: same renderer, same blend. Each
# popup's inside on the screen has the size of the preview's picture of it, and its place
# relative to the photograph is the preview's within 2 pixels (the preview models the window
# manager's title bar and borders).
# Ends through File > Exit.
#
#   preview.sh SETTINGS_EXE GUIDE_EXE DESCRIPTION ARTIFACT_DIR
set -euo pipefail

EXE=$1
GUIDE=$2
DESCRIPTION=$3
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "$(basename "$4")" "$4"

PHOTO_W=600
PHOTO_H=549
# Photograph pixel on no ring and under no popup, where the pointer goes between the rings.
EMPTY_X=560
EMPTY_Y=350

[[ -x $GUIDE ]] || e2e_fail "the guide author's tool is not built: $GUIDE"
[[ -r $DESCRIPTION ]] || e2e_fail "board description not found: $DESCRIPTION"
e2e_read_highlights "$DESCRIPTION"
((${#HIGHLIGHTS[@]} > 0)) || e2e_fail "no highlights found in $DESCRIPTION"

# --- the preview, for a screen of the display's size ------------------------------------------
read -r DISPLAY_W DISPLAY_H < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }')
PREVIEW=$E2E_ARTIFACTS/preview
if ! "$GUIDE" preview "$DESCRIPTION" -o "$PREVIEW" --screen "${DISPLAY_W}x$DISPLAY_H" >"$E2E_WORK/preview.log" 2>&1; then
  e2e_fail "qx8840-guide preview failed: $(tail -n 5 "$E2E_WORK/preview.log")"
fi
PV_X=$(sed -n 's/.*data-photo-x="\([0-9]*\)".*/\1/p' "$PREVIEW/index.html")
PV_Y=$(sed -n 's/.*data-photo-y="\([0-9]*\)".*/\1/p' "$PREVIEW/index.html")
[[ -n $PV_X && -n $PV_Y ]] || e2e_fail "the preview's contact sheet gives no photograph origin"
e2e_log "preview written, photograph at $PV_X,$PV_Y of its main window"

# Linked groups in the order of their first highlight, as the preview numbers its items.
declare -A GROUP_ITEM GROUP_MEMBERS
ITEMS=()
for entry in "${HIGHLIGHTS[@]}"; do
  IFS=$'\t' read -r name _ _ _ _ type _ title <<<"$entry"
  group="$type/$title"
  if [[ -z ${GROUP_ITEM[$group]:-} ]]; then
    ITEMS+=("$name")
    GROUP_ITEM[$group]=${#ITEMS[@]}
  fi
  GROUP_MEMBERS[$group]+="$name "
done

# Compares every crest of the highlights named in $1 (space-separated) between the last
# screenshot and the picture last dumped by e2e_image_rgb; MISMATCH gets the differences.
compare_crests() {
  local entry name l t w h x y got want
  MISMATCH=""
  for entry in "${HIGHLIGHTS[@]}"; do
    IFS=$'\t' read -r name l t w h _ <<<"$entry"
    [[ " $1 " == *" $name "* ]] || continue
    while read -r x y; do
      got=$(e2e_pixel $((PHOTO_X + l + x)) $((PHOTO_Y + t + y)))
      want=$(e2e_image_pixel $((PV_X + l + x)) $((PV_Y + t + y)))
      [[ $got == "$want" ]] || MISMATCH+=" $name at photo ($((l + x)),$((t + y))): screen ($got), preview ($want);"
    done < <(e2e_ring_crests "$w" "$h")
  done
}

# Fails unless a popup's part ($2) stands at $3,$4 from the photograph's corner on the screen
# and at $5,$6 in the preview, give or take 2 pixels.
popup_places_agree() {
  local dx=$(($3 - $5)) dy=$(($4 - $6))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) ||
    e2e_fail "popup \"$1\": its $2 is at $3,$4 from the photograph's corner on the screen, at $5,$6 in the" \
      "preview ($dx,$dy off)"
}

ALL=""
for entry in "${HIGHLIGHTS[@]}"; do ALL+="${entry%%$'\t'*} "; done

# --- the real program, idle rings ---------------------------------------------------------------
e2e_launch "$EXE"
e2e_wait_window
e2e_close_help_window
e2e_image_rgb "$PREVIEW/main.png"
# The first frames may not be painted yet.
deadline=$((SECONDS + 15))
while :; do
  e2e_screenshot
  MISMATCH="not placed"
  e2e_photo_place "$PHOTO_W" "$PHOTO_H" && compare_crests "$ALL"
  [[ -z $MISMATCH ]] || ((SECONDS >= deadline)) || { sleep 0.3; continue; }
  break
done
[[ -z $MISMATCH ]] || e2e_fail "idle rings: the preview's main window differs from the screen:$MISMATCH"
e2e_log "idle rings: all crests equal the preview's (photograph at screen $PHOTO_X,$PHOTO_Y)"

# --- each linked group lit by the pointer --------------------------------------------------------
point() { xdotool mousemove $((PHOTO_X + $1)) $((PHOTO_Y + $2)); }
point "$EMPTY_X" "$EMPTY_Y"
for entry in "${HIGHLIGHTS[@]}"; do
  IFS=$'\t' read -r name l t w h type _ title <<<"$entry"
  group="$type/$title"
  item=${GROUP_ITEM[$group]}
  [[ ${ITEMS[item - 1]} == "$name" ]] || continue
  plain=${title//&/}
  point $((l + w / 2)) $((t + h / 2))
  POPUP=$(e2e_find_window 5 --onlyvisible --name "^$plain\$")
  [[ -n $POPUP ]] || e2e_fail "pointer onto $name: its popup \"$plain\" did not show within 5 s"
  e2e_image_rgb "$PREVIEW/item-$item-lit.png"
  # The ring repaints a moment after the popup shows.
  deadline=$((SECONDS + 5))
  while :; do
    e2e_screenshot
    compare_crests "${GROUP_MEMBERS[$group]}"
    [[ -z $MISMATCH ]] || ((SECONDS >= deadline)) || { sleep 0.1; continue; }
    break
  done
  if [[ -n $MISMATCH ]]; then
    cp "$E2E_WORK/screen.png" "$E2E_ARTIFACTS/lit-$item.png"
    e2e_fail "pointer on $name: the lit rings differ from the preview's item-$item-lit.png:$MISMATCH"
  fi
  # The popup's inside as the window manager shows it, once it has framed the window.
  pv=$(identify -format '%wx%h' "$PREVIEW/item-$item-popup.png")
  deadline=$((SECONDS + 3))
  while :; do
    read -r _ _ iw ih < <(e2e_geometry "$POPUP")
    [[ ${iw}x$ih == "$pv" ]] || ((SECONDS >= deadline)) || { sleep 0.1; continue; }
    break
  done
  [[ ${iw}x$ih == "$pv" ]] || e2e_fail "popup \"$plain\": its inside is ${iw}x$ih on screen, the preview's item-$item-popup.png is $pv"
  # Where the popup's outer frame (title bar and borders) and its inside stand relative to the
  # photograph, on the screen and in the preview.
  read -r ox oy _ _ < <(e2e_outer "$POPUP")
  read -r ix iy _ _ < <(e2e_geometry "$POPUP")
  pvo=$(sed -n "s/.*src=\"item-$item-lit.png\".*its popup placed at \(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)<.*/\1 \2/p" "$PREVIEW/index.html")
  pvi=$(sed -n "s/.*src=\"item-$item-popup.png\".*data-inside-x=\"\(-\{0,1\}[0-9]*\)\" data-inside-y=\"\(-\{0,1\}[0-9]*\)\".*/\1 \2/p" "$PREVIEW/index.html")
  [[ $pvo =~ ^-?[0-9]+\ -?[0-9]+$ ]] || e2e_fail "the preview's contact sheet gives no place for item $item's popup"
  read -r pvo_x pvo_y <<<"$pvo"
  places="outer frame at $((ox - PHOTO_X)),$((oy - PHOTO_Y))"
  popup_places_agree "$plain" "outer frame" $((ox - PHOTO_X)) $((oy - PHOTO_Y)) $((pvo_x - PV_X)) $((pvo_y - PV_Y))
  [[ $pvi =~ ^-?[0-9]+\ -?[0-9]+$ ]] || e2e_fail "the preview's contact sheet gives no place for the inside of item $item's popup"
  read -r pvi_x pvi_y <<<"$pvi"
  places+=", inside at $((ix - PHOTO_X)),$((iy - PHOTO_Y))"
  popup_places_agree "$plain" "inside" $((ix - PHOTO_X)) $((iy - PHOTO_Y)) $((pvi_x - PV_X)) $((pvi_y - PV_Y))
  e2e_log "$plain lit: crests of ${GROUP_MEMBERS[$group]% } equal the preview's; popup inside ${iw}x$ih; from the" \
    "photograph its $places, as in the preview"
  point "$EMPTY_X" "$EMPTY_Y"
  e2e_wait_window_gone "$plain" "the pointer left $name for empty board"
done

e2e_exit_through_file_menu
e2e_log "passed"
