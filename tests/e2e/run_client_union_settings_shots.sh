#!/bin/sh
# The union function board (as the leader and as a member), the declaration editor, the badge picker and
# the join conditions screenshotted by the built client against a stand-in on loopback (the seed player in
# the seed union 9001), each opened as from the command line: each script expects its panel and a key
# text, and each picture must be a PNG far from blank.
# Usage: run_client_union_settings_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
start_standin "$standin" "$scratch"

client_shot unionSetLeader --open 'unionSet:{"rank":3}'
client_shot unionSetMember --open 'unionSet:{"rank":1}'
client_shot unionNoticeEdit --open 'unionNoticeEdit:{"type":2}'
client_shot unionBadgeEdit --open 'unionBadgeEdit:{"avatar":4}'
client_shot unionApply --open unionApply
echo "the union settings screens were drawn against the stand-in on port $port"
