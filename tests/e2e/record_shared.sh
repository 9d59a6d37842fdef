#!/bin/bash
# How schools share a record, played by pupils who are not root (recordgame, the window's
# start-up and end by "Esci"):
#   readonly    a teacher's record folder the pupil may not write into, holding record
#               files the pupil may write: saved in place; neither writable: refused
#   class       a class folder like /tmp (sticky, everyone's), holding the school's record
#               files, into which each pupil's record files link
#   sticky      the record folder itself sticky, shared by several accounts
#   hard        record files that are hard links to a class's files, group-shared
#   unfinished  a save stopped half way whose files the pupil may no longer write
# A new record is written into the files themselves: they keep their owner, group, mode
# and links, and nothing is left beside them or beside the links.
# Usage: record_shared.sh RECORDGAME
set -u
game=$1

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
note() { printf '%s\n' "$*" >&2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/record-shared.XXXXXX") || fail "no temporary folder"
trap '[ -n "${KEEP:-}" ] || { chmod -R u+w "$work"; rm -rf "$work"; }' EXIT
. "$(dirname "$0")/pupil.sh"
pupil_setup

said() { tr '\n' ' ' <"$work/err"; }
saved() { [ "$STATUS" -eq 0 ] && grep -qx saved "$work/out" || fail "$1: not saved (status $STATUS: $(said))"; }
shows() { grep -qxF "$2" "$work/out" || fail "$1: the start-up showed $(grep -F '|' "$work/out"), not $2"; }
owner() { stat -c '%U:%G %a %h' "$@" | tr '\n' ' '; }
record_folder() { echo "$1/Corvane/Velmora"; }
# A class folder like /tmp holding the school's record, root:users 0666, and a data folder
# for each pupil whose record files link into it. Usage: class_with_links CLASS DATA
class_with_links() {
    class="$work/$1"
    mkdir -m 1777 "$class"
    printf '5\r\n' >"$class/figX.txt"
    printf 'Old\r\n' >"$class/nfigX.txt"
    chown root:users "$class/figX.txt" "$class/nfigX.txt"
    chmod 666 "$class/figX.txt" "$class/nfigX.txt"
    local n own
    for n in 1 2; do
        own=$(record_folder "$work/pupil$n/$2")
        mkdir -p "$own"
        ln -s "$class/figX.txt" "$own/figX.txt"
        ln -s "$class/nfigX.txt" "$own/nfigX.txt"
        pupil_own "$n" "$work/pupil$n/$2"
    done
}

# ---- readonly
data_home="$work/school"
dir=$(record_folder "$data_home")
mkdir -p "$dir"
printf '5\r\n' >"$dir/figX.txt"
printf 'Alessandra\r\n' >"$dir/nfigX.txt"
pupil_own 1 "$dir/figX.txt" "$dir/nfigX.txt"
chmod 555 "$dir"
pupil_play 1 save Bruno 7
saved "readonly"
pair_is "$dir" 7 Bruno || fail "readonly: the files hold '$(od -An -c "$dir/figX.txt")' and '$(od -An -c "$dir/nfigX.txt")'"
holds_only "$dir" figX.txt nfigX.txt || fail "readonly: the folder holds $(ls -A "$dir" | tr "\n" " ")"
if [ "$PUPILS_DIFFER" = 1 ]; then
    chown root:root "$dir/figX.txt" "$dir/nfigX.txt"
    chmod 644 "$dir/figX.txt" "$dir/nfigX.txt"
else
    chmod 444 "$dir/figX.txt" "$dir/nfigX.txt"
fi
pupil_play 1 save Carla 9
[ "$STATUS" -eq 1 ] && grep -q "Errore di run-time '70'" "$work/err" ||
    fail "readonly: read-only files were not refused (status $STATUS: $(said))"
pair_is "$dir" 7 Bruno || fail "readonly: the read-only files were changed"
note "readonly: saved in place; read-only files refused"

if [ "$PUPILS_DIFFER" = 0 ]; then
    note "SKIP the rest: it needs pupils other than the user running the test (run as root)"
    exit 0
fi

# ---- class: /tmp-like class folder, the school's files, links from each pupil's folder
class_with_links class data
data_home="$work/pupil1/data"
pupil_play 1 save Bruno 7
saved "class"
data_home="$work/pupil2/data"
pupil_play 2 save Carla 9
saved "class, the second pupil"
shows "class, the second pupil" '7\r\n|Bruno\r\n'
pair_is "$class" 9 Carla || fail "class: the class's files hold '$(od -An -c "$class/figX.txt")' '$(od -An -c "$class/nfigX.txt")'"
[ "$(owner "$class/figX.txt" "$class/nfigX.txt")" = "root:users 666 1 root:users 666 1 " ] ||
    fail "class: the class's files are now $(owner "$class/figX.txt" "$class/nfigX.txt")"
holds_only "$class" figX.txt nfigX.txt || fail "class: the class folder holds $(ls -A "$class" | tr "\n" " ")"
for n in 1 2; do
    own=$(record_folder "$work/pupil$n/data")
    [ -L "$own/figX.txt" ] && [ -L "$own/nfigX.txt" ] || fail "class: pupil $n's links were replaced"
    holds_only "$own" figX.txt nfigX.txt || fail "class: pupil $n's folder holds $(ls -A "$own" | tr "\n" " ")"
done
pupil_play 1 start Dario 0
[ "$STATUS" -eq 0 ] || fail "class: the next start failed (status $STATUS: $(said))"
note "class: saved through the links into the sticky class folder"

# ---- sticky: one data folder for several accounts, itself sticky
data_home="$work/shared-data"
dir=$(record_folder "$data_home")
mkdir -p "$dir" && chmod 1777 "$data_home" "$data_home/Corvane" "$dir"
printf '5\r\n' >"$dir/figX.txt"
printf 'Old\r\n' >"$dir/nfigX.txt"
chmod 666 "$dir/figX.txt" "$dir/nfigX.txt"
pupil_play 1 save Bruno 7
saved "sticky"
pupil_play 2 save Carla 9
saved "sticky, the second pupil"
pupil_play 1 save Dario 11
saved "sticky, the first pupil again"
pair_is "$dir" 11 Dario || fail "sticky: the files hold '$(od -An -c "$dir/figX.txt")' '$(od -An -c "$dir/nfigX.txt")'"
[ "$(owner "$dir/figX.txt")" = "root:root 666 1 " ] || fail "sticky: the score file is now $(owner "$dir/figX.txt")"
holds_only "$dir" figX.txt nfigX.txt || fail "sticky: the folder holds $(ls -A "$dir" | tr "\n" " ")"
note "sticky: two accounts saved in turn in the shared record folder"

# ---- hard: a pupil's record files are hard links to the class's, shared by the group
class="$work/class-hard"
mkdir -m 2775 "$class" && chgrp users "$class"
printf '5\r\n' >"$class/figX.txt"
printf 'Alessandra\r\n' >"$class/nfigX.txt"
chown root:users "$class/figX.txt" "$class/nfigX.txt"
chmod 664 "$class/figX.txt" "$class/nfigX.txt"
data_home="$work/pupil1/hard"
own=$(record_folder "$data_home")
mkdir -p "$own"
ln "$class/figX.txt" "$own/figX.txt" && ln "$class/nfigX.txt" "$own/nfigX.txt"
pupil_own 1 "$data_home"
chown root:users "$own/figX.txt" "$own/nfigX.txt"
before=$(stat -c %i "$class/figX.txt" "$class/nfigX.txt" | tr '\n' ' ')
pupil_play 1 save Bruno 7
saved "hard"
pair_is "$class" 7 Bruno || fail "hard: the class's files hold '$(od -An -c "$class/figX.txt")' '$(od -An -c "$class/nfigX.txt")'"
[ "$(stat -c %i "$own/figX.txt" "$own/nfigX.txt" | tr '\n' ' ')" = "$before" ] || fail "hard: the pupil's files are no longer the class's"
[ "$(owner "$class/figX.txt" "$class/nfigX.txt")" = "root:users 664 2 root:users 664 2 " ] ||
    fail "hard: the class's files are now $(owner "$class/figX.txt" "$class/nfigX.txt")"
holds_only "$own" figX.txt nfigX.txt || fail "hard: the pupil's folder holds $(ls -A "$own" | tr "\n" " ")"
note "hard: saved into the class's files, owner, group, mode and links kept"

# ---- unfinished: a pupil's save stopped once its journal was written; another pupil has
# saved a record into the class's files since. The journal must not undo that record, nor
# stop the game from starting.
class_with_links class-unfinished unfinished
data_home="$work/pupil1/unfinished"
own=$(record_folder "$data_home")
as_pupil 1
echo 0 | "${AS_PUPIL[@]}" env HOME="$work/pupil1" XDG_RUNTIME_DIR="$work/pupil1/runtime" XDG_DATA_HOME="$data_home" \
    QT_QPA_PLATFORM=offscreen VELMORA_SLOW_DISK_MS=400 "$game" save Bruno 7 >/dev/null 2>&1 &
stopped=$!
for _ in $(seq 1000); do [ -e "$own/.replacing" ] && break; sleep 0.01; done
kill -KILL "$stopped"; wait "$stopped" 2>/dev/null
[ -e "$own/.replacing" ] || fail "unfinished: the save was not seen to write its journal"
pair_is "$class" 5 Old || fail "unfinished: the stopped save had already written the files"
data_home="$work/pupil2/unfinished"
pupil_play 2 save Carla 9
saved "unfinished, the other pupil"
data_home="$work/pupil1/unfinished"
for run in 1 2; do
    pupil_play 1 start Dario 0
    [ "$STATUS" -eq 0 ] || fail "unfinished: start $run failed (status $STATUS: $(said))"
    shows "unfinished, start $run" '9\r\n|Carla\r\n'
done
pair_is "$class" 9 Carla || fail "unfinished: the other pupil's record was undone"
holds_only "$own" .replacing.unfinished figX.txt nfigX.txt || fail "unfinished: the folder holds $(ls -A "$own" | tr "\n" " ")"
note "unfinished: set aside, the later record kept, and the game starts"
