#!/usr/bin/env bash
# The real program as a screen reader reads it, under Xvfb + openbox with the accessibility bus:
# the main window "Setup" holds the board as a named group of one button per linked group of
# highlights, each described by its panel's text, and nothing hidden or unnamed; each button's
# press opens its popup (found by its window title); in the pull-up popup the radio buttons are
# radio buttons whose checked state follows the jumper under a real click, and the keyboard
# reaches and works the popup's radio buttons and buttons. Ends through File > Exit.
#
#   accessibility.sh SETTINGS_EXE ARTIFACT_DIR
# shellcheck disable=SC2001 # sed strips the indentation of whole multi-line outlines
set -euo pipefail

# The session's own bus (tools/xvfb-session.sh): the accessibility bus and registry that it starts
# on demand are this test's alone, and end with it.
EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_accessibility "$2"

PY=/usr/bin/python3
HELPER=$(dirname "$0")/accessibility.py
"$PY" -c 'import pyatspi' 2>/dev/null ||
  e2e_fail "python3-pyatspi is not installed for $PY (bash tools/deps.sh test installs it)"
a11y() { timeout 30 "$PY" "$HELPER" "$APP_PID" "$@"; }

wait_window_shown() {
  local win
  win=$(e2e_find_window 5 --onlyvisible --name "^$1\$")
  [[ -n $win ]] || e2e_fail "$2: expected the window \"$1\" to show within 5 s; visible windows: $(e2e_visible_titles)"
  echo "$win"
}
# The popup's outline, as the helper prints it; fails with $2 when the helper does.
outline() { a11y popup "$1" 2>&1 || e2e_fail "$2: $(a11y popup "$1" 2>&1)"; }
# Waits up to 5 s until line $2 (exact, indent stripped) is in the outline of window $1.
wait_line() {
  local deadline=$((SECONDS + 5)) out=""
  while ((SECONDS < deadline)); do
    out=$(outline "$1" "$3")
    grep -qxF -- "$2" <<<"$(sed 's/^ *//' <<<"$out")" && return 0
    sleep 0.2
  done
  e2e_fail "$3: expected \"$2\" in the window \"$1\"; it reads:
$out"
}
checked_radio() { sed 's/^ *//' <<<"$(outline "$1" "$2")" | sed -n "s/^radio button '\([^']*\)' checked.*/\1/p"; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_launch "$EXE"
e2e_wait_window
e2e_close_help_window
e2e_log "window $WID"

# --- the main window's tree ---------------------------------------------------------------------
out=$(a11y tree 2>&1) || e2e_fail "main window's tree: $out"
e2e_log "$out"

# --- each button's press opens its popup ----------------------------------------------------------
for title in "Pull-Up Configuration" "USB Connector" "Digital Connector" "LED Light"; do
  out=$(a11y press "$title" 2>&1) || e2e_fail "pressing \"$title\": $out"
  wait_window_shown "$title" "press on the button \"$title\"" >/dev/null
  e2e_log "press on \"$title\" showed its popup"
done
count=$(e2e_count_windows --name "^Digital Connector\$")
((count == 1)) || e2e_fail "expected one window titled \"Digital Connector\", found $count"

# --- the pull-up popup: radio buttons follow the jumper's real clicks ----------------------------
POPUP=$(wait_window_shown "Pull-Up Configuration" "the pull-up popup")
out=$(outline "Pull-Up Configuration" "the pull-up popup")
e2e_log "the pull-up popup reads:"
echo "$out" | sed 's/^/    /'
radios=$(grep -c "radio button '" <<<"$out" || true)
((radios == 3)) || e2e_fail "the pull-up popup: expected 3 radio buttons, saw $radios"
! grep -q "check box" <<<"$out" || e2e_fail "the pull-up popup lists check boxes"
for b in Previous Next Done; do
  grep -qxF "push button '$b'" <<<"$(sed 's/^ *//' <<<"$out")" || e2e_fail "the pull-up popup has no button \"$b\""
done
[[ $(checked_radio "Pull-Up Configuration" "at first") == "Pulled Up" ]] ||
  e2e_fail "at first: expected \"Pulled Up\" checked; the popup reads:
$out"

read -r jx jy jw jh < <(a11y extents "Pull-Up Configuration" "Jumper") ||
  e2e_fail "no extents for the jumper"
for want in "Pulled Down" "Floating" "Pulled Up"; do
  xdotool mousemove $((jx + jw / 2)) $((jy + jh / 2)) click 1
  wait_line "Pull-Up Configuration" "radio button '$want' checked" "click on the jumper at $((jx + jw / 2)),$((jy + jh / 2))"
  [[ $(checked_radio "Pull-Up Configuration" "after the click") == "$want" ]] ||
    e2e_fail "click on the jumper: more than one radio button checked: $(outline "Pull-Up Configuration" "")"
  e2e_log "jumper clicked: \"$want\" checked"
  # Past the double-click interval (400 ms): two clicks at one spot within it are a double-click,
  # which advances the jumper once.
  sleep 0.5
done

# --- the keyboard: Tab reaches the radio buttons and the buttons, arrows and Space work them -----
timeout 10 xdotool windowactivate --sync "$POPUP" >/dev/null 2>&1 || e2e_fail "could not activate the pull-up popup"
declare -A SEEN=()
for ((i = 0; i < 12; i++)); do
  xdotool key Tab
  sleep 0.15
  f=$(a11y focus "Pull-Up Configuration")
  SEEN[$f]=1
done
for want in "radio button 'Pulled Up' checked focused" "push button 'Previous' focused" \
  "push button 'Next' focused" "push button 'Done' focused"; do
  [[ -n ${SEEN[$want]:-} ]] || e2e_fail "Tab never reached \"$want\"; it reached: ${!SEEN[*]}"
done
e2e_log "Tab reached: ${!SEEN[*]}"

# Presses Tab in the pull-up popup until the focused object reads as given (at most 12 times).
tab_to() {
  local i
  for ((i = 0; i < 12; i++)); do
    [[ $(a11y focus "Pull-Up Configuration") == "$1" ]] && return
    xdotool key Tab
    sleep 0.15
  done
  [[ $(a11y focus "Pull-Up Configuration") == "$1" ]] || e2e_fail "Tab never came to \"$1\""
}
# Tab onto the checked radio button, then Down checks the next one and the jumper follows.
tab_to "radio button 'Pulled Up' checked focused"
xdotool key Down
wait_line "Pull-Up Configuration" "radio button 'Pulled Down' checked focused" "Down on \"Pulled Up\""
wait_line "Pull-Up Configuration" "push button 'Jumper' [cap on the left pair (GND)]" "Down on \"Pulled Up\""
xdotool key Up
wait_line "Pull-Up Configuration" "radio button 'Pulled Up' checked focused" "Up on \"Pulled Down\""
xdotool key Down Down
wait_line "Pull-Up Configuration" "radio button 'Floating' checked focused" "Down twice on \"Pulled Up\""
e2e_log "the arrow keys moved the check: Pulled Down, Pulled Up, Floating"
# Shift+Tab back onto the unchecked "Pulled Down", Space checks it.
xdotool key shift+Tab
wait_line "Pull-Up Configuration" "radio button 'Pulled Down' focused" "Shift+Tab from \"Floating\""
xdotool key space
wait_line "Pull-Up Configuration" "radio button 'Pulled Down' checked focused" "Space on \"Pulled Down\""
[[ $(checked_radio "Pull-Up Configuration" "after Space") == "Pulled Down" ]] ||
  e2e_fail "Space on \"Pulled Down\": another radio button stayed checked"
e2e_log "Shift+Tab and Space checked \"Pulled Down\""
# Space on the focused Done button closes the popup.
tab_to "push button 'Done' focused"
xdotool key space
deadline=$((SECONDS + 5))
while xwininfo -id "$POPUP" 2>/dev/null | grep -q IsViewable && ((SECONDS < deadline)); do sleep 0.05; done
! xwininfo -id "$POPUP" 2>/dev/null | grep -q IsViewable || e2e_fail "Space on \"Done\" did not close the popup"
deadline=$((SECONDS + 5))
until [[ $(a11y shown "Pull-Up Configuration") == no ]]; do
  ((SECONDS < deadline)) || e2e_fail "the closed popup \"Pull-Up Configuration\" still reads as shown"
  sleep 0.2
done
e2e_log "Space on \"Done\" closed the popup; the tree no longer shows it"

# --- a popup without radio buttons: Tab reaches its three buttons -----------------------------
USB=$(wait_window_shown "USB Connector" "the USB popup, still pinned")
timeout 10 xdotool windowactivate --sync "$USB" >/dev/null 2>&1 || e2e_fail "could not activate the USB popup"
SEEN=()
for ((i = 0; i < 6; i++)); do
  xdotool key Tab
  sleep 0.15
  SEEN[$(a11y focus "USB Connector")]=1
done
for want in "push button 'Previous' focused" "push button 'Next' focused" "push button 'Done' focused"; do
  [[ -n ${SEEN[$want]:-} ]] || e2e_fail "USB popup: Tab never reached \"$want\"; it reached: ${!SEEN[*]}"
done
e2e_log "USB popup: Tab reached: ${!SEEN[*]}"

e2e_exit_through_file_menu
e2e_log "File > Exit ended the program with exit code 0; ${SECONDS} s in all"
echo "$E2E_NAME: passed"
