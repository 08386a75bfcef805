# Sourced by the screenshot runs: client_shot NAME [CLIENT ARGS...] plays "$scripts/NAME.json" in the built
# client against the stand-in started by start_standin (account 1001) and writes "$scratch/NAME.png";
# it exits 1 when the client fails, writes no PNG or the picture looks blank. Reads $client, $port,
# $scripts, $scratch and $key.
client_shot() {
    shot=$1
    shift
    timeout 60 "$client" --headless --frames 20000 --server "127.0.0.1:$port" --account 1001 \
        --login-key "$key" --writable "$scratch/writable" "$@" --script "$scripts/$shot.json" \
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
}
