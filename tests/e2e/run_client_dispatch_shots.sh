#!/bin/sh
# The dispatch board and the mission assignment screenshotted by the built client against a stand-in on
# loopback, over a world whose player has one personal mission: each script expects the mission's name
# (and the board its duration) on the screen, and each picture must be a PNG far from blank.
# Usage: run_client_dispatch_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
start_standin "$standin" "$scratch" --world "$scripts/dispatchWorld.json"

for shot in dispatchBoard dispatchAssign; do
    client_shot "$shot"
done
echo "the dispatch screens were drawn against the stand-in on port $port"
