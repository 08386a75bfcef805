#!/usr/bin/env bash
# The monkey for as long as you care to let it run: builds the client and the stand-in of the sanitizer tree
# (build-asan), then plays one seeded run after another against a fresh stand-in server until the minutes are
# up or a run fails.
#   tools/monkey.sh [MINUTES] [FIRST_SEED] [FRAMES]   (defaults 30, 1 and 108000: half an hour of game time a
#   run; a long run goes deeper than several short ones, its counts of what it has tried being its own)
# A failed run keeps its logs under build-asan/test-tmp/monkey-SEED and names its seed, which replays it.
# ZQ_MONKEY_TREE=build plays the ordinary tree instead (faster, without the sanitizers). The stand-in starts
# each run from the monkey's world (rich players: currencies, items, heroes, the campaign far along), so every
# screen has something to show: odd seeds log in as its player in a union (account 1001), even seeds as a
# newcomer made at that login, as rich but in no union (1002). The last line gives the union of the panels
# the runs reached, and those none did.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
seed=${2:-1}
frames=${3:-108000}
tree=${ZQ_MONKEY_TREE:-build-asan}
# Only what is played (the play target: the client, the stand-in and what they read): the tests of a cold
# sanitizer tree would take longer than many a run.
if [[ "$tree" == build-asan ]]; then bash tools/build.sh --sanitize --target play; else bash tools/build.sh --target play; fi

end=$((SECONDS + minutes * 60))
runs=0
world=tools/standin/world/monkey.json
missed=           # the registered panels no run has reached yet, one a line
registered=0
while ((SECONDS < end)); do
    scratch="$tree/test-tmp/monkey-$seed"
    account=$((1001 + (seed % 2 == 0)))
    if ! out=$(sh tests/e2e/run_client_monkey_vs_standin.sh "$tree/client" "$tree/tools/standin/standin" "$seed" \
        "$frames" "$scratch" "$world" "$account"); then
        echo "$out"
        echo "monkey: seed $seed failed after $runs passing runs; logs under $scratch"
        exit 1
    fi
    echo "$out"
    summary=$(grep -a '^monkey: seed' <<<"$out" | tail -1)
    registered=$(sed -n 's/.* of \([0-9]*\) registered panels reached.*/\1/p' <<<"$summary")
    these=$(sed -n 's/.*; not reached: //p' <<<"$summary" | tr ' ' '\n' | grep -v '^none$' | sort)
    if ((runs == 0)); then missed=$these; else missed=$(comm -12 <(echo "$missed") <(echo "$these")); fi
    rm -rf "$scratch"
    runs=$((runs + 1))
    seed=$((seed + 1))
done
left=$(grep -c . <<<"$missed" || true)
echo "monkey: $runs runs passed in $minutes minutes; together they reached $((registered - left)) of $registered" \
    "registered panels; none reached: $(echo $missed)"
