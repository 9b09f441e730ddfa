#!/bin/bash
# qx8840-guide check as a user runs it: the real description without error, its one warning
# failing only with --strict, a damaged copy with its place and status 1, an unreadable file
# and wrong arguments with status 2; the description through a pipe, a FIFO, process
# substitution and standard input; output that cannot be written; no noise where there is no
# session (no XDG_RUNTIME_DIR).
# Usage: check_tool.sh QX8840_GUIDE ASSETS_DIR
set -u
tool=$(realpath "$1")
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS PATTERN -- COMMAND...: the command's status and a line of its output.
expect() {
  local name=$1 status=$2 pattern=$3
  shift 4
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" != "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc (expected $status), output:"
    sed 's/^/  /' <<<"$out" | head -20
    echo "  expected a line matching: $pattern"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

cp "$assets/MainForm.form" "$assets/board.jpg" "$work/"
# The real description: no error; its pull-up text needs the popup's scroll bar (a warning).
expect "real description" 0 '^1 description checked: 0 errors, 1 warning$' -- "$tool" check "$work/MainForm.form"
expect "its warning" 0 "^$work/MainForm.form:[0-9]+:5: warning: the text of PullHighlight's popup is longer than its box" -- \
  "$tool" check "$work/MainForm.form"
expect "warning with --strict" 1 '^1 description checked: 0 errors, 1 warning$' -- "$tool" check --strict "$work/MainForm.form"
expect "help" 0 '^Usage: qx8840-guide check \[--strict\] \[--frame FRAME\] FILE' -- "$tool" check --help
expect "top help" 0 '^  check FILE\.\.\. +report every problem' -- "$tool" --help
expect "--strict before the command" 1 '^1 description checked: 0 errors, 1 warning$' -- "$tool" --strict check "$work/MainForm.form"

mkdir "$work/damaged"
cp "$assets/board.jpg" "$work/damaged/"
sed 's/^      Title = .&USB Connector.$/      Title = '"''"'/' "$assets/MainForm.form" >"$work/damaged/MainForm.form"
line=$(grep -n "^      Title = ''$" "$work/damaged/MainForm.form" | cut -d: -f1)
expect "damaged copy" 1 "^$work/damaged/MainForm.form:$line:7: error: highlight USBHighlight has no title" -- \
  "$tool" check "$work/damaged/MainForm.form"
# The tool's own noise stays out of the way: nothing on standard error for a clean run, also
# where there is no session (ssh, cron: no XDG_RUNTIME_DIR).
noise=$(env -u XDG_RUNTIME_DIR "$tool" check "$work/MainForm.form" 2>&1 >/dev/null)
if [ -n "$noise" ]; then
  echo "FAIL standard error of a check: $noise" | head -5
  failures=$((failures + 1))
else
  echo "ok   quiet standard error"
fi

# The description read once, however it comes; its photograph from the current folder when it
# stands in none (standard input, a descriptor of the shell's).
warning_at=$("$tool" check "$work/MainForm.form" | sed -n "s|^$work/MainForm.form:\([0-9]*\):5: warning: .*|\1|p")
expect "standard input as -" 0 "^-:$warning_at:5: warning: the text of PullHighlight's popup" -- \
  bash -c 'cd "$1" && cat MainForm.form | "$2" check -' _ "$work" "$tool"
expect "a pipe as /dev/stdin" 0 '^1 description checked: 0 errors, 1 warning$' -- \
  bash -c 'cd "$1" && cat MainForm.form | "$2" check /dev/stdin' _ "$work" "$tool"
expect "process substitution" 0 '^1 description checked: 0 errors, 1 warning$' -- \
  bash -c 'cd "$1" && "$2" check <(cat MainForm.form)' _ "$work" "$tool"
mkfifo "$work/fifo.form"
(timeout 30 cat "$work/MainForm.form" >"$work/fifo.form" &)
expect "a FIFO beside the photograph" 0 '^1 description checked: 0 errors, 1 warning$' -- "$tool" check "$work/fifo.form"
# A fault through a pipe is the real one, at its place, not the end of an emptied text.
expect "a damaged description through a pipe" 1 "^-:$line:7: error: highlight USBHighlight has no title" -- \
  bash -c 'cd "$1" && cat "$3" | "$2" check -' _ "$work" "$tool" "$work/damaged/MainForm.form"

expect "a preview from standard input" 0 '^preview: [0-9]+ pictures and index.html written to preview$' -- \
  bash -c 'cd "$1" && cat MainForm.form | "$2" preview - -o preview 2>/dev/null' _ "$work" "$tool"

# Output that cannot be written is no success.
expect "report to a full disk" 1 '^qx8840-guide: write error: No space left on device$' -- \
  bash -c '"$1" check "$2" >/dev/full' _ "$tool" "$work/MainForm.form"
expect "help to a full disk" 1 '^qx8840-guide: write error: No space left on device$' -- \
  bash -c '"$1" --help >/dev/full' _ "$tool"

expect "unreadable file" 2 "^$work/none.form: error: cannot be read: no such file$" -- "$tool" check "$work/none.form"
expect "no file" 2 '^qx8840-guide check: no description given$' -- "$tool" check
expect "unknown option" 2 "^qx8840-guide check: unknown option '--fix'$" -- "$tool" check --fix "$work/MainForm.form"
expect "unknown command" 2 "^qx8840-guide: unknown command 'verify' \\(the commands are check, preview and design\\)$" -- "$tool" verify
expect "a screen too small" 2 "^qx8840-guide preview: --screen 10x10 is smaller than 640x480" -- \
  "$tool" preview "$work/MainForm.form" -o "$work/preview" --screen 10x10

exit $((failures > 0))
