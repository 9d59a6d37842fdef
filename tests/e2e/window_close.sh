#!/bin/bash
# A game that has beaten the stored record, closed by the window manager (neither Esci
# nor the end of the countdown): the program ends at once, shows no box, and leaves both
# record files byte for byte as they were.
# Usage: window_close.sh VELMORA_EXECUTABLE
. "$(dirname "$0")/lib.sh"
VELMORA=$1
e2e_start
dir=$(record_dir)
mkdir -p "$dir"
printf '0\r\n' >"$dir/figX.txt"
printf 'Anna\r\n' >"$dir/nfigX.txt"
cp -p "$dir/figX.txt" "$dir/nfigX.txt" "$E2E_WORK/"

app_begin Mario
wait_note
click_answer "$NOTE"
wait_window '^Velmora$'; press_return "$WIN"          # Bravo è esatto: 1 against the stored 0
wait_active "$MAIN"
xdotool key alt+F4                                    # openbox asks the window to close
expect_no_window . 3000
app_wait_exit 2000
[ "$APP_STATUS" -eq 0 ] || fail "exit status $APP_STATUS after the window was closed, expected 0"
for f in figX.txt nfigX.txt; do
    cmp -s "$E2E_WORK/$f" "$dir/$f" || fail "$f holds '$(od -An -c "$dir/$f" | tr -s ' ')', expected '$(od -An -c "$E2E_WORK/$f" | tr -s ' ')'"
done
[ "$(ls -A "$dir" | tr '\n' ' ')" = "figX.txt nfigX.txt " ] || fail "left in the record folder: $(ls -A "$dir" | tr '\n' ' ')"
note "a record game closed by the window manager, in $SECONDS s"
