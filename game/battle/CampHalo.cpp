/*
 * Counts a line-up's heroes by camp, derives the lit halos from the counts and the five-slot
 * pattern from both. The counts travel with the halo flags because shadow heroes can fill slots
 * that a main halo leaves free. Apart from that chain, one function tests a single own hero
 * against a node's requirement and another sorts team types into fights and standing teams.
 */
#include "game/battle/CampHalo.h"

#include <algorithm>
#include <functional>

#include "game/config/NpcGroupCfg.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/TeamPos.h"

namespace zq {
namespace {

constexpr int64_t kShadow = num(ForceType::ForceTypeSS);
constexpr int64_t kWild = num(ForceType::ForceTypeYB);
constexpr size_t kNeedFields = 5;

int64_t heroPowerOf(const RuleContext& ctx, int64_t seqno) {
    PnlInfoParams params;
    params.seqno = seqno;
    return getHeroPower(ctx, params).value_or(0);
}

}  // namespace

HaloTable getHaloStateTable(const RuleContext& ctx, const std::vector<int64_t>& heroGidTable) {
    HaloTable out;
    // Every halo gets an entry up front, so an empty line-up still returns a full set of unlit
    // flags.
    for (int64_t halo : {1, 2, 3, 4, 11, 12, 13, 14, 15}) out.state[halo] = false;
    if (heroGidTable.empty()) return out;
    for (ForceType f : ForceTypeTable) out.counts[num(f)] = 0;
    for (int64_t gid : heroGidTable) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
        if (!row) {
            ctx.missingRows.report("t_kd_cfg_hero", gid);
            continue;
        }
        // A hero whose Force is not in ForceTypeTable is left out of the counts.
        if (const auto it = out.counts.find(row->Force); it != out.counts.end()) ++it->second;
    }
    std::vector<int64_t> main;
    for (ForceType f :
         {ForceType::ForceTypeQLH, ForceType::ForceTypeHSD, ForceType::ForceTypeXDH, ForceType::ForceTypeJT})
        main.push_back(out.counts[num(f)]);
    std::sort(main.begin(), main.end(), std::greater<>());
    // Mercenaries are added after sorting and raise just the largest camp. Main camps of 2 and 2
    // with one mercenary give top 3 and second 2, so halo 2 lights; 3 and 1 with none give halo 1.
    const int64_t top = main[0] + out.counts[kWild];
    const int64_t second = main[1];
    if (top == 5)
        out.state[4] = true;
    else if (top == 4)
        out.state[3] = true;
    else if (top == 3)
        out.state[second == 2 ? 2 : 1] = true;
    const int64_t shadow = out.counts[kShadow];
    // A shadow count of 3 lights 11, 12 and 13.
    for (int64_t i = 1; i <= 5; ++i) out.state[10 + i] = shadow >= i;
    return out;
}

std::vector<int64_t> getHaloFormatData(const HaloState* haloState, const CampCounts& counts) {
    auto lit = [&](int64_t halo) {
        if (!haloState) return false;
        const auto it = haloState->find(halo);
        return it != haloState->end() && it->second;
    };
    const auto s = counts.find(kShadow);
    // The clamp keeps the fill below within the five slots.
    const int64_t shadow = s == counts.end() ? 0 : std::clamp<int64_t>(s->second, 0, 5);
    // The strongest halo is tested first and decides the pattern. Halo 1 with two shadow heroes
    // gives {3, 3, 3, 1, 1}, with one {3, 3, 3, 1, 0}.
    if (lit(4)) return {3, 3, 3, 3, 3};
    if (lit(3)) return {3, 3, 3, 3, shadow >= 1 ? 1 : 0};
    if (lit(2)) return {3, 3, 3, 2, 2};
    if (lit(1)) return {3, 3, 3, shadow >= 1 ? 1 : 0, shadow >= 2 ? 1 : 0};
    if (shadow == 0) return {};
    std::vector<int64_t> pattern(5, 0);
    // With no main halo lit, two shadow heroes give {1, 1, 0, 0, 0}.
    std::fill_n(pattern.begin(), shadow, 1);
    return pattern;
}

int getNumEnoughGoToBattle(const RuleContext& ctx, int64_t seqno, const std::vector<int64_t>& need) {
    // Looked up before the requirement is read, so an unknown hero gives 0 even when need is
    // empty.
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) return 0;
    if (need.empty()) return 1;
    if (need.size() < kNeedFields) {
        ctx.missingRows.report("node hero need of length", static_cast<int64_t>(need.size()));
        return 0;
    }
    const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero->gid());
    if (!row) {
        ctx.missingRows.report("t_kd_cfg_hero", hero->gid());
        return 0;
    }
    const LineupHero probe{
        .level = hero->level(), .force = row->Force, .job = row->Type, .power = heroPowerOf(ctx, seqno)};
    return lineupHeroAllowed(need, probe) ? 1 : 0;
}

int isAttackBattleByType(int64_t teamType) {
    return teamKindOf(teamType) == TeamKind::Standing ? 2 : 1;
}

std::vector<int64_t> haloPatternOf(const RuleContext& ctx, const std::vector<int64_t>& heroGidTable) {
    const HaloTable table = getHaloStateTable(ctx, heroGidTable);
    return getHaloFormatData(&table.state, table.counts);
}

}  // namespace zq
