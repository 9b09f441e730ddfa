#!/usr/bin/env bash
# Enter clicks a form's default button and Escape its cancel button in ordinary forms (not
# dialogs): real key presses through XTEST into each of two forms, each click exactly once and
# only in the form that has the keyboard. Alt+F4 on the main form then ends the program with 0.
#
#   default_cancel.sh FIXTURE_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_default_cancel "$2"

find_window() {
  local wid
  wid=$(e2e_find_window 20 --name "^$1\$")
  [[ -n $wid ]] || e2e_fail "no window titled \"$1\" appeared within 20 s"
  echo "$wid"
}

# Waits until the program has printed $1 lines in all.
wait_lines() {
  for _ in $(seq 50); do
    (($(wc -l <"$E2E_WORK/app.log") >= $1)) && return 0
    sleep 0.1
  done
  return 1
}

e2e_launch "$EXE"
main_wid=$(find_window KeysMain)
second_wid=$(find_window KeysSecond)

expected=()
press() {  # press WINDOW_ID KEY EXPECTED_LINE
  WID=$1
  e2e_activate
  xdotool key "$2"
  expected+=("$3")
  wait_lines "${#expected[@]}" || e2e_fail "key $2 in window $1 printed nothing (expected \"$3\")"
}

press "$second_wid" Return "KeysSecond OK"
press "$second_wid" Escape "KeysSecond Cancel"
press "$main_wid" Return "KeysMain OK"
press "$main_wid" KP_Enter "KeysMain OK"
press "$main_wid" Escape "KeysMain Cancel"
sleep 0.5  # a second click from one key would show by now

actual=$(grep -E '^Keys(Main|Second) ' "$E2E_WORK/app.log" || true)
want=$(printf '%s\n' "${expected[@]}")
[[ $actual == "$want" ]] || e2e_fail "clicks were:
$actual
expected:
$want"
e2e_log "Enter and Escape clicked the default and cancel buttons of the active form, once each"

WID=$main_wid
e2e_activate
xdotool key alt+F4
e2e_wait_exit 20 "Alt+F4 on the main form"
((APP_RC == 0)) || e2e_fail "the fixture ended with exit code $APP_RC, expected 0"
echo "$E2E_NAME: passed"
