# Sourced by the scripts that run the built client against a stand-in server process on loopback.
# start_standin STANDIN SCRATCH [EXTRA ARGS...]: empties SCRATCH, starts the stand-in on an ephemeral port
# with its world under SCRATCH/data, and sets $port (and $control, when a control port was asked for); the
# server is stopped when the script exits, and after $STANDIN_SECONDS (default 60) in any case.
# ask COMMAND: one control command on $control (through bash), its answer line on stdout.
# need_control: exits 1 (with the server's log) unless the stand-in gave a control port.
# control COMMAND: ask, exiting 1 unless the answer says ok.
# check_shot NAME [TEXT...]: exits 1 unless $scratch/NAME.png is a PNG whose texts file shows every TEXT line.
# A script fails when the stand-in wrote a reply or push field its message does not have: it never reached
# the client.

standin_pid=
cleanup() {
    if [ -n "$standin_pid" ]; then
        kill "$standin_pid" 2>/dev/null
        wait "$standin_pid" 2>/dev/null
        if grep -q "in the schema; it is not sent" "$standin_scratch/standin.log" 2>/dev/null; then
            echo "the stand-in wrote fields the schema does not have:"
            grep "in the schema; it is not sent" "$standin_scratch/standin.log"
            exit 1
        fi
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

start_standin() {
    standin_bin=$1
    standin_scratch=$2
    shift 2
    rm -rf "$standin_scratch"
    mkdir -p "$standin_scratch/data" "$standin_scratch/writable" || exit 1
    port_file=$standin_scratch/port
    timeout "${STANDIN_SECONDS:-60}" "$standin_bin" --port 0 --port-file "$port_file" --data "$standin_scratch/data" "$@" \
        >"$standin_scratch/standin.log" 2>&1 &
    standin_pid=$!
    i=0
    while [ ! -s "$port_file" ] && [ $i -lt 100 ]; do
        sleep 0.05
        i=$((i + 1))
    done
    port=$(cat "$port_file" 2>/dev/null)
    control=$(sed -n 's/.*control on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$standin_scratch/standin.log" | head -1)
    if [ -z "$port" ]; then
        echo "the stand-in server did not start:"
        cat "$standin_scratch/standin.log"
        exit 1
    fi
}

ask() {
    bash -c 'exec 3<>/dev/tcp/127.0.0.1/$0 && printf "%s\n" "$1" >&3 && read -r line <&3 && echo "$line"' \
        "$control" "$1"
}

need_control() {
    if [ -z "$control" ]; then
        echo "the stand-in server gave no control port:"
        cat "$standin_scratch/standin.log"
        exit 1
    fi
}

control() {
    answer=$(ask "$1")
    case $answer in
        *'"ok":true'*) ;;
        *) echo "control command $1 answered: $answer"; exit 1 ;;
    esac
}

check_shot() {
    shot=$scratch/$1.png
    if ! head -c 8 "$shot" 2>/dev/null | od -An -c | grep -q 'P   N   G'; then
        echo "step $1 wrote no screenshot"
        exit 1
    fi
    shift
    for text in "$@"; do
        if ! grep -qxF "$text" "$shot.txt"; then
            echo "the screenshot $(basename "$shot" .png) does not show \"$text\"; it shows:"
            cat "$shot.txt"
            exit 1
        fi
    done
}
