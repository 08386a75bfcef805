#!/bin/sh
# The leaderboard hub and a board screenshotted by the built client against a stand-in on loopback, the hub
# opened as from the command line (the tutorial off): each script expects the hub title, a board name or
# the vacant leader on the screen, and each picture must be a PNG far from blank.
# Usage: run_client_rank_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
start_standin "$standin" "$scratch"

for shot in rankHub rankBoard; do
    client_shot "$shot" --open rankMain
done
echo "the leaderboard screens were drawn against the stand-in on port $port"
