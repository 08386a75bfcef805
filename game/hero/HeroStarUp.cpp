/*
 * Decides whether the held heroes cover a star-up recipe, and plans automatic composing. A recipe
 * row becomes a list of HeroNeed entries, and fillHeroNeeds deals the heroes out to them one by
 * one. The free isHaveHeroByTable walks the store at each call, while HeroRoster indexes the
 * heroes once and offers just the matching ones in the same order, so both fill a table alike. The
 * composing plan ranks the heroes itself and turns to the four-star groups only when the
 * three-star and five-star ones yield no row.
 */
#include "game/hero/HeroStarUp.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroCounts.h"

namespace zq {

bool isValidMaterialHeroStarUp(const RuleContext& ctx, int64_t gid, int64_t materialGid) {
    const auto* fuse = ctx.cfg.get_t_kd_cfg_hero_fuse_by(gid);
    if (!fuse) return false;
    // Without the zero test, a materialGid of 0 would pass for a recipe that names no hero.
    if (fuse->Material1 != 0 && materialGid == fuse->Material1) return true;
    const auto* hero = ctx.cfg.get_t_kd_cfg_hero_by(materialGid);
    return hero && hero->Star == fuse->Material2 && hero->Force == fuse->Force;
}

int64_t getStarUpMaterialNum(const RuleContext& ctx, int64_t gid) {
    const auto* fuse = heroFuseRow(ctx.cfg, ctx.log, gid);
    return fuse ? heroFuseMaterialCount(*fuse) : 0;
}

std::vector<HeroFuseSlot> getStarUpMaterialInfo(const RuleContext& ctx, int64_t gid) {
    const auto* fuse = heroFuseRow(ctx.cfg, ctx.log, gid);
    return fuse ? heroFuseSlots(*fuse) : std::vector<HeroFuseSlot>{};
}

namespace {

// Without a configuration row hasRow stays false: such a hero can still meet an entry by gid, but
// never one by star.
StarUpCandidate candidateOf(const RuleContext& ctx, const HeroView& hero) {
    StarUpCandidate c{.seqno = hero.seqno(), .gid = hero.gid()};
    if (const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(c.gid)) {
        c.hasRow = true;
        c.star = row->Star;
        c.force = row->Force;
    }
    return c;
}

// The recipe's entries: the named hero (No1 of Material1) and the heroes of a star and faction (No2).
std::vector<HeroNeed> starUpNeeds(const conf::t_kd_cfg_hero_fuse_row& fuse) {
    // Entries with a count of 0 are left out, since fillHeroNeeds would wait for one hero before
    // calling them met. If both counts are 0 the list is empty and the recipe test answers no.
    std::vector<HeroNeed> needs;
    if (fuse.No1 != 0) needs.push_back(HeroNeed{.gid = fuse.Material1, .needNum = fuse.No1});
    if (fuse.No2 != 0)
        needs.push_back(HeroNeed{.star = fuse.Material2, .forceType = fuse.Force, .needNum = fuse.No2});
    return needs;
}

// Fills the entries of needTable from the heroes `walk` offers in store order (it calls its argument with
// each candidate and stops when that returns false): each hero goes to the last entry still short that it
// matches. True when the table is not empty and every entry is met.
template <class Walk>
bool fillHeroNeeds(dataMgr& store, std::vector<HeroNeed>& needTable, const HeroNeedOptions& opt,
                   Walk&& walk) {
    std::vector<size_t> pending;
    for (size_t i = 0; i < needTable.size(); ++i) {
        HeroNeed& need = needTable[i];
        need.haveNum = 0;
        need.seqnoTable.clear();
        need.isHave = need.gid == 0 && need.star == 0;
        if (!need.isHave) pending.push_back(i);
    }
    const std::unordered_set<int64_t> ignored(opt.ignoreList.begin(), opt.ignoreList.end());
    walk([&](const StarUpCandidate& hero) {
        if (pending.empty()) return false;
        if (ignored.contains(hero.seqno)) return true;
        if (opt.isConsiderLockState && isShowLockedState_hero(store, hero.seqno)) return true;
        // Going from the back gives a hero to the later entry. With a recipe's two entries, a hero
        // that fits both goes to the star and faction entry, and to the named one only once the
        // other is full. The break below keeps one hero from serving two entries.
        for (size_t p = pending.size(); p-- > 0;) {
            HeroNeed& need = needTable[pending[p]];
            const bool match = need.gid != 0 ? hero.gid == need.gid
                                             : hero.hasRow && hero.star == need.star &&
                                                   (need.forceType == 0 || hero.force == need.forceType);
            if (!match) continue;
            ++need.haveNum;
            need.seqnoTable.push_back(hero.seqno);
            if (need.haveNum >= need.needNum) {
                need.isHave = true;
                // A full entry leaves the list so that it takes no more heroes; p is not used
                // again, because the loop ends right after.
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(p));
            }
            break;
        }
        return true;
    });
    // all_of is true for an empty range, so an empty table needs its own answer.
    if (needTable.empty()) return false;
    return std::all_of(needTable.begin(), needTable.end(), [](const HeroNeed& n) { return n.isHave; });
}

}  // namespace

bool isHaveHeroByTable(const RuleContext& ctx, std::vector<HeroNeed>& needTable, const HeroNeedOptions& opt) {
    return fillHeroNeeds(ctx.store, needTable, opt, [&](auto&& take) {
        // The walk over the store is not cut short, so this flag skips the remaining heroes once
        // take has returned false.
        bool going = true;
        forEachHero(ctx.store, [&](const HeroView& hero) {
            if (!going) return;
            going = take(candidateOf(ctx, hero));
        });
    });
}

bool isCanStarUp_hero(const RuleContext& ctx, int64_t gid, const HeroNeedOptions& opt) {
    const auto* fuse = heroFuseRow(ctx.cfg, ctx.log, gid);
    if (!fuse) return false;
    std::vector<HeroNeed> needs = starUpNeeds(*fuse);
    return isHaveHeroByTable(ctx, needs, opt);
}

// Positions in held_ follow the store order, and each index lists them in rising order. Heroes
// without a row go only into byGid_, which matches how fillHeroNeeds tests them. The heroes are
// copied here, so a later write to the store does not change what this walk collected.
HeroRoster::HeroRoster(const RuleContext& ctx) : ctx_(ctx) {
    forEachHero(ctx.store, [&](const HeroView& hero) {
        const StarUpCandidate h = candidateOf(ctx, hero);
        const auto at = static_cast<uint32_t>(held_.size());
        byGid_[h.gid].push_back(at);
        if (h.hasRow) {
            byStarForce_[{h.star, h.force}].push_back(at);
            byStar_[h.star].push_back(at);
        }
        held_.push_back(h);
    });
}

bool HeroRoster::isHaveHeroByTable(std::vector<HeroNeed>& needTable, const HeroNeedOptions& opt) const {
    static const std::vector<uint32_t> kNone;
    std::vector<uint32_t> visit;
    for (const HeroNeed& need : needTable) {
        if (need.gid == 0 && need.star == 0) continue;
        const std::vector<uint32_t>* match = &kNone;
        if (need.gid != 0) {
            if (auto it = byGid_.find(need.gid); it != byGid_.end()) match = &it->second;
        } else if (need.forceType == 0) {
            if (auto it = byStar_.find(need.star); it != byStar_.end()) match = &it->second;
        } else if (auto it = byStarForce_.find({need.star, need.forceType}); it != byStarForce_.end()) {
            match = &it->second;
        }
        visit.insert(visit.end(), match->begin(), match->end());
    }
    // A hero that matches no entry changes nothing, so only the matching ones are walked, in store order.
    std::sort(visit.begin(), visit.end());
    // A hero that fits two entries was added twice; without this step it would be offered twice
    // and could count for both.
    visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
    return fillHeroNeeds(ctx_.store, needTable, opt, [&](auto&& take) {
        for (uint32_t at : visit) {
            if (!take(held_[at])) break;
        }
    });
}

bool HeroRoster::isCanStarUp(int64_t gid, const HeroNeedOptions& opt) const {
    const auto* fuse = heroFuseRow(ctx_.cfg, ctx_.log, gid);
    if (!fuse) return false;
    std::vector<HeroNeed> needs = starUpNeeds(*fuse);
    return isHaveHeroByTable(needs, opt);
}

namespace {

struct Ranked {
    int64_t seqno = 0;
    int64_t gid = 0;
    int64_t level = 0;
    int64_t force = 0;
    int64_t star = 0;
    int64_t order = 0;
    int64_t power = 0;
    size_t rank = 0;
};

using Group = std::vector<const Ranked*>;

// One configuration id of a smart faction, with what orders it.
struct SmartId {
    int64_t order = 0;
    int64_t copies = 0;
    // 1 when the NextHero of this id is held too, else 0.
    int fiveOwned = 0;
    Group heroes;  // remaining, ranked order
    // Heroes before next have been taken as targets; those from next on are still free.
    size_t next = 0;
    bool empty() const { return next >= heroes.size(); }
};

// Splits one faction's four-star heroes into targets and materials, two materials to a target.
// Example: seven heroes, A four times with its NextHero held, B twice, C once. The quota is 7 / 3
// = 2, so A1 becomes the first target and B1 the second. The queue is then A2, A3, A4, C1, B2,
// which gives A1 with A2 and A3, and B1 with A4 and C1; B2 is left over.
std::vector<ComposeRow> smartRows(const RuleContext& ctx, const Group& group,
                                  const std::unordered_map<int64_t, int64_t>& copiesOf,
                                  const std::unordered_set<int64_t>& owned) {
    const size_t quota = group.size() / 3;
    // The map runs in gid order, so ties in the stable sorts below fall the same way each time,
    // and its nodes don't move, so pointers to them hold.
    std::map<int64_t, SmartId> ids;
    for (const Ranked* h : group) {
        auto [it, fresh] = ids.try_emplace(h->gid);
        if (fresh) {
            it->second.order = h->order;
            it->second.copies = copiesOf.at(h->gid);
            const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(h->gid);
            it->second.fiveOwned = row && row->NextHero != 0 && owned.contains(row->NextHero) ? 1 : 0;
        }
        it->second.heroes.push_back(h);
    }
    std::vector<SmartId*> all;
    for (auto& [gid, id] : ids) all.push_back(&id);

    std::vector<const Ranked*> targets;
    std::vector<SmartId*> first;
    for (SmartId* id : all)
        if (id->fiveOwned == 1) first.push_back(id);
    std::stable_sort(first.begin(), first.end(), [](const SmartId* a, const SmartId* b) {
        if (a->copies != b->copies) return a->copies > b->copies;
        return a->order < b->order;
    });
    for (SmartId* id : first) {
        if (targets.size() >= quota) break;
        targets.push_back(id->heroes[id->next++]);
    }
    if (targets.size() < quota) {
        std::vector<SmartId*> second;
        for (SmartId* id : all)
            if (!id->empty()) second.push_back(id);
        // Ids whose NextHero is not held come first, and in this pass one id may fill several
        // places.
        std::stable_sort(second.begin(), second.end(), [](const SmartId* a, const SmartId* b) {
            if (a->fiveOwned != b->fiveOwned) return a->fiveOwned < b->fiveOwned;
            if (a->copies != b->copies) return a->copies > b->copies;
            return a->order < b->order;
        });
        for (SmartId* id : second) {
            while (!id->empty() && targets.size() < quota) targets.push_back(id->heroes[id->next++]);
            if (targets.size() >= quota) break;
        }
    }
    std::vector<SmartId*> rest;
    for (SmartId* id : all)
        if (!id->empty()) rest.push_back(id);
    // Materials are chosen by the opposite wishes: ids with a held NextHero, few copies and a high
    // order are used up first.
    std::stable_sort(rest.begin(), rest.end(), [](const SmartId* a, const SmartId* b) {
        if (a->fiveOwned != b->fiveOwned) return a->fiveOwned > b->fiveOwned;
        if (a->copies != b->copies) return a->copies < b->copies;
        return a->order > b->order;
    });
    std::vector<int64_t> queue;
    for (SmartId* id : rest)
        for (size_t i = id->next; i < id->heroes.size(); ++i) queue.push_back(id->heroes[i]->seqno);

    std::vector<ComposeRow> rows;
    for (size_t i = 0; i < targets.size() && 2 * i + 1 < queue.size(); ++i)
        rows.push_back(ComposeRow{.uuid = targets[i]->seqno, .min_uuid = {queue[2 * i], queue[2 * i + 1]}});
    return rows;
}

ComposePlan autoComposePlanOf(const RuleContext& ctx) {
    std::vector<Ranked> ranked;
    forEachHero(ctx.store, [&](const HeroView& hero) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        if (!row) {
            ctx.log.error("getAutoComposeData: hero " + std::to_string(hero.seqno()) + " has no row for " +
                          std::to_string(hero.gid()) + ", left out");
            return;
        }
        ranked.push_back(Ranked{.seqno = hero.seqno(),
                                .gid = hero.gid(),
                                .level = hero.level(),
                                .force = row->Force,
                                .star = row->Star,
                                .order = row->Order,
                                .power = hero.hero_power()});
    });
    // The pairing below relies on this order: the front of a group is raised, the back is spent.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.level != b.level) return a.level > b.level;
        if (a.star != b.star) return a.star > b.star;
        if (a.power != b.power) return a.power > b.power;
        return a.order < b.order;
    });
    std::unordered_map<int64_t, int64_t> copiesOf;
    std::unordered_set<int64_t> owned;
    std::map<int64_t, Group> threes, fives, fours;
    for (size_t i = 0; i < ranked.size(); ++i) {
        // The groups keep pointers into ranked, so it must not grow or be sorted again from here
        // on.
        Ranked& h = ranked[i];
        h.rank = i + 1;
        ++copiesOf[h.gid];
        owned.insert(h.gid);
        if (h.star == 3) threes[h.gid].push_back(&h);
        if (h.star == 5) fives[h.gid].push_back(&h);
        if (h.star == 4) fours[h.force].push_back(&h);
    }

    size_t oneKey = 0;
    for (const auto& [gid, g] : threes) oneKey += g.size() / 3;
    for (const auto& [gid, g] : fives) oneKey += g.size() / 2;
    ComposePlan plan;
    if (oneKey >= 1) {
        plan.type = kComposePlanOneKey;
        std::unordered_map<int64_t, size_t> rankOf;
        for (auto& [gid, g] : fives)
            for (size_t lo = 0, hi = g.size(); hi - lo >= 2; ++lo, --hi) {
                plan.rows.push_back(ComposeRow{.uuid = g[lo]->seqno, .maj_uuid = {g[hi - 1]->seqno}});
                rankOf[g[lo]->seqno] = g[lo]->rank;
            }
        // Of seven copies the first takes the seventh and sixth, the second the fifth and fourth,
        // and the third stays.
        for (auto& [gid, g] : threes)
            for (size_t lo = 0, hi = g.size(); hi - lo >= 3; ++lo, hi -= 2) {
                plan.rows.push_back(
                    ComposeRow{.uuid = g[lo]->seqno, .maj_uuid = {g[hi - 1]->seqno, g[hi - 2]->seqno}});
                rankOf[g[lo]->seqno] = g[lo]->rank;
            }
        // Rows were added id by id, fives first; this puts them in the rank order of the heroes
        // being raised.
        std::stable_sort(plan.rows.begin(), plan.rows.end(), [&](const ComposeRow& a, const ComposeRow& b) {
            return rankOf[a.uuid] < rankOf[b.uuid];
        });
        return plan;
    }
    for (ForceType f : ForceTypeTable) {
        // Three heroes are the least that give a target and two materials; if no faction has that
        // many, the plan stays without rows.
        const auto it = fours.find(num(f));
        if (it == fours.end() || it->second.size() < 3) continue;
        plan.type = kComposePlanSmart;
        for (ComposeRow& row : smartRows(ctx, it->second, copiesOf, owned))
            plan.rows.push_back(std::move(row));
    }
    return plan;
}

}  // namespace

ComposePlan getAutoComposeData(const RuleContext& ctx) {
    // The compose page asks at every redraw, and the plan ranks and groups every own hero: kept until the
    // heroes are written to.
    return *ctx.views.get<ComposePlan>("hero.autoComposePlan", {"my_hero"},
                                       [&] { return autoComposePlanOf(ctx); });
}

}  // namespace zq
