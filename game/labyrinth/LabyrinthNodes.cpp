/*
 * Turns config rows, store records and node data into values ready to show: treasure counts and
 * texts, an enemy's rewards and power, the roster with its health and fury, and shop prices. The
 * functions hold no state of their own; only the full roster list is kept, in ctx.views. Hired and
 * own heroes share one number space split at PillageHeroMinSeqno: walkRoster adds it to a hired
 * hero's slot and rosterRecord subtracts it again, so the two must change together.
 */
#include "game/labyrinth/LabyrinthNodes.h"

#include <algorithm>

#include "game/config/CfgMgr.h"
#include "game/config/LabyrinthCfg.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/Lang.h"
#include "game/data/DataViews.h"
#include "game/data/dataMgr.h"
#include "game/labyrinth/LabyrinthRun.h"
#include "game/rules/HeroBySeqno.h"
#include "game/rules/HeroSort.h"

namespace zq {
namespace {

// The order here is the order of the counters: quality 11 fills the first, 7 the second and 4 the
// third.
constexpr std::array<int64_t, 3> kGrades = {11, 7, 4};

Gift giftOf(const Value& e) {
    return {.category = e.getInt("cat"), .id = e.getInt("gid"), .count = e.getInt("num"), .extra = Value()};
}

}  // namespace

// A treasure or hero without a config row counts as unsuited; otherwise the hero's force and class
// decide.
bool isLabyrinthBuffForHero(const RuleContext& ctx, int64_t id, int64_t seqno) {
    const auto* treasure = ctx.cfg.get_t_kd_cfg_maze_treasure_by(id);
    if (!treasure) return false;
    const auto* hero = ctx.cfg.get_t_kd_cfg_hero_by(getOneHeroDataBySeqno(ctx.store, seqno).gid());
    if (!hero) return false;
    return treasureCountsFor(*treasure, TeamHero{.force = hero->Force, .heroClass = hero->Type});
}

// Highest id first, with duplicates kept: {3, 9, 5, 9} gives {9, 9, 5, 3}. The caller's ids stay
// as they were, since a copy is sorted.
std::vector<int64_t> sortedTreasures(std::span<const int64_t> ids) {
    std::vector<int64_t> out(ids.begin(), ids.end());
    std::stable_sort(out.begin(), out.end(), std::greater<>());
    return out;
}

// Each id adds to the total of its quality, a repeated id each time. It adds one to suited if at
// least one of the heroes can use it, however many can. Without a hero list, suited stays 0.
std::array<TreasureCounter, 3> treasureCounters(const RuleContext& ctx, std::span<const int64_t> ids,
                                                const std::optional<std::vector<int64_t>>& heroes) {
    std::array<TreasureCounter, 3> out{};
    for (size_t k = 0; k < kGrades.size(); ++k) out[k].quality = kGrades[k];
    for (int64_t id : ids) {
        const auto* treasure = ctx.cfg.get_t_kd_cfg_maze_treasure_by(id);
        if (!treasure) continue;
        const auto at = std::find(kGrades.begin(), kGrades.end(), treasure->Quality);
        // A treasure of a quality outside kGrades is counted nowhere.
        if (at == kGrades.end()) continue;
        TreasureCounter& c = out[static_cast<size_t>(at - kGrades.begin())];
        ++c.total;
        if (heroes && std::any_of(heroes->begin(), heroes->end(),
                                  [&](int64_t seqno) { return isLabyrinthBuffForHero(ctx, id, seqno); }))
            ++c.suited;
    }
    return out;
}

std::string treasureCounterText(const TreasureCounter& c, bool teamMode) {
    return teamMode ? std::to_string(c.suited) + "/" + std::to_string(c.total) : std::to_string(c.total);
}

// The row is only a carrier: treasureViewParams takes a whole config row, so the raw parameter
// string is put into an otherwise default one to be split by the same rule.
std::string treasureExplain(std::string_view explain, std::string_view viewParm) {
    conf::t_kd_cfg_maze_treasure_row row;
    row.ViewParm = std::string(viewParm);
    LanParams params;
    for (const std::string& part : treasureViewParams(row)) params.emplace_back(part);
    return gsubStringByParams(explain, params);
}

// The x of head i, counted from 1, in a row of n heads 125 apart on a width of 720. For n = 3 the
// heads stand at 230, 355 and 480.
float treasureHeadX(int64_t n, int64_t i) {
    return static_cast<float>(720 - n * 125) / 2 + static_cast<float>(i - 1) * 125 + 57.5f;
}

bool isSingleEnemyKind(int64_t kind) { return kind == 13 || kind == 15; }

// Pillage points move to the front and the other bonuses keep their order, so {item, points, hero}
// becomes {points, item, hero}. Entries that are not tables are skipped.
std::vector<Gift> enemyRewardList(const Value& npc, int64_t kind) {
    std::vector<Gift> out;
    forEachEntry(npc.getTable("bonus"), [&](const Value& e) {
        if (!e.isTable()) return;
        if (e.getInt("cat") == num(GiftType::GiftTypePillagePoint))
            out.insert(out.begin(), giftOf(e));
        else
            out.push_back(giftOf(e));
    });
    // Added after the bonuses are in, so that the hero stands before even the pillage points. Its
    // count carries the hero's level, not an amount.
    if (kind == 15)
        out.insert(out.begin(), Gift{.category = num(GiftType::GiftTypeHero),
                                     .id = npc.getTable("team_hero").get(int64_t{1}).getInt("gid"),
                                     .count = npc.getInt("hero_level"),
                                     .extra = Value()});
    // One treasure of no particular kind, id 0, leads the list for these kinds.
    if (kind == 10 || kind == 11 || kind == 12)
        out.insert(out.begin(), Gift{.category = kTreasureGiftCat, .id = 0, .count = 1, .extra = Value()});
    return out;
}

// A single enemy is entry 1 of the team but stands in slot 3, so for kind 13 slot 3 gives entry 1
// and the other slots are empty. For other kinds slots 1 to 5 match the entries directly. An entry
// with gid 0 also counts as empty; callers test the result with isTable().
Value enemyInSlot(const Value& npc, int64_t kind, int64_t slot) {
    const Value team = npc.getTable("team_hero");
    Value e;
    if (isSingleEnemyKind(kind)) {
        if (slot == 3) e = team.get(int64_t{1});
    } else if (slot >= 1 && slot <= 5) {
        e = team.get(slot);
    }
    return e.isTable() && e.getInt("gid") != 0 ? e : Value();
}

int64_t enemyPower(const Value& npc, int64_t kind) {
    int64_t sum = 0;
    for (int64_t slot = 1; slot <= 5; ++slot) {
        const Value e = enemyInSlot(npc, kind, slot);
        // Fallen enemies add nothing, so the power shown drops as the team loses heroes.
        if (e.isTable() && e.getInt("cur_hp") > 0) sum += e.getInt("hero_power");
    }
    return sum;
}

// 50 of 200 gives 25. A maximum of 0 or less gives 0 instead of a division by zero, and health
// above the maximum stops at 100.
float healthPercent(int64_t cur, int64_t max) {
    if (max <= 0) return 0;
    return std::clamp(static_cast<float>(cur) * 100.0f / static_cast<float>(max), 0.0f, 100.0f);
}

// Fury is already on a scale of 100, so it is only clamped: 120 gives 100.
float furyPercent(int64_t fury) { return std::clamp(static_cast<float>(fury), 0.0f, 100.0f); }

static std::vector<RosterEntry> walkRoster(const RuleContext& ctx, bool reviveMode,
                                           std::span<const int64_t> allowed);

std::vector<RosterEntry> rosterList(const RuleContext& ctx, bool reviveMode, std::span<const int64_t> allowed) {
    // The full list is kept until the heroes or the run's roster are written to; the revive list depends on
    // the caller's choice of heroes, so it is walked every time.
    if (reviveMode) return walkRoster(ctx, reviveMode, allowed);
    // The caller's allowed heroes are ignored here, so one kept list serves all callers, each of
    // whom gets a copy.
    return *ctx.views.get<std::vector<RosterEntry>>("labyrinth.rosterList", {"my_hero", kLabyrinthRoster},
                                                    [&] { return walkRoster(ctx, false, {}); });
}

// Hired heroes come first, by slot, then the own heroes as sorted by power. The allowed list
// narrows the own heroes only; hired ones are listed in revive mode too.
static std::vector<RosterEntry> walkRoster(const RuleContext& ctx, bool reviveMode,
                                           std::span<const int64_t> allowed) {
    std::vector<HeroListRow> own;
    forEachHero(ctx.store, [&](const HeroView& h) {
        // Heroes still at level 1 are left out of both lists.
        if (h.level() <= 1) return;
        if (reviveMode && std::find(allowed.begin(), allowed.end(), h.seqno()) == allowed.end()) return;
        // A hero without a config row is still listed, with star and order 0.
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(h.gid());
        own.push_back({.seqno = h.seqno(),
                       .level = h.level(),
                       .star = row ? row->Star : 0,
                       .force = std::nullopt,
                       .order = row ? row->Order : 0,
                       .numEnough1 = std::nullopt,
                       .power = h.hero_power()});
    });
    sortHeroList(ctx, own, {}, SortType::SortTypePower);
    std::vector<RosterEntry> out;
    const Value roster = ctx.store.get(kLabyrinthRoster);
    if (roster.isTable()) {
        std::vector<std::pair<int64_t, Value>> hired;
        for (auto [key, rec] : *roster.table())
            if (rec.isTable() && rec.getInt("owner") == 1) hired.emplace_back(rec.getInt("slot"), rec);
        // Sorted by slot so that the list doesn't depend on the table's own order.
        std::sort(hired.begin(), hired.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [slot, rec] : hired)
            out.push_back({.seqno = slot + PillageHeroMinSeqno,
                           .level = rec.getInt("level"),
                           .gid = rec.getInt("gid"),
                           .hired = true});
    }
    for (const HeroListRow& r : own) {
        const std::optional<HeroView> h = findHero(ctx.store, r.seqno);
        out.push_back({.seqno = r.seqno, .level = r.level.value_or(0), .gid = h ? h->gid() : 0, .hired = false});
    }
    return out;
}

// A hired record is matched by slot, so PillageHeroMinSeqno + 2 finds the one in slot 2. For own
// heroes the record's gid is compared with the seqno itself. The owner check keeps a hired record
// from answering for an own hero.
Value rosterRecord(dataMgr& store, int64_t seqno) {
    const Value roster = store.get(kLabyrinthRoster);
    if (!roster.isTable()) return {};
    for (auto [key, rec] : *roster.table()) {
        if (!rec.isTable()) continue;
        const bool hired = rec.getInt("owner") == 1;
        if (hired ? seqno >= PillageHeroMinSeqno && rec.getInt("slot") == seqno - PillageHeroMinSeqno
                  : seqno < PillageHeroMinSeqno && rec.getInt("gid") == seqno)
            return rec;
    }
    return {};
}

RunStatus rosterStatus(dataMgr& store, int64_t seqno) {
    const Value rec = rosterRecord(store, seqno);
    // Tested before the health, so a hero without a record gets the default status and not the
    // dead one below.
    if (!rec.isTable()) return {};
    if (rec.getInt("cur_hp") <= 0) return {.dead = true, .health = 0, .fury = 0};
    return {.dead = false,
            .health = healthPercent(rec.getInt("cur_hp"), rec.getInt("max_hp")),
            .fury = furyPercent(rec.getInt("cur_fury"))};
}

// The discount is the percentage still to pay: 70 gives a badge of 30. At 100 or more, or without
// the field, there is no badge.
std::optional<int64_t> discountBadge(const Value& good) {
    if (!good.has("discount")) return std::nullopt;
    const int64_t badge = 100 - good.getInt("discount");
    return badge > 0 ? std::optional<int64_t>(badge) : std::nullopt;
}

Gift priceOf(const Value& good) { return giftOf(good.getTable("price")); }

std::string priceLabel(const Value& good) {
    const Gift price = giftOf(good.getTable("price"));
    return getFormatNumByParams(price.count, &price);
}

bool isSoldOut(const Value& good) { return good.getInt("has_buy") >= good.getInt("can_buy"); }

}  // namespace zq
