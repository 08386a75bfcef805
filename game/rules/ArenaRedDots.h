#pragma once
// The arena's cached red dots: the fight log's (set when an attack on the player is reported, cleared when
// the player fetches the log) and the championship teams' (recomputed when the championship's tip event
// or one of its teams is stored). Both are cleared with the store at each login.

#include <cstdint>
#include <functional>
#include <utility>

#include "game/data/RedDotEvents.h"
#include "game/data/RuleContext.h"

namespace zq {

using HeroesInTeam = std::function<int64_t(int64_t teamType)>;

struct ArenaRedDots {
    bool fightLog = false;
    bool matchTeam = false;
    void initIsShowRedPoint_arenaFightLog(bool value) { fightLog = value; }
    // A championship season runs (tip event 2: start <= now < end) at round 6 or lower, the player takes
    // part up to at least that round, and the three championship teams hold fewer than 15 heroes.
    void initIsShowRedPoint_matchTeam(const RuleContext& ctx, const HeroesInTeam& heroesInTeam);
    bool isShowRedPoint_matchTeam() const { return matchTeam; }
    void clear() { *this = {}; }
    // Event 1012 (an attack on the player was stored) lights the fight-log dot; event 1005 recomputes the
    // championship-team dot. The context and the counter must outlive the events.
    void registerEvents(RedDotEvents& events, const RuleContext& ctx, HeroesInTeam heroesInTeam);
};

// {dot, fresh challenges}. With flag 3: {true, true} when the stored arena record has arena_user, the
// arena screen was not opened since the last new day and no free challenge was spent since the last
// restoration (getArenaTicketCount's two counts equal); otherwise {the fight-log dot, false}.
std::pair<bool, bool> isShowRedPoint_arenaFightLog(const RuleContext& ctx, const ArenaRedDots& dots,
                                                   int flag);

}  // namespace zq
