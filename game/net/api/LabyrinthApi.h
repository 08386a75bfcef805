#pragma once
// LabyrinthApi: the labyrinth run, one builder over its action codes.

#include "game/net/api/ApiCall.h"

namespace zq {

class LabyrinthApi {
public:
    static constexpr ApiLabels kLabels{"pillage", "action"};

    explicit LabyrinthApi(const ApiCall& call) : call_(call) {}

    // path the node to go to; team_hero the roster sent into a fight, each with its owner; pos the entry
    // chosen in a hire, reward or equipment choice.
    void LabyrinthAction(RpcCallback cb, OptInt action = {}, OptInt path = {}, OptTeam team_hero = {},
                         OptInt pos = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
