#include "game/mall/RechargeGifts.h"

#include <algorithm>

#include "game/data/DataViews.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

bool onSale(const Value& product, double now) {
    const Value duration = product.getTable("duration");
    if (!duration.isNil()) {
        if (duration.getNumber("bgn_time") > now) return false;
        if (duration.getNumber("end_time") <= now) return false;
    }
    const Value limit = product.getTable("limitation");
    if (!limit.isNil() && limit.has("can_buy") && limit.getInt("has_buy") >= limit.getInt("can_buy"))
        return false;
    return true;
}

}  // namespace

std::map<int, std::vector<RechargeGift>> getRechargeGiftData(const RuleContext& ctx) {
    std::map<int, std::vector<RechargeGift>> groups;
    const Value items = ctx.store.get("topupItem");
    const Table* t = items.table();
    if (!t) return groups;
    const double now = ctx.now();
    for (auto entry : *t) {
        const int64_t major = entry.value.getInt("maj_type");
        const int group = major == 26 ? kGroupNovice : major == 50 ? kGroupTrigger : 0;
        if (group == 0 || !onSale(entry.value, now)) continue;
        groups[group].push_back({entry.value.getInt("topup_gid"), entry.value.getInt("sort_id")});
    }
    for (auto& [group, list] : groups)
        std::stable_sort(list.begin(), list.end(),
                         [](const RechargeGift& a, const RechargeGift& b) { return a.sort_id < b.sort_id; });
    return groups;
}

bool isTakenGiftFirstRecharge(dataMgr& store) {
    const Value* maxPoint = store.peek("evt_1st_topup_bonus", "max_point");
    return !(maxPoint && !maxPoint->isNil() && maxPoint->asInt(-1) != -1);
}

bool isCanTakenGiftFirstRecharge(dataMgr& store) {
    const Value* cur = store.peek("evt_1st_topup_bonus", "cur_point");
    const Value* max = store.peek("evt_1st_topup_bonus", "max_point");
    return (cur ? cur->asInt(0) : 0) >= (max ? max->asInt(0) : 0);
}

int64_t isShowRedPoint_ActivitySeven(dataMgr& store) {
    return get7daysLoginFlag(store);
}

void refreshGift(const RuleContext& ctx, PushState* push, pnlMgr& panels, const OtherHandler& otherHandler,
                 const Value& params) {
    if (push && push->isrefreshGift) {
        const auto groups = getRechargeGiftData(ctx);
        auto it = groups.find(kGroupTrigger);
        if (it != groups.end() && !it->second.empty() && it->second.front().topup_gid != 0) {
            push->isrefreshGift = false;
            panels.open("giftTrigger", PanelParams(Value::record({{"call", params}})));
            return;
        }
    }
    otherHandler.call("street_refreshMapAndUI", params);
}

}  // namespace zq
