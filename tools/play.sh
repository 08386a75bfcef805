#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in game server on loopback and runs the client
# against it. Extra arguments go to the client (for example --window, --frames 600). With --new-player first,
# a fresh world in a scratch folder and its new account: a new player's first hour, from the opening on. With
# --second-hour first, a fresh world where the seeded player's second hour starts.
set -euo pipefail
cd "$(dirname "$0")/.."
# ZQ_PLAY_BUILT=1: the caller built the tree already (several runs at once would build it together).
# Only what it runs is built; tools/build.sh and tools/test.sh build the tests and benchmarks as well.
[[ "${ZQ_PLAY_BUILT:-}" == 1 ]] || bash tools/build.sh --target play

data_dir=${ZQ_STANDIN_DATA:-"$HOME/.local/share/zq-standin"}
account=1001
standin_args=()
if [[ "${1:-}" == "--new-player" ]]; then
    shift
    data_dir=$(mktemp -d)
    account=1002
elif [[ "${1:-}" == "--second-hour" ]]; then
    # A fresh world where the seeded player's second hour starts (tests/e2e/second_hour_world.sh).
    shift
    data_dir=$(mktemp -d)
    sh tests/e2e/second_hour_world.sh "$data_dir/second-hour-world.json"
    standin_args+=(--world "$data_dir/second-hour-world.json")
fi
standin_pid=
cleanup() { [[ -n "$standin_pid" ]] && kill "$standin_pid" 2>/dev/null || true; }
trap cleanup EXIT

client_args=()
if [[ -x build/tools/standin/standin ]]; then
    port_file=$(mktemp)
    resource_port_file=$(mktemp)
    rm -f "$port_file" "$resource_port_file"
    build/tools/standin/standin --port 0 --port-file "$port_file" --resource-port 0 \
        --resource-port-file "$resource_port_file" --data "$data_dir" "${standin_args[@]}" &
    standin_pid=$!
    for _ in $(seq 1 100); do [[ -s "$port_file" && -s "$resource_port_file" ]] && break; sleep 0.05; done
    port=$(cat "$port_file" 2>/dev/null || true)
    resource_port=$(cat "$resource_port_file" 2>/dev/null || true)
    rm -f "$port_file" "$resource_port_file"
    if [[ -z "$port" || -z "$resource_port" ]]; then
        echo "play: the stand-in server did not start" >&2
        exit 1
    fi
    # The resource host's certificate is the stand-in's own loopback one, trusted for this run only.
    client_args+=(--server "127.0.0.1:$port" --account "$account" --login-key "standin-$account"
        --resource-host "https://127.0.0.1:$resource_port/" --ca-file tools/standin/tls/loopback-cert.pem)
fi
build/client "${client_args[@]}" "$@"
