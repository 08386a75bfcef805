#!/bin/sh
# The hero share picker (the friends expanded), a private conversation with texts and a hero share, and the
# union mail (other members' mails with the private-message icon, the player's own on the right),
# screenshotted by the built client against a stand-in on loopback whose world holds those lines. Each
# script expects its panel and a key text, and each picture must be a PNG far from blank.
# Usage: run_client_chat_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
mkdir -p "$scratch"
world=$scratch/../chat-world.json
rook='"sender": { "user_id": 10019911, "name": "Rook", "avatar": 1, "usr_lvl": 10 }'
corin='"sender": { "user_id": 10010002, "name": "Corin", "avatar": 1, "usr_lvl": 8 }'
me='"sender": { "user_id": 10010001, "name": "Wanderer", "avatar": 1, "usr_lvl": 12 }'
lines="{ \"seqno\": 10, \"channel\": 4, \"target\": 10010001, $rook, \"category\": 0, \"message\": \"Hey Wanderer, union boss at eight?\", \"time\": 1767229300 },"
lines="$lines { \"seqno\": 11, \"channel\": 4, \"target\": 10019911, $me, \"category\": 0, \"message\": \"Count me in. I will bring my best team.\", \"time\": 1767229400 },"
lines="$lines { \"seqno\": 12, \"channel\": 4, \"target\": 10010001, $rook, \"category\": 302, \"message\": \"1010200,20|0,0;0,0;0,0;0,0\", \"time\": 1767229500 },"
lines="$lines { \"seqno\": 13, \"channel\": 4, \"target\": 10010001, $rook, \"category\": 0, \"message\": \"That is the one I levelled all week. Its skills hit hard on the second round, so keep it in the front row and it will carry the fight.\", \"time\": 1767240000 },"
lines="$lines { \"seqno\": 14, \"channel\": 5, \"target\": 9001, $corin, \"category\": 0, \"message\": \"Union boss at 20:00, everyone in! Bring your strongest team.\", \"time\": 1767229300 },"
lines="$lines { \"seqno\": 15, \"channel\": 5, \"target\": 9001, $me, \"category\": 0, \"message\": \"The shop restocks tomorrow morning.\", \"time\": 1767229400 },"
lines="$lines { \"seqno\": 16, \"channel\": 5, \"target\": 9001, $corin, \"category\": 0, \"message\": \"Thanks all, we cleared the second boss.\", \"time\": 1767240000 },"
sed -e "s/^\t\"chat\": \[\$/\t\"chat\": [ $lines/" -e 's/"next_chat_seqno": 3,/"next_chat_seqno": 20,/' \
    "$(dirname "$0")/../../tools/standin/world/default.json" >"$world"
start_standin "$standin" "$scratch" --world "$world"

client_shot chatShareMain --open 'chatShareMain:{"type":302,"gid":1010200,"level":20}'
client_shot friendChatPrivate --open 'friendChat:{"channel":4,"target":10019911,"data":{"user_id":10019911,"name":"Rook"}}'
client_shot friendChatUnionMail --open 'friendChat:{"channel":5,"target":9001,"data":{}}'
echo "the share picker and the conversation window were drawn against the stand-in on port $port"
