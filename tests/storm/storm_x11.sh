#!/usr/bin/env bash
# The event storm once on a real X display: Xvfb at a small size with openbox framing, placing
# and activating the windows, the pointer, clicks and keys made by xdotool as real X events.
#
#   storm_x11.sh STORM_EXE STEPS ARTIFACT_DIR [storm options...]
set -euo pipefail

EXE=$1
STEPS=$2
ARTIFACTS=$3
shift 3
# shellcheck source=tools/xvfb-session.sh
source "$(dirname "$0")/../../tools/xvfb-session.sh"

rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"
trap xvfb_session_stop EXIT
xvfb_session_start 1024x768x24 "$ARTIFACTS" || { echo "storm_x11: could not start Xvfb + openbox" >&2; exit 1; }
echo "storm_x11: display $DISPLAY"

rc=0
STORM_FAILURE_SHOT=$ARTIFACTS/storm_x11-failure.png QT_QPA_PLATFORM=xcb "$EXE" --x11 --steps "$STEPS" "$@" || rc=$?
((rc == 0)) || echo "storm_x11: failed (rc $rc); the screen at the failure is in $ARTIFACTS" >&2
exit "$rc"
