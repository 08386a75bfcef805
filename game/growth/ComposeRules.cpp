/*
 * Turns the owned heroes into the sorted list of the star-up screen and applies the rules of
 * choosing a main hero and its materials. The list comes from two passes: the first collects the
 * heroes and counts the high-star copies per hero code, the second gives each hero its state,
 * which needs the complete counts. A selection is held by the caller and changed only through the
 * tap function; the lock test, the tap and the final check all measure it against the main hero's
 * recipe. The last functions map stars to animation names.
 */
#include "game/growth/ComposeRules.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

#include <fmt/format.h>

#include "game/config/HeroCfg.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroStarUp.h"
#include "game/hero/HeroTrain.h"

namespace zq {

namespace {

constexpr int64_t kLegendMaxStar = 10;

// Per hero code, over the tiers of ten-star lines above five stars: how many are owned, the highest star
// among them and the seqnos standing at it.
struct HighStarCopies {
    int count = 0;
    int64_t highest = 0;
    std::vector<int64_t> seqnos;
};

// Holds for the copies at the highest star when there are at least two copies in all. Two sixes
// are both recommended; a six beside a seven is not, since only the seven stands in seqnos; a lone
// six fails on the count.
bool recommendedStarSix(const HighStarCopies& copies, int64_t seqno) {
    return copies.count > 1 &&
           std::find(copies.seqnos.begin(), copies.seqnos.end(), seqno) != copies.seqnos.end();
}

}  // namespace

static std::vector<ComposeCandidate> walkComposeCandidates(const RuleContext& ctx);

// The caller gets its own copy and may change it without touching the cached list. The table names
// decide when the cache is dropped, so a table newly read by the walk must be added here, or the
// list goes stale.
std::vector<ComposeCandidate> getComposeCandidates(const RuleContext& ctx) {
    // Kept until the heroes, their locks, the teams or the training slots are written to.
    return *ctx.views.get<std::vector<ComposeCandidate>>("growth.composeCandidates",
                                                         {"my_hero", "teams", "heroTrainee"},
                                                         [&] { return walkComposeCandidates(ctx); });
}

static std::vector<ComposeCandidate> walkComposeCandidates(const RuleContext& ctx) {
    // Keeps the design row beside the candidate, so the second pass can use its maximum star and
    // code without another lookup.
    struct Owned {
        ComposeCandidate c;
        const conf::t_kd_cfg_hero_row* row;
    };
    std::vector<Owned> owned;
    std::unordered_map<int64_t, HighStarCopies> copies;
    forEachHero(ctx.store, [&](const HeroView& hero) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        if (!row) return;
        owned.push_back({ComposeCandidate{.seqno = hero.seqno(),
                                          .gid = hero.gid(),
                                          .level = hero.level(),
                                          .force = row->Force,
                                          .star = row->Star,
                                          .order = row->Order,
                                          .power = hero.hero_power()},
                         row});
        if (row->MaxStarNow == kLegendMaxStar && row->Star > 5) {
            HighStarCopies& c = copies[row->Code];
            ++c.count;
            // A higher star starts the list of seqnos afresh while the count runs on: stars 6, 7,
            // 6 end with count 3, highest 7 and only the seven's seqno.
            if (row->Star > c.highest) {
                c.highest = row->Star;
                c.seqnos.clear();
            }
            if (row->Star == c.highest) c.seqnos.push_back(hero.seqno());
        }
    });

    // Heroes of one tier are interchangeable as materials, so leaving out any one of them leaves the same
    // roster: one coverage test per tier, not per hero.
    std::unordered_map<int64_t, bool> canStarUp;
    const HeroRoster roster(ctx);
    std::vector<ComposeCandidate> list;
    list.reserve(owned.size());
    for (Owned& o : owned) {
        ComposeCandidate& c = o.c;
        // Low stars are dropped here and not in the first pass; the copy counts are unaffected, as
        // they start above five stars.
        if (c.star < 3) continue;
        if (c.star == o.row->MaxStarNow) {
            c.state1 = kComposeStateMaxStar;
        } else {
            auto it = canStarUp.find(c.gid);
            // The hero is left out of its own material search, since it cannot be spent on itself.
            // The answer is stored by gid and serves the other heroes of that tier.
            if (it == canStarUp.end())
                it = canStarUp.emplace(c.gid, roster.isCanStarUp(c.gid, {.ignoreList = {c.seqno}})).first;
            if (!it->second) {
                c.state1 = kComposeStateLacking;
            } else if (c.star == 6 && o.row->MaxStarNow == kLegendMaxStar &&
                       !recommendedStarSix(copies[o.row->Code], c.seqno)) {
                // Only six-star heroes of a ten-star line can land here; at other stars, being
                // able to star up is enough for the recommended state.
                c.state1 = kComposeStateCanStarUp;
            } else {
                c.state1 = kComposeStateRecommended;
            }
        }
        c.state2 = isHeroTrainStudent(ctx, c.seqno) ? 1 : 0;
        list.push_back(c);
    }
    // Negated fields sort downwards, the others upwards. For equal states a star 6 gives -6 and
    // comes before a star 5 with -5. The stable sort leaves full ties in the order of the store.
    std::stable_sort(list.begin(), list.end(), [](const ComposeCandidate& a, const ComposeCandidate& b) {
        return std::make_tuple(a.state1, -a.star, -a.level, -a.power, a.order, a.state2) <
               std::make_tuple(b.state1, -b.star, -b.level, -b.power, b.order, b.state2);
    });
    return list;
}

std::vector<ComposeCandidate> filterComposeCandidates(const std::vector<ComposeCandidate>& list,
                                                      int64_t forceType) {
    if (forceType == 0) return list;
    std::vector<ComposeCandidate> out;
    for (const ComposeCandidate& c : list)
        if (c.force == forceType) out.push_back(c);
    return out;
}

// The main hero counts as selected as well as the materials.
bool ComposeSelection::isSelected(int64_t seqno) const {
    if (main && main->seqno == seqno) return true;
    return std::any_of(selectedList.begin(), selectedList.end(),
                       [&](const auto& s) { return s.second == seqno; });
}

int64_t composeNeedMaterialNum(const RuleContext& ctx, const ComposeSelection& sel) {
    return sel.main ? getStarUpMaterialNum(ctx, sel.main->gid) : 0;
}

// A selected cell is never locked, so a tap can always take it out again.
bool isComposeCellLocked(const RuleContext& ctx, const ComposeSelection& sel, const ComposeCandidate& cell) {
    return sel.main && !sel.isSelected(cell.seqno) &&
           !isValidMaterialHeroStarUp(ctx, sel.main->gid, cell.gid);
}

// The order of the cases matters: the lock comes first, then a tap on the main hero drops the
// whole selection, then a tap on a chosen material frees its slot, and only after these is the
// cell a new material.
ComposeTapResult tapComposeCandidate(const RuleContext& ctx, ComposeSelection& sel,
                                     const ComposeCandidate& cell) {
    if (isComposeCellLocked(ctx, sel, cell)) return {.toast = "不满足进阶材料要求"};
    if (sel.main) {
        if (sel.main->seqno == cell.seqno) {
            sel.clear();
            return {.redraw = true};
        }
        for (auto it = sel.selectedList.begin(); it != sel.selectedList.end(); ++it)
            if (it->second == cell.seqno) {
                sel.selectedList.erase(it);
                return {};
            }
        const int64_t need = composeNeedMaterialNum(ctx, sel);
        // Takes the lowest free slot. With two needed and slot 1 just freed, the next tap fills
        // slot 1 while slot 2 keeps its hero.
        for (int slot = 1; slot <= need; ++slot)
            if (!sel.selectedList.contains(slot)) {
                sel.selectedList[slot] = cell.seqno;
                return {};
            }
        return {.toast = "材料已满"};
    }
    // Only a hero at its maximum or without a recipe is refused as main; one that lacks materials
    // can still be chosen.
    if (cell.state1 == kComposeStateMaxStar) return {.toast = "品阶已达到最高"};
    // Without a recipe the material slots cannot be laid out; such a hero is not raised here.
    if (!heroFuseRow(ctx.cfg, ctx.log, cell.gid)) return {.toast = "升星材料不足"};
    // Clears materials that may remain without a main hero, so they do not count towards the new
    // recipe.
    sel.clear();
    sel.main = cell;
    return {.redraw = true};
}

ComposeStarUpCheck checkComposeStarUp(const RuleContext& ctx, const ComposeSelection& sel) {
    ComposeStarUpCheck check;
    // A need of 0 also covers a missing recipe, so this test has to stay ahead of the use of fuse
    // below.
    const int64_t need = composeNeedMaterialNum(ctx, sel);
    if (!sel.main || need == 0 || static_cast<int64_t>(sel.selectedList.size()) != need) {
        check.toast = "升星材料不足";
        return check;
    }
    // With No1 and No2 both 1, slot 1 goes to material1 and slot 2 to material2.
    const auto* fuse = heroFuseRow(ctx.cfg, ctx.log, sel.main->gid);
    // Slots follow the recipe's own order: the copy slots first, then the faction slots.
    for (const auto& [slot, seqno] : sel.selectedList)
        (slot <= fuse->No1 ? check.material1 : check.material2).push_back(seqno);

    const auto* mainRow = ctx.cfg.get_t_kd_cfg_hero_by(sel.main->gid);
    if (mainRow && mainRow->Star >= 6) {
        bool higher = false;
        forEachHero(ctx.store, [&](const HeroView& hero) {
            // The walk cannot be stopped from inside, so once a higher copy is found the remaining
            // heroes are passed over; without this a later hero would reset the result.
            if (higher) return;
            const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
            higher = row && row->Code == mainRow->Code && row->Star > mainRow->Star;
        });
        if (higher) check.higherCopyName = ctx.text.lan(mainRow->Name);
    }
    // Materials whose hero or row is not found add no name. Two materials of the same hero put its
    // name in twice.
    for (int64_t seqno : check.material2) {
        const auto hero = findHero(ctx.store, seqno);
        const auto* row = hero ? ctx.cfg.get_t_kd_cfg_hero_by(hero->gid()) : nullptr;
        if (!row || row->MaxStarNow < kLegendMaxStar) continue;
        if (!check.legendaryNames.empty()) check.legendaryNames += ",";
        check.legendaryNames += ctx.text.lan(row->Name);
    }
    return check;
}

std::string composeStarIdleAnim(int64_t star) {
    if (star < 3) return "103";
    // Two digits keep the names equally long: star 3 gives "103", star 10 gives "110", and star 14
    // is capped to "111".
    return fmt::format("1{:02}", std::min<int64_t>(star, 11));
}

std::string composeStarUpgradeAnim(int64_t fromStar) {
    if (fromStar < 3) return "103";
    // Names the star being reached, hence the extra 1: from star 3 it is 200 + 3 + 1, "204".
    return std::to_string(200 + std::min<int64_t>(fromStar, 11) + 1);
}

std::optional<std::string> composeStarExtraIdleAnim(int64_t star) {
    if (star <= 11) return std::nullopt;
    // Star 13 gives "22" here, and "21" for the upgrade below.
    return std::to_string(star - 11) + "2";
}

std::optional<std::string> composeStarExtraUpgradeAnim(int64_t toStar) {
    if (toStar <= 11) return std::nullopt;
    return std::to_string(toStar - 11) + "1";
}

}  // namespace zq
