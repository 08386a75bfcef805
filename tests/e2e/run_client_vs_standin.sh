#!/bin/sh
# The built client against a stand-in server process on loopback: the client must log in, keep alive
# and exit 0 after its frames, saying so in its log, and never write the login key.
# Usage: run_client_vs_standin.sh CLIENT STANDIN SCRATCH_DIR
set -u
client=$1
standin=$2
scratch=$3
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
start_standin "$standin" "$scratch"

timeout 30 "$client" --headless --fast --frames 120 --server "127.0.0.1:$port" --account 1001 \
    --login-key "$key" --writable "$scratch/writable" >"$scratch/client.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    echo "the client exited with $status:"
    cat "$scratch/client.log"
    echo "--- stand-in server:"
    tail -40 "$scratch/standin.log"
    exit 1
fi
if ! grep -q "the desktop login completed" "$scratch/client.log"; then
    echo "the client's log does not say that the login completed:"
    cat "$scratch/client.log"
    exit 1
fi
if grep -q "$key" "$scratch/client.log"; then
    echo "the client's log holds the login key"
    exit 1
fi
echo "logged in on port $port"
