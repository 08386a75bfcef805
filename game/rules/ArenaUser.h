#pragma once
// The cached arena record (data field "arena"): its challenge counts and the merge of a fight's reply.
//
// The field holds the last arena query's reply whole; arena_user is the player's own record {season_bgn,
// season_end, daily_end, rank, point, arena_power, ticket_cur, ticket_max, ticket_buy, ticket_reset}.

#include <cstdint>

#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/data/dataMgr.h"

namespace zq {

struct ArenaTickets {
    int64_t left = 0;   // free challenges left in the period
    int64_t total = 0;  // free challenges of the period, purchases included
    bool operator==(const ArenaTickets&) const = default;
};

// (ticket_cur, ticket_max + ticket_buy); once the server time reaches ticket_reset the server has
// restored the period, so (ticket_max, ticket_max) whatever the record still holds. Absent counts read 0.
ArenaTickets getArenaTicketCount(const RuleContext& ctx, const Value& arenaUser);
// The challenges the player can start now: free challenges left plus the ticket items held.
int64_t getArenaCount(const RuleContext& ctx, const Value& arenaUser);

// Copies every field of the partial record over the cached record's arena_user, creating both when
// absent. A record that is no table changes nothing.
void setArenaUserData(dataMgr& store, const Value& arenaUser);

// A fight-log entry's own change of points: atk_chg_point when the player attacked, else def_chg_point.
int64_t arenaOwnChange(const Value& arenaFight);
// The result label of a fight-log entry: "+12 积分" for a won fight, the change with its own sign for a
// lost one ("-12 积分").
std::string arenaPointLabel(const TextLookup& text, bool isWin, int64_t change);
// How long ago a logged fight was, a time ahead of the server clock counting as now.
std::string arenaFightAge(const TextLookup& text, double now, double battleTime);

}  // namespace zq
