#pragma once
// The top-up offers the city's corner menu lists, the first top-up event, and the triggered offer shown at
// the end of a stage fight.

#include <cstdint>
#include <map>
#include <vector>

#include "game/core/OtherHandler.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"

namespace zq {

class pnlMgr;

struct RechargeGift {
    int64_t topup_gid = 0;
    int64_t sort_id = 0;
};

// The top-up products by group, each sorted by sort_id: group 11 the products of major type 26 and group
// 12 those of major type 50 that are on sale at the server time (begun at or before now, ending after it)
// and can still be bought (no limit, or fewer bought than allowed).
std::map<int, std::vector<RechargeGift>> getRechargeGiftData(const RuleContext& ctx);
inline constexpr int kGroupNovice = 11;
inline constexpr int kGroupTrigger = 12;

// False while max_point of evt_1st_topup_bonus is present and not -1.
bool isTakenGiftFirstRecharge(dataMgr& store);
// cur_point has reached max_point.
bool isCanTakenGiftFirstRecharge(dataMgr& store);
// The 7-day login state; 2 when a day already reached is unclaimed.
int64_t isShowRedPoint_ActivitySeven(dataMgr& store);

// The step after the level-up popup at the end of a stage fight: when a triggered offer was announced
// (isrefreshGift) and one is on sale, the flag is cleared and giftTrigger opens with {call = params};
// otherwise the campaign map's "street_refreshMapAndUI" runs with params and the flag keeps its value.
void refreshGift(const RuleContext& ctx, PushState* push, pnlMgr& panels, const OtherHandler& otherHandler,
                 const Value& params);

}  // namespace zq
