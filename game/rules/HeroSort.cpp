/*
 * Sorts hero lists by a sequence of keys and builds the lists that depend on such an order. A sort
 * runs in three steps: it fills in keys that have a computed default, gives up if the first row
 * still lacks one, then zeroes the remaining gaps and compares. The red-dot list gathers own
 * heroes or training heroes into rows, sorts them with its own key table and keeps the result in
 * the context's views. The gallery lists take their order from the config helpers and add the
 * gained flag for leaders.
 */
#include "game/rules/HeroSort.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <set>

#include "game/config/FactionCfg.h"
#include "game/config/HeroCfg.h"
#include "game/core/ValueLists.h"
#include "game/data/DataViews.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/HeroAttribute.h"

namespace zq {

namespace {

// Has no numEnough1: the dot check is not about one fight, so no hero is put ahead for meeting its
// needs.
constexpr HeroSortKey kDotHeroOrder[] = {HeroSortKey::level, HeroSortKey::star, HeroSortKey::power,
                                         HeroSortKey::order};
constexpr size_t kHeroesWithoutTrainBase = 5;
constexpr int64_t kTrainerSlots = 5;

constexpr std::array<HeroSortKey, 5> kByLevel = {HeroSortKey::numEnough1, HeroSortKey::level,
                                                 HeroSortKey::star, HeroSortKey::power, HeroSortKey::order};
constexpr std::array<HeroSortKey, 5> kByStar = {HeroSortKey::numEnough1, HeroSortKey::star,
                                                HeroSortKey::level, HeroSortKey::power, HeroSortKey::order};

std::string_view nameOf(HeroSortKey key) {
    switch (key) {
        case HeroSortKey::numEnough1:
            return "numEnough1";
        case HeroSortKey::level:
            return "level";
        case HeroSortKey::star:
            return "star";
        case HeroSortKey::power:
            return "power";
        case HeroSortKey::order:
            return "order";
        case HeroSortKey::seqno:
            return "seqno";
        case HeroSortKey::force:
            return "force";
    }
    return "";
}

// Must agree with the comparison in sortHeroList, which puts larger values first for each key not
// named here.
bool ascends(HeroSortKey key) {
    return key == HeroSortKey::order || key == HeroSortKey::seqno;
}

// The row's slot for a key; seqno is always there.
std::optional<int64_t>* slotOf(HeroListRow& row, HeroSortKey key) {
    switch (key) {
        case HeroSortKey::numEnough1:
            return &row.numEnough1;
        case HeroSortKey::level:
            return &row.level;
        case HeroSortKey::star:
            return &row.star;
        case HeroSortKey::power:
            return &row.power;
        case HeroSortKey::order:
            return &row.order;
        case HeroSortKey::force:
            return &row.force;
        case HeroSortKey::seqno:
            break;
    }
    // Null stands for seqno, a plain field that is never missing; callers have to skip that key or
    // test the pointer.
    return nullptr;
}

int64_t valueOf(const HeroListRow& row, HeroSortKey key) {
    switch (key) {
        case HeroSortKey::numEnough1:
            return row.numEnough1.value_or(0);
        case HeroSortKey::level:
            return row.level.value_or(0);
        case HeroSortKey::star:
            return row.star.value_or(0);
        case HeroSortKey::power:
            return row.power.value_or(0);
        case HeroSortKey::order:
            return row.order.value_or(0);
        case HeroSortKey::force:
            return row.force.value_or(0);
        case HeroSortKey::seqno:
            break;
    }
    return row.seqno;
}

// The heroes the hero list checks for dots, built afresh.
std::vector<int64_t> dotHeroesOf(const RuleContext& ctx, bool trainBase) {
    std::vector<HeroListRow> rows;
    std::set<int64_t> taken;
    auto add = [&](int64_t seqno) {
        // A hero that is both trainer and trainee, or sits in two slots, is listed once; 0 is not
        // looked up.
        if (seqno == 0 || taken.contains(seqno)) return;
        const std::optional<HeroView> hero = findHero(ctx.store, seqno);
        if (!hero) return;
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero->gid());
        taken.insert(seqno);
        HeroListRow r;
        r.seqno = seqno;
        r.level = hero->level();
        // A hero without a config row stays in the list with star 0 and order 0. As order ascends,
        // that 0 comes first among heroes equal on level, star and power.
        r.star = row ? row->Star : 0;
        r.order = row ? row->Order : 0;
        r.power = hero->hero_power();
        rows.push_back(r);
    };
    if (trainBase) {
        const Value trainers = ctx.store.get("heroTrainer");
        for (int64_t slot = 1; slot <= kTrainerSlots; ++slot) {
            const Value trainer = trainers.isTable() ? trainers.get(slot) : Value();
            if (trainer.isTable()) add(trainer.getInt("uuid"));
        }
        for (const Value& trainee : valuesOf(ctx.store.get("heroTrainee")))
            if (trainee.isTable()) add(trainee.getInt("uuid"));
    } else {
        forEachHero(ctx.store, [&add](const HeroView& hero) { add(hero.seqno()); });
    }
    sortHeroList(ctx, rows, kDotHeroOrder);
    // The cut has to follow the sort, otherwise it would keep the first five in store order
    // instead of the strongest. Trainers and trainees are not cut.
    if (!trainBase && rows.size() > kHeroesWithoutTrainBase) rows.resize(kHeroesWithoutTrainBase);
    std::vector<int64_t> out;
    out.reserve(rows.size());
    for (const HeroListRow& row : rows) out.push_back(row.seqno);
    return out;
}

}  // namespace

void sortHeroList(const RuleContext& ctx, std::vector<HeroListRow>& showHeroList,
                  std::span<const HeroSortKey> sortTable, SortType sortType) {
    // The check of the first row below calls front(), which is undefined on an empty vector.
    if (showHeroList.empty()) {
        ctx.log.debug("sortHeroList: an empty list, nothing to sort");
        return;
    }
    std::span<const HeroSortKey> keys = sortTable;
    if (keys.empty())
        keys = sortType == SortType::SortTypeGradation ? std::span<const HeroSortKey>(kByStar)
                                                       : std::span<const HeroSortKey>(kByLevel);
    // Keys are handled in order, so a list given up on may already be partly filled. With the
    // default keys and a first row without star, each row has its numEnough1 by then, but the
    // order is untouched.
    for (HeroSortKey key : keys) {
        // seqno has no slot, so slotOf would return null and the dereference below would fail.
        if (key == HeroSortKey::seqno) continue;
        if (key == HeroSortKey::power)
            for (HeroListRow& row : showHeroList)
                if (!row.power)
                    row.power = getHeroPower(ctx, PnlInfoParams{.seqno = row.seqno,
                                                                .gid = {},
                                                                .numLevel = {},
                                                                .isMore = false,
                                                                .equipTable = {}})
                                    .value_or(0);
        if (key == HeroSortKey::numEnough1)
            for (HeroListRow& row : showHeroList)
                if (!row.numEnough1) row.numEnough1 = 1;
        // Only the first row is tested, after the power and numEnough1 defaults are in; those two
        // keys therefore cannot stop the sort.
        if (!*slotOf(showHeroList.front(), key)) {
            ctx.log.error(
                fmt::format("sortHeroList: the first row has no {}; the list is left unsorted", nameOf(key)));
            return;
        }
    }
    // Any later row without a key reads 0 from now on, as a list sorted by sortList does.
    for (HeroListRow& row : showHeroList)
        for (HeroSortKey key : keys)
            if (auto* slot = slotOf(row, key); slot && !*slot) *slot = 0;
    std::stable_sort(showHeroList.begin(), showHeroList.end(),
                     [keys](const HeroListRow& a, const HeroListRow& b) {
                         // The first key that differs decides. By the default keys, a row with
                         // numEnough1 1 and level 50 goes before one with 0 and level 90; at equal
                         // numEnough1 the level 90 row would lead.
                         for (HeroSortKey key : keys) {
                             const int64_t x = valueOf(a, key), y = valueOf(b, key);
                             if (x != y) return ascends(key) ? x < y : x > y;
                         }
                         // Full ties must answer false both ways: std::stable_sort needs a strict
                         // ordering, and this is what leaves equal rows in their incoming order.
                         return false;
                     });
}

std::optional<int64_t> getCodeByGid(const RuleContext& ctx, int64_t gid) {
    const auto* tier = heroRow(ctx.cfg, ctx.log, gid);
    if (!tier) return std::nullopt;
    return tier->Code;
}

int64_t getRandomHeroGidByCode(const RuleContext& ctx, int64_t heroCode) {
    return heroFirstStarId(ctx.cfg, heroCode);
}

std::vector<int64_t> gainedHeroCodes(dataMgr& store) {
    std::vector<int64_t> codes;
    const Value gained = store.get("hero_gain");
    // Walks the 1-based list in store order; entries that are not numbers are dropped and
    // duplicates are kept.
    for (int64_t i = 1; i <= gained.len(); ++i)
        if (const Value code = gained.get(i); code.isNumber()) codes.push_back(code.asInt());
    return codes;
}

std::vector<PokedexEntry> getPokedexHeroList(const RuleContext& ctx, int64_t forceType) {
    std::vector<PokedexEntry> out;
    for (const auto* row : galleryOfFaction(ctx.cfg, forceType))
        out.push_back({.gid = row->HeroId, .order = row->Order});
    return out;
}

std::vector<PokedexEntry> getLeaderPokedexHeroList(const RuleContext& ctx, int64_t forceType) {
    const std::vector<int64_t> gained = gainedHeroCodes(ctx.store);
    std::vector<PokedexEntry> out;
    for (const auto* row : leaderList(ctx.cfg, ctx.log, forceType, gained)) {
        const auto* tier = ctx.cfg.get_t_kd_cfg_hero_by(row->HeroId);
        // Gained heroes are stored by code while the leader row carries a tier id, so the tier row
        // links the two. A leader without a tier row shows as not gained.
        const bool isGained = tier && std::find(gained.begin(), gained.end(), tier->Code) != gained.end();
        out.push_back({.gid = row->HeroId, .order = row->Order, .isGained = isGained});
    }
    return out;
}

std::vector<int64_t> heroListDotHeroes(const RuleContext& ctx) {
    const bool trainBase = isUnlock_FuncType(ctx, FuncType::FuncType_HeroTrain);
    // Without the training base the answer sorts every own hero: kept until the heroes or the training
    // slots are written to.
    return *ctx.views.get<std::vector<int64_t>>(
        trainBase ? "rules.heroListDotHeroes.trainBase" : "rules.heroListDotHeroes",
        {"my_hero", "heroTrainer", "heroTrainee"}, [&] { return dotHeroesOf(ctx, trainBase); });
}

}  // namespace zq
