/*
 * Reads a dispatch mission's client state from its stored status and expiry against the server
 * time. One finished test serves both the mission state and the team dot, so they agree on when a
 * mission is over. The labyrinth dot instead depends on the last new-day push, a user setting and
 * a flag the caller owns.
 */
#include "game/tasks/DispatchRules.h"

#include <array>

#include "game/data/DayDot.h"

namespace zq {

namespace {

const Value* missionOf(const RuleContext& ctx, int64_t kind, int64_t seqno) {
    if (seqno == 0) return nullptr;
    if (kind != TaskDispatchTypeUser && kind != TaskDispatchTypeTeam) return nullptr;
    const Value* m =
        ctx.store.peek(kind == TaskDispatchTypeUser ? "taskDispatchUser" : "taskDispatchTeam", seqno);
    // A record that is no table counts as missing, so callers read fields from the pointer without
    // checking again.
    return m && m->isTable() ? m : nullptr;
}

bool finished(const RuleContext& ctx, const Value& mission) {
    // With expired 500 a mission still runs at 500 and is finished just after; a record without
    // expired falls back to 0.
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
    // t points into missions, so that local must outlive the loop.
    const Table* t = missions.table();
    if (!t) return false;
    for (auto [key, mission] : *t)
        if (mission.isTable() && finished(ctx, mission)) return true;
    return false;
}

bool isShowLabyrinthRed(const RuleContext& ctx, UserSettings& settings,
                        std::optional<bool>& isShowLabyrinth) {
    if (isShowLabyrinth.has_value() && !*isShowLabyrinth) return false;
    const PushState* push = ctx.push();
    const Value newDay = push ? push->NtfNewDay : Value();
    const Value additional = newDay.isTable() ? newDay.get("additional") : Value();
    const Value* begin = additional.isTable() ? additional.find("labyrinth_bgn") : nullptr;
    if (!begin || begin->isNil()) return false;
    return dayDotShows(isShowLabyrinth, settings.getStringForKey("ShowPillageRed", ""), newDay);
}

}  // namespace zq
