#!/bin/bash
# qx8840-guide check as a user runs it: the real description without error, its one warning
# failing only with --strict, a damaged copy with its place and status 1, an unreadable file
# and wrong arguments with status 2.
# Usage: check_tool.sh QX8840_GUIDE ASSETS_DIR
set -u
tool=$1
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
expect "help" 0 '^Usage: qx8840-guide check \[--strict\] FILE' -- "$tool" --help

mkdir "$work/damaged"
cp "$assets/board.jpg" "$work/damaged/"
sed 's/^      Title = .&USB Connector.$/      Title = '"''"'/' "$assets/MainForm.form" >"$work/damaged/MainForm.form"
line=$(grep -n "^      Title = ''$" "$work/damaged/MainForm.form" | cut -d: -f1)
expect "damaged copy" 1 "^$work/damaged/MainForm.form:$line:7: error: highlight USBHighlight has no title" -- \
  "$tool" check "$work/damaged/MainForm.form"
# The tool's own noise stays out of the way: nothing on standard error for a clean run.
noise=$("$tool" check "$work/MainForm.form" 2>&1 >/dev/null | grep -v '^QStandardPaths: ')
if [ -n "$noise" ]; then
  echo "FAIL standard error of a check: $noise" | head -5
  failures=$((failures + 1))
else
  echo "ok   quiet standard error"
fi

expect "unreadable file" 2 "^$work/none.form: error: cannot be read: no such file$" -- "$tool" check "$work/none.form"
expect "no file" 2 '^qx8840-guide check: no description given$' -- "$tool" check
expect "unknown option" 2 "^qx8840-guide check: unknown option '--fix'$" -- "$tool" check --fix "$work/MainForm.form"
expect "unknown command" 2 "^qx8840-guide: unknown command 'verify'$" -- "$tool" verify

exit $((failures > 0))
