#!/bin/sh
# The player card of a seed player with a union, a campaign team and progress (Rook, seen by the seed
# officer from the union's member screen), and the union invitations with the seed players outside any
# union, all ticked: each screenshotted by the built client against a stand-in on loopback, each script
# expecting its panel and key texts, each picture a PNG far from blank.
# Usage: run_client_union_card_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
start_standin "$standin" "$scratch"

client_shot friendInfo2 --open 'friendInfo2:{"user":{"user_id":10019911,"name":"Rook","avatar":1,"usr_lvl":10,"born_srvr":1},"layer":"union","setMar":true}'
client_shot unionInvite --open 'unionInvite:{"msg":[{"user":{"user_id":10019921,"name":"Hale","avatar":2,"usr_lvl":14},"power":2400},{"user":{"user_id":10019922,"name":"Isla","avatar":2,"usr_lvl":22},"power":3200},{"user":{"user_id":10019923,"name":"Tarn","avatar":1,"usr_lvl":9},"power":1900}]}'
echo "the player card and the invitations were drawn against the stand-in on port $port"
