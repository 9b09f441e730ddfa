#!/usr/bin/env bash
# The installed-cards window of a program whose description assigns a card-string handler, with
# the stand-in driver library reporting three cards: it opens at start-up with the two non-empty
# lines, its Close button (a real click) hides it, the main window's header holds the found-card
# caption and shows it, centred, on the screen, and the File menu's first entry shows the cards
# window again.
#
#   cards.sh CARDS_FIXTURE_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_cards "$2"

TITLE='QX-8840 Cards installed'
EXPECTED='listing QX-8840 #0 at base 300h | QX-8840 #2 at base 320h'

# The id of the visible cards window, or nothing.
cards_window() { xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n 1; }

wait_cards_visible() {
  local deadline=$((SECONDS + 20))
  until [[ -n $(cards_window) ]]; do
    ((SECONDS < deadline)) || e2e_fail "no visible window titled \"$TITLE\" $1"
    sleep 0.1
  done
  PCI=$(cards_window)
}

HEADER='QX-8840 Series Settings Program'

export STANDIN_CARD_COUNT=3
e2e_launch "$EXE"
e2e_wait_window
wait_cards_visible "at start-up"
e2e_log "the cards window opened at start-up"

deadline=$((SECONDS + 20))
until grep -q '^listing ' "$E2E_WORK/app.log"; do
  ((SECONDS < deadline)) || e2e_fail "the program printed no listing"
  sleep 0.1
done
listing=$(grep -m1 '^listing ' "$E2E_WORK/app.log")
[[ $listing == "$EXPECTED" ]] || e2e_fail "the cards window lists \"$listing\", expected \"$EXPECTED\""
e2e_log "$listing"

# Close sits at (115, 97), 73 x 25, in the client area.
timeout 10 xdotool windowactivate --sync "$PCI" >/dev/null 2>&1 || e2e_fail "could not activate the cards window"
info=$(xwininfo -id "$PCI")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
w=$(sed -n 's/^ *Width: *//p' <<<"$info")
h=$(sed -n 's/^ *Height: *//p' <<<"$info")
((w == 305 && h == 122)) || e2e_fail "the cards window's client area is ${w}x${h}, expected 305x122"
xdotool mousemove --sync $((x + 115 + 36)) $((y + 97 + 12)) click 1
deadline=$((SECONDS + 10))
while [[ -n $(cards_window) ]]; do
  ((SECONDS < deadline)) || e2e_fail "a click on Close at ($((x + 151)),$((y + 109))) left the cards window visible"
  sleep 0.1
done
e2e_log "Close hid the cards window"

# The header: its caption as the program holds it, and drawn in black, centred, in its place in
# the main window once the help window is out of the way.
header=$(grep -m1 '^header ' "$E2E_WORK/app.log") || e2e_fail "the program printed no header"
read -r _ hx hy hw hh caption <<<"$header"
[[ $caption == "$HEADER" ]] || e2e_fail "the header reads \"$caption\", expected \"$HEADER\""
e2e_close_help_window
e2e_activate
info=$(xwininfo -id "$WID")
mx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
my=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
e2e_screenshot
read -r dark left right <<<"$(e2e_dark_extent $((mx + hx)) $((my + hy)) "$hw" "$hh")"
((dark >= 200)) || e2e_fail "the header's place ${hw}x${hh}+$((mx + hx))+$((my + hy)) shows no caption ($dark dark pixels)"
((left > 0 && right < hw - 1 && (left - (hw - 1 - right)) ** 2 <= 16)) ||
  e2e_fail "the header's caption spans columns $left to $right of $hw: not centred"
e2e_log "the header reads \"$caption\", drawn in columns $left to $right of $hw"

# File menu, first entry: "Display QX-8840 Cards Installed".
e2e_open_menu f File
xdotool key Return
wait_cards_visible "after File > Display QX-8840 Cards Installed"
e2e_log "the File menu's entry showed the cards window again"

e2e_exit_through_file_menu
echo "$E2E_NAME: passed"
