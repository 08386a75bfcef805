#!/usr/bin/env bash
# The monkey for as long as you care to let it run: builds the sanitizer tree (build-asan), then plays one
# seeded run after another against a fresh stand-in server until the minutes are up or a run fails.
#   tools/monkey.sh [MINUTES] [FIRST_SEED] [FRAMES]   (defaults 30, 1 and 36000: ten minutes of game time a run)
# A failed run keeps its logs under build-asan/test-tmp/monkey-SEED and names its seed, which replays it.
# ZQ_MONKEY_TREE=build plays the ordinary tree instead (faster, without the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
seed=${2:-1}
frames=${3:-36000}
tree=${ZQ_MONKEY_TREE:-build-asan}
if [[ "$tree" == build-asan ]]; then bash tools/build.sh --sanitize; else bash tools/build.sh; fi

end=$((SECONDS + minutes * 60))
runs=0
while ((SECONDS < end)); do
    scratch="$tree/test-tmp/monkey-$seed"
    if ! sh tests/e2e/run_client_monkey_vs_standin.sh "$tree/client" "$tree/tools/standin/standin" "$seed" \
        "$frames" "$scratch"; then
        echo "monkey: seed $seed failed after $runs passing runs; logs under $scratch"
        exit 1
    fi
    rm -rf "$scratch"
    runs=$((runs + 1))
    seed=$((seed + 1))
done
echo "monkey: $runs runs passed in $minutes minutes"
