#pragma once
// UserApi: tutorial key-values, leaderboards, the faction boss, faction techs and bonds, the account's
// characters on other servers, and the crash report.

#include <string>

#include "game/net/api/ApiCall.h"

namespace zq {

// The hero put into a bond slot: user_id 0 for an own hero, else the lender's id; hero_id its seqno, 0 to
// empty the slot. Both are needed since an own seqno and a lender's may be equal.
struct KingdomPlusHero {
    int64_t user_id = 0;
    int64_t hero_id = 0;
};
using OptKingdomPlusHero = std::optional<KingdomPlusHero>;
Value toWire(const KingdomPlusHero& v);

class UserApi {
public:
    static constexpr ApiLabels kLabels{"user"};
    static constexpr ApiLabels kKeyValueLabels{"user", "_user"};

    explicit UserApi(const ApiCall& call) : call_(call) {}

    void UserKeyValue(RpcCallback cb, OptKeyValue key_value = {}) const;
    // action 1 summary of all boards, 2 one board's ranking, 3 one board's summary, 4 the top five of one
    // board's target, 5 take a reward; category 1 to 4 the factions by bit order, 5 the tower, 6 the stages;
    // target the score meant, with actions 4 and 5.
    void LeaderBoardAction(RpcCallback cb, OptInt action = {}, OptInt category = {},
                           OptInt target = {}) const;
    // action 0 query, 1 challenge (with the fighting heroes); kingdom the faction bit 1, 2, 4 or 8.
    void KingdomBossAction(RpcCallback cb, OptInt action = {}, OptInt kingdom = {},
                           OptTeam team_heros = {}) const;
    void KingdomTechAction(RpcCallback cb, OptInt action = {}, OptInt tech_id = {}) const;
    void KingdomPlusAction(RpcCallback cb, OptInt action = {}, OptInt plus_id = {}, OptInt slot = {},
                           OptKingdomPlusHero hero = {}) const;
    void GetAccountRoles(RpcCallback cb) const;
    // Called by the error hook with the traceback text; its answer is not awaited by anyone. Without device
    // information the device record goes empty and no script_version is sent.
    void SendCrashLog(const std::string& str) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
