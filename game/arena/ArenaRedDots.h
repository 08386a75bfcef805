#pragma once
// The arena's cached red dots: the fight log's, cleared when the player opens the log; and the arena
// building's question, which adds the full free tickets.

#include <cstdint>
#include <functional>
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

// A championship season runs (tip event 2: start <= now < end) at phase 6 or lower, the player takes part
// up to at least that phase, and the three championship teams hold fewer than 15 heroes together.
// heroesInTeam counts one team type's heroes.
bool isShowRedPoint_matchTeam(const RuleContext& ctx,
                              const std::function<int64_t(int64_t teamType)>& heroesInTeam);

}  // namespace zq
