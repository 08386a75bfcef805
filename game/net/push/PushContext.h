#pragma once
// What the push handlers reach beyond the push itself. The network layer sits below the data store, the
// screens and the features, so everything above it comes in as hooks that the game fills when it wires the
// table; an empty hook is skipped and the handler goes on, exactly like an absent otherHandler key.
//
// Sections
//   PushStore       the one write the handlers make to the data store
//   Feature hooks   chat and friends, mail, union, reward popups, task toasts, panels and toasts
//   PushContext     all of it, plus the shared callback table, the design tables and the texts

#include <cstdint>
#include <functional>
#include <string_view>

#include "game/core/Define.h"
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
// Feature hooks (filled by each feature when it loads)
// ---------------------------------------------------------------------------------------------------------

// ChatMgr: the chat caches and the friend state.
struct ChatHooks {
    std::function<void(const Value& pend)> setFriendPointPendInfo;
    std::function<void(const Value& msg)> FriendRemove;
    std::function<void(const Value& msg)> NtfFriendOnlineStatus;
    std::function<void(const Value& msg)> GroupActionNtf;
    std::function<void(const Value& msg)> FriendActionNtf;
    std::function<void(const Value& list, std::string_view mode)> AddMsg;
    std::function<void(const Value& msg)> AddLanMsg;
    // A new day: the sets sent, recv and pend of FRIEND_POINT become empty; point stays; no screen is told.
    std::function<void()> clearFriendPointSets;
};

// MailMgr: the mail list and the folders.
struct MailHooks {
    std::function<void(const Value& list)> AddMail;
    std::function<void(const Value& folders)> AddFolder;
};

// UnionMgr and the union rules.
enum class UnionRemind { APPLY, INVITE };
struct UnionHooks {
    std::function<void(UnionRemind which, int64_t count)> setRemind;  // Reminds of UnionMgr
    std::function<void()> UpdateApplyRemind;
    std::function<void()> RefreshUnionMain;
    std::function<void(const Value& msg)> RefreshUnionMemberOnlineStatus;
    std::function<void()> JoinUnionCloseLayer;
    std::function<void()> clearUnionData;
    // Called while the leaving member is still in myAlly's members.
    std::function<void(int64_t user_id)> delDispatchQuitUnion;
    // mode "update" replaces or appends each entry by plus_id, "del" removes it, in NtfKingdomPlus.
    std::function<void(const Value& list, std::string_view mode)> updateInfoKingdomPlus;
};

// The shared reward popups.
struct RewardHooks {
    std::function<void(const Value& drops, int mode)> showCommenGetByInfoDrop;
    // A top-up was delivered: the purchase that waited for it ends.
    std::function<void()> topupDone;
};

// The task rules: a top toast per pushed task that reached its target.
struct TaskHooks {
    std::function<void(TaskType taskType, const Value& progress)> showTaskDailyOrWeeklyUpdateTips;
    // A new server day: the labyrinth's seen-today flag goes back to unset.
    std::function<void()> resetLabyrinthFlag;
    // A new server day: the holiday event's seen-today flag goes back to unset.
    std::function<void()> resetThanksGivingFlag;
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
    ChatHooks chat;
    MailHooks mail;
    UnionHooks ally;
    RewardHooks rewards;
    TaskHooks tasks;
    ScreenHooks screens;
};

}  // namespace zq
