#!/bin/bash
# The championship screen screenshotted by the built client against a stand-in on loopback, the player
# entered by the world flag: the groups tab during round 2 and the finals bracket during round 4, the
# stand-in's clock set to those days of a fixed week (a popup opened from the command line keeps the
# tutorial off, then the script routes to the screen as the city does). Each script expects the round
# title (the finals also its plate) on the screen, and each picture must be a PNG far from blank.
# Usage: run_client_match_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
mkdir -p "$scratch"
world=$scratch/../match-world.json
sed '0,/{/s//{"championship_entrant": 10010001,/' "$(dirname "$0")/../../tools/standin/world/default.json" >"$world"
start_standin "$standin" "$scratch" --world "$world" --control-port 0
if [ -z "$control" ]; then
    echo "the stand-in server gave no control port:"
    cat "$scratch/standin.log"
    exit 1
fi
# Tuesday 2027-01-05 12:00 UTC (round 2), then Thursday 2027-01-07 12:00 UTC (round 4).
for step in "matchGroups 1799150400" "matchFinals 1799323200"; do
    set -- $step
    case $(ask "{\"cmd\":\"clock\",\"set\":$2,\"freeze\":true}") in
        *'"ok":true'*) ;;
        *) echo "the stand-in refused the clock"; exit 1 ;;
    esac
    client_shot "$1" --open matchReward
done
echo "the championship screens were drawn against the stand-in on port $port"
