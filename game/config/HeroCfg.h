#pragma once
// Readers of the hero tables: hero ids, a line's tiers, levelled attributes, level costs and refunds, and
// the star-up recipes.
//
// Sections
//   Composed ids   hero code, hero id, another tier of the same line
//   Hero rows      the row a reader expects, the line's top and 1-star tier, code to hero id
//   Levels         the level row, levelled attributes, level-up costs, what a dismissal returns
//   Star-up        the recipe of a tier, its material slots and which heroes may fill them
//
// Hero ids reach these readers from other players' data (hero shares, borrowed heroes, enemy lineups), so
// a reader that expects a row and finds none writes one log line and answers nothing; it never crashes.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Composed ids
// ---------------------------------------------------------------------------------------------------------

// A line's code: faction code x 100 + the hero's number within the faction (102, 1602 ...).
constexpr int64_t heroCodeOf(int64_t faction, int64_t number) {
    return faction * 100 + number;
}
// A tier's id: a leading 1, then code x 100 + the two-digit tier (the star minus one in the shipped rows).
constexpr int64_t heroIdOf(int64_t code, int64_t tier) {
    return 1000000 + code * 100 + tier;
}
// Another tier of the same line as `heroId`: the id rounded down to a multiple of 100, plus the tier.
constexpr int64_t heroTierOf(int64_t heroId, int64_t tier) {
    return heroId / 100 * 100 + tier;
}

// The tier a rollback gives back: 05, the line's 6-star tier.
inline constexpr int64_t kHeroRollbackTier = 5;

// ---------------------------------------------------------------------------------------------------------
// Hero rows
// ---------------------------------------------------------------------------------------------------------

// The row of `heroId`, or nullptr with the log line "There is not this gid in Hero : <id>".
const conf::t_kd_cfg_hero_row* heroRow(const CfgMgr& cfg, const LogHook& log, int64_t heroId);

// The top tier of the line of `heroId`: NextHero followed until it is 0. nullopt, with one log line, when
// the start or a named tier has no row, or when the walk comes back to a tier it passed (a self-reference
// or a longer loop in the data): such a line has no top.
std::optional<int64_t> heroLineTop(const CfgMgr& cfg, const LogHook& log, int64_t heroId);

// The id of the 1-star tier of line `code` (the row with that Code and Star 1), 0 when the line has none.
int64_t heroFirstStarId(const CfgMgr& cfg, int64_t code);

// Hero code to one hero id of that line: the lowest id of the line, which is the first row the table
// gives. Built once from the table; rebuild it when the catalogue is replaced.
class HeroCodeIndex {
public:
    explicit HeroCodeIndex(const CfgMgr& cfg);
    std::optional<int64_t> heroIdByCode(int64_t code) const;

private:
    std::unordered_map<int64_t, int64_t> ids_;
};

// ---------------------------------------------------------------------------------------------------------
// Levels
// ---------------------------------------------------------------------------------------------------------

// The level row of `level`; a level without a row reads the row whose key is the number of rows (the
// highest level). nullptr, logged, when that row is missing too (an empty or gapped table).
const conf::t_kd_cfg_hero_level_row* heroLevelRow(const CfgMgr& cfg, const LogHook& log, int64_t level);

// A hero's attributes before equipment, bond, skill and tech effects.
struct HeroLevelledAttrs {
    double HP = 0;
    double ATK = 0;
    double DEF = 0;
    double SPD = 0;
    double COM = 0;
    bool operator==(const HeroLevelledAttrs&) const = default;
};

// Base value plus growth (tenths per level above the row's Level); hit points and attack are then scaled
// by 1 + the level row's per-mille HPUp / ATKUp. Without a level the tier's MaxLev is used. nullopt
// (logged) when the hero or the level row is missing.
std::optional<HeroLevelledAttrs> heroLevelledAttrs(const CfgMgr& cfg, const LogHook& log, int64_t heroId,
                                                   std::optional<int64_t> level = std::nullopt);

struct HeroLevelCost {
    int64_t exp = 0;
    int64_t gold = 0;
    int64_t dust = 0;
    bool operator==(const HeroLevelCost&) const = default;
};

// What levelling from `from` to `to` costs: exp, gold and Dust summed over the rows from .. to - 1. A
// step without its own row cannot be priced: nullopt, logged. from >= to costs nothing.
std::optional<HeroLevelCost> heroLevelUpCost(const CfgMgr& cfg, const LogHook& log, int64_t from, int64_t to);

// Adds the item gifts of a Recycle list to `out`, one entry per item id in order of first appearance;
// any other category is logged (with `where`) and skipped.
void addRecycledItems(GiftList& out, const GiftList& recycle, const LogHook& log, std::string_view where);

// What dismissing a hero returns besides its worn equipment: the Recycle of its level row, then the
// Recycle of its hero row, items only (anything else is logged and skipped), counts of one item added up
// in order of first appearance. nullopt (logged) when the hero or the level row is missing.
std::optional<GiftList> heroDismissReturns(const CfgMgr& cfg, const LogHook& log, int64_t heroId,
                                           int64_t level);

// ---------------------------------------------------------------------------------------------------------
// Star-up
// ---------------------------------------------------------------------------------------------------------

// The recipe that raises `heroId`, or nullptr with a log line: that hero cannot be raised by consuming
// heroes.
const conf::t_kd_cfg_hero_fuse_row* heroFuseRow(const CfgMgr& cfg, const LogHook& log, int64_t heroId);

// How many heroes the star-up consumes: No1 + No2.
int64_t heroFuseMaterialCount(const conf::t_kd_cfg_hero_fuse_row& fuse);

// One material slot: an exact hero id, or (heroId 0) any hero of `star` and faction `force`.
struct HeroFuseSlot {
    int64_t heroId = 0;
    int64_t star = 0;
    int64_t force = 0;
    bool operator==(const HeroFuseSlot&) const = default;
};
// No1 slots asking for Material1, then No2 slots asking for star Material2 of faction Force.
std::vector<HeroFuseSlot> heroFuseSlots(const conf::t_kd_cfg_hero_fuse_row& fuse);

// Whether `candidate` may serve as material: its id is the recipe's non-zero Material1, or its star is
// the non-zero Material2 and its faction is Force. A candidate without a row does not (logged).
bool heroFuseAccepts(const CfgMgr& cfg, const LogHook& log, const conf::t_kd_cfg_hero_fuse_row& fuse,
                     int64_t candidate);

}  // namespace zq
