#pragma once
// ArenaApi: the season arena and the championship. The reconnect path re-reads the arena state with
// ArenaUserAction.

#include "game/net/api/ApiCall.h"

namespace zq {

class ArenaApi {
public:
    static constexpr ApiLabels kLabels{"arena", "_arena"};

    explicit ArenaApi(const ApiCall& call) : call_(call) {}

    // target_uid the opponent (0 for none), battle_time one fight of the arena log for its replay (0 for
    // none); calls that are not fights pass an empty team.
    void ArenaUserAction(RpcCallback cb, OptInt action = {}, OptInt target_uid = {}, OptInt battle_time = {},
                         OptTeam team_heros = {}) const;
    // user_id the player looked at; fight_id and seqno together name one bracket fight.
    void ArenaUserChampionshipAction(RpcCallback cb, OptInt action = {}, OptInt user_id = {},
                                     OptInt fight_id = {}, OptInt seqno = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
