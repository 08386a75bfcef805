#pragma once
// What the labyrinth's node panels derive from their open parameters, the design tables and the stores:
//
//   Treasures   the suit rule by hero number, the statistics' order and counters, the tips' head row
//   Enemies     the reward row by node kind and the power of the living enemies shown
//   Roster      the list of heroes the run can field and each one's run status (bars, dead mark)
//   Shop        the discount badge and the price label of a good
//
// Pure over config, the data store and the values given; the panels (game/labyrinth/pillage*.cpp) draw.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/Gift.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"

namespace zq {

// ---- Treasures ------------------------------------------------------------------------------------------

// The treasure suits the hero behind the number (own, borrowed or labyrinth roster): its camp, its job, or
// the treasure has no camp. False for a treasure or hero without a row.
bool isLabyrinthBuffForHero(const RuleContext& ctx, int64_t id, int64_t seqno);

// Highest id first; equal ids stay as separate entries.
std::vector<int64_t> sortedTreasures(std::span<const int64_t> ids);

struct TreasureCounter {
    int64_t quality = 0;
    int64_t total = 0;
    int64_t suited = 0;
};
// Counters of grades 11, 7 and 4 in that order. Each held treasure adds 1 to its grade's total and, with
// `heroes` given (team mode), to its suited count when it suits at least one of them; another grade, or an
// id without a row, counts nowhere.
std::array<TreasureCounter, 3> treasureCounters(const RuleContext& ctx, std::span<const int64_t> ids,
                                                const std::optional<std::vector<int64_t>>& heroes);
std::string treasureCounterText(const TreasureCounter& c, bool teamMode);

// Explain1 with {n} replaced by part n of ViewParm; a placeholder without a part stays.
std::string treasureExplain(std::string_view explain, std::string_view viewParm);

// Centre x of suited head i (from 1) of n in the tips' row of 720.
float treasureHeadX(int64_t n, int64_t i);

// ---- Enemies --------------------------------------------------------------------------------------------

inline constexpr int64_t kTreasureGiftCat = 100;

bool isSingleEnemyKind(int64_t kind);  // thief 13, abyss mercenary 15: one hero in the middle slot
// The node's rewards in display order: point entries first (the last of them first), then the others in
// order; an abyss mercenary's own hero at the front, a treasure entry {100, 0, 1} before everything on
// boss, enemy and strong-enemy nodes.
std::vector<Gift> enemyRewardList(const Value& npc, int64_t kind);
// The enemy shown in slot (1 to 5) of the node, or nil: entry slot for five-slot kinds, entry 1 in the
// middle slot of single kinds.
Value enemyInSlot(const Value& npc, int64_t kind, int64_t slot);
// The sum of hero_power over the living enemies shown.
int64_t enemyPower(const Value& npc, int64_t kind);

// ---- Bars -----------------------------------------------------------------------------------------------

// Health as a percentage of the maximum: 0 for a maximum of 0 or less, within 0 to 100.
float healthPercent(int64_t cur, int64_t max);
// Fury against a full bar of 100, within 0 to 100.
float furyPercent(int64_t fury);

// ---- Roster ---------------------------------------------------------------------------------------------

struct RosterEntry {
    int64_t seqno = 0;  // an own hero's seqno, or slot + PillageHeroMinSeqno for a hired one
    int64_t level = 0;
    int64_t gid = 0;
    bool hired = false;
};
// Hired heroes of my_pillage_hero first (slot order), then the own heroes above level 1 sorted by level,
// star and power descending, configuration order ascending; in revive mode only own heroes of `allowed`.
std::vector<RosterEntry> rosterList(const RuleContext& ctx, bool reviveMode, std::span<const int64_t> allowed);

struct RunStatus {
    bool dead = false;
    float health = 100;
    float fury = 50;
};
// From the hero's roster record; a hero without one (an own hero not in the run) reads full health, half
// fury.
RunStatus rosterStatus(dataMgr& store, int64_t seqno);
// The roster record behind a hero number, or nil.
Value rosterRecord(dataMgr& store, int64_t seqno);

// ---- Shop -----------------------------------------------------------------------------------------------

// 100 - discount when present and above 0.
std::optional<int64_t> discountBadge(const Value& good);
// Comma groups for diamonds, the unit form otherwise.
std::string priceLabel(const Value& good);
// What a good costs, as a gift (its currency and amount).
Gift priceOf(const Value& good);
bool isSoldOut(const Value& good);

}  // namespace zq
