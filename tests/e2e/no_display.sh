#!/bin/bash
# With no display to open, the program says so in one line on stderr and ends with status
# 1: with none set, and with one that nothing serves.
# Usage: no_display.sh VELMORA_EXECUTABLE
. "$(dirname "$0")/lib.sh"
VELMORA=$1
desktop_new nodisplay || fail "no temporary folder"
trap desktop_stop EXIT

# Usage: expect_no_display DESCRIPTION [VARIABLE=VALUE...]
expect_no_display() {
    local what=$1 status lines
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=it_IT.UTF-8 "$@" \
        timeout 30 "$VELMORA" >/dev/null 2>"$DESKTOP_DIR/err"
    status=$?
    lines=$(wc -l <"$DESKTOP_DIR/err")
    note "$what: status $status, stderr: $(cat "$DESKTOP_DIR/err")"
    [ "$status" -eq 1 ] || fail "$what: exit status $status, expected 1"
    [ "$lines" -eq 1 ] || fail "$what: $lines lines on stderr, expected one"
    grep -q 'display' "$DESKTOP_DIR/err" || fail "$what: stderr does not speak of the display"
}

expect_no_display "no DISPLAY"
# A display number with no server behind it.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
expect_no_display "DISPLAY=:$n, served by nothing" DISPLAY=":$n"
