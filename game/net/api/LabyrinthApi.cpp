/*
 * Sends labyrinth steps as one ReqLabyrinthAction message; action selects the step, and the other
 * fields are passed on without checking them against it.
 */
#include "game/net/api/LabyrinthApi.h"

namespace zq {

void LabyrinthApi::LabyrinthAction(RpcCallback cb, OptInt action, OptInt path, OptTeam team_hero,
                                   OptInt pos) const {
    call_.send(kLabels, std::move(cb),
               ApiMsg("ReqLabyrinthAction")
                   .set("action", action)
                   .set("path", path)
                   .set("team_hero", team_hero)
                   .set("pos", pos));
}

}  // namespace zq
