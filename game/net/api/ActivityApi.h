#pragma once
// ActivityApi: daily, weekly, achievement and novice tasks, dispatch missions and their aid heroes, free
// mall packs, medal and fund rewards, event rewards, the investment event and event exchanges. The
// reconnect path re-reads the dispatch missions with TaskDispatchAction.

#include "game/net/api/ApiCall.h"

namespace zq {

class ActivityApi {
public:
    static constexpr ApiLabels kLabels{"activity", "_activity"};
    static constexpr ApiLabels kEventLabels{"activity"};  // the investment event and the exchanges

    explicit ActivityApi(const ApiCall& call) : call_(call) {}

    void TaskDailyAction(RpcCallback cb, OptInt action = {}, OptInt param = {}) const;
    void TaskWeeklyAction(RpcCallback cb, OptInt action = {}, OptInt param = {}) const;
    // thread: the achievement line.
    void TaskAchieveAction(RpcCallback cb, OptInt action = {}, OptInt thread = {}) const;
    // thread: the novice task line.
    void TaskNoviceAction(RpcCallback cb, OptInt action = {}, OptInt thread = {}) const;
    // action 0 query, 1 dispatch, 2 take the reward, 3 refresh; category 1 personal, 2 team mission;
    // hero: own heroes for a personal mission, for a team mission the own hero then the friend's aid hero,
    // lent by aid_user_id.
    void TaskDispatchAction(RpcCallback cb, OptInt action = {}, OptInt category = {}, OptInt seqno = {},
                            OptIds hero = {}, OptInt aid_user_id = {}) const;
    // The player's aid hero for friends' team missions: action 0 query, 1 set, 2 remove.
    void TaskDispatchHeroAction(RpcCallback cb, OptInt action = {}, OptInt uuid = {}) const;
    // topup_gid: a mall product priced 0, taken without payment.
    void TakeFreeTopupBonus(RpcCallback cb, OptInt topup_gid = {}) const;
    void TakeMedalBonus(RpcCallback cb, OptInt type = {}, OptInt slot = {}, OptInt event = {}) const;
    // param: for example the day of a day-by-day reward.
    void TakeEventBonus(RpcCallback cb, OptInt event = {}, OptIds param = {}) const;
    // action 0 query.
    void ReqEvtInvest(RpcCallback cb, OptInt action = {}) const;
    // cnt: how many to exchange, one when none is given.
    void ReqEvtExchange(RpcCallback cb, OptInt gid = {}, OptInt cnt = {}) const;

private:
    const ApiCall& call_;
};

}  // namespace zq
