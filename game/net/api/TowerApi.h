#pragma once
// TowerApi: the tower, one builder over its action codes.

#include "game/net/api/ApiCall.h"

namespace zq {

class TowerApi {
public:
    static constexpr ApiLabels kLabels{"tower", "_tower"};

    // The tower's action codes.
    static constexpr int64_t kQuery = 0;
    static constexpr int64_t kFight = 11;
    static constexpr int64_t kLeaderboard = 21;
    static constexpr int64_t kFirstClears = 22;
    static constexpr int64_t kVideoList = 31;
    static constexpr int64_t kVideo = 41;  // with video_idx
    static constexpr int64_t kBuyBullet = 51;

    explicit TowerApi(const ApiCall& call) : call_(call) {}

    // The action is always sent. The server keeps no tower lineup, so team_heros goes with a fight only.
    void TowerAction(RpcCallback cb, int64_t action, OptTeam team_heros = {}, OptInt video_idx = {},
                     OptKeyValue key_value = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
