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
start_standin "$standin" "$scratch" --world "$scripts/dispatchWorld.json"

for shot in dispatchBoard dispatchAssign; do
    timeout 60 "$client" --headless --frames 20000 --server "127.0.0.1:$port" --account 1001 \
        --login-key "$key" --writable "$scratch/writable" --script "$scripts/$shot.json" \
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
echo "the dispatch screens were drawn against the stand-in on port $port"
