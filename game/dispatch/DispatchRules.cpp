#include "game/dispatch/DispatchRules.h"

#include <array>

#include "game/core/ValueLists.h"
#include "game/data/DayDot.h"
#include "game/net/push/PushState.h"
#include "game/rules/FuncUnlock.h"

namespace zq {

namespace {

const Value* missionOf(const RuleContext& ctx, int64_t kind, int64_t seqno) {
    if (seqno == 0) return nullptr;
    if (kind != TaskDispatchTypeUser && kind != TaskDispatchTypeTeam) return nullptr;
    const Value* m =
        ctx.store.peek(kind == TaskDispatchTypeUser ? "taskDispatchUser" : "taskDispatchTeam", seqno);
    return m && m->isTable() ? m : nullptr;
}

bool finished(const RuleContext& ctx, const Value& mission) {
    return mission.getInt("status") == 1 && ctx.now() > mission.getNumber("expired", 0);
}

}  // namespace

int getTaskDispatchRewardState(const RuleContext& ctx, int64_t kind, int64_t seqno) {
    const Value* mission = missionOf(ctx, kind, seqno);
    const Value* status = mission ? mission->find("status") : nullptr;
    if (!status || status->asInt(-1) != 1) return 0;
    return finished(ctx, *mission) ? 2 : 1;
}

int64_t getTaskDispatchStarByQuality(int64_t quality) {
    constexpr std::array<int64_t, 6> kQualities{2, 4, 7, 11, 16, 22};
    for (size_t i = 0; i < kQualities.size(); ++i)
        if (kQualities[i] == quality) return static_cast<int64_t>(i) + 1;
    return 1;
}

std::optional<Value> getTaskDispatchData(const RuleContext& ctx, int64_t kind, int64_t seqno) {
    const Value* mission = missionOf(ctx, kind, seqno);
    if (!mission) return std::nullopt;
    return *mission;
}

bool isShowTaskTeamRed(const RuleContext& ctx) {
    const Value missions = ctx.store.get("taskDispatchTeam");
    const Table* t = missions.table();
    if (!t) return false;
    for (auto [key, mission] : *t)
        if (mission.isTable() && finished(ctx, mission)) return true;
    return false;
}

bool isShowTaskUserRed(const RuleContext& ctx) {
    for (const Value& mission : valuesOf(ctx.store.get("taskDispatchUser")))
        if (finished(ctx, mission)) return true;
    return false;
}

bool isShowTaskNewDay(const RuleContext& ctx, UserSettings* settings, PushState* push) {
    if (!isUnlock_FuncType(ctx, FuncType::FuncType_TaskDispatch) || !push) return false;
    const std::string seen = settings ? settings->getStringForKey("ShowTaskNewDay", "") : "";
    return dayDotShows(push->ShowTaskNewDay, seen, push->NtfNewDay);
}

std::optional<std::string> dispatchStreetDot(const RuleContext& ctx, UserSettings* settings, PushState* push,
                                             int64_t streetId) {
    if (streetId != kTaskBoardStreet) return std::nullopt;
    if (isShowTaskNewDay(ctx, settings, push)) return ctx.text.lan("任务栏的任务刷新了。");
    if (isShowTaskUserRed(ctx) || isShowTaskTeamRed(ctx)) return ctx.text.lan("任务已完成，请领取奖励。");
    return std::nullopt;
}

std::optional<Gift> getTaskDispatchRefreshCost(const RuleContext& ctx) {
    const std::optional<int64_t> price = ctx.prices.firstOfFirst(PriceKind::DispatchRefresh);
    if (!price) return std::nullopt;
    return ctx.prices.costOf(PriceKind::DispatchRefresh, *price);
}

int64_t getTaskDispatchSlotMax(dataMgr& store) {
    return store.get("user", "taskDispatchSlotMax").asInt(0);
}

}  // namespace zq
