#!/bin/sh
# The union's members tab, its applications tab and the union log screenshotted by the built client against
# a stand-in on loopback (the seed union 9001 with its members, two applications and forty log entries),
# each reached from the union home as a player does: each script expects its panel and a key text, and
# each picture must be a PNG far from blank.
# Usage: run_client_union_member_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001
home='unionMain:{"ally":{"ally":{"ally_id":9001,"level":3,"name":"Night Owls","flag":"OWL","avatar":4,"language":1},"bbs":"Boss at 20:00"},"point":12000,"members":[1,2,9],"activity":1450}'

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
start_standin "$standin" "$scratch"

client_shot unionMemberTab --open "$home"
client_shot unionApplyTab --open "$home"
client_shot unionEvent --open "$home"
echo "the union member screens were drawn against the stand-in on port $port"
