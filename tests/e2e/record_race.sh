#!/bin/bash
# Games sharing one record, each a real process (recordgame) of a pupil, on a slow disk
# where every sync, link and rename takes longer, so that the moments between the steps
# of a save are wide:
#   class     a class ends at once: eight games with different scores save at the same
#             moment, on a disk as slow as a network share (50-100 ms a call), in a record
#             folder that two accounts share, then each through links from a folder of its
#             own into the class's. No game may fail, the best score must stand with its
#             name, and nothing but the record files may stay.
#   starting  a game starts while another saves: it reads the old pair or the new one.
#   killed    a game is killed (SIGKILL) while it saves, then another starts: the old or
#             the new pair, whole, and nothing left beside it.
# Usage: record_race.sh RECORDGAME
set -u
game=$1

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
note() { printf '%s\n' "$*" >&2; }
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
work=$(mktemp -d "${TMPDIR:-/tmp}/record-race.XXXXXX") || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/pupil.sh"
pupil_setup
mkfifo "$work/never" && exec {never}<>"$work/never"
# Sleeps until the moment MS (ms since the epoch) without starting a process.
sleep_until() {
    local left=$(($1 - $(now_ms))) t
    [ "$left" -gt 0 ] || return 0
    printf -v t '%d.%03d' $((left / 1000)) $((left % 1000))
    read -r -t "$t" -u "$never" || true
}

# The record folder that two accounts share (sticky, like /tmp), and the class's folder
# into which the pupils' own record folders link.
shared_home="$work/shared"
shared=$shared_home/Corvane/Velmora
class="$work/class"
mkdir -p "$shared" "$class" && chmod 1777 "$shared_home" "$shared_home/Corvane" "$shared" "$class"
seed() { # FOLDER: the old record, the school's files
    rm -f "$1"/* "$1"/.[!.]*
    printf '5\r\n' >"$1/figX.txt"
    printf 'Old\r\n' >"$1/nfigX.txt"
    chmod 666 "$1/figX.txt" "$1/nfigX.txt"
}
outcome() { # FOLDER
    local score
    for score in 5 6 7 8 9 10 11 12 13; do
        pair_is "$1" "$score" "$(name_of "$score")" && { echo "$score"; return; }
    done
    echo "MIXED: figX.txt '$(od -An -c "$1/figX.txt" | tr -s ' ')', nfigX.txt '$(od -An -c "$1/nfigX.txt" | tr -s ' ')'"
}
name_of() { [ "$1" = 5 ] && echo Old || echo "Pupil$1"; }
leftovers() { ls -A "$1" | grep -v -x -e figX.txt -e nfigX.txt | tr '\n' ' '; }

# Starts a game of pupil N in the background (its pid in PID) and waits until it is ready
# for its moment. Usage: game ID N DATA_HOME start|save NAME SCORE
declare -A moment_fd
game() {
    local id=$1 n=$2 home=$3 fd deadline=$(($(now_ms) + 30000))
    shift 3
    rm -f "$work/$id.in" && mkfifo "$work/$id.in"
    as_pupil "$n"
    "${AS_PUPIL[@]}" env HOME="$work/pupil$n" XDG_RUNTIME_DIR="$work/pupil$n/runtime" XDG_DATA_HOME="$home" \
        VELMORA_SLOW_DISK_MS="$SLOW" "$game" "$@" <"$work/$id.in" >"$work/$id.out" 2>"$work/$id.err" &
    PID=$!
    exec {fd}>"$work/$id.in"
    moment_fd[$id]=$fd
    until grep -qx ready "$work/$id.out"; do
        kill -0 "$PID" 2>/dev/null || fail "game $id ended before it was ready: $(said "$id")"
        [ "$(now_ms)" -lt "$deadline" ] || fail "game $id was not ready within 30 s"
        sleep_until $(($(now_ms) + 5))
    done
}
# Gives a ready game its moment. Usage: go ID MOMENT
go() {
    local fd=${moment_fd[$1]}
    echo "$2" >&"$fd"
    exec {fd}>&-
}
# A moment a little ahead, when every game has been given it.
soon() { echo $(($(now_ms) + 20)); }
confirmed() { grep -qx saved "$work/$1.out"; }
said() { tr '\n' ' ' <"$work/$1.err"; }

faults=""
fault() { faults="$faults
  $*"; }

# Eight games end at once, scores 6 to 13 in a shuffled order. Usage: class_ends WHAT
# (WHAT: "shared", all in the shared record folder; "linked", each in a folder of its own
# whose record files link into the class's)
class_ends() {
    local what=$1 records ids=() pids=() scores i score status at best=13 left
    [ "$what" = shared ] && records=$shared || records=$class
    seed "$records"
    mapfile -t scores < <(shuf -e 6 7 8 9 10 11 12 13)
    for i in "${!scores[@]}"; do
        score=${scores[i]}
        local n=$((i % 2 + 1)) home=$shared_home
        if [ "$what" = linked ]; then
            home="$work/pupil$n/game$i"
            local own="$home/Corvane/Velmora"
            rm -rf "$home" && mkdir -p "$own"
            ln -s "$class/figX.txt" "$own/figX.txt" && ln -s "$class/nfigX.txt" "$own/nfigX.txt"
            pupil_own "$n" "$home"
        fi
        game "$what$i" "$n" "$home" save "$(name_of "$score")" "$score"
        ids+=("$what$i") pids+=("$PID")
    done
    at=$(soon)
    for i in "${!ids[@]}"; do go "${ids[i]}" "$at"; done
    for i in "${!ids[@]}"; do
        wait "${pids[i]}"; status=$?
        case $status in
            0) confirmed "${ids[i]}" || fault "$what: score ${scores[i]} ended without its confirmation" ;;
            3) [ "${scores[i]}" != "$best" ] || fault "$what: the best score was not saved" ;;
            *) fault "$what: score ${scores[i]} ended with status $status: $(said "${ids[i]}")" ;;
        esac
    done
    GOT=$(outcome "$records")
    [ "$GOT" = "$best" ] || fault "$what: the record ended $GOT, not the best score, $best"
    left=$(leftovers "$records")
    [ -z "$left" ] || fault "$what: left in the record folder: $left"
    if [ "$what" = linked ]; then
        for own in "$work"/pupil[12]/game*/Corvane/Velmora; do
            [ "$(ls -A "$own" | tr '\n' ' ')" = "figX.txt nfigX.txt " ] && [ -L "$own/figX.txt" ] ||
                fault "$what: $own now holds $(ls -A "$own" | tr '\n' ' ')"
        done
    fi
    note "$what: $GOT stands, in $SECONDS s so far"
}

SLOW=50-100
for round in 1 2; do
    class_ends shared
    class_ends linked
done

SLOW=15
offsets="-60 -20 0 20 40 60 90 120 160 200 250"
for d in $offsets; do
    what="starting, ${d} ms after the save"
    seed "$shared"
    game a 1 "$shared_home" save Pupil6 6; a=$PID
    game b 2 "$shared_home" start Carla 0; b=$PID
    at=$(soon); go a "$at"; go b $((at + d))
    wait "$a"; sa=$?
    wait "$b"; sb=$?
    [ "$sa" -eq 0 ] && confirmed a || fault "$what: the save was not confirmed (status $sa: $(said a))"
    [ "$sb" -eq 0 ] || fault "$what: the start-up failed (status $sb: $(said b))"
    grep -qx -e '5\\r\\n|Old\\r\\n' -e '6\\r\\n|Pupil6\\r\\n' "$work/b.out" ||
        fault "$what: the start-up read $(grep -F '|' "$work/b.out")"
    [ "$(outcome "$shared")" = 6 ] || fault "$what: the record ended $(outcome "$shared")"
    [ -z "$(leftovers "$shared")" ] || fault "$what: left in the record folder: $(leftovers "$shared")"
done

old=0 new=0
for d in $offsets; do
    [ "$d" -ge 0 ] || continue
    what="killed ${d} ms into the save"
    seed "$shared"
    game a 1 "$shared_home" save Pupil6 6; a=$PID
    at=$(soon); go a "$at"
    sleep_until $((at + d))
    kill -KILL "$a" 2>/dev/null
    wait "$a" 2>/dev/null
    # The same pupil's next game: a save stopped half way is finished by its own player.
    game b 1 "$shared_home" start Carla 0; b=$PID
    go b 0
    wait "$b"; sb=$?
    [ "$sb" -eq 0 ] || fault "$what: the next start-up failed (status $sb: $(said b))"
    GOT=$(outcome "$shared")
    case $GOT in
        5) old=$((old + 1)) ;;
        6) new=$((new + 1)) ;;
        *) fault "$what: the record ended $GOT" ;;
    esac
    [ -z "$(leftovers "$shared")" ] || fault "$what: left in the record folder: $(leftovers "$shared")"
    note "$what: $GOT"
done
[ "$old" -gt 0 ] || fault "no kill left the old pair: every kill came after the save"
[ "$new" -gt 0 ] || fault "no kill left the new pair: no save was ever done"

note "in $SECONDS s"
[ -z "$faults" ] || fail "games sharing a record:$faults"
