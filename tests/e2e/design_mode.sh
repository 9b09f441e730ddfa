#!/usr/bin/env bash
# The real description in design mode on a real X server: the board image stays where the
# description puts it, and the real pointer's moves and clicks go to the host, not to the
# highlight (no popup opens). Leaves a screenshot of the design-mode form in the artifacts.
#
#   design_mode.sh DESIGN_FIXTURE_EXE ARTIFACT_DIR
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_design_mode "$2"

[[ -x $EXE ]] || e2e_fail "fixture not found or not executable: $EXE"
"$EXE" >"$E2E_WORK/answers.log" 2>"$E2E_WORK/app.log" &
APP_PID=$!
e2e_wait_window

for _ in $(seq 100); do
  grep -q '^ring ' "$E2E_WORK/answers.log" && break
  sleep 0.05
done
read -r _ BL BT < <(grep -m1 '^board ' "$E2E_WORK/answers.log") || e2e_fail "the fixture printed no board line"
read -r _ RX RY < <(grep -m1 '^ring ' "$E2E_WORK/answers.log") || e2e_fail "the fixture printed no ring line"
((BL == 142 && BT == 2)) || e2e_check_failed "board image at $BL,$BT, expected its stored place 142,2"

xdotool mousemove "$RX" "$RY"
sleep 0.5
xdotool click 1
sleep 0.5
grep -q '^host move PullHighlight$' "$E2E_WORK/answers.log" || e2e_check_failed "the host got no move over the ring"
grep -q '^host press PullHighlight$' "$E2E_WORK/answers.log" || e2e_check_failed "the host got no press on the ring"
(($(e2e_count_windows --name '^Pull-Up Configuration$') == 0)) || e2e_check_failed "the ring opened its popup"

timeout 20 import -window root "$E2E_ARTIFACTS/design_mode.png" || true
e2e_log "board at $BL,$BT; screenshot $E2E_ARTIFACTS/design_mode.png"
e2e_end_checks
