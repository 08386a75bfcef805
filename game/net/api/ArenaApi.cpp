/*
 * Builds the two arena requests, both under the same log labels, and sends them through the shared
 * ApiCall.
 */
#include "game/net/api/ArenaApi.h"

namespace zq {

// An empty team differs from an absent one: a present empty vector sets team_heros to an empty
// list, while nullopt leaves the field unset.
void ArenaApi::ArenaUserAction(RpcCallback cb, OptInt action, OptInt target_uid, OptInt battle_time,
                               OptTeam team_heros) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqArenaUserAction")
                   .set("action", action)
                   .set("target_uid", target_uid)
                   .set("battle_time", battle_time)
                   .set("team_heros", team_heros));
}

void ArenaApi::ArenaUserChampionshipAction(RpcCallback cb, OptInt action, OptInt user_id, OptInt fight_id,
                                           OptInt seqno) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqArenaUserChampionshipAction")
                   .set("action", action)
                   .set("user_id", user_id)
                   .set("fight_id", fight_id)
                   .set("seqno", seqno));
}

}  // namespace zq
