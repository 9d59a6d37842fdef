# The pupils of the record tests, who are not root (root ignores permissions) and play
# through recordgame. Sourced by bash scripts that set `work` (their temporary folder).
#
#   pupil_setup          makes $work reachable by the pupils, with a home of their own
#   as_pupil N           sets AS_PUPIL to the command that runs a command as pupil N (1 or
#                        2), a member of the group "users" too: "${AS_PUPIL[@]}" CMD...
#   pupil_own N PATH...  gives PATH (and what it holds) to pupil N
#   pupil_play N start|save NAME SCORE [VAR=VALUE...]
#                        a game of pupil N in the data folder $data_home; its standard
#                        output in $work/out, its errors in $work/err, its status in STATUS
#
# Run by a user other than root, there is one pupil, that user, and every file is theirs:
# PUPILS_DIFFER is then 0, and what needs other owners cannot be tested.

pupil_accounts=(nobody daemon)
if [ "$(id -u)" -eq 0 ]; then
    PUPILS_DIFFER=1
else
    PUPILS_DIFFER=0
fi

pupil_setup() {
    chmod 711 "$work"
    local n
    for n in 1 2; do
        mkdir -p "$work/pupil$n" && mkdir -m 700 "$work/pupil$n/runtime" && pupil_own "$n" "$work/pupil$n"
    done
}

as_pupil() {
    AS_PUPIL=(env)
    [ "$PUPILS_DIFFER" = 1 ] && AS_PUPIL=(setpriv --reuid="${pupil_accounts[$1 - 1]}" --regid=nogroup --groups=users --)
    return 0
}

pupil_own() {
    local n=$1
    shift
    [ "$PUPILS_DIFFER" = 1 ] && chown -R "${pupil_accounts[n - 1]}:nogroup" "$@"
    return 0
}

pupil_play() {
    local n=$1 mode=$2 name=$3 score=$4
    shift 4
    as_pupil "$n"
    echo 0 | "${AS_PUPIL[@]}" env HOME="$work/pupil$n" XDG_RUNTIME_DIR="$work/pupil$n/runtime" \
        XDG_DATA_HOME="$data_home" QT_QPA_PLATFORM=offscreen LANG=it_IT.UTF-8 "$@" \
        "$game" "$mode" "$name" "$score" >"$work/out" 2>"$work/err"
    STATUS=$?
}

# Whether the folder holds exactly these entries. Usage: holds_only FOLDER NAME...
holds_only() {
    local folder=$1
    shift
    [ "$(ls -A "$folder" | tr '\n' ' ')" = "$* " ]
}

# Whether the two record files hold this pair. Usage: pair_is FOLDER SCORE NAME
pair_is() {
    printf '%s\r\n' "$2" | cmp -s - "$1/figX.txt" && printf '%s\r\n' "$3" | cmp -s - "$1/nfigX.txt"
}
