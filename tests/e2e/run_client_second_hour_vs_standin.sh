#!/bin/sh
# The second hour, played by the built client through its real screens against a stand-in on the second
# hour's world (second_hour_world.sh): the node that opens the union cleared, a summon, a mail's gold and
# diamonds taken, a hero levelled and its daily task claimed, a union joined and its home shown
# (secondHour.json); the screenshots after the summon and at the union home are checked for their texts.
# Usage: run_client_second_hour_vs_standin.sh CLIENT STANDIN SCRIPT_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4

. "$(dirname "$0")/standin_process.sh"
STANDIN_SECONDS=600
mkdir -p "$scratch"
world=$scratch/../second-hour-world.json
sh "$(dirname "$0")/second_hour_world.sh" "$world" || { echo "the second hour's world could not be written"; exit 1; }
start_standin "$standin" "$scratch" --world "$world" --control-port 0
need_control
# The keep-alive out of the way: the waiting panel it raises is not what the hour is about.
control '{"cmd":"keepalive","interval":3600}'

( cd "$scratch" && timeout 540 "$client" --headless --fast --server "127.0.0.1:$port" --account 1001 \
    --login-key standin-1001 --writable "$scratch/writable" --frames 60000 --screenshot "$scratch/last.png" --script "$scripts/secondHour.json" \
    >"$scratch/client.log" 2>&1 )
status=$?
if [ $status -ne 0 ]; then
    echo "the second hour failed ($status):"
    grep -E "script|step|mark" "$scratch/client.log" | tail -5
    echo "--- client (last lines):"
    tail -30 "$scratch/client.log"
    echo "--- stand-in server (last lines):"
    tail -30 "$scratch/standin.log"
    exit 1
fi

# The screenshots the script wrote, each with the texts it shows.
check_shot second-2 "[battleVictory]" "Victory"
check_shot second-3 "[summonResult2]"
check_shot second-6 "[unionMain]" "[IRW]Iron Wolves"
echo "the second hour passed against the stand-in on port $port"
