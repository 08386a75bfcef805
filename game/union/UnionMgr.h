#pragma once
// UnionMgr: how union pushes and member actions reach the open union screens, through the otherHandler
// keys those screens set while open. A key no screen has set is skipped.

#include <functional>
#include <string_view>

#include "game/core/OtherHandler.h"
#include "game/rules/UnionRules.h"

namespace zq {

struct UnionMgr {
    OtherHandler& otherHandler;
    UnionReminds& Reminds;
    // Closes a panel when it is shown (pnlMgr's isShow, then close).
    std::function<void(std::string_view panel)> closeIfShown = {};
    // Empties the player's union state (clearUnionData over the game's store, chat and union push state).
    std::function<void()> clearUnionData = {};

    // msg {user_id, online_time}.
    void RefreshUnionMemberOnlineStatus(const Value& msg) const;
    // The member-action reply and the member's rank before it, as {msg, oldRank}.
    void RefreshUnionMemberList(const Value& msg, int64_t oldRank) const;
    void UpdateApplyRemind() const;
    void RefreshUnionMain() const;
    void JoinUnionCloseLayer() const;
};

}  // namespace zq
