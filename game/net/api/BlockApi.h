#pragma once
// BlockApi: the stage campaign (fights, idle income, stage videos), one builder over its action codes.

#include "game/net/api/ApiCall.h"

namespace zq {

class BlockApi {
public:
    static constexpr ApiLabels kLabels{"block", "_block"};

    explicit BlockApi(const ApiCall& call) : call_(call) {}

    // node_gid: the fight launcher sends 0, the video screens the node whose videos they show.
    void BlockAction(RpcCallback cb, OptInt action = {}, OptInt node_gid = {}, OptTeam team_heros = {},
                     OptInt video_idx = {}, OptKeyValue key_value = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
