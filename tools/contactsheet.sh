#!/usr/bin/env bash
# Writes one PNG with a labelled thumbnail of every registered panel as it draws against the stand-in's
# seeded player: the client lists its panels, a few clients at once (each with its own stand-in and fresh
# world) play a generated screen script that opens each panel in turn (through its route when it has one),
# screenshots it and closes it, and build/tools/contactsheet/contactsheet stitches the pictures. Run
# tools/build.sh first.
#   tools/contactsheet.sh [SHEET.png]     default contactsheet.png; the full-size screenshots (and the text
#                                         each shows, beside it as .txt) stay in SHEET's name + "-shots/"
# ZQ_SHEET_JOBS clients at once (3), ZQ_SHEET_COLUMNS (14) and ZQ_SHEET_WIDTH (thumbnail pixels, 120).
set -euo pipefail
# Where the caller stands, before the script moves to the tree.
out=$(realpath -m "${1:-contactsheet.png}")
cd "$(dirname "$0")/.."
jobs=${ZQ_SHEET_JOBS:-3}
for tool in build/client build/tools/standin/standin build/tools/contactsheet/contactsheet; do
    if [[ ! -x $tool ]]; then
        echo "contactsheet: $tool is missing; run tools/build.sh first" >&2
        exit 1
    fi
done
shots=$(realpath -m "${out%.png}-shots")
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What a panel's real opener gives it (as in the every-panel tests): tests/fixtures/screens/params/NAME.json.
params_of() {
    local file="tests/fixtures/screens/params/$1.json"
    if [[ -f $file ]]; then tr -d '\n' < "$file"; else echo '{}'; fi
}
# Offers that close at once while none of theirs is on sale (grey tiles), and the login screen, which would
# log out: it is taken on its own, as a player sees it before entering, without a server.
skipped=" giftNovice giftTrigger turntableWish login "
# Screens a new account sees before the seeded player's progress hides them.
new_player=" "

# One a line, with a tab and "route" when the panel's route fetches its data first, or "page" for a bottom
# page, which the bottom bar's switch opens (and lights its tab) and which is left by switching back to the
# campaign page, where the client starts: closed bare, it would leave the bar on a page that is gone.
build/client --headless --list-panels --writable "$work/list" > "$work/panels.txt"
panels=()
routed=" "
pages=" "
while IFS=$'\t' read -r name how; do
    panels+=("$name")
    [[ $how == route ]] && routed+="$name "
    [[ $how == page ]] && pages+="$name "
done < "$work/panels.txt"
echo "contactsheet: ${#panels[@]} panels, $jobs clients at once"

# The panels of one client, in turn: a panel the script could not show (it closed at once, or the run
# failed on it) is dropped and the rest run again from a fresh world.
run_chunk() {
    local index=$1 first=$2
    shift 2
    local remaining=("$@") tries=0 lead=()
    [[ -n $first ]] && lead=("$first")
    while ((${#remaining[@]} && tries < 20)); do
        tries=$((tries + 1))
        local script="$work/script-$index-$tries.json"
        {
            echo '['
            local sep=""
            for name in "${remaining[@]}"; do
                local how=open leave="{\"close\":\"$name\"}"
                [[ $routed == *" $name "* ]] && how=route
                [[ $pages == *" $name "* ]] && how=route leave='{"route":"street2"}'
                printf '%s{"%s":"%s","params":%s},{"wait":0.6},{"screenshot":"%s/%s.png"},%s,{"wait":0.2}\n' \
                    "$sep" "$how" "$name" "$(params_of "$name")" "$shots" "$name" "$leave"
                sep=","
            done
            echo ']'
        } > "$script"
        local log="$work/run-$index-$tries.log"
        ZQ_STANDIN_DATA=$(mktemp -d -p "$work") ZQ_PLAY_BUILT=1 timeout 600 bash tools/play.sh "${lead[@]+"${lead[@]}"}" --fast \
            --writable "$work/client-$index" --script "$script" > "$log" 2>&1 || true
        local next=() dropped=""
        for name in "${remaining[@]}"; do
            [[ -f "$shots/$name.png" ]] && continue
            if [[ -z $dropped ]]; then
                dropped=$name
                echo "contactsheet: $name not shown: $(grep -m1 'client: script' "$log" || tail -n1 "$log")" >&2
            else
                next+=("$name")
            fi
        done
        remaining=("${next[@]+"${next[@]}"}")
    done
}

chunks=()
for ((j = 0; j < jobs; j++)); do chunks+=(""); done
newcomers=()
i=0
for name in "${panels[@]}"; do
    [[ $skipped == *" $name "* ]] && continue
    if [[ $new_player == *" $name "* ]]; then
        newcomers+=("$name")
        continue
    fi
    chunks[i % jobs]+="$name "
    i=$((i + 1))
done
pids=()
timeout 120 build/client --headless --fast --open login --frames 240 --writable "$work/client-login" \
    --screenshot "$shots/login.png" > "$work/run-login.log" 2>&1 ||
    echo "contactsheet: login not shown: $(tail -n1 "$work/run-login.log")" >&2 &
pids+=($!)
for ((j = 0; j < jobs; j++)); do
    # shellcheck disable=SC2086
    run_chunk "$j" "" ${chunks[j]} &
    pids+=($!)
done
if ((${#newcomers[@]})); then
    run_chunk new --new-player "${newcomers[@]}" &
    pids+=($!)
fi
for pid in "${pids[@]}"; do wait "$pid"; done

for name in "${panels[@]}"; do
    if [[ -f "$shots/$name.png" ]]; then printf '%s\t%s\n' "$name" "$shots/$name.png"; else printf '%s\n' "$name"; fi
done > "$work/sheet.txt"
build/tools/contactsheet/contactsheet --list "$work/sheet.txt" --out "$out" \
    --columns "${ZQ_SHEET_COLUMNS:-14}" --width "${ZQ_SHEET_WIDTH:-120}"
