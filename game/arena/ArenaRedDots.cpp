/*
 * Works out both answers afresh from the stored records, the push state and the clock, and changes
 * nothing; the cached fight-log flag is handed in by the caller.
 */
#include "game/arena/ArenaRedDots.h"

#include "game/core/Define.h"

namespace zq {

std::pair<bool, bool> isShowRedPoint_arenaFightLog(const RuleContext& ctx, const ArenaRedDots& dots,
                                                   int flag) {
    if (flag == 3) {
        const Value* user = ctx.store.peek("arena", "arena_user");
        const PushState* push = ctx.push();
        const bool opened = push && push->isShowRedPointArena == 1;
        if (user && user->isTable() && !opened) {
            // Once the reset time has come the tickets have refilled, whatever the record still says.
            const double reset = user->getNumber("ticket_reset", 0);
            // With ticket_max 5 and ticket_buy 2, ticket_cur 7 is full and 6 is not, unless
            // ticket_reset has passed. A missing reset reads as 0 and never counts as passed.
            const bool refilled = reset > 0 && ctx.now() >= reset;
            const bool full =
                user->getInt("ticket_cur") == user->getInt("ticket_buy") + user->getInt("ticket_max");
            if (refilled || full) return {true, true};
        }
    }
    return {dots.fightLog, false};
}

bool isShowRedPoint_matchTeam(const RuleContext& ctx,
                              const std::function<int64_t(int64_t teamType)>& heroesInTeam) {
    const Value params = ctx.store.get("tipsEvent", num(TipsEvent::TipsEvent_Match));
    // One nil among the five fields ends the check here, before a default could stand in for it
    // below.
    for (int64_t i = 1; i <= 5; ++i)
        if (params.get(i).isNil()) return false;
    const double now = ctx.now();
    if (now < params.getNumber(1, 0) || now >= params.getNumber(2, 0)) return false;
    const int64_t phase = params.getInt(3);
    if (phase > 6 || params.getInt(5) < phase) return false;
    if (!heroesInTeam) return false;
    int64_t held = 0;
    for (TeamType t : {TeamType::TeamTypeMatch1, TeamType::TeamTypeMatch2, TeamType::TeamTypeMatch3})
        held += heroesInTeam(num(t));
    return held < 15;
}

}  // namespace zq
