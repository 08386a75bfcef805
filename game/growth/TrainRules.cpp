/*
 * Derives the training base's view of the store: slots, their states, the counter and the heroes
 * that can be picked. The slot list is rebuilt from the open count and the trainee records at each
 * call, and the state and cooldown functions then take one of its entries. Nothing is cached or
 * written here.
 */
#include "game/growth/TrainRules.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include <fmt/format.h>

#include "game/data/DataViews.h"

namespace zq {

namespace {

// A missing count reads as 0 and a negative one is raised to 0.
int64_t openSlots(const RuleContext& ctx) {
    return std::max<int64_t>(ctx.store.get("heroTrain", "slots").asInt(0), 0);
}

}  // namespace

std::vector<TrainSlot> getHeroTrainSlots(const RuleContext& ctx) {
    const int64_t open = openSlots(ctx);
    const Value trainees = ctx.store.get("heroTrainee");
    std::vector<TrainSlot> slots;
    slots.reserve(kHeroTrainSlotCount);
    // All thirty slots are laid out first, so slots[n - 1] exists for every slot number the
    // records can fill in below.
    for (int64_t i = 1; i <= kHeroTrainSlotCount; ++i)
        slots.push_back(TrainSlot{.slot = i, .isLocked = i > open});
    if (trainees.isTable())
        for (auto [key, record] : *trainees.table()) {
            if (!record.isTable()) continue;
            // The record's own slot number wins over its key. A record with neither gets 0 and is
            // dropped by the range test, which also protects the index below.
            const int64_t slot = record.getInt("slot", key.isInt() ? key.asInt() : 0);
            if (slot < 1 || slot > kHeroTrainSlotCount) continue;
            TrainSlot& s = slots[static_cast<size_t>(slot - 1)];
            // A stored record opens its slot even when the number lies above the open count.
            s.isLocked = false;
            s.seqno = record.getInt("uuid", 0);
            s.expired = record.getInt("expired", 0);
            s.ori_level = record.getInt("ori_level", 0);
        }
    return slots;
}

// An end time of 1000 read at 940 leaves 60 seconds; from 1000 on, or with no end time set, the
// result is 0.
int64_t heroTrainSlotCoolLeft(const RuleContext& ctx, const TrainSlot& slot) {
    return std::max<int64_t>(slot.expired - static_cast<int64_t>(ctx.now()), 0);
}

// The order of the tests matters: a seated trainee makes the slot occupied even while its end time
// is still ahead. With 5 open slots, a locked slot 6 is the next to unlock and a locked slot 7 is
// further off.
TrainSlotState heroTrainSlotState(const RuleContext& ctx, const TrainSlot& slot) {
    if (slot.isLocked)
        return slot.slot == openSlots(ctx) + 1 ? TrainSlotState::nextToUnlock : TrainSlotState::lockedFurther;
    if (slot.seqno != 0) return TrainSlotState::occupied;
    return heroTrainSlotCoolLeft(ctx, slot) > 0 ? TrainSlotState::cooling : TrainSlotState::ready;
}

std::string heroTrainCounterText(const RuleContext& ctx) {
    // A record can remain for a slot without a trainee, for example to hold its cooldown, so only
    // those with a nonzero uuid count.
    int64_t placed = 0;
    const Value trainees = ctx.store.get("heroTrainee");
    if (trainees.isTable())
        for (auto [key, record] : *trainees.table())
            if (record.isTable() && record.getInt("uuid", 0) != 0) ++placed;
    return fmt::format("{}/{}", placed, openSlots(ctx));
}

std::vector<int64_t> getHeroTrainPickerList(const RuleContext& ctx) {
    std::unordered_set<int64_t> busy;
    for (const char* field : {"heroTrainer", "heroTrainee"}) {
        const Value records = ctx.store.get(field);
        if (!records.isTable()) continue;
        for (auto [key, record] : *records.table())
            if (record.isTable() && record.getInt("uuid", 0) != 0) busy.insert(record.getInt("uuid", 0));
    }
    struct Row {
        int64_t seqno, level, star, power, order;
    };
    std::vector<Row> rows;
    forEachHero(ctx.store, [&](const HeroView& hero) {
        if (busy.contains(hero.seqno())) return;
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(hero.gid());
        // A hero without a config row is still offered, with star 0 and order 0 for the sort.
        rows.push_back(
            {hero.seqno(), hero.level(), row ? row->Star : 0, hero.hero_power(), row ? row->Order : 0});
    });
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::make_tuple(-a.level, -a.star, -a.power, a.order) <
               std::make_tuple(-b.level, -b.star, -b.power, b.order);
    });
    std::vector<int64_t> out;
    out.reserve(rows.size());
    for (const Row& r : rows) out.push_back(r.seqno);
    return out;
}

}  // namespace zq
