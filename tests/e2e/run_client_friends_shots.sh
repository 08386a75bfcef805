#!/bin/sh
# The friend list's friends tab, friend management, the hire list and loan management screenshotted by the
# built client against a stand-in on loopback (the seed player's friends, applications and loans), each
# opened as from the command line, and the mercenaries tab through a tap; the seed player's campaign is
# raised to the tab's unlock node by the world flag. Each script expects its panel and a key text, and each
# picture must be a PNG far from blank.
# Usage: run_client_friends_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
mkdir -p "$scratch"
world=$scratch/../friends-world.json
sed 's/"clr_node": 1010834/"clr_node": 1061882/' "$(dirname "$0")/../../tools/standin/world/default.json" >"$world"
start_standin "$standin" "$scratch" --world "$world"

client_shot friendsTab --open friendList
client_shot mercenaryTab --open friendList
client_shot friendManage --open friendManage
client_shot mercenaryManage --open mercenaryManage
client_shot mercenaryList --open 'mercenaryList:{"data":{"hero_lvl":10,"sum_equip_color":6,"sum_equip_level":8,"mercenary":[{"hero_gid":1010200,"owner":10019911,"uuid":1,"applies":1},{"hero_gid":1010200,"owner":10019912,"uuid":1,"leaser":{"user_id":10019913,"name":"Dash"}}],"owner":[{"user_id":10019911,"name":"Rook","ally_flag":"OWL"},{"user_id":10019912,"name":"Vera"}]}}'
echo "the friend and loan screens were drawn against the stand-in on port $port"
