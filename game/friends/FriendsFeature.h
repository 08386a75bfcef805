#pragma once
// The registration of this folder: the friend list, the group member picker and the player card.

#include "game/ui/PanelFactory.h"

namespace zq {

class ChatMgr;

// The friend list reads the friends and the day's friendship points of `chat` (none without it).
void registerFriendListPanel(PanelFactory& panels, const ChatMgr* chat);
void registerFriendSelectPanel(PanelFactory& panels);
// The card of another player (its least form: the record's own data).
void registerFriendInfo2Panel(PanelFactory& panels);
void registerFriendsPanels(PanelFactory& panels, const ChatMgr* chat);
void registerFriendsFeature(FeatureRegistry& registry);

}  // namespace zq
