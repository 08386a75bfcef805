#pragma once
// The player's friend points. The chat manager holds the total (the friend screens read it there), so the
// data model reaches it through the hooks the chat manager registers; nothing is written to the store.

#include <cstdint>

#include "game/data/dataIndexMgr.h"

namespace zq {

// The total the chat manager holds; 0 while it holds none or no chat manager is registered.
int64_t getFriendPoint(const dataIndexMgr& data);
// Hands the total to the chat manager; nobody is notified.
void setFriendPoint(const dataIndexMgr& data, int64_t point);

}  // namespace zq
