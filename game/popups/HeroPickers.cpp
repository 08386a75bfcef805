/*
 * Works out which heroes the two pickers offer and how a tap changes the training choice. The
 * training list is walked from the store, leaving out heroes already in a slot, then sorted and
 * kept as a view under the fields it depends on. The tap rule takes the old choice and returns a
 * new one, so the caller has to store the result. For free select, a tab tag becomes a filter and
 * the filter a list of hero ids.
 */
#include "game/popups/HeroPickers.h"

#include <algorithm>
#include <set>

#include "game/config/FactionCfg.h"
#include "game/core/Define.h"
#include "game/rules/HeroAttribute.h"

namespace zq {

namespace {

// The uuids other than 0 of a slot field ({slot: {uuid ...}}).
void slotHeroes(const RuleContext& ctx, std::string_view field, std::set<int64_t>& out) {
    const Value slots = ctx.store.get(field);
    if (!slots.isTable()) return;
    for (auto [key, slot] : *slots.table())
        if (slot.isTable() && slot.getInt("uuid") != 0) out.insert(slot.getInt("uuid"));
}

}  // namespace

static std::vector<TrainCandidate> walkTrainCandidates(const RuleContext& ctx);

std::vector<TrainCandidate> trainCandidates(const RuleContext& ctx) {
    // The powers of heroes numbered as hired or pillaged ones are read from those fields.
    return *ctx.views.get<std::vector<TrainCandidate>>(
        "popups.trainCandidates",
        {"my_hero", "my_mercenary", "my_pillage_hero", "heroTrainer", "heroTrainee"},
        [&] { return walkTrainCandidates(ctx); });
}

static std::vector<TrainCandidate> walkTrainCandidates(const RuleContext& ctx) {
    std::set<int64_t> busy;
    slotHeroes(ctx, "heroTrainer", busy);
    slotHeroes(ctx, "heroTrainee", busy);
    std::vector<TrainCandidate> out;
    const Value heroes = ctx.store.get("my_hero");
    if (!heroes.isTable()) return out;
    for (auto [key, hero] : *heroes.table()) {
        if (!hero.isTable()) continue;
        // A record without a uuid goes by its key in the table. Number 0 is skipped, as slotHeroes
        // reads a uuid of 0 as an empty slot.
        const int64_t seqno = hero.getInt("uuid", key.asInt());
        if (seqno == 0 || busy.count(seqno)) continue;
        TrainCandidate c{.seqno = seqno, .gid = hero.getInt("gid"), .level = hero.getInt("level")};
        // A hero without a configuration row is still listed, with star and order 0.
        if (const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(c.gid)) {
            c.star = row->Star;
            c.order = row->Order;
        }
        PnlInfoParams power;
        power.seqno = seqno;
        c.power = getHeroPower(ctx, power).value_or(0);
        out.push_back(c);
    }
    // Level decides first, so level 50 with 3 stars comes before level 40 with 5. Heroes equal in
    // all four keep the order the walk met them in.
    std::stable_sort(out.begin(), out.end(), [](const TrainCandidate& a, const TrainCandidate& b) {
        if (a.level != b.level) return a.level > b.level;
        if (a.star != b.star) return a.star > b.star;
        if (a.power != b.power) return a.power > b.power;
        return a.order < b.order;
    });
    return out;
}

PickTap tapTrainChoice(const std::vector<int64_t>& choice, int64_t seqno, size_t needNum) {
    PickTap out{.choice = choice};
    // Looked for before the size check, so a tap on a chosen hero takes it out even when the
    // choice is full. With needNum 2 and {7, 9}, tapping 9 leaves {7}, while tapping 12 gives {12}
    // with replaced set.
    if (auto it = std::find(out.choice.begin(), out.choice.end(), seqno); it != out.choice.end()) {
        out.choice.erase(it);
        return out;
    }
    // A needNum of 0 counts as 1, so the first tap on an empty choice adds the hero without
    // reporting a replacement.
    if (out.choice.size() >= std::max<size_t>(needNum, 1)) {
        out.choice = {seqno};
        out.replaced = true;
        return out;
    }
    out.choice.push_back(seqno);
    return out;
}

int64_t freeSelectFilter(int tag) {
    // Tag 0 must be caught here, or tag - 1 would index outside the table.
    if (tag < 1 || static_cast<size_t>(tag) > ForceTypeTable.size()) return num(ForceType::ForceTypeAll);
    return num(ForceTypeTable[static_cast<size_t>(tag - 1)]);
}

std::vector<int64_t> freeSelectHeroes(const RuleContext& ctx, int64_t filter) {
    std::vector<int64_t> out;
    // freeHeroPick is given 0 for every faction, so the ForceTypeAll value is translated first.
    const int64_t faction = filter == num(ForceType::ForceTypeAll) ? 0 : filter;
    for (const GalleryRow* row : freeHeroPick(ctx.cfg, faction)) out.push_back(row->List);
    return out;
}

}  // namespace zq
