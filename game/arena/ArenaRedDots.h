#pragma once
// The arena's cached red dots: the fight log's, cleared when the player opens the log; and the arena
// building's question, which adds the full free tickets.

#include <utility>

#include "game/data/RuleContext.h"

namespace zq {

struct ArenaRedDots {
    bool fightLog = false;
    void initIsShowRedPoint_arenaFightLog(bool value) { fightLog = value; }
};

// {dot, tickets full}. With flag 3: {true, true} when the stored arena record has arena_user, the arena
// screen was not opened since the last new day and the free tickets are full (ticket_cur equal to
// ticket_buy + ticket_max, or the server time has reached ticket_reset and they refilled); otherwise
// {the fight-log dot, false}.
std::pair<bool, bool> isShowRedPoint_arenaFightLog(const RuleContext& ctx, const ArenaRedDots& dots,
                                                   int flag);

}  // namespace zq
