/*
 * Answers questions about heroes from the config tables: walking a line of tiers, growing
 * attributes, pricing levels, totalling refunds and matching star-up materials. The functions keep
 * no state between calls; HeroCodeIndex alone holds data, copied from the table when it is built.
 * heroRow and heroLevelRow are the shared lookups and log a missing row themselves, so their
 * callers test for null and return without logging again.
 */
#include "game/config/HeroCfg.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "game/core/Define.h"

namespace zq {

const conf::t_kd_cfg_hero_row* heroRow(const CfgMgr& cfg, const LogHook& log, int64_t heroId) {
    const auto* row = cfg.get_t_kd_cfg_hero_by(heroId);
    if (!row) log.error(fmt::format("There is not this gid in Hero : {}", heroId));
    return row;
}

std::optional<int64_t> heroLineTop(const CfgMgr& cfg, const LogHook& log, int64_t heroId) {
    // The visited set bounds the walk: a loop of any length in the data ends it instead of hanging.
    std::unordered_set<int64_t> seen;
    int64_t id = heroId;
    for (;;) {
        const auto* row = cfg.get_t_kd_cfg_hero_by(id);
        if (!row) {
            log.error(fmt::format("config t_kd_cfg_hero: line of {} names {}, which has no row", heroId, id));
            return std::nullopt;
        }
        if (row->NextHero == 0) return id;
        // The current id goes in before the test, so a row whose NextHero names itself is caught
        // on the first pass. For A to B to A, the walk stops at B, because A is already in the
        // set.
        seen.insert(id);
        if (seen.contains(row->NextHero)) {
            log.error(fmt::format(
                "config t_kd_cfg_hero: NextHero of {} leads back to {}; the line of {} has no top", id,
                row->NextHero, heroId));
            return std::nullopt;
        }
        id = row->NextHero;
    }
}

// Scans the table on each call and returns at the first match.
int64_t heroFirstStarId(const CfgMgr& cfg, int64_t code) {
    for (const auto& row : cfg.t_kd_cfg_hero())
        if (row.Code == code && row.Star == 1) return row.Id;
    return 0;
}

HeroCodeIndex::HeroCodeIndex(const CfgMgr& cfg) {
    // try_emplace leaves an existing entry alone, so the first row of a code wins and later tiers
    // of the line are ignored.
    for (const auto& row : cfg.t_kd_cfg_hero()) ids_.try_emplace(row.Code, row.Id);
}

std::optional<int64_t> HeroCodeIndex::heroIdByCode(int64_t code) const {
    if (auto it = ids_.find(code); it != ids_.end()) return it->second;
    return std::nullopt;
}

const conf::t_kd_cfg_hero_level_row* heroLevelRow(const CfgMgr& cfg, const LogHook& log, int64_t level) {
    // The fallback relies on levels being numbered 1 to the row count: with 300 rows, level 350
    // reads row 300, and so does level 0. Nothing is logged when it succeeds.
    if (const auto* row = cfg.get_t_kd_cfg_hero_level_by(level)) return row;
    const auto& table = cfg.t_kd_cfg_hero_level();
    const auto* last = cfg.get_t_kd_cfg_hero_level_by(static_cast<int64_t>(table.size()));
    if (!last)
        log.error(fmt::format("config t_kd_cfg_hero_level: no row for level {} nor for the highest level {}",
                              level, table.size()));
    return last;
}

std::optional<HeroLevelledAttrs> heroLevelledAttrs(const CfgMgr& cfg, const LogHook& log, int64_t heroId,
                                                   std::optional<int64_t> level) {
    const auto* hero = heroRow(cfg, log, heroId);
    if (!hero) return std::nullopt;
    const int64_t lv = level.value_or(hero->MaxLev);
    const auto* lvRow = heroLevelRow(cfg, log, lv);
    if (!lvRow) return std::nullopt;
    // Steps count from the row's own Level. With HP 1000, HPUp 125, Level 1 and lv 11, ten steps
    // of 12.5 give 1125; a level row HPUp of 200 then scales that to 1350. A level below the row's
    // Level makes the steps negative and lowers the values.
    const double steps = static_cast<double>(lv - hero->Level);
    auto grown = [steps](int64_t base, int64_t upTenths) {
        return static_cast<double>(base) + static_cast<double>(upTenths) / 10.0 * steps;
    };
    return HeroLevelledAttrs{
        .HP = grown(hero->HP, hero->HPUp) * (1.0 + static_cast<double>(lvRow->HPUp) / 1000.0),
        .ATK = grown(hero->ATK, hero->ATKUp) * (1.0 + static_cast<double>(lvRow->ATKUp) / 1000.0),
        .DEF = grown(hero->DEF, hero->DEFUp),
        .SPD = grown(hero->SPD, hero->SPDUp),
        .COM = grown(hero->COM, hero->COMUp),
    };
}

std::optional<HeroLevelCost> heroLevelUpCost(const CfgMgr& cfg, const LogHook& log, int64_t from,
                                             int64_t to) {
    HeroLevelCost cost;
    for (int64_t lv = from; lv < to; ++lv) {
        // Looked up directly rather than through heroLevelRow, whose fallback would price a
        // missing step at the highest level's cost. From 10 to 12 adds rows 10 and 11.
        const auto* row = cfg.get_t_kd_cfg_hero_level_by(lv);
        if (!row) {
            log.error(fmt::format(
                "config t_kd_cfg_hero_level: no row for level {}; the step to {} has no price", lv, lv + 1));
            return std::nullopt;
        }
        cost.exp += row->exp;
        cost.gold += row->gold;
        cost.dust += row->Dust;
    }
    return cost;
}

void addRecycledItems(GiftList& out, const GiftList& recycle, const LogHook& log, std::string_view where) {
    for (const Gift& g : recycle) {
        if (g.category != static_cast<int64_t>(GiftType::GiftTypeItem)) {
            log.error(fmt::format("config {}: Recycle entry {{{}, {}, {}}} is not an item, skipped", where,
                                  g.category, g.id, g.count));
            continue;
        }
        // Entries are matched by id alone, so out should hold only items on entry; a gift of
        // another category with the same id would absorb the count. The extra data of a recycled
        // gift is not carried over.
        auto it = std::find_if(out.begin(), out.end(), [&](const Gift& o) { return o.id == g.id; });
        if (it != out.end())
            it->count += g.count;
        else
            out.push_back(Gift{.category = g.category, .id = g.id, .count = g.count, .extra = {}});
    }
}

std::optional<GiftList> heroDismissReturns(const CfgMgr& cfg, const LogHook& log, int64_t heroId,
                                           int64_t level) {
    const auto* hero = heroRow(cfg, log, heroId);
    if (!hero) return std::nullopt;
    const auto* lvRow = heroLevelRow(cfg, log, level);
    if (!lvRow) return std::nullopt;
    GiftList out;
    // The level row goes first because it sets the order of the result. If it returns 100 of item
    // 5 and the hero row 20 of item 5 and 1 of item 7, the list is 120 of item 5, then 1 of item
    // 7.
    addRecycledItems(out, lvRow->Recycle, log, fmt::format("t_kd_cfg_hero_level {}", lvRow->level));
    addRecycledItems(out, hero->Recycle, log, fmt::format("t_kd_cfg_hero {}", hero->Id));
    return out;
}

const conf::t_kd_cfg_hero_fuse_row* heroFuseRow(const CfgMgr& cfg, const LogHook& log, int64_t heroId) {
    const auto* row = cfg.get_t_kd_cfg_hero_fuse_by(heroId);
    if (!row) log.error(fmt::format("t_kd_cfg_hero_fuse has no hero {}: no star-up by materials", heroId));
    return row;
}

int64_t heroFuseMaterialCount(const conf::t_kd_cfg_hero_fuse_row& fuse) {
    return fuse.No1 + fuse.No2;
}

// One entry per hero to consume, so for non-negative counts the size equals heroFuseMaterialCount.
// A count of 0 or less adds no slots.
std::vector<HeroFuseSlot> heroFuseSlots(const conf::t_kd_cfg_hero_fuse_row& fuse) {
    std::vector<HeroFuseSlot> slots;
    for (int64_t i = 0; i < fuse.No1; ++i) slots.push_back(HeroFuseSlot{.heroId = fuse.Material1});
    for (int64_t i = 0; i < fuse.No2; ++i)
        slots.push_back(HeroFuseSlot{.heroId = 0, .star = fuse.Material2, .force = fuse.Force});
    return slots;
}

bool heroFuseAccepts(const CfgMgr& cfg, const LogHook& log, const conf::t_kd_cfg_hero_fuse_row& fuse,
                     int64_t candidate) {
    // An exact id match needs no hero row, so it is tested before the lookup. The answer says only
    // that the candidate fits some slot; it neither picks the slot nor counts how many are filled.
    if (fuse.Material1 != 0 && candidate == fuse.Material1) return true;
    // A recipe without a star requirement stops here, before heroRow could log a candidate that
    // has no row.
    if (fuse.Material2 == 0) return false;
    const auto* hero = heroRow(cfg, log, candidate);
    return hero && hero->Star == fuse.Material2 && hero->Force == fuse.Force;
}

}  // namespace zq
