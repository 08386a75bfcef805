/*
 * Builds the campaign's single request; the action code selects the operation, and key_value
 * carries tutorial progress only when the caller passes it, since nothing here looks it up.
 */
#include "game/net/api/BlockApi.h"

namespace zq {

void BlockApi::BlockAction(RpcCallback cb, OptInt action, OptInt node_gid, OptTeam team_heros,
                           OptInt video_idx, OptKeyValue key_value) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqBlockAction")
                   .set("action", action)
                   .set("node_gid", node_gid)
                   .set("team_heros", team_heros)
                   .set("video_idx", video_idx)
                   .set("key_value", key_value));
}

}  // namespace zq
