# shellcheck shell=bash
# Sourced helper: a private virtual X display (Xvfb) with a window manager, openbox unless the
# caller names another in XVFB_SESSION_WM (openbox, xfwm4, mutter or kwin).
#
#   source tools/xvfb-session.sh
#   [XVFB_SESSION_WM=xfwm4] xvfb_session_start [WxHxD] [logdir]
#                                         # exports DISPLAY and DBUS_SESSION_BUS_ADDRESS; sets XVFB_SESSION_DISPLAY,
#                                         # XVFB_SESSION_PID, XVFB_SESSION_WM_PID, XVFB_SESSION_BUS_PID
#   ...
#   xvfb_session_stop                     # stops only the processes started above
#
# Each session has a session bus of its own (a private dbus-daemon, XVFB_SESSION_BUS_PID), started
# after the X server, as a desktop session has: the window manager and the programs run in the
# session share it. xfwm4, mutter and kwin read their settings over it (kwin's shortcut service
# aborts without one); a Qt program asks it about accessibility at its first window, and without
# any bus would try to start one (a fork and a search of PATH for dbus-launch) every time it
# starts, and could leave that attempt half done when it ends soon after. No bus of the caller's
# own (a desktop's) is used: the session stays private. mutter runs as an X11 window and
# compositing manager.
# Either way the session is ready once the window manager has taken the display
# (_NET_SUPPORTING_WM_CHECK on the root window).
#
# Call both in the shell that sources this file (not in a $(...) subshell): the PIDs live in its
# variables and the processes are its children. Without an XDG_RUNTIME_DIR, a private one is made
# for the session so that Qt programs run on it do not complain.
#
# Each call picks its own display number, so several sessions (parallel ctest runs, another
# developer's session) can coexist. A number is only taken once the lock file of the new display
# names our own Xvfb, which makes a race between two starters on the same number harmless.

XVFB_SESSION_DISPLAY=""
XVFB_SESSION_PID=""
XVFB_SESSION_WM_PID=""
XVFB_SESSION_BUS_PID=""
XVFB_SESSION_RUNTIME_DIR=""
XVFB_SESSION_OLD_BUS=""

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
xvfb_session__wait() {
  local tries=$1
  shift
  while ((tries-- > 0)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

xvfb_session__lock_is_ours() {
  local lock=/tmp/.X$1-lock owner
  [[ -r $lock ]] || return 1
  owner=$(tr -dc '0-9' 2>/dev/null <"$lock")
  [[ -n $owner ]] && ((10#$owner == $2))
}

xvfb_session__wm_ready() {
  xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

xvfb_session_start() {
  local screen=${1:-1280x1024x24}
  local logdir=${2:-${TMPDIR:-/tmp}}
  mkdir -p "$logdir"

  # Start somewhere past the numbers people use by hand, spread by PID so that parallel starters
  # rarely even try the same number.
  local n=$((100 + $$ % 400)) attempt pid
  for ((attempt = 0; attempt < 50; attempt++, n++)); do
    if [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; then
      continue
    fi
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset >"$logdir/xvfb-$n.log" 2>&1 &
    pid=$!
    # Ready once the server answers and the lock is ours; if it exits, someone else won the number.
    local ready=0 tries=150
    while ((tries-- > 0)); do
      if ! kill -0 "$pid" 2>/dev/null; then
        break
      fi
      if xvfb_session__lock_is_ours "$n" "$pid" && xdpyinfo -display ":$n" >/dev/null 2>&1; then
        ready=1
        break
      fi
      sleep 0.1
    done
    if ((ready)); then
      XVFB_SESSION_DISPLAY=":$n"
      XVFB_SESSION_PID=$pid
      break
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [[ -z $XVFB_SESSION_DISPLAY ]]; then
    echo "xvfb-session: could not start Xvfb on any free display (logs in $logdir)" >&2
    return 1
  fi
  export DISPLAY=$XVFB_SESSION_DISPLAY
  if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    XVFB_SESSION_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xdg-runtime.XXXXXX")
    chmod 700 "$XVFB_SESSION_RUNTIME_DIR"
    export XDG_RUNTIME_DIR=$XVFB_SESSION_RUNTIME_DIR
  fi

  local wm=${XVFB_SESSION_WM:-openbox} wm_cmd=() wm_env=()
  case $wm in
    openbox)
      # The stock configuration keeps the window manager's behaviour independent of whoever's home
      # directory we run in (Alt+F4 closes, windows get frames and title bars).
      wm_cmd=(openbox --sm-disable)
      [[ -r /etc/xdg/openbox/rc.xml ]] && wm_cmd+=(--config-file /etc/xdg/openbox/rc.xml)
      ;;
    xfwm4) wm_cmd=(xfwm4 --compositor=off --sm-client-disable) ;;
    mutter) wm_cmd=(mutter --x11 --replace --sm-disable) ;;
    # KDE's window manager on X11, without compositing so that screenshots show the windows' own
    # pixels; it is a Qt program itself and must not follow a platform set for the program tested.
    kwin) wm_cmd=(env KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb kwin_x11 --replace) ;;
    *)
      echo "xvfb-session: unknown window manager '$wm' (openbox, xfwm4, mutter or kwin)" >&2
      xvfb_session_stop
      return 1
      ;;
  esac
  local wm_bin=${wm_cmd[0]}
  [[ $wm == kwin ]] && wm_bin=kwin_x11
  if ! command -v "$wm_bin" >/dev/null; then
    echo "xvfb-session: the window manager '$wm' is not installed (bash tools/deps.sh test installs it)" >&2
    xvfb_session_stop
    return 1
  fi
  local bus
  if ! bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>"$logdir/dbus-$n.log"); then
    echo "xvfb-session: could not start a session bus (log: $logdir/dbus-$n.log)" >&2
    xvfb_session_stop
    return 1
  fi
  XVFB_SESSION_BUS_PID=$(sed -n 2p <<<"$bus")
  XVFB_SESSION_OLD_BUS=${DBUS_SESSION_BUS_ADDRESS-unset}
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  if [[ $wm != openbox ]]; then
    # Stock settings, as for openbox: none of the user's own are read, and none are written.
    mkdir -p "$logdir/$wm-config-$n"
    wm_env=(env "XDG_CONFIG_HOME=$logdir/$wm-config-$n" GSETTINGS_BACKEND=memory)
  fi
  "${wm_env[@]}" "${wm_cmd[@]}" >"$logdir/$wm-${n}.log" 2>&1 &
  XVFB_SESSION_WM_PID=$!
  if ! xvfb_session__wait 300 xvfb_session__wm_ready "$DISPLAY"; then
    echo "xvfb-session: $wm did not take over display $DISPLAY (log: $logdir/$wm-$n.log)" >&2
    xvfb_session_stop
    return 1
  fi
  return 0
}

xvfb_session_stop() {
  local pid
  for pid in "$XVFB_SESSION_WM_PID" "$XVFB_SESSION_PID"; do
    [[ -n $pid ]] || continue
    # Both are children of this shell, so wait both reaps them and tells us they are gone.
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # The bus daemon forked away from us: ended by its PID, no child to reap.
  [[ -n $XVFB_SESSION_BUS_PID ]] && { kill "$XVFB_SESSION_BUS_PID" 2>/dev/null || true; }
  if [[ $XVFB_SESSION_OLD_BUS == unset ]]; then
    unset DBUS_SESSION_BUS_ADDRESS
  elif [[ -n $XVFB_SESSION_OLD_BUS ]]; then
    export DBUS_SESSION_BUS_ADDRESS=$XVFB_SESSION_OLD_BUS
  fi
  if [[ -n $XVFB_SESSION_RUNTIME_DIR ]]; then
    rm -rf "$XVFB_SESSION_RUNTIME_DIR"
    unset XDG_RUNTIME_DIR
  fi
  XVFB_SESSION_WM_PID=""
  XVFB_SESSION_BUS_PID=""
  XVFB_SESSION_PID=""
  XVFB_SESSION_DISPLAY=""
  XVFB_SESSION_RUNTIME_DIR=""
  XVFB_SESSION_OLD_BUS=""
  return 0
}
