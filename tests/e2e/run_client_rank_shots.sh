#!/bin/sh
# The leaderboard hub and a board screenshotted by the built client against a stand-in on
# loopback, opened as from the command line (the tutorial off): each script expects the hub title, a board name or the vacant leader
# on the screen, and each picture must be a PNG far from blank.
# Usage: run_client_rank_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
start_standin "$standin" "$scratch"

for shot in rankHub rankBoard; do
    timeout 60 "$client" --headless --frames 20000 --server "127.0.0.1:$port" --account 1001 \
        --login-key "$key" --writable "$scratch/writable" --open rankMain --script "$scripts/$shot.json" \
        --screenshot "$scratch/$shot.png" >"$scratch/$shot.log" 2>&1
    status=$?
    if [ $status -ne 0 ]; then
        echo "$shot: the client exited with $status:"
        tail -20 "$scratch/$shot.log"
        exit 1
    fi
    if ! head -c 8 "$scratch/$shot.png" | od -An -c | grep -q 'P   N   G'; then
        echo "$shot: no PNG written"
        exit 1
    fi
    # A blank frame compresses to a few kilobytes; a drawn one with text and cells to far more.
    size=$(wc -c <"$scratch/$shot.png")
    if [ "$size" -lt 40000 ]; then
        echo "$shot: the picture looks blank ($size bytes)"
        exit 1
    fi
done
echo "the leaderboard screens were drawn against the stand-in on port $port"
