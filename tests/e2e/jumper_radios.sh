#!/usr/bin/env bash
# Real clicks on the pull-resistor jumper picture and its radio buttons (jumper_fixture.cpp):
# each click on the picture moves the cap and the radio check, "Floating" opens the cap, and
# the screen shows the cap where the state puts it.
#
#   jumper_radios.sh JUMPER_FIXTURE_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_jumper_radios "$2"

# Client coordinates, as the description places them on the panel at the client origin.
JUMPER_X=$((75 + 21)) JUMPER_Y=$((23 + 9))   # the picture's centre (43 x 18 at 75,23)
FLOATING_X=$((56 + 8)) FLOATING_Y=$((104 + 8))
# Inside the cap when it sits on the "+5V" (right) side and inside the bar's left end: with the
# half turn, jsLeft covers x 16..42 of the picture and jsRight x 0..27.
RIGHT_END_X=$((75 + 40)) LEFT_END_X=$((75 + 3)) END_Y=$((23 + 9))
MAROON="#800000"

e2e_launch "$EXE"
WID=""
for _ in $(seq 200); do
  WID=$(xdotool search --onlyvisible --name '^Jumper fixture$' 2>/dev/null | head -n 1 || true)
  [[ -n $WID ]] && break
  e2e_app_running || e2e_fail "the fixture ended before showing its window"
  sleep 0.05
done
[[ -n $WID ]] || e2e_fail "no window \"Jumper fixture\" within 10 s"
sleep 0.5
info=$(xwininfo -id "$WID")
CX=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
CY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
grep -q '^ready jsLeft$' "$E2E_WORK/app.log" || e2e_fail "the jumper does not start at jsLeft"

pixel() { import -window root -crop "1x1+$((CX + $1))+$((CY + $2))" -depth 8 txt:- | sed -n '2s/.*\(#[0-9A-F]\{6\}\).*/\1/p'; }

# Clicks at client $1 $2 and waits for the line the fixture prints for $3 ("jumper", "radio").
click_and_expect() {
  local before want=$4 last
  before=$(grep -c "^$3 " "$E2E_WORK/app.log" || true)
  xdotool mousemove $((CX + $1)) $((CY + $2)) click 1
  for _ in $(seq 100); do
    (($(grep -c "^$3 " "$E2E_WORK/app.log" || true) > before)) && break
    sleep 0.05
  done
  last=$(grep "^$3 " "$E2E_WORK/app.log" | tail -n 1 || true)
  [[ $last == "$want" ]] || e2e_fail "click on $3 at $1,$2: expected \"$want\", got \"$last\""
  sleep 0.3  # the repaint
}

expect_cap() {
  local right left
  right=$(pixel "$RIGHT_END_X" "$END_Y")
  left=$(pixel "$LEFT_END_X" "$END_Y")
  case $1 in
    jsLeft) [[ $right == "$MAROON" && $left != "$MAROON" ]] ;;
    jsRight) [[ $left == "$MAROON" && $right != "$MAROON" ]] ;;
    jsOpen) [[ $left != "$MAROON" && $right != "$MAROON" ]] ;;
  esac || e2e_fail "$1: the cap is not where it belongs (right end $right, left end $left)"
}

expect_cap jsLeft
import -window root "$E2E_ARTIFACTS/start-jsLeft.png"
click_and_expect $JUMPER_X $JUMPER_Y jumper "jumper jsRight Pulled Down"
expect_cap jsRight
import -window root "$E2E_ARTIFACTS/after-click-jsRight.png"
click_and_expect $JUMPER_X $JUMPER_Y jumper "jumper jsOpen Floating"
expect_cap jsOpen
click_and_expect $JUMPER_X $JUMPER_Y jumper "jumper jsLeft Pulled Up"
expect_cap jsLeft
click_and_expect $FLOATING_X $FLOATING_Y radio "radio jsOpen Floating"
expect_cap jsOpen
import -window root "$E2E_ARTIFACTS/floating-jsOpen.png"
# A double-click advances once: one click, then the double-click's second press.
before=$(grep -c '^jumper ' "$E2E_WORK/app.log")
xdotool mousemove $((CX + JUMPER_X)) $((CY + JUMPER_Y)) click --repeat 2 --delay 80 1
sleep 0.5
clicks=$(($(grep -c '^jumper ' "$E2E_WORK/app.log") - before))
last=$(grep '^jumper ' "$E2E_WORK/app.log" | tail -n 1)
[[ $clicks == 1 && $last == "jumper jsLeft Pulled Up" ]] ||
  e2e_fail "double-click: expected one click to \"jumper jsLeft Pulled Up\", got $clicks, the last \"$last\""
expect_cap jsLeft
e2e_log "ok"
