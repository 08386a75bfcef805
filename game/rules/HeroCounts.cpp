/*
 * Answers small hero questions from the store and the config rows. The collection checks compare
 * hero codes, not ids, so they first map the given id to its row. The counts walk the held heroes,
 * and the enemy-group getters go from group to leading hero to row. The lock text is built from
 * the same two tests as the lock state, and the toast shows that text unchanged.
 */
#include "game/rules/HeroCounts.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "game/config/HeroCfg.h"
#include "game/config/NpcGroupCfg.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroSort.h"
#include "game/rules/TeamPos.h"
#include "game/rules/UserPlus.h"

namespace zq {

namespace {

constexpr Rgb kNoQuality{31, 178, 6};
constexpr Rgb kCommon{64, 188, 28};
constexpr Rgb kRare{108, 127, 207};
constexpr Rgb kElite{150, 103, 188};
constexpr Rgb kEpic{212, 110, 6};
constexpr Rgb kLegend{231, 70, 70};
constexpr Rgb kMyth{217, 199, 0};

// Scans from 1 because these lists are 1-based; entries that are not numbers are skipped.
bool holds(const Value& list, int64_t code) {
    for (int64_t i = 1; i <= list.len(); ++i)
        if (const Value v = list.get(i); v.isNumber() && v.asInt() == code) return true;
    return false;
}

// Null both when the group names no leading hero and when that hero has no row, so the two getters
// below need a single check.
const conf::t_kd_cfg_hero_row* mainHeroOf(const RuleContext& ctx, int64_t groupId) {
    const auto main = ctx.npc.leadingHero(groupId);
    return main ? heroRow(ctx.cfg, ctx.log, *main) : nullptr;
}

}  // namespace

HeroQuality getStrTsHeroQualityNameAndColorByStar(const TextLookup& text, std::optional<int64_t> star,
                                                  bool isShowPlus) {
    // A missing star counts as 1, while 2 falls through to the default. Star 4 gives "稀有+" with
    // the plus and "稀有" without it, in the same colour either way.
    switch (star.value_or(1)) {
        case 1:
            return {text.lan("普通"), kCommon};
        case 3:
            return {text.lan("稀有"), kRare};
        case 4:
            return {isShowPlus ? text.lan("稀有+") : text.lan("稀有"), kRare};
        case 5:
            return {text.lan("精英"), kElite};
        case 6:
            return {isShowPlus ? text.lan("精英+") : text.lan("精英"), kElite};
        case 7:
            return {text.lan("史诗"), kEpic};
        case 8:
            return {isShowPlus ? text.lan("史诗+") : text.lan("史诗"), kEpic};
        case 9:
            return {text.lan("传说"), kLegend};
        case 10:
            return {isShowPlus ? text.lan("传说+") : text.lan("传说"), kLegend};
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
            return {text.lan("神话"), kMyth};
        default:
            return {"", kNoQuality};
    }
}

bool isUnLockByHeroGid(const RuleContext& ctx, int64_t gid) {
    const auto* tier = heroRow(ctx.cfg, ctx.log, gid);
    return tier && holds(ctx.store.get("hero_gain"), tier->Code);
}

bool isHaveBonusedFromHeroGain(const RuleContext& ctx, int64_t gid) {
    if (!isUnLockByHeroGid(ctx, gid)) return false;
    const auto* tier = ctx.cfg.get_t_kd_cfg_hero_by(gid);
    // The test is on the tier passed in: a 1-star id answers false even when a higher tier of the
    // same code would answer true.
    if (!tier || tier->Star == 1) return false;
    return !holds(ctx.store.get("hero_gain_bonused"), tier->Code);
}

int64_t getHeroCurNum(dataMgr& store) {
    int64_t n = 0;
    forEachHero(store, [&n](const HeroView&) { ++n; });
    return n;
}

int64_t getHeroCurNum(const RuleContext& ctx) {
    // The store overload counts afresh on each call; this one runs it only when the view has to be
    // rebuilt.
    return *ctx.views.get<int64_t>("rules.heroCurNum", {"my_hero"}, [&] { return getHeroCurNum(ctx.store); });
}

int64_t getHeroDefrNum(dataMgr& store) {
    std::set<int64_t> tiers;
    const Value heroes = store.get("my_hero");
    for (auto [seqno, hero] : *heroes.table()) {
        // The cap counts distinct tiers, not heroes: held gids 10, 10 and 11 give 2, and the walk
        // goes on while the set is below TeamPosMaxNum.
        if (static_cast<int64_t>(tiers.size()) >= TeamPosMaxNum) break;
        if (hero.isTable()) tiers.insert(hero.getInt("gid"));
    }
    return static_cast<int64_t>(tiers.size());
}

bool isCanGetNewHero(dataMgr& store, int64_t num, int64_t extSlot) {
    // With room for 100, extSlot 5 and 103 heroes held, 2 places are left: num 2 fits, num 3 does
    // not.
    return getHeroMaxNum(store) + extSlot - getHeroCurNum(store) >= num;
}

bool ownsLowHero(const RuleContext& ctx) {
    bool found = false;
    forEachHero(ctx.store, [&](const HeroView& hero) {
        // The callback cannot end the walk, so it returns early; without this a later hero of 3
        // stars or more would reset found to false.
        if (found) return;
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        found = row && row->Star < kLowHeroStar;
    });
    return found;
}

std::optional<int64_t> getMainHeroPicIdByNpcGroupId(const RuleContext& ctx, int64_t groupId) {
    const auto* hero = mainHeroOf(ctx, groupId);
    if (!hero) return std::nullopt;
    return hero->PicId;
}

std::optional<int64_t> getMainHeroNameByNpcGroupId(const RuleContext& ctx, int64_t groupId) {
    const auto* hero = mainHeroOf(ctx, groupId);
    if (!hero) return std::nullopt;
    return hero->Name;
}

bool isServerLocked_hero(dataMgr& store, int64_t seqno) {
    const auto hero = findHero(store, seqno);
    return hero && hero->is_lock();
}

bool isInTeam_hero(dataMgr& store, int64_t teamType, int64_t seqno) {
    // Entries at positions outside 1 to TeamPosMaxNum do not count, even when they name the hero.
    for (const auto& [position, member] : getTeamPosDataByTeamType(store, teamType))
        if (position >= 1 && position <= TeamPosMaxNum && member == seqno) return true;
    return false;
}

bool isShowLockedState_hero(dataMgr& store, int64_t seqno) {
    return isServerLocked_hero(store, seqno) || isInTeam_hero(store, num(TeamType::TeamTypeArenaDef), seqno);
}

std::optional<std::string> heroLockedStateTips(const RuleContext& ctx, int64_t seqno) {
    std::string tips;
    if (isServerLocked_hero(ctx.store, seqno)) tips = ctx.text.lan("该头目已经锁定");
    if (isInTeam_hero(ctx.store, num(TeamType::TeamTypeArenaDef), seqno)) {
        // The line break is added only when the lock reason is already there, so a single reason
        // has no blank line.
        if (!tips.empty()) tips += "\n";
        tips += ctx.text.lan("该头目在竞技场防守阵容中");
    }
    if (tips.empty()) return std::nullopt;
    return tips;
}

void showHeroLockedStateTips(const RuleContext& ctx, const std::function<void(const std::string&)>& toast,
                             int64_t seqno) {
    // An empty toast function is skipped, as calling one would throw.
    if (auto tips = heroLockedStateTips(ctx, seqno); tips && toast) toast(*tips);
}

}  // namespace zq
