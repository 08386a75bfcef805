#pragma once
// The player's friend points. The chat manager holds the total (the friend screens read it there): the data
// model reads it through a hook and tells a new total as an event; nothing is written to the store.

#include <cstdint>

#include "game/data/dataIndexMgr.h"

namespace zq {

// The total the chat manager holds; 0 while it holds none or no chat manager is registered.
int64_t getFriendPoint(const dataIndexMgr& data);
// Tells the total (friendPointsCounted of the store's events), which the chat feature hands its manager.
void setFriendPoint(dataIndexMgr& data, int64_t point);

}  // namespace zq
