#!/bin/sh
# The built client's monkey against a stand-in server process on loopback: after the desktop login it plays
# random steps drawn from SEED for FRAMES frames of virtual time, as fast as the frames go. Exit 0 when the
# run passed (its summary line printed); otherwise the reason, the last steps and the tails of both logs.
# Usage: run_client_monkey_vs_standin.sh CLIENT STANDIN SEED FRAMES SCRATCH_DIR [WORLD [ACCOUNT]]
# WORLD: the stand-in's world file to start from (the monkey's rich world is tools/standin/world/monkey.json);
# none: the stand-in's ordinary seeded world. ACCOUNT: the account that logs in (default 1001; in the
# monkey's world 1002 is a newcomer made at its first login, as rich but in no union).
set -u
client=$1
standin=$2
seed=$3
frames=$4
scratch=$5
world=${6:-}
account=${7:-1001}
key=standin-$account

# Long enough for the slowest tree (the sanitizers') on a busy machine.
STANDIN_SECONDS=${STANDIN_SECONDS:-900}
. "$(dirname "$0")/standin_process.sh"
if [ -n "$world" ]; then start_standin "$standin" "$scratch" --world "$world"; else start_standin "$standin" "$scratch"; fi

timeout "$STANDIN_SECONDS" "$client" --headless --fast --frames "$frames" --monkey "$seed" \
    --server "127.0.0.1:$port" --account "$account" --login-key "$key" --writable "$scratch/writable" \
    --log-level debug >"$scratch/client.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    echo "the monkey of seed $seed failed (exit $status); its last steps:"
    grep -a 'monkey: step' "$scratch/client.log" | awk '!seen[$0]++' | tail -12
    echo "--- client:"
    grep -av 'monkey: step' "$scratch/client.log" | tail -60
    echo "--- stand-in server:"
    tail -20 "$scratch/standin.log"
    exit 1
fi
if ! grep -q "the desktop login completed" "$scratch/client.log"; then
    echo "the monkey played, but not after the desktop login:"
    tail -40 "$scratch/client.log"
    exit 1
fi
grep -a '^monkey: seed' "$scratch/client.log" | tail -1
