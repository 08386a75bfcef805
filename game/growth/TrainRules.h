#pragma once
// The training base screen's rules: the thirty slots and their states, the trainee counter, and the heroes
// the picker offers for a slot. Pure over the hero store and the clock; nothing here sends a request.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

inline constexpr int64_t kHeroTrainSlotCount = 30;

enum class TrainSlotState {
    nextToUnlock,   // the first closed slot: opens the unlock popup
    lockedFurther,  // a later closed slot: "需先解锁前面的槽位"
    occupied,       // a trainee sits in it
    cooling,        // free, its cooldown still running
    ready,          // free and cooled: opens the hero picker
};

struct TrainSlot {
    int64_t slot = 0;
    int64_t seqno = 0;  // the trainee, 0 for none
    bool isLocked = false;
    int64_t expired = 0;  // the cooldown's end in server seconds, 0 when not cooling
    int64_t ori_level = 0;
};

// Slots 1 to 30 in order. A slot above the open count without a stored record is locked; an open slot
// without one is free and cooled.
std::vector<TrainSlot> getHeroTrainSlots(const RuleContext& ctx);
TrainSlotState heroTrainSlotState(const RuleContext& ctx, const TrainSlot& slot);
// Seconds left of a free slot's cooldown, never below 0.
int64_t heroTrainSlotCoolLeft(const RuleContext& ctx, const TrainSlot& slot);
// "trainees/open slots".
std::string heroTrainCounterText(const RuleContext& ctx);
// Every owned hero but the trainers and the trainees: level down, star down, power down, order up.
std::vector<int64_t> getHeroTrainPickerList(const RuleContext& ctx);

}  // namespace zq
