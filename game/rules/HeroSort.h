#pragma once
// One order for every hero list (formation, slot picker, labyrinth roster): heroes that may join the fight
// first, then the strongest by level or by star; the heroes the hero list's red dots check; the lookups
// between a tier id and its hero code; the gallery lists.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// A row of a hero list, built by the caller. A key left empty reads as 0, except that a missing power is
// filled with the hero's server power and a missing numEnough1 with 1 (the hero meets the fight's needs).
struct HeroListRow {
    int64_t seqno = 0;
    std::optional<int64_t> level;
    std::optional<int64_t> star;
    std::optional<int64_t> force;
    std::optional<int64_t> order;
    std::optional<int64_t> numEnough1;
    std::optional<int64_t> power;
};

// The keys a list can be sorted by; order and seqno ascend, the others descend.
enum class HeroSortKey { numEnough1, level, star, power, order, seqno, force };

// Sorts in place, stably: rows equal on every key keep their order. `sortTable`, when given, is the key
// list; else by star (SortTypeGradation): numEnough1, star, level, power, order; by level (any other
// type): numEnough1, level, star, power, order. A list whose first row lacks a key is left as it is (one
// log line); a later row lacking it reads 0.
void sortHeroList(const RuleContext& ctx, std::vector<HeroListRow>& showHeroList,
                  std::span<const HeroSortKey> sortTable = {}, SortType sortType = SortType::SortTypeDefault);

// The tier's Code; none (logged) for an id without a row.
std::optional<int64_t> getCodeByGid(const RuleContext& ctx, int64_t gid);
// The id of the code's 1-star tier; 0 when it has none.
int64_t getRandomHeroGidByCode(const RuleContext& ctx, int64_t heroCode);

struct PokedexEntry {
    int64_t gid = 0;
    int64_t order = 0;
    bool isGained = false;  // leader lists only: a hero of that code was ever gained
    bool operator==(const PokedexEntry&) const = default;
};
// The gallery of one faction (every entry for 0), by order.
std::vector<PokedexEntry> getPokedexHeroList(const RuleContext& ctx, int64_t forceType);
// The leaders of one faction: gained ones first, then by order.
std::vector<PokedexEntry> getLeaderPokedexHeroList(const RuleContext& ctx, int64_t forceType);

// The hero codes the player has ever gained (hero_gain).
std::vector<int64_t> gainedHeroCodes(dataMgr& store);

// The heroes the hero list's red dots check: with the training base open, its trainers and trainees; else
// the five first heroes in level, star, power and order.
std::vector<int64_t> heroListDotHeroes(const RuleContext& ctx);

}  // namespace zq
