#!/bin/sh
# Founding a union, the union list (recommended and ranking), a union's page and the home after a quick join
# screenshotted by the built client against a stand-in on loopback, for the seed player
# taken out of its union by the world flag; the script expects its panel, the cost and the name's hint,
# and the picture must be a PNG far from blank.
# Usage: run_client_union_join_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
mkdir -p "$scratch"
world=$scratch/../union-join-world.json
sed '0,/"my_ally": { "ally_id": 9001, "ally_rank": 2/s//"my_ally": { "ally_id": 0, "ally_rank": 0/' \
    "$(dirname "$0")/../../tools/standin/world/default.json" >"$world"
start_standin "$standin" "$scratch" --world "$world"

client_shot unionCreate --open unionCreate
client_shot unionList --open unionList
client_shot unionListRanking --open unionList
client_shot unionInfo --open unionList
# Last, since it joins: quick join opens the joined union's home with its name and level.
client_shot unionQuickJoin --open unionList
echo "the union founding, the union list, its ranking, a union's page and the home after a quick join were drawn against the stand-in on port $port"
