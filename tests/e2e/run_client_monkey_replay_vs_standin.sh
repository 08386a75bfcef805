#!/bin/sh
# The monkey's seed replays: two runs of one seed against fresh stand-in servers started from one world must
# take the same steps, however fast the server answered each time. Exit 0 when they did; otherwise the first
# steps where they part.
# Usage: run_client_monkey_replay_vs_standin.sh CLIENT STANDIN SEED FRAMES SCRATCH_DIR WORLD [ACCOUNT]
set -u
client=$1
standin=$2
seed=$3
frames=$4
scratch=$5
world=$6
account=${7:-1001}
here=$(dirname "$0")

for run in a b; do
    rm -rf "$scratch/$run"
    mkdir -p "$scratch/$run"
    if ! out=$(sh "$here/run_client_monkey_vs_standin.sh" "$client" "$standin" "$seed" "$frames" "$scratch/$run" \
        "$world" "$account"); then
        echo "$out"
        exit 1
    fi
    # Each step once, without the log's time stamps.
    grep -a 'monkey: step' "$scratch/$run/client.log" | sed 's/^.*monkey: //' | awk '!seen[$0]++' \
        >"$scratch/$run.steps"
done
if [ ! -s "$scratch/a.steps" ]; then
    echo "the monkey of seed $seed took no step"
    exit 1
fi
# A run ends on its frame count, and a step's wait for the screen to settle follows how fast the server
# answered, so one run may fit a step or two more: the steps both runs took must be the same ones.
na=$(wc -l <"$scratch/a.steps")
nb=$(wc -l <"$scratch/b.steps")
n=$((na < nb ? na : nb))
if [ $((n * 10)) -lt $(((na > nb ? na : nb) * 9)) ]; then
    echo "two runs of seed $seed took $na and $nb steps: one fell short"
    exit 1
fi
head -n "$n" "$scratch/a.steps" >"$scratch/a.common"
head -n "$n" "$scratch/b.steps" >"$scratch/b.common"
if ! cmp -s "$scratch/a.common" "$scratch/b.common"; then
    echo "two runs of seed $seed parted:"
    diff "$scratch/a.common" "$scratch/b.common" | head -12
    exit 1
fi
echo "seed $seed replayed: $n steps alike ($na and $nb taken)"
