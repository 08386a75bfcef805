#!/bin/sh
# Writes the stand-in world a second hour of play starts from: the seeded player (account 1001, its first
# hour's tutorial lines done) out of its union, standing on the campaign node that opens the union, with a
# new mail of gold and diamonds, its newest. The rest is the default world.
# Usage: second_hour_world.sh OUT
set -eu
out=$1
src=$(dirname "$0")/../../tools/standin/world/default.json
mail='{ "folder": 1, "brief": { "seqno": 37, "flag": 4, "time": 1798459200, "expired": 1893456000, "category": 1 }, "content": { "editable_content": { "title": "Welcome back", "content": "For the road ahead" }, "rpt_bonus": { "bonuses": [{ "cat": 1, "gid": 1001, "num": 3000 }, { "cat": 2, "gid": 0, "num": 60 }] } } }'
sed -e 's/"next_mail_seqno": 37,/"next_mail_seqno": 38,/' \
    -e '0,/"my_ally": { "ally_id": 9001, "ally_rank": 2, "op_time": 1767225600 }/s//"my_ally": { "ally_id": 0, "ally_rank": 0, "op_time": 0 }/' \
    -e '0,/"block": { "clr_node": 1010834, "cur_node": 1010981,/s//"block": { "clr_node": 1031112, "cur_node": 1031213,/' \
    -e "0,/^\t\t\t\],\$/s//\t\t\t\t, $mail\n\t\t\t],/" \
    "$src" >"$out"
# Each change must have found its place: a world that silently stayed the default would play another hour.
grep -q '"my_ally": { "ally_id": 0, "ally_rank": 0, "op_time": 0 }' "$out"
grep -q '"cur_node": 1031213' "$out"
grep -q '"next_mail_seqno": 38' "$out"
grep -q '"title": "Welcome back"' "$out"
