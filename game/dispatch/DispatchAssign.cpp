/*
 * Lists the heroes that can go on a dispatch mission or be lent, and fills and checks the player's
 * choice for one mission. Candidates are read from the store, completed from the hero config and
 * sorted; taps or dispatchAutoPick then copy some of them into the slots of a DispatchChoice.
 * dispatchNeeds turns a mission into needs, dispatchEvaluate marks which of them the choice meets,
 * and dispatchSendRefusal reads those marks. After a change to the choice, dispatchEvaluate
 * therefore has to run again before the refusal is asked for.
 */
#include "game/dispatch/DispatchAssign.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "game/data/DataViews.h"
#include "game/dispatch/DispatchRules.h"
#include "game/rules/LentHeroes.h"

namespace zq {

namespace {

// A missing, nil or zero status means the mission has not been started.
bool started(const Value& mission) {
    const Value* status = mission.find("status");
    return status && !status->isNil() && status->asInt(0) != 0;
}

// The missions returned are the store's own tables, so callers must only read them.
std::vector<Value> missionsOf(const RuleContext& ctx, std::string_view field) {
    std::vector<Value> out;
    const Value missions = ctx.store.get(field);
    if (const Table* t = missions.table())
        for (auto [key, mission] : *t)
            if (mission.isTable()) out.push_back(mission);
    return out;
}

// Lists in the store count from 1, the vector from 0: entry 2 of a mission's "hero" list becomes
// element 1.
std::vector<int64_t> listOf(const Value& list) {
    std::vector<int64_t> out;
    for (int64_t i = 1; i <= list.len(); ++i) out.push_back(list.getInt(i));
    return out;
}

// The seqno alone does not settle it, because a lent hero is identified together with its lender's
// userId.
bool sameHero(const DispatchHero& a, const DispatchHero& b) {
    return a.userId == b.userId && a.seqno == b.seqno;
}

// On false the config fields stay unfilled, so callers leave that hero out of their list.
bool fillFromRow(const RuleContext& ctx, DispatchHero& hero) {
    const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid);
    if (!row) {
        ctx.missingRows.report("t_kd_cfg_hero", hero.gid);
        return false;
    }
    hero.force = row->Force;
    hero.star = row->Star;
    hero.order = row->Order;
    hero.code = row->Code;
    return true;
}

}  // namespace

std::vector<int64_t> dispatchBusyHeroes(const RuleContext& ctx, int64_t kind) {
    std::vector<int64_t> busy;
    const bool team = kind == TaskDispatchTypeTeam;
    for (const Value& m : missionsOf(ctx, team ? "taskDispatchTeam" : "taskDispatchUser")) {
        // The "hero" list of a mission not yet started is read as camps by dispatchNeeds. Without
        // this check, camp numbers would be taken for hero seqnos.
        if (!started(m)) continue;
        const std::vector<int64_t> heroes = listOf(m.get("hero"));
        // In a team mission only the first entry is the player's own hero; the second belongs to
        // the lender named by aid_user_id. A 0 in front adds nothing.
        if (team) {
            if (!heroes.empty() && heroes.front() != 0) busy.push_back(heroes.front());
        } else {
            busy.insert(busy.end(), heroes.begin(), heroes.end());
        }
    }
    return busy;
}

static std::vector<DispatchHero> walkOwnCandidates(const RuleContext& ctx, int64_t kind);

// Only missions of the same kind block a hero, so one away on a personal mission is still offered
// for a team mission. That is why each kind has its own cache name and its own mission field to
// watch.
std::vector<DispatchHero> dispatchOwnCandidates(const RuleContext& ctx, int64_t kind) {
    // Kept per kind until the heroes or that kind's missions are written to.
    const bool team = kind == TaskDispatchTypeTeam;
    return *ctx.views.get<std::vector<DispatchHero>>(
        team ? "dispatch.ownCandidates.team" : "dispatch.ownCandidates.user",
        {"my_hero", team ? "taskDispatchTeam" : "taskDispatchUser"},
        [&] { return walkOwnCandidates(ctx, kind); });
}

static std::vector<DispatchHero> walkOwnCandidates(const RuleContext& ctx, int64_t kind) {
    const std::vector<int64_t> busyList = dispatchBusyHeroes(ctx, kind);
    const std::set<int64_t> busy(busyList.begin(), busyList.end());
    std::vector<DispatchHero> out;
    forEachHero(ctx.store, [&](const HeroView& h) {
        if (busy.contains(h.seqno())) return;
        DispatchHero hero{.seqno = h.seqno(), .gid = h.gid(), .level = h.level(), .power = h.hero_power()};
        if (fillFromRow(ctx, hero)) out.push_back(hero);
    });
    // Star, level and power are compared with the sides swapped and so sort descending, while
    // Order sorts ascending. At equal stars, level 80 comes before level 60; if level and power
    // are equal too, Order 3 comes before Order 7.
    std::stable_sort(out.begin(), out.end(), [](const DispatchHero& a, const DispatchHero& b) {
        return std::tie(b.star, b.level, b.power, a.order) < std::tie(a.star, a.level, a.power, b.order);
    });
    return out;
}

// Leaves out lent heroes already sent on a started team mission. They are matched by lender and
// seqno together, so another lender's hero with the same seqno stays available.
std::vector<DispatchHero> dispatchFriendCandidates(const RuleContext& ctx) {
    std::set<std::pair<int64_t, int64_t>> sent;
    for (const Value& m : missionsOf(ctx, "taskDispatchTeam")) {
        if (!started(m)) continue;
        const std::vector<int64_t> heroes = listOf(m.get("hero"));
        if (heroes.size() >= 2) sent.insert({m.getInt("aid_user_id"), heroes[1]});
    }
    std::vector<DispatchHero> out;
    const Value lenders = ctx.store.get("dispatchHeroList");
    if (const Table* t = lenders.table()) {
        for (auto [userKey, heroes] : *t) {
            const Table* lent = heroes.table();
            if (!lent) continue;
            const int64_t userId = userKey.asInt();
            for (auto [heroKey, record] : *lent) {
                // A record without its own uuid is identified by the key it is stored under.
                const int64_t seqno = record.isTable() ? record.getInt("uuid", heroKey.asInt()) : 0;
                if (!record.isTable() || sent.contains({userId, seqno})) continue;
                DispatchHero hero{.userId = userId,
                                  .seqno = seqno,
                                  .gid = record.getInt("gid"),
                                  .level = record.getInt("level")};
                if (fillFromRow(ctx, hero)) out.push_back(hero);
            }
        }
    }
    // Power is not filled in for lent heroes, so it takes no part in this order.
    std::stable_sort(out.begin(), out.end(), [](const DispatchHero& a, const DispatchHero& b) {
        return std::tie(b.star, b.level, a.order) < std::tie(a.star, a.level, b.order);
    });
    return out;
}

static std::vector<DispatchHero> walkLendCandidates(const RuleContext& ctx);

std::vector<DispatchHero> dispatchLendCandidates(const RuleContext& ctx) {
    // Kept until the heroes or the lent ones are written to.
    return *ctx.views.get<std::vector<DispatchHero>>(
        "dispatch.lendCandidates", {"my_hero", "taskDispatchHero"}, [&] { return walkLendCandidates(ctx); });
}

// Being away on a mission does not exclude a hero here; only being lent already or having fewer
// than kDispatchLendStars stars does. Level ranks before star, the reverse of the own candidates.
static std::vector<DispatchHero> walkLendCandidates(const RuleContext& ctx) {
    std::set<int64_t> lent;
    if (const Table* t = ctx.store.get("taskDispatchHero").table())
        for (auto [key, record] : *t)
            if (record.isTable()) lent.insert(record.getInt("uuid", key.asInt()));
    std::vector<DispatchHero> out;
    forEachHero(ctx.store, [&](const HeroView& h) {
        if (lent.contains(h.seqno())) return;
        DispatchHero hero{.seqno = h.seqno(), .gid = h.gid(), .level = h.level(), .power = h.hero_power()};
        if (fillFromRow(ctx, hero) && hero.star >= kDispatchLendStars) out.push_back(hero);
    });
    std::stable_sort(out.begin(), out.end(), [](const DispatchHero& a, const DispatchHero& b) {
        return std::tie(b.level, b.star, b.power, a.order) < std::tie(a.level, a.star, a.power, b.order);
    });
    return out;
}

// The pointers lead into list, which must outlive the result and stay unchanged; do not pass the
// temporary returned by a candidate function. A force of 0 lets every hero through.
std::vector<const DispatchHero*> dispatchFiltered(const std::vector<DispatchHero>& list, int64_t force) {
    std::vector<const DispatchHero*> out;
    out.reserve(list.size());
    for (const DispatchHero& h : list)
        if (force == 0 || h.force == force) out.push_back(&h);
    return out;
}

// Counts from 1 and finds gaps: with slots one and three filled the answer is 2, and with all
// three filled it is 4, which callers read as full.
size_t DispatchChoice::nextIndex() const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) return i + 1;
    return slots.size() + 1;
}

bool DispatchChoice::holds(const DispatchHero& hero) const {
    return std::any_of(slots.begin(), slots.end(), [&](const auto& s) { return s && sameHero(*s, hero); });
}

std::vector<DispatchNeed> dispatchNeeds(const RuleContext& ctx, const conf::t_kd_cfg_send_task_row& row,
                                        const Value& mission) {
    std::vector<DispatchNeed> needs;
    if (row.Star != 0) needs.push_back({.isStar = true, .needStar = row.Star, .needNum = row.Number});
    std::vector<int64_t> camps = listOf(mission.get("hero"));
    if (camps.size() > kDispatchMaxCamps) {
        // The set is shared by all calls, hence the lock, and limits the warning to one per
        // mission seqno.
        static std::mutex lock;
        static std::set<int64_t> reported;
        const std::lock_guard guard(lock);
        if (reported.insert(mission.getInt("seqno")).second)
            ctx.log.warn(fmt::format("dispatch mission {}: {} camp entries, the ones past the third ignored",
                                     mission.getInt("seqno"), camps.size()));
        // The cut comes before the sort, so the first three camps in mission order survive: 4, 2,
        // 2, 1 becomes 4, 2, 2 and then 2, 2, 4.
        camps.resize(kDispatchMaxCamps);
    }
    std::sort(camps.begin(), camps.end());
    for (int64_t camp : camps) needs.push_back({.force = camp});
    return needs;
}

// A star need counts every fitting hero and uses none up, so the same hero may also meet a camp
// need. Camp needs use up one slot each: for camps 2 and 2 with a single hero of force 2, the
// first is met and the second is not.
void dispatchEvaluate(std::vector<DispatchNeed>& needs, const DispatchChoice& choice) {
    std::vector<bool> used(choice.slots.size(), false);
    for (DispatchNeed& need : needs) {
        if (need.isStar) {
            need.haveNum = std::count_if(choice.slots.begin(), choice.slots.end(),
                                         [&](const auto& s) { return s && s->star >= need.needStar; });
            need.isEnough = need.haveNum >= need.needNum;
            continue;
        }
        need.isEnough = false;
        for (size_t i = 0; i < choice.slots.size(); ++i) {
            if (used[i] || !choice.slots[i] || choice.slots[i]->force != need.force) continue;
            used[i] = true;
            need.isEnough = true;
            break;
        }
    }
}

// Empty slots are named before any need, then the first unmet need in list order, which puts the
// star need ahead of the camps. An empty result means the choice can be sent.
std::string_view dispatchSendRefusal(const std::vector<DispatchNeed>& needs, const DispatchChoice& choice) {
    if (choice.nextIndex() <= choice.slots.size()) return kDispatchNeedCount;
    for (const DispatchNeed& need : needs)
        if (!need.isEnough) return need.isStar ? kDispatchNeedStar : kDispatchNeedForce;
    return {};
}

DispatchCellLook dispatchCellLook(int64_t kind, const DispatchChoice& choice, const DispatchHero& hero,
                                  bool friendCell) {
    DispatchCellLook look;
    for (size_t i = 0; i < choice.slots.size(); ++i) {
        const auto& s = choice.slots[i];
        if (!s) continue;
        // The second slot of a team mission is the friend's. A hero counts as selected only in a
        // cell from the same side as its slot.
        const bool friendSlot = kind == TaskDispatchTypeTeam && i == 1;
        if (sameHero(*s, hero) && friendSlot == friendCell)
            look.selected = true;
        else if (s->code == hero.code)
            look.grey = true;
    }
    if (look.selected) look.grey = false;
    return look;
}

// A selected hero is taken out, one sharing its code with a chosen hero is refused, and any other
// goes into a free slot. Taking one out leaves a gap that the next own hero fills, as the other
// slots do not move up.
DispatchTap dispatchTapCell(int64_t kind, DispatchChoice& choice, const DispatchHero& hero, bool friendCell) {
    const DispatchCellLook look = dispatchCellLook(kind, choice, hero, friendCell);
    const bool team = kind == TaskDispatchTypeTeam;
    if (look.selected) {
        for (size_t i = 0; i < choice.slots.size(); ++i)
            if (choice.slots[i] && sameHero(*choice.slots[i], hero) && (!team || (i == 1) == friendCell))
                choice.slots[i].reset();
        return {.changed = true, .toast = {}};
    }
    if (look.grey) return {.toast = kDispatchSameHero};
    if (friendCell) {
        if (!team || choice.slots.size() < 2 || choice.slots[1]) return {.toast = kDispatchFull};
        choice.slots[1] = hero;
        return {.changed = true, .toast = {}};
    }
    const size_t n = choice.nextIndex();
    // In a team mission, index 2 means the own slot is taken and only the friend's is free, so an
    // own hero finds no room.
    if ((team && n == 2) || n > choice.slots.size()) return {.toast = kDispatchFull};
    choice.slots[n - 1] = hero;
    return {.changed = true, .toast = {}};
}

namespace {

// The hero pointer leads into the caller's candidate list. The group is how many candidates share
// the hero's force and star.
struct Pick {
    const DispatchHero* hero;
    int64_t group;
};

// Star ascending, then the camp-and-star group descending, level descending, Order ascending.
void pickOrder(std::vector<Pick>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Pick& a, const Pick& b) {
        return std::tie(a.hero->star, b.group, b.hero->level, a.hero->order) <
               std::tie(b.hero->star, a.group, a.hero->level, b.hero->order);
    });
}

// All heroes are counted before any pick is built, so each gets the full size of its group: three
// heroes of force 1 with 4 stars each get 3.
std::vector<Pick> withGroups(std::vector<const DispatchHero*> heroes) {
    std::map<std::pair<int64_t, int64_t>, int64_t> groups;
    for (const DispatchHero* h : heroes) ++groups[{h->force, h->star}];
    std::vector<Pick> out;
    out.reserve(heroes.size());
    for (const DispatchHero* h : heroes) out.push_back({h, groups[{h->force, h->star}]});
    return out;
}

// Fills one slot per camp, taking the first remaining candidate in pickOrder each time. A pick is
// not taken back later, and when a slot finds no candidate the whole result is nullopt instead of
// a partly filled choice.
std::optional<DispatchChoice> pickPersonal(int64_t minStar, int64_t quota, const std::vector<int64_t>& camps,
                                           const std::vector<DispatchHero>& own) {
    std::map<int64_t, int64_t> campQuota;
    for (int64_t c : camps) ++campQuota[c];
    std::vector<const DispatchHero*> inCamps;
    for (const DispatchHero& h : own)
        if (campQuota.contains(h.force)) inCamps.push_back(&h);
    std::vector<Pick> candidates = withGroups(std::move(inCamps));
    // The keys never change while candidates drop, so one sort serves every pass.
    pickOrder(candidates);
    std::vector<bool> dropped(candidates.size(), false);
    DispatchChoice choice(camps.size());
    for (size_t picked = 0; picked < camps.size(); ++picked) {
        // With a quota of 1 and minStar 5, the first slot needs a hero of at least 5 stars and the
        // rest accept any. As candidates run from low star to high, each slot gets the lowest star
        // that passes.
        const int64_t threshold = static_cast<int64_t>(picked) < quota ? minStar : 0;
        size_t at = candidates.size();
        for (size_t i = 0; i < candidates.size(); ++i)
            if (!dropped[i] && candidates[i].hero->star >= threshold) {
                at = i;
                break;
            }
        if (at == candidates.size()) return std::nullopt;
        const DispatchHero& hero = *candidates[at].hero;
        choice.slots[picked] = hero;
        // For camps 1, 1 and 2, the quota of camp 1 goes from 2 to 1 to 0, and the second pick
        // from it drops its remaining heroes. The code comparison also drops the picked hero
        // itself, so it cannot be chosen twice.
        const bool campFull = --campQuota[hero.force] == 0;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (candidates[i].hero->code == hero.code ||
                (campFull && candidates[i].hero->force == hero.force))
                dropped[i] = true;
    }
    return choice;
}

// Both heroes must reach minStar and come from the mission's camps. Own heroes are sorted weakest
// star first, lent ones strongest first, so the pair tends to spend a low own hero beside a high
// lent one.
std::optional<DispatchChoice> pickTeam(int64_t minStar, const std::vector<int64_t>& camps,
                                       const std::vector<DispatchHero>& own,
                                       const std::vector<DispatchHero>& friends) {
    if (camps.size() < 2 || camps[0] == 0 || camps[1] == 0) return std::nullopt;
    auto fits = [&](const DispatchHero& h) {
        return std::find(camps.begin(), camps.end(), h.force) != camps.end() && h.star >= minStar;
    };
    std::vector<const DispatchHero*> ownFit;
    for (const DispatchHero& h : own)
        if (fits(h)) ownFit.push_back(&h);
    std::vector<Pick> mine = withGroups(std::move(ownFit));
    pickOrder(mine);
    std::vector<const DispatchHero*> lent;
    for (const DispatchHero& h : friends)
        if (fits(h)) lent.push_back(&h);
    std::stable_sort(lent.begin(), lent.end(), [](const DispatchHero* a, const DispatchHero* b) {
        return std::tie(b->star, b->level, a->order) < std::tie(a->star, a->level, b->order);
    });
    if (mine.empty() || lent.empty()) return std::nullopt;
    const DispatchHero* best = lent.front();
    const DispatchHero* first = mine.front().hero;
    const bool sameCamp = camps[0] == camps[1];
    // When the two camps differ, the lent hero has to cover the one that first does not. When they
    // are equal, a different code is enough.
    auto other = std::find_if(lent.begin(), lent.end(), [&](const DispatchHero* f) {
        return f->code != first->code && (sameCamp || f->force != first->force);
    });
    DispatchChoice choice(2);
    if (other != lent.end()) {
        choice.slots[0] = *first;
        choice.slots[1] = **other;
        return choice;
    }
    // Reached when no lent hero goes with first. The strongest lent hero is then kept and the own
    // one changes: for camps 1 and 2 with first and all lent heroes in camp 1, an own hero of camp
    // 2 is looked for.
    auto fallback = std::find_if(mine.begin(), mine.end(), [&](const Pick& p) {
        return p.hero->code != best->code && (sameCamp || p.hero->force != first->force);
    });
    if (fallback == mine.end()) return std::nullopt;
    choice.slots[0] = *fallback->hero;
    choice.slots[1] = *best;
    return choice;
}

}  // namespace

// Reads only the targets of the needs, not their isEnough marks, so dispatchEvaluate need not have
// run. Without a star need minStar stays 0 and any star passes. The friends list and the quota
// each matter to one kind only: friends to team missions, the quota to personal ones.
std::optional<DispatchChoice> dispatchAutoPick(int64_t kind, const std::vector<DispatchNeed>& needs,
                                               const std::vector<DispatchHero>& own,
                                               const std::vector<DispatchHero>& friends) {
    int64_t minStar = 0, quota = 0;
    std::vector<int64_t> camps;
    for (const DispatchNeed& n : needs) {
        if (n.isStar) {
            minStar = n.needStar;
            quota = n.needNum;
        } else {
            camps.push_back(n.force);
        }
    }
    if (kind == TaskDispatchTypeTeam) return pickTeam(minStar, camps, own, friends);
    return pickPersonal(minStar, quota, camps, own);
}

}  // namespace zq
