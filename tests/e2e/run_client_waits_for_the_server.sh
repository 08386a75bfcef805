#!/bin/sh
# The built client stepping frames faster than real time (--fast) against a stand-in on loopback that holds
# the arena's reply back for 1.5 s: a script's screenshot after a routed open, and the last frame captured
# when a script ends on a route, both show the arena, which opens from that reply. Exit 0 when both do.
# Usage: run_client_waits_for_the_server.sh CLIENT STANDIN SCRATCH_DIR
set -u
client=$1
standin=$2
scratch=$3
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
start_standin "$standin" "$scratch" --control-port 0
need_control

# run NAME STEPS: plays the steps under --fast with the arena's next reply held back, and writes NAME.png
# (with its texts beside it in NAME.png.txt) as the run's last frame.
run() {
    control '{"cmd":"delay","ms":1500,"name":"ReqArenaUserAction","count":1}'
    printf '%s' "$2" >"$scratch/$1.json"
    (cd "$scratch" && timeout 60 "$client" --headless --fast --frames 100000 --server "127.0.0.1:$port" \
        --account 1001 --login-key "$key" --writable "$scratch/writable" --script "$scratch/$1.json" \
        --screenshot "$scratch/$1.png" >"$scratch/$1.log" 2>&1)
    status=$?
    if [ $status -ne 0 ]; then
        echo "$1: the client exited with $status:"
        tail -30 "$scratch/$1.log"
        exit 1
    fi
}
# shows FILE: the texts file names the arena as shown.
shows_arena() {
    if ! grep -qx '\[arena\]' "$1"; then
        echo "$1 was taken before the arena's reply came:"
        cat "$1"
        exit 1
    fi
}

run stepShot '[{"route": "arena"}, {"screenshot": "stepShot-arena.png"}]'
shows_arena "$scratch/stepShot-arena.png.txt"
run lastFrame '[{"route": "arena"}]'
shows_arena "$scratch/lastFrame.png.txt"
echo "both screenshots waited for the stand-in's reply on port $port"
