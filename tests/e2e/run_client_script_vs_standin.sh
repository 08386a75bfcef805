#!/bin/sh
# The built client plays a screen script against a stand-in server process on loopback: after the desktop
# login it opens a fixture panel, taps through it and expects what it shows; then, with the stand-in
# holding back the keep-alive replies, the waiting panel must stand over the screen, blocking taps and the
# back key. Exit 0 when every step passed.
# Usage: run_client_script_vs_standin.sh CLIENT STANDIN SCRIPT SCRATCH_DIR
set -u
client=$1
standin=$2
script=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
start_standin "$standin" "$scratch" --control-port 0
need_control

# The next keep-alive 2 s after each answer (the client sends it 30 s before the interval ends), and the first
# two replies held back for 3 s: the login's own, then the one the script waits under. The script looks 3 s
# after the login, a second after that request went and two before its answer comes; so the frames run in
# real time here, as the delay does.
control '{"cmd":"keepalive","interval":32}'
control '{"cmd":"delay","ms":3000,"name":"ReqClientKeepAlive","count":2}'

timeout 60 "$client" --headless --frames 20000 --fixtures --server "127.0.0.1:$port" --account 1001 \
    --login-key "$key" --writable "$scratch/writable" --script "$script" >"$scratch/client.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    echo "the client exited with $status:"
    tail -40 "$scratch/client.log"
    echo "--- stand-in server:"
    tail -40 "$scratch/standin.log"
    exit 1
fi
if ! grep -q "the desktop login completed" "$scratch/client.log"; then
    echo "the script ran, but not after the desktop login:"
    tail -40 "$scratch/client.log"
    exit 1
fi
echo "the script passed against the stand-in on port $port"
