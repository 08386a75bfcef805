#pragma once
// UnionMgr: how union pushes and member actions reach the open union screens, through the otherHandler
// keys those screens set while open (a key no screen has set is skipped), and the reminder counters the
// union's red dots read.

#include <memory>
#include <string_view>

#include "game/core/Event.h"
#include "game/core/OtherHandler.h"
#include "game/rules/UnionRules.h"

namespace zq {

// What the manager asks of the game it serves, provided by the Game.
class UnionMgrHooks {
public:
    virtual ~UnionMgrHooks() = default;
    // Closes a panel when it is shown (pnlMgr's isShow, then close).
    virtual void closeIfShown(std::string_view panel) const = 0;
    // Empties the player's union state (clearUnionData over the game's store, chat and union push state).
    virtual void clearUnionData() const = 0;
};

struct UnionMgr {
    OtherHandler& otherHandler;
    // The open applications and invitations the server counts for this player; a restart zeroes them,
    // leaving the union keeps them.
    UnionReminds reminds = {};
    // Null: no panel is closed and no union state cleared.
    std::shared_ptr<const UnionMgrHooks> hooks = {};
    // The player is leaving the union: told with the members it had, before the union's records go.
    Event<const Value& /*members*/> leavingUnion = {};

    // msg {user_id, online_time}.
    void RefreshUnionMemberOnlineStatus(const Value& msg) const;
    // The member-action reply and the member's rank before it, as {msg, oldRank}.
    void RefreshUnionMemberList(const Value& msg, int64_t oldRank) const;
    void UpdateApplyRemind() const;
    void RefreshUnionMain() const;
    void JoinUnionCloseLayer() const;
};

}  // namespace zq
