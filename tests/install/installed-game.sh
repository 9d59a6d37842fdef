#!/bin/bash
# Installs the build into a temporary prefix, below a folder named in letters that
# Windows-1252 does not have, and plays the installed game on a private desktop up to its
# first note: the install must hold all the program needs, and the program must find its
# sounds in a folder of any name.
# Usage: installed-game.sh BUILD_DIR
. "$(dirname "$0")/../e2e/lib.sh"
build=$1
e2e_start
prefix="$E2E_WORK/Дмитрий/velmora"

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/velmora lib/velmora/velmora lib/velmora/suoni/1A.wav lib/velmora/suoni/no.wav \
         lib/velmora/7.wav share/applications/velmora.desktop share/icons/hicolor/scalable/apps/velmora.svg \
         share/icons/hicolor/16x16/apps/velmora.png share/icons/hicolor/48x48/apps/velmora.png \
         share/icons/hicolor/256x256/apps/velmora.png; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done

# The source and build trees are out of reach: the game runs from the prefix alone.
cd "$E2E_WORK" || fail "no working folder"
VELMORA="$prefix/bin/velmora"
app_begin Mario
wait_note
wait_sounds 0 1
[ "$(cut -d ' ' -f 2- "$E2E_WORK/sounds.log")" = "$prefix/lib/velmora/suoni/${NOTE}A.wav" ] ||
    fail "the first note came from elsewhere: $(cat "$E2E_WORK/sounds.log")"
note "the installed game plays its first note from $prefix"
