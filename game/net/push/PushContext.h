#pragma once
// What the push handlers reach beyond the push itself. The network layer sits below the data store, the
// screens and the features: it writes the store and opens panels through hooks the game fills when it wires
// the table (an empty hook is skipped and the handler goes on, exactly like an absent otherHandler key), and
// it announces what happened as events the features subscribe to.
//
// Sections
//   PushStore       the one write the handlers make to the data store
//   PushEvents      what the pushes tell: friends and chat, mail, the union, rewards, tasks
//   ScreenHooks     panels and toasts
//   PushContext     all of it, plus the shared callback table, the design tables and the texts

#include <cstdint>
#include <functional>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Event.h"
#include "game/core/Value.h"

namespace zq {

class CfgMgr;
class OtherHandler;
class TextLookup;

// ---------------------------------------------------------------------------------------------------------
// PushStore
// ---------------------------------------------------------------------------------------------------------

// The data store's setType(field, index, value): a value is written and its subscribers told; nil removes
// an entry that was there (subscribers told) and does nothing otherwise.
struct PushStore {
    std::function<void(std::string_view field, std::string_view index, const Value& value)> setType;
};

// ---------------------------------------------------------------------------------------------------------
// PushEvents
// ---------------------------------------------------------------------------------------------------------

// What the pushes tell: each event is named by what happened, and the features that care subscribe when
// the network layer is built. A handler emits at the point where the old state is gone and the new one
// stored, unless the event's line says otherwise.
struct PushEvents {
    // Friends and chat.
    Event<const Value&> friendPointsPending;  // the day's friendship points waiting to be taken
    Event<const Value&> friendRemoved;        // NtfFriendRemove: a friend ended the friendship
    // A friend's or union member's online time changed (a friend may be a member too).
    Event<const Value&> friendOnlineChanged;
    Event<const Value&> groupChanged;              // NtfSnsGroup: a chat group was made, joined, left ...
    Event<const Value&> friendApplicationChanged;  // NtfFriendApply
    Event<const Value&> chatMessagesPushed;        // ChatMessage records from another player
    Event<const Value&> channelMessagesPushed;     // the language channel's push {message = list}
    // NtfNewDay: the server's day turned (the push that follows every login is told too).
    Event<> newDay;

    // Mail.
    Event<const Value&> mailArrived;         // report records
    Event<const Value&> mailFoldersChanged;  // the folders' counts (nil when the push names none)

    // The player's union.
    Event<int64_t> unionApplicationsCounted;  // open applications to the player's union
    Event<int64_t> unionInvitationsCounted;   // open invitations to the player
    Event<> unionMembersChanged;              // myAlly.members changed (joined, left, ranks, list)
    // A member is leaving; emitted while the member is still in myAlly.members, just before it goes.
    Event<int64_t /*userId*/> unionMemberLeaving;
    Event<> unionJoined;    // the player's application was accepted
    Event<> unionExpelled;  // the player is no longer in the union
    // NtfKingdomPlus's bonds changed: mode "update" (replace or append each entry by plus_id) or "del".
    Event<const Value&, std::string_view /*mode*/> kingdomBondsChanged;

    // Rewards.
    Event<const Value&, int /*mode*/> dropsGranted;  // drops the player should be shown
    Event<> topupDelivered;                          // a top-up was delivered

    // A pushed daily or weekly task reached its target.
    Event<TaskType, const Value&> taskTargetReached;
};

// The panel manager and the toasts.
struct ScreenHooks {
    std::function<void(std::string_view panel, const Value& params)> openPanel;  // pnlMgr open
    std::function<void(const std::string& text, int type)> toast;                // tipsMgr open
};

// ---------------------------------------------------------------------------------------------------------
// PushContext
// ---------------------------------------------------------------------------------------------------------

struct PushContext {
    const OtherHandler* otherHandler = nullptr;  // none: every hook key is absent
    const CfgMgr* cfg = nullptr;                 // leaderboard milestones; none: no board has one
    const TextLookup* text = nullptr;            // toasts; none: shown as written
    PushStore store;
    ScreenHooks screens;
    PushEvents events;
};

}  // namespace zq
