#!/usr/bin/env bash
# The real pointer across a board of graphic children with a windowed child between them, out
# of the window, and onto a stay-on-top tool window that hides while the pointer is on it: the
# exact sequence of mouse-enter and mouse-leave notifications, ten fresh runs in a row.
#
#   pointer_tracking.sh POINTER_FIXTURE_EXE ARTIFACT_DIR
#
# pointer_fixture.cpp describes the windows; the points below are in their client coordinates.
set -euo pipefail

EXE=$1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init e2e_pointer_tracking "$2"

RUNS=${POINTER_RUNS:-10}
PARK_X=1270 # a corner of the screen that no window of the fixture covers
PARK_Y=1010

# The notifications each step causes; "|" separates lines.
STEP_NAMES=(
  "form F outside the board"
  "graphic G1"
  "windowed W"
  "W where graphic G2 lies beneath it"
  "out of the window, straight from W"
  "G2 from outside"
  "G3's left part (shows tool window A over its right part)"
  "A's client area, over G3"
  "A's child AC (hides A under the pointer)"
  "out of the window from G3"
)
STEP_LINES=(
  "enter F"
  "leave F|enter G1|enter B<G1|enter F<B"
  "leave G1|leave B<G1|leave F<B|enter W|enter B<W|enter F<B"
  ""
  "leave W|leave B<W|leave F<B"
  "enter G2|enter B<G2|enter F<B"
  "leave G2|leave B<G2|leave F<B|enter G3|enter B<G3|enter F<B"
  "leave G3|leave B<G3|leave F<B|enter A"
  "leave A|enter AC|enter A<AC|leave AC|leave A<AC|enter G3|enter B<G3|enter F<B"
  "leave G3|leave B<G3|leave F<B"
)

# Client-area geometry of the window $1 as "x y w h" (absolute, without the frame).
client_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")" \
    "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/^ *Width: *//p' <<<"$info")" \
    "$(sed -n 's/^ *Height: *//p' <<<"$info")"
}

# Waits until window $1 is framed by the window manager and holds still; sets GEOM.
wait_settled() {
  local previous="" extents
  GEOM=""
  for _ in $(seq 100); do
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    GEOM=$(client_geometry "$1" || true)
    if [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ && -n $GEOM && $GEOM == "$previous" ]]; then
      return 0
    fi
    previous=$GEOM
    sleep 0.05
  done
  e2e_fail "$2 was not framed and still within 5 s (geometry: $GEOM, frame: $extents)"
}

log_lines() { wc -l <"$E2E_WORK/app.log"; }

EXPECTED=()
COUNT=0
# Step $1: the pointer to $2 $3, then wait until the fixture has printed what the step expects.
step() {
  local lines=()
  [[ -n ${STEP_LINES[$1]} ]] && IFS='|' read -ra lines <<<"${STEP_LINES[$1]}"
  EXPECTED+=("${lines[@]}")
  COUNT=$((COUNT + ${#lines[@]}))
  xdotool mousemove "$2" "$3"
  local tries=250
  while (($(log_lines) < COUNT && tries-- > 0)); do sleep 0.02; done
  # A step that expects nothing gets a moment to say something wrong.
  ((${#lines[@]})) || sleep 0.2
}

# Waits up to 10 s for a visible window of the fixture titled $1; sets FOUND.
wait_window() {
  FOUND=""
  for _ in $(seq 200); do
    FOUND=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n 1 || true)
    [[ -n $FOUND ]] && return 0
    e2e_app_running || e2e_fail "$2: the fixture ended (its stderr.log is among the artifacts)"
    sleep 0.05
  done
  e2e_fail "$2: no window matching \"$1\" within 10 s (notifications so far: $(paste -sd, "$E2E_WORK/app.log"))"
}

one_run() {
  local run=$1
  EXPECTED=()
  COUNT=0
  xdotool mousemove "$PARK_X" "$PARK_Y"
  "$EXE" >"$E2E_WORK/app.log" 2>"$E2E_WORK/stderr.log" &
  APP_PID=$!
  wait_window '^Pointer fixture$' "run $run"
  wait_settled "$FOUND" "run $run: window \"Pointer fixture\""
  local fx fy
  read -r fx fy _ <<<"$GEOM"

  # Board B sits at 10,10 in F's client area; its children are placed relative to it.
  step 0 $((fx + 5)) $((fy + 250))   # F, below the board
  step 1 $((fx + 50)) $((fy + 90))   # G1's centre
  step 2 $((fx + 110)) $((fy + 50))  # W
  step 3 $((fx + 140)) $((fy + 50))  # W, above G2's left part
  step 4 "$PARK_X" "$PARK_Y"
  step 5 $((fx + 180)) $((fy + 90))  # G2, beside W
  step 6 $((fx + 270)) $((fy + 90))  # G3's left part: A appears

  # A's client area must lie over G3's right part (G3 is 200 x 120 at 240,20 on the board),
  # away from the pointer.
  wait_window '^Pointer tool$' "run $run: the pointer entered G3"
  wait_settled "$FOUND" "run $run: tool window \"Pointer tool\""
  local ax ay aw ah g3x=$((fx + 250)) g3y=$((fy + 30))
  read -r ax ay aw ah <<<"$GEOM"
  if ((ax < g3x + 30 || ay < g3y || ax + aw > g3x + 200 || ay + ah > g3y + 120)); then
    e2e_fail "run $run: tool window's client area ${aw}x${ah}+$ax+$ay is not over G3's right part" \
      "(G3 is 200x120+$g3x+$g3y on the screen)"
  fi
  step 7 $((ax + 10)) $((ay + 50))  # A, beside its child
  step 8 $((ax + 65)) $((ay + 25))  # AC's centre: A hides
  step 9 "$PARK_X" "$PARK_Y"
  # Anything late or extra shows up here.
  sleep 0.3

  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  cp "$E2E_WORK/app.log" "$E2E_ARTIFACTS/run$run.log"

  local got want
  got=$(cat "$E2E_WORK/app.log")
  want=$(printf '%s\n' "${EXPECTED[@]}")
  if [[ $got != "$want" ]]; then
    echo "run $run: notifications differ (- expected, + got):" >&2
    diff -u <(echo "$want") <(echo "$got") | tail -n +3 | sed 's/^/  /' >&2 || true
    local k
    for k in "${!STEP_NAMES[@]}"; do echo "  step $k: ${STEP_NAMES[k]}" >&2; done
    e2e_fail "run $run of $RUNS: wrong sequence of pointer notifications"
  fi
}

for ((run = 1; run <= RUNS; run++)); do
  one_run "$run"
  e2e_log "run $run: $(wc -l <"$E2E_ARTIFACTS/run$run.log") notifications in the expected order"
done
echo "$E2E_NAME: passed"
