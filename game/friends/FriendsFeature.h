#pragma once
// The registration of this folder: the friend list with its mercenary tab, friend management, the hire
// list and loan management, the group member picker and the player card. The panels reach the game
// through FriendsHooks, which the registration fills from the Game's services; a null one does nothing
// (the registration without services leaves them all null: an empty friend list).

#include <functional>
#include <memory>
#include <string>

#include "game/ui/PanelFactory.h"

namespace zq {

class ChatMgr;
class FunctionGate;
class TutorialService;
class UserSettings;
struct PanelParams;
struct UnionMgr;
struct MercenaryDots;

struct FriendsHooks {
    ChatMgr* chat = nullptr;
    // The union screens' refresh hooks (the card's kick); null: none are told.
    const UnionMgr* unionMgr = nullptr;
    MercenaryDots* dots = nullptr;
    // The player's local settings (the loans' last-seen times); null: nothing is recorded.
    UserSettings* settings = nullptr;
    // The function locks (the mercenary tab's); null: every function locked.
    const FunctionGate* gate = nullptr;
    // The tutorial's steps (the mercenary line's first); null: none.
    TutorialService* tutorial = nullptr;
};
using FriendsHooksPtr = std::shared_ptr<const FriendsHooks>;

void registerFriendListPanel(PanelFactory& panels, FriendsHooksPtr hooks);
void registerFriendManagePanel(PanelFactory& panels, FriendsHooksPtr hooks);
void registerMercenaryListPanel(PanelFactory& panels, FriendsHooksPtr hooks);
void registerMercenaryManagePanel(PanelFactory& panels, FriendsHooksPtr hooks);
// The card of another player.
void registerFriendInfo2Panel(PanelFactory& panels, FriendsHooksPtr hooks);
// What the card opens unionMemberManage with: the positional entries [close the card, user id, the
// member's rank, the member's name]; the function is the callback under key "1", the others values 2 to 4.
PanelParams memberManageParams(int64_t userId, int64_t rank, const std::string& name,
                               std::function<void()> closeCard);
void registerFriendsPanels(PanelFactory& panels, FriendsHooksPtr hooks);
void registerFriendsFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerFriendsEntries(FeatureRegistry& registry);

}  // namespace zq
