#pragma once
// Readers of the rollback and training-base tables.
//
// Sections
//   Rollback   the composed revert id and what a rollback gives back
//   Training   the price of the next training-base slot

#include <cstdint>
#include <optional>

#include "game/config/CfgMgr.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Rollback
// ---------------------------------------------------------------------------------------------------------

// 30000 + faction x 100 + star: 30107 is faction 1 at star 7, 33216 faction 32 at star 16.
constexpr int64_t heroRevertId(int64_t faction, int64_t star) {
    return 30000 + faction * 100 + star;
}

// What rolling back `heroId` gives: for every revert row of the hero's faction and star (found by
// scanning, not by the composed id), Self gifts {hero, the line's tier 05, 1}, then the row's Reward in
// its order. Empty when no row matches, and (logged) when the hero has no row.
GiftList heroRevertPreview(const CfgMgr& cfg, const LogHook& log, int64_t heroId);

// ---------------------------------------------------------------------------------------------------------
// Training
// ---------------------------------------------------------------------------------------------------------

// The price of the next slot of the training base, {item, training coin, Cost} of entry openSlots + 1 of
// the slots in ascending order. nullopt when there is no such entry (every slot open, or a count beyond
// the table): the slot is not for sale, logged with the entry asked for. A slot whose row costs 0 is free.
std::optional<Gift> nextTrainSlotCost(const CfgMgr& cfg, const LogHook& log, int64_t openSlots);

}  // namespace zq
