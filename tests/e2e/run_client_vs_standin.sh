#!/bin/sh
# The built client against a stand-in server process on loopback: the client must log in, keep alive
# and exit 0 after its frames, saying so in its log, and never write the login key.
# Usage: run_client_vs_standin.sh CLIENT STANDIN SCRATCH_DIR
set -u
client=$1
standin=$2
scratch=$3
key=standin-1001

rm -rf "$scratch"
mkdir -p "$scratch/data" "$scratch/writable" || exit 1
port_file=$scratch/port
standin_pid=
cleanup() {
    if [ -n "$standin_pid" ]; then
        kill "$standin_pid" 2>/dev/null
        wait "$standin_pid" 2>/dev/null
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

timeout 60 "$standin" --port 0 --port-file "$port_file" --data "$scratch/data" >"$scratch/standin.log" 2>&1 &
standin_pid=$!
i=0
while [ ! -s "$port_file" ] && [ $i -lt 100 ]; do
    sleep 0.05
    i=$((i + 1))
done
if [ ! -s "$port_file" ]; then
    echo "the stand-in server did not start:"
    cat "$scratch/standin.log"
    exit 1
fi
port=$(cat "$port_file")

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
