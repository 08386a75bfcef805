/*
 * Decides when the arena's red dots light. Events drive the two cached flags: one simply raises
 * fightLog, the other recomputes matchTeam from the stored tip event and the team counts. The
 * fight-log query can also answer from the live ticket counts, without touching the cache.
 */
#include "game/rules/ArenaRedDots.h"

#include "game/core/Define.h"
#include "game/rules/ArenaUser.h"

namespace zq {

std::pair<bool, bool> isShowRedPoint_arenaFightLog(const RuleContext& ctx, const ArenaRedDots& dots,
                                                   int flag) {
    if (flag == 3) {
        const Value* user = ctx.store.peek("arena", "arena_user");
        const PushState* push = ctx.push();
        // Missing push state counts as not opened.
        const bool opened = push && push->isShowRedPointArena == 1;
        if (user && user->isTable() && !opened) {
            const ArenaTickets t = getArenaTicketCount(ctx, *user);
            // Tickets 5 of 5 give {true, true}; 4 of 5 falls through to the cached flag.
            if (t.left == t.total) return {true, true};
        }
    }
    return {dots.fightLog, false};
}

void ArenaRedDots::initIsShowRedPoint_matchTeam(const RuleContext& ctx, const HeroesInTeam& heroesInTeam) {
    // Cleared first, so each early return below leaves the dot dark.
    matchTeam = false;
    const Value params = ctx.store.get("tipsEvent", num(TipsEvent::TipsEvent_Match));
    for (int64_t i = 1; i <= 5; ++i)
        if (params.get(i).isNil()) return;
    const double now = ctx.now();
    if (now < params.getNumber(1, 0) || now >= params.getNumber(2, 0)) return;
    const int64_t round = params.getInt(3);
    if (round > 6) return;
    const int64_t joined = params.getInt(5);
    // Joined up to round 4 while round 5 runs returns here.
    if (joined == 0 || joined < round) return;
    if (!heroesInTeam) return;
    int64_t held = 0;
    for (TeamType t : {TeamType::TeamTypeMatch1, TeamType::TeamTypeMatch2, TeamType::TeamTypeMatch3})
        held += heroesInTeam(num(t));
    matchTeam = held != 3 * TeamPosMaxNum;
}

void ArenaRedDots::registerEvents(RedDotEvents& events, const RuleContext& ctx, HeroesInTeam heroesInTeam) {
    events.addAction(eventId_redPoint_arenaFightLog, [this] { fightLog = true; });
    // The context is captured by reference, while the counter is moved into the action.
    events.addAction(eventId_redPoint_mathTeam, [this, &ctx, count = std::move(heroesInTeam)] {
        initIsShowRedPoint_matchTeam(ctx, count);
    });
}

}  // namespace zq
