#pragma once
// What the storing flow tells beside the store's own field subscriptions: facts about the player that the
// features keep outside the store. Each is emitted once the records it follows from are stored.

#include <cstdint>
#include <string_view>

#include "game/core/Event.h"
#include "game/core/Value.h"

namespace zq {

struct StoreEvents {
    // Drops brought items, or friendship points enough for a summon: something new to summon with.
    Event<> summonMeansGained;
    // The VIP level went up (the new level is stored).
    Event<> vipLevelRaised;
    // The day's friendship-point total a drop named.
    Event<int64_t /*point*/> friendPointsCounted;
    // A batch of mall goods was stored (the whole "mall" field is current).
    Event<> mallGoodsStored;
    // A union reminder counter ("APPLY" applications, "INVITE" invitations) and a union boss record by slot.
    Event<std::string_view /*counter*/, int64_t /*count*/> unionRemindCounted;
    Event<int64_t /*slot*/, const Value& /*boss*/> unionBossStored;
};

}  // namespace zq
