#pragma once
// The registration of the dispatch feature: its panels (the board, the assignment, the lending pages and
// the level pages) with what they read of the game beyond the panel context, the dot of its hub tile, its
// offers (the task board building's bubble, the camp's lending button, the board's paid refresh), the
// missions' fetch on every city entry, and the subscriptions that drop the heroes lent by a leaving union
// member, by every member when the player leaves the union, and by a removed friend.

#include <functional>
#include <memory>
#include <string_view>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class ChatMgr;
struct PushState;

struct DispatchHooks {
    // Friends' and union members' names (getFriendName); null: every lender shows as a new player.
    const ChatMgr* chat = nullptr;
    std::function<PushState*()> push = {};
    // The fetch-then-open route (openPnl).
    std::function<void(std::string_view name, const Value& params)> openPnl = {};
    // The board's opening marks the latest new day seen ("ShowTaskNewDay") and clears the cached dot.
    std::function<void()> markNewDaySeen = {};
    // Every opening of the board asks the tutorial for the dispatch line's step on it.
    std::function<void()> checkBoardGuide = {};
};

// Without the registry's services only the panels register, over hooks that do nothing.
void registerDispatchFeature(FeatureRegistry& registry);
// Its ways in (routes, function types, task and goal jumps), which the registration above adds first.
void registerDispatchEntries(FeatureRegistry& registry);

}  // namespace zq
