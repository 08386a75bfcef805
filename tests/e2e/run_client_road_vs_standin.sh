#!/bin/sh
# A new player's first hour, played by the built client through its real screens against a fresh stand-in
# world: the road script (firstHour.json) from the login to the levelled hero, writing a screenshot and its
# texts at steps 1, 3, 4, 5, 6 and 7; then the client started again (firstHourKept.json) finds it all kept.
# With "drop", the stand-in's control channel closes the connection while the fight plays: the client logs in
# again on its own and the road ends the same, the fight's reward counted once (the second run reads the
# same gold as the plain road).
# Usage: run_client_road_vs_standin.sh CLIENT STANDIN SCRIPT_DIR SCRATCH_DIR [drop]
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
variant=${5:-plain}

. "$(dirname "$0")/standin_process.sh"
STANDIN_SECONDS=700
start_standin "$standin" "$scratch" --control-port 0
if [ -z "$control" ]; then
    echo "the stand-in server gave no control port:"
    cat "$scratch/standin.log"
    exit 1
fi

# The keep-alive out of the road's way: the waiting panel it raises is not what the road is about.
case $(ask '{"cmd":"keepalive","interval":3600}') in
    *'"ok":true'*) ;;
    *) echo "the stand-in refused the keep-alive interval"; exit 1 ;;
esac

# play NAME SCRIPT: the client plays SCRIPT as account 1002 (no player yet: the world makes a new one). The
# plain road steps its frames faster than real time (the script's waits are virtual time, and frames go at
# their real pace while a request is out); the dropped road plays at the real pace, so the battle it drops
# lasts long enough for the drop to come while it plays.
pace=--fast
[ "$variant" = drop ] && pace=
play() {
    ( cd "$scratch" && timeout 480 "$client" --headless $pace --server "127.0.0.1:$port" --account 1002 \
        --login-key standin-1002 --writable "$scratch/writable" --frames 60000 --script "$2" \
        >"$scratch/$1.log" 2>&1 )
}
failed() {
    echo "$1:"
    grep -E "script|step|mark" "$scratch/$2.log" | tail -5
    echo "--- client (last lines):"
    tail -30 "$scratch/$2.log"
    echo "--- stand-in server (last lines):"
    tail -30 "$scratch/standin.log"
    exit 1
}

dropper=
if [ "$variant" = drop ]; then
    # Once the fight's request has been answered, the connection goes while the battle plays.
    (
        i=0
        while [ $i -lt 3000 ]; do
            case $(ask '{"cmd":"requests","name":"ReqBlockAction"}') in
                *'"requests":[]'*) ;;
                *'"requests":['*) sleep 1; ask '{"cmd":"close"}' >"$scratch/dropped"; exit 0 ;;
            esac
            sleep 0.1
            i=$((i + 1))
        done
    ) &
    dropper=$!
fi

play road "$scripts/firstHour.json" || failed "the road failed" road
if [ -n "$dropper" ]; then
    wait "$dropper"
    grep -q '"ok":true' "$scratch/dropped" 2>/dev/null || failed "the connection was never dropped" road
    # The client came back by itself: a second login on a new connection.
    logins=$(grep -c "ReqUserLogin -> result 0" "$scratch/standin.log")
    [ "$logins" -ge 2 ] || failed "the client did not log in again after the drop ($logins logins)" road
fi
# The second start comes as late as after a road played at the real pace, some three minutes on the
# server's clock: the account is no longer new, so the opening story is not shown again.
control '{"cmd":"clock","advance":180}'
play kept "$scripts/firstHourKept.json" || failed "the client started again did not find the road kept" kept

# The screenshots the road wrote, each with the texts it shows.
check_shot road-1 "[city_main]" "Newcomer"
check_shot road-3 "[battleTeamSet]" "Our team" "Fight"
check_shot road-4 "[battle]" "Skip"
check_shot road-5 "[battleVictory]" "Victory"
check_shot road-6 "[heroInfo]" "Upgrade" "511"
# Only the current node carries its label: 1-4 is open, the three before it cleared.
check_shot road-7 "[street2]" "1-4" "983"
check_shot kept-7 "[street2]" "1-4" "Newcomer"
echo "the road ($variant) passed against the stand-in on port $port"
