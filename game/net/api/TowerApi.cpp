/*
 * Sends tower steps as one ReqTowerAction message; action is a plain integer, so unlike the
 * optional fields it must have a value.
 */
#include "game/net/api/TowerApi.h"

namespace zq {

void TowerApi::TowerAction(RpcCallback cb, int64_t action, OptTeam team_heros, OptInt video_idx,
                           OptKeyValue key_value) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqTowerAction")
                   .set("action", action)
                   .set("team_heros", team_heros)
                   .set("video_idx", video_idx)
                   .set("key_value", key_value));
}

}  // namespace zq
