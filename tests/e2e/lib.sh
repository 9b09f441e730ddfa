# shellcheck shell=bash
# Shared by the end-to-end scripts: a private X display, the program under test, and failure
# reports that leave a screenshot behind.
#
#   source lib.sh
#   e2e_init NAME ARTIFACT_DIR     # private display (E2E_SCREEN=WxHxD, else 1280x1024x24; E2E_WM=openbox,
#                                  # xfwm4, mutter or kwin, else openbox) + cleanup trap
#   e2e_launch EXE [ARGS...]       # APP_PID; its output goes to $E2E_WORK/app.log
#   e2e_wait_window                # WID of the window titled exactly "Setup"
#   e2e_find_window SECONDS ARGS...# first window that `xdotool search ARGS...` finds, or ""
#   e2e_count_windows ARGS...      # how many windows `xdotool search ARGS...` finds
#   e2e_wait_exit SECONDS WHAT     # APP_RC
#   e2e_fail MESSAGE...            # screenshot + logs into ARTIFACT_DIR, exit 1
#   e2e_dark_extent X Y W H        # "COUNT LEFT RIGHT" of the dark pixels in a screenshot's rectangle

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/xvfb-session.sh
source "$E2E_DIR/../../tools/xvfb-session.sh"

E2E_NAME=""
E2E_WORK=""
E2E_ARTIFACTS=""
E2E_FAILED=0
APP_PID=""
APP_RC=""
WID=""

e2e_log() { echo "$E2E_NAME [${SECONDS}s]: $*"; }

e2e_cleanup() {
  if [[ -n $APP_PID ]] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
  fi
  xvfb_session_stop
  if ((E2E_FAILED)) && [[ -n $E2E_WORK ]]; then
    cp "$E2E_WORK"/*.log "$E2E_ARTIFACTS"/ 2>/dev/null || true
  fi
  [[ -n $E2E_WORK ]] && rm -rf "$E2E_WORK"
  return 0
}

e2e_init() {
  E2E_NAME=$1
  E2E_ARTIFACTS=$2
  rm -rf "$E2E_ARTIFACTS"
  mkdir -p "$E2E_ARTIFACTS"
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/$E2E_NAME.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  local wm=${E2E_WM:-openbox} wm_bin
  wm_bin=$wm
  [[ $wm == kwin ]] && wm_bin=kwin_x11
  for tool in Xvfb "$wm_bin" xdotool xprop xwininfo xdpyinfo import convert compare od; do
    command -v "$tool" >/dev/null || e2e_fail "required tool '$tool' is not installed (bash tools/deps.sh test installs it)"
  done
  XVFB_SESSION_WM=$wm xvfb_session_start "${E2E_SCREEN:-1280x1024x24}" "$E2E_WORK" ||
    e2e_fail "could not start Xvfb + $wm"
  e2e_log "display $DISPLAY ($wm)"
}

# Checks that leave the program usable are all run and listed together at the end:
#   e2e_check_failed MESSAGE...    # noted, with a screenshot; the script goes on
#   e2e_end_checks                 # fails the test, listing them, when any check failed
E2E_CHECK_FAILURES=()
e2e_check_failed() {
  E2E_CHECK_FAILURES+=("$*")
  echo "  CHECK FAILED: $*" >&2
  timeout 20 import -window root "$E2E_ARTIFACTS/check-${#E2E_CHECK_FAILURES[@]}.png" 2>/dev/null || true
}

e2e_end_checks() {
  ((${#E2E_CHECK_FAILURES[@]} == 0)) && return 0
  printf '  %s\n' "${E2E_CHECK_FAILURES[@]}" >&2
  e2e_fail "${#E2E_CHECK_FAILURES[@]} check(s) failed under ${E2E_WM:-openbox}, listed above"
}

# Everything a failure needs for a post-mortem: what went wrong, what the screen showed.
e2e_fail() {
  E2E_FAILED=1
  echo "FAIL: $E2E_NAME: $*" >&2
  if [[ -n ${DISPLAY:-} && -n $XVFB_SESSION_PID ]]; then
    local shot
    shot=$E2E_ARTIFACTS/failure-$(date +%H%M%S)-$$.png
    if timeout 20 import -window root "$shot" 2>/dev/null; then
      echo "  screen at failure: $shot" >&2
    fi
  fi
  if [[ -n $E2E_WORK && -s $E2E_WORK/app.log ]]; then
    echo "  program output:" >&2
    sed 's/^/    /' "$E2E_WORK/app.log" | tail -n 40 >&2
  fi
  echo "  logs and screenshots: $E2E_ARTIFACTS" >&2
  exit 1
}

e2e_launch() {
  [[ -x $1 ]] || e2e_fail "program not found or not executable: $1"
  # The pointer parked in the screen's lower right corner, off every ring: one that rests where
  # a ring passes while the main window is still being laid out opens that ring's popup.
  local w h
  if read -r w h < <(xdotool getdisplaygeometry 2>/dev/null); then xdotool mousemove $((w - 10)) $((h - 14)); fi
  APP_RC=""
  "$1" "${@:2}" >"$E2E_WORK/app.log" 2>&1 &
  APP_PID=$!
}

e2e_app_running() { kill -0 "$APP_PID" 2>/dev/null; }

# Searches again and again rather than once with --sync: a search fails at once (BadWindow) when
# a window it walks past is destroyed meanwhile, as a program's short-lived windows are while it
# starts and ends.
e2e_find_window() {
  local deadline=$((SECONDS + $1)) found=""
  while :; do
    found=$(timeout 5 xdotool search "${@:2}" 2>/dev/null | head -n 1 || true)
    [[ -n $found ]] || ((SECONDS >= deadline)) || { sleep 0.05; continue; }
    break
  done
  echo "$found"
}

# How many windows `xdotool search ARGS...` finds; asks again twice when it finds none, as a
# search that met a window being destroyed reports none.
e2e_count_windows() {
  local n=0
  for _ in 1 2 3; do
    n=$(xdotool search "$@" 2>/dev/null | wc -l)
    ((n > 0)) && break
    sleep 0.1
  done
  echo "$n"
}

e2e_wait_window() {
  WID=$(e2e_find_window 20 --name '^Setup$')
  if [[ -z $WID ]]; then
    e2e_app_running || { wait "$APP_PID" && APP_RC=0 || APP_RC=$?; }
    e2e_fail "no window titled exactly \"Setup\" appeared within 20 s${APP_RC:+ (program already ended with code $APP_RC)}"
  fi
}

# Waits up to $1 seconds (default 20) for the program to end after $2 (what was done to end it);
# APP_RC gets its exit code.
e2e_wait_exit() {
  local tries=$((${1:-20} * 10))
  while e2e_app_running && ((tries-- > 0)); do
    sleep 0.1
  done
  if e2e_app_running; then
    e2e_fail "program still running ${1:-20} s after ${2:-it was asked to end}"
  fi
  APP_RC=0
  wait "$APP_PID" || APP_RC=$?
  APP_PID=""
}

# Brings the window to the front and gives it the keyboard, so that XTEST key presses reach it.
e2e_activate() {
  timeout 10 xdotool windowactivate --sync "$WID" >/dev/null 2>&1 ||
    e2e_fail "could not activate window $WID"
}

# --- screen pixels and the board photograph's place ------------------------------------------
#   e2e_screenshot [WIN]        # $E2E_WORK/screen.png and .rgb; SCREEN_W, SCREEN_H. With WIN:
#                               # only that window's own pixels, at its place on a black screen
#   e2e_pixel X Y               # "r g b" of the last screenshot at screen (X, Y)
#   e2e_point X Y               # the pointer onto photograph pixel (X, Y)
#   e2e_wait_focus_look WIN X Y # screen pixel (X, Y) of WIN's own pixels near white (FOCUS_SEEN)
#   e2e_frame_extents WIN       # FRAME_L FRAME_R FRAME_T FRAME_B of the window manager's frame
#   e2e_photo_place PW PH       # BOARD_LEFT/TOP (client), PHOTO_X/Y (screen) of a PW x PH photo
#   e2e_ring_crests W H         # the four crests of a W x H ring, "x y" a line
#   e2e_image_rgb PNG; e2e_image_pixel X Y   # pixel (X, Y) of a picture file as "r g b"
#   e2e_read_highlights FILE    # HIGHLIGHTS: each highlight of a description, tab-separated
SCREEN_W=""
SCREEN_H=""
# shellcheck disable=SC2034 # read by the scripts that source this file
PHOTO_X="" PHOTO_Y="" BOARD_LEFT="" BOARD_TOP=""

# A window's own pixels are what the program drew into it, before any compositing window manager
# puts them on the screen (mutter on Xvfb, drawing with software GL, now and then leaves a window's
# old picture on the screen for seconds after the window was drawn again).
e2e_screenshot() {
  local ok=1
  if [[ -n ${1:-} ]]; then
    local info x y sw sh
    info=$(xwininfo -id "$1" 2>/dev/null) && read -r sw sh < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}') &&
      x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info") && y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info") &&
      timeout 20 import -window "$1" "$E2E_WORK/window.png" 2>/dev/null &&
      convert -size "${sw}x$sh" xc:black "$E2E_WORK/window.png" -geometry "+$x+$y" -composite "$E2E_WORK/screen.png" || ok=0
  else
    timeout 20 import -window root "$E2E_WORK/screen.png" 2>/dev/null || ok=0
  fi
  if ((!ok)) || ! convert "$E2E_WORK/screen.png" -depth 8 "rgb:$E2E_WORK/screen.rgb"; then
    e2e_fail "could not take a screenshot${1:+ of window $1}"
  fi
  read -r SCREEN_W SCREEN_H < <(identify -format '%w %h\n' "$E2E_WORK/screen.png")
}

# The real pointer onto pixel (X, Y) of the board photograph (after e2e_photo_place).
e2e_point() { xdotool mousemove $((PHOTO_X + $1)) $((PHOTO_Y + $2)); }

# Up to 3 s for screen pixel (X, Y) of window WIN's own pixels (the program's drawing, not a
# compositor's copy of it) to be near white, each channel >= 230: a ring's crest wearing the focus
# look. FOCUS_SEEN gets the last "r g b" seen; returns 1 when it never was.
FOCUS_SEEN=""
e2e_wait_focus_look() {
  local deadline=$((SECONDS + 3)) r g b
  while :; do
    e2e_screenshot "$1"
    FOCUS_SEEN=$(e2e_pixel "$2" "$3")
    read -r r g b <<<"$FOCUS_SEEN"
    ((r >= 230 && g >= 230 && b >= 230)) && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

e2e_pixel() {
  od -An -tu1 -v -j $((($2 * SCREEN_W + $1) * 3)) -N3 "$E2E_WORK/screen.rgb" | xargs
}

# The ring's crest on the horizontal axis, right side (u = 0.875 there) of a $1 x $2 highlight.
# Prints "x y w" in the highlight's own pixels, w being the ring profile's weight at that pixel.
e2e_ring_crest() {
  awk -v W="$1" -v H="$2" 'BEGIN {
    mx = W - 1; my = H - 1; x = int(0.9375 * mx + 0.5); y = int(my / 2)
    u = x * 2 / mx - 1; v = y * 2 / my - 1; r = sqrt(u * u + v * v)
    w = 1 - 8 * (r > 0.875 ? r - 0.875 : 0.875 - r); print x, y, w }'
}

# The ring's four crests (u or v = 0.875 on the axes: right, left, bottom, top) of a $1 x $2
# highlight, one "x y" a line in the highlight's own pixels.
e2e_ring_crests() {
  awk -v W="$1" -v H="$2" 'BEGIN {
    mx = W - 1; my = H - 1; cx = int(mx / 2); cy = int(my / 2)
    print int(0.9375 * mx + 0.5), cy; print int(0.0625 * mx + 0.5), cy
    print cx, int(0.9375 * my + 0.5); print cx, int(0.0625 * my + 0.5) }'
}

# A picture file's pixels as raw "r g b" bytes for e2e_image_pixel: e2e_image_rgb PNG sets
# IMAGE_RGB (the dump's path) and IMAGE_W.
IMAGE_RGB="" IMAGE_W=""
e2e_image_rgb() {
  IMAGE_RGB=$E2E_WORK/$(basename "$1").rgb
  convert "$1" -depth 8 "rgb:$IMAGE_RGB" || e2e_fail "could not read the picture $1"
  IMAGE_W=$(identify -format '%w' "$1")
}

# Pixel (X, Y) of the picture last dumped by e2e_image_rgb, as "r g b".
e2e_image_pixel() {
  od -An -tu1 -v -j $((($2 * IMAGE_W + $1) * 3)) -N3 "$IMAGE_RGB" | xargs
}

# Each highlight of a board description, one a line, tab-separated: name, left, top, width,
# height, type, radio panel and title (as written, with its "&"); into the array HIGHLIGHTS.
e2e_read_highlights() {
  # shellcheck disable=SC2034 # read by the scripts that source this file
  mapfile -t HIGHLIGHTS < <(awk -v OFS='\t' -v q="'" '
    /: TBoardHighlight/ { inside = 1; name = substr($2, 1, length($2) - 1); type = "htSettings"; panel = ""; next }
    inside && $1 == "Left" { l = $3 } inside && $1 == "Top" { t = $3 }
    inside && $1 == "Width" { w = $3 } inside && $1 == "Height" { h = $3 }
    inside && $1 == "HighlightType" { type = $3 } inside && $1 == "RadioPanel" { panel = $3 }
    inside && $1 == "Title" { title = substr($0, index($0, q) + 1); sub(q "$", "", title) }
    inside && $1 == "end" { print name, l, t, w, h, type, panel, title; inside = 0 }
  ' "$1")
}

# Pixel (x, y) of the board photograph as "r g b", from the dump the script made of it with
# convert "$BOARD" -depth 8 "rgb:$E2E_WORK/board.rgb" ($PHOTO_W wide).
e2e_jpeg_pixel() {
  od -An -tu1 -v -j $((($2 * PHOTO_W + $1) * 3)) -N3 "$E2E_WORK/board.rgb" | xargs
}

# The blend of "r g b" $1 toward $2 by the weight $3, rounded, as a ring blends.
e2e_blend() {
  awk -v p="$1" -v c="$2" -v a="$3" 'BEGIN {
    split(p, P, " "); split(c, C, " ")
    for (i = 1; i <= 3; i++) printf "%s%d", (i > 1 ? " " : ""), int((1 - a) * P[i] + a * C[i] + 0.5) }'
}

# Each channel of "r g b" $1 within $TOLERANCE (set by the script) of $2.
e2e_close_enough() {
  local a b i d
  read -ra a <<<"$1"
  read -ra b <<<"$2"
  ((${#a[@]} == 3 && ${#b[@]} == 3)) || return 1
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    ((d < 0)) && d=$((-d))
    ((d <= TOLERANCE)) || return 1
  done
}

# The window manager sets the extents a moment after it frames the window: waits up to 10 s.
e2e_frame_extents() {
  local extents="" deadline=$((SECONDS + 10))
  until [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || ((SECONDS >= deadline)); do
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || sleep 0.1
  done
  [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] ||
    e2e_fail "the window manager set no _NET_FRAME_EXTENTS on window $1 within 10 s"
  IFS=, read -r FRAME_L FRAME_R FRAME_T FRAME_B <<<"$extents"
}

# The board image centres itself on the main window's outer frame (integer halves), below the
# menu bar; the client area starts at the first pure white row under the window's top. Uses the
# last screenshot and $WID; returns 1 while no white row is seen (nothing painted yet).
# shellcheck disable=SC2034 # PHOTO_X, PHOTO_Y are the caller's
e2e_photo_place() {
  local info win_x win_y win_w win_h y client_top=""
  info=$(xwininfo -id "$WID" 2>&1) || e2e_fail "xwininfo could not read window $WID: $info"
  win_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  win_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  win_w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  win_h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  e2e_frame_extents "$WID"
  for ((y = win_y; y < win_y + 200 && y < SCREEN_H; y++)); do
    if [[ $(e2e_pixel $((win_x + 5)) "$y") == "255 255 255" ]]; then
      client_top=$y
      break
    fi
  done
  [[ -n $client_top ]] || return 1
  BOARD_LEFT=$(((win_w + FRAME_L + FRAME_R - $1) / 2))
  BOARD_TOP=$(((win_h + FRAME_T + FRAME_B - $2) / 2))
  PHOTO_X=$((win_x + BOARD_LEFT))
  PHOTO_Y=$((client_top + BOARD_TOP))
}

# Opens a menu of the main window's menu bar from the keyboard (Alt+$1; $2 names the menu) and
# waits for its popup, so that the key that chooses from it is not typed into the window.
e2e_open_menu() {
  e2e_activate
  local before deadline
  before=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
  xdotool key "alt+$1"
  deadline=$((SECONDS + 10))
  until (($(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l) > before)); do
    ((SECONDS < deadline)) || e2e_fail "Alt+${1^^} did not open the $2 menu"
    sleep 0.05
  done
}

# The titles of the program's visible windows, quoted, for failure messages.
e2e_visible_titles() {
  local w names=()
  for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    names+=("\"$(xdotool getwindowname "$w" 2>/dev/null)\"")
  done
  echo "${names[*]:-none}"
}

# Ends the program through File > Exit typed on the keyboard (Alt+F, E) and expects exit code 0.
e2e_exit_through_file_menu() {
  e2e_open_menu f File
  xdotool key e
  e2e_wait_exit 20 "Alt+F, E (File > Exit)"
  ((APP_RC == 0)) || e2e_fail "File > Exit ended the program with exit code $APP_RC, expected 0"
}

# --- the help window that the real program opens by itself shortly after it starts ---------
HELP_TITLE="Instructions for Settings utility"

# Waits up to $1 seconds (default 20) for the visible help window; HELP_WID gets it.
e2e_wait_help_window() {
  HELP_WID=$(e2e_find_window "${1:-20}" --onlyvisible --name "^$HELP_TITLE\$")
  [[ -n $HELP_WID ]] || e2e_fail "the help window \"$HELP_TITLE\" did not appear within ${1:-20} s"
}

# Whether no window titled $1 is visible within $2 seconds.
e2e_window_gone_within() {
  local deadline=$((SECONDS + $2))
  while [[ -n $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Waits up to 10 s until no window titled $1 is visible.
e2e_wait_window_gone() {
  e2e_window_gone_within "$1" 10 || e2e_fail "the window \"$1\" is still visible 10 s after $2"
}

# Closes the help window from the window manager (Alt+F4), which only hides it and starts no tour,
# so that a test of something else finds the main window uncovered.
e2e_close_help_window() {
  e2e_wait_help_window
  timeout 10 xdotool windowactivate --sync "$HELP_WID" >/dev/null 2>&1 ||
    e2e_fail "could not activate the help window $HELP_WID"
  xdotool key alt+F4
  # Now and then an Alt+F4 sent right after the start goes unanswered (the window stays active
  # and shown; not understood yet). This only clears the way for other tests, so a second one
  # is sent, and said.
  if ! e2e_window_gone_within "$HELP_TITLE" 3; then
    e2e_log "the help window was still shown 3 s after Alt+F4: activated and Alt+F4 again"
    timeout 10 xdotool windowactivate --sync "$HELP_WID" >/dev/null 2>&1 || true
    xdotool key alt+F4
  fi
  e2e_wait_window_gone "$HELP_TITLE" "Alt+F4 on it"
}

# The dark pixels (each channel below 64) in the screen rectangle X Y W H of the last
# e2e_screenshot: "COUNT LEFT RIGHT", LEFT and RIGHT being the first and last column holding one
# relative to X (-1 -1 when there is none).
e2e_dark_extent() {
  convert "$E2E_WORK/screen.png" -crop "$3x$4+$1+$2" +repage -depth 8 rgb:- | od -An -tu1 -v -w3 |
    awk -v w="$3" '{ if ($1 < 64 && $2 < 64 && $3 < 64) { x = (NR - 1) % w; n++; if (l == "" || x < l) l = x; if (x > r) r = x } }
      END { if (n) print n, l, r; else print 0, -1, -1 }'
}

# --- window-manager state of one window -----------------------------------------------------
#   e2e_geometry WIN        # "x y w h" of the inside (client) of WIN on the screen
#   e2e_outer WIN           # "x y w h" of WIN's outer frame (its inside grown by _NET_FRAME_EXTENTS)
#   e2e_wm_state WIN        # WM_STATE of WIN: Normal, Iconic, Withdrawn, or "none"
#   e2e_transient_for WIN   # the window WM_TRANSIENT_FOR of WIN names, as 0x..., or "none"
#   e2e_wait_active WIN S   # up to S seconds for WIN to be the active window; ACTIVE gets the last seen
#   e2e_maximise WIN        # the window manager maximises WIN (1: it refused within 3 s)
#   e2e_maximised WIN       # whether WIN is maximised
#   e2e_tell_frame_extents WIN L R T B  # the window manager's word of a new frame around WIN
#   e2e_wm_close WIN        # the window manager closes WIN; waits until it is unmapped
e2e_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>&1) || e2e_fail "xwininfo could not read window $1: $info"
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/^ *Width: *//p' <<<"$info") $(sed -n 's/^ *Height: *//p' <<<"$info")"
}

e2e_outer() {
  local x y w h
  read -r x y w h < <(e2e_geometry "$1")
  e2e_frame_extents "$1"
  echo "$((x - FRAME_L)) $((y - FRAME_T)) $((w + FRAME_L + FRAME_R)) $((h + FRAME_T + FRAME_B))"
}

e2e_wm_state() {
  local state
  state=$(xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p')
  echo "${state:-none}"
}

e2e_transient_for() {
  local id
  id=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # *//p')
  echo "${id:-none}"
}

# Asks the window manager to maximise WIN, as its title bar's button does, and waits up to 3 s for
# the state; returns 1 when the window manager did not maximise it (some refuse for some windows).
e2e_maximise() {
  wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz
  local deadline=$((SECONDS + 3))
  until e2e_maximised "$1"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

e2e_maximised() { [[ $(xprop -id "$1" _NET_WM_STATE 2>/dev/null) == *MAXIMIZED_VERT* ]]; }

# Tells WIN's program that its frame is LEFT RIGHT TOP BOTTOM wide, as the window manager does
# when it changes the frame (_NET_FRAME_EXTENTS); the frame it draws stays as it is.
#   e2e_tell_frame_extents WIN LEFT RIGHT TOP BOTTOM
e2e_tell_frame_extents() {
  xprop -id "$1" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS "$2, $3, $4, $5" ||
    e2e_fail "xprop could not set _NET_FRAME_EXTENTS on window $1"
}

# Closes WIN through the window manager (its close button) and waits up to 5 s until it is unmapped.
e2e_wm_close() {
  wmctrl -i -c "$1"
  local deadline=$((SECONDS + 5))
  while [[ $(e2e_wm_state "$1") == Normal || $(e2e_wm_state "$1") == Iconic ]]; do
    ((SECONDS < deadline)) || e2e_fail "the window manager's close of $(e2e_describe_window "$1") left it shown 5 s later"
    sleep 0.05
  done
}

ACTIVE=""
e2e_wait_active() {
  local deadline=$((SECONDS + $2))
  while :; do
    ACTIVE=$(xdotool getactivewindow 2>/dev/null || true)
    [[ $ACTIVE == "$1" ]] && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# One window: its title and what the window manager says of it, for failure messages and findings.
e2e_describe_window() {
  printf '0x%x "%s" WM_STATE %s, transient for %s, %s, outer %s' "$1" \
    "$(xdotool getwindowname "$1" 2>/dev/null)" "$(e2e_wm_state "$1")" "$(e2e_transient_for "$1")" \
    "$(xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed 's/.*= *//; s/_NET_WM_STATE_//g')" "$(e2e_outer "$1")"
}

# --- the guide designer (qx8840-guide design) -----------------------------------------------
#   e2e_wait_title WIN REGEX SECONDS WHAT  # up to SECONDS for WIN's title to match REGEX
#   e2e_designer_canvas                    # CANVAS_X, CANVAS_Y: the board canvas's top left on the
#                                          # screen, from the last screenshot of $WID
#   e2e_wait_designer_canvas               # the same, waited for (10 s) and proved by a pixel of
#                                          # the real photograph (needs board.rgb, PHOTO_W)
#   e2e_drag X1 Y1 X2 Y2                   # the real pointer drags with button 1, in steps
e2e_wait_title() {
  local deadline=$((SECONDS + $3)) title=""
  while :; do
    title=$(xdotool getwindowname "$1" 2>/dev/null || true)
    [[ $title =~ $2 ]] && return 0
    ((SECONDS < deadline)) || e2e_fail "after $4 the window's title is \"$title\", not matching /$2/ within $3 s"
    sleep 0.05
  done
}

# The canvas shows the main window's white inside at 100 %, centred in a darker scroll area. From
# the window's middle (the photograph) leftwards to the inside's white margin and on to its left
# edge, then up the white margin to the top edge. Returns 1 when no such edge is seen.
# shellcheck disable=SC2034 # CANVAS_X, CANVAS_Y are the caller's
e2e_designer_canvas() {
  local wx wy ww wh x y row
  read -r wx wy ww wh < <(e2e_geometry "$WID")
  row=$((wy + wh / 2))
  x=$((wx + ww / 2))
  while ((x > wx)) && [[ $(e2e_pixel "$x" "$row") != "255 255 255" ]]; do ((x--)); done
  while ((x > wx)) && [[ $(e2e_pixel "$((x - 1))" "$row") == "255 255 255" ]]; do ((x--)); done
  ((x > wx)) || return 1
  CANVAS_X=$x
  y=$row
  while ((y > wy)) && [[ $(e2e_pixel "$((CANVAS_X + 130))" "$((y - 1))") == "255 255 255" ]]; do ((y--)); done
  ((y > wy)) || return 1
  CANVAS_Y=$y
}

# The canvas at 100 %, with the real description's board image at 142,2 of the main window's
# inside: its photograph pixel 300,400, under no ring or popup, must be on the screen there.
e2e_wait_designer_canvas() {
  local deadline=$((SECONDS + 10))
  until e2e_screenshot "$WID" && e2e_designer_canvas &&
    TOLERANCE=8 e2e_close_enough "$(e2e_pixel $((CANVAS_X + 142 + 300)) $((CANVAS_Y + 2 + 400)))" "$(e2e_jpeg_pixel 300 400)"; do
    ((SECONDS < deadline)) || e2e_fail "the designer's board canvas was not found with the photograph at its place"
    sleep 0.2
  done
}

e2e_drag() {
  local i
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
    sleep 0.03
  done
  sleep 0.1
  xdotool mouseup 1
}
