#include "game/arena/ArenaRedDots.h"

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
            const bool refilled = reset > 0 && ctx.now() >= reset;
            const bool full =
                user->getInt("ticket_cur") == user->getInt("ticket_buy") + user->getInt("ticket_max");
            if (refilled || full) return {true, true};
        }
    }
    return {dots.fightLog, false};
}

}  // namespace zq
