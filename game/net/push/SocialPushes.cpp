// Friends, chat and mail pushes: they feed the chat and mail caches and redraw the chat screens.

#include "game/core/keys/ChatKeys.h"
#include "game/net/push/PushHandlers.h"
#include "game/net/push/PushSupport.h"

namespace zq::push {

void NtfFriendPoint(NoticeApi& api) {
    listen(api, "NtfFriendPoint", [](const NoticeApi& a, const Value& msg) {
        callIf(a.context().chat.setFriendPointPendInfo, msg.get("pend"));
    });
}

void NtfFriendRemove(NoticeApi& api) {
    listen(api, "NtfFriendRemove",
           [](const NoticeApi& a, const Value& msg) { callIf(a.context().chat.FriendRemove, msg); });
}

void NtfFriendOnlineStatus(NoticeApi& api) {
    // A friend may also be a member of the own union: both lists show the time.
    listen(api, "NtfFriendOnlineStatus", [](const NoticeApi& a, const Value& msg) {
        callIf(a.context().chat.NtfFriendOnlineStatus, msg);
        callIf(a.context().ally.RefreshUnionMemberOnlineStatus, msg);
    });
}

void NtfSnsGroup(NoticeApi& api) {
    listen(api, "NtfSnsGroup",
           [](const NoticeApi& a, const Value& msg) { callIf(a.context().chat.GroupActionNtf, msg); });
}

void NtfFriendApply(NoticeApi& api) {
    listen(api, "NtfFriendApply",
           [](const NoticeApi& a, const Value& msg) { callIf(a.context().chat.FriendActionNtf, msg); });
}

void NtfChat(NoticeApi& api) {
    listen(api, "NtfChat", [](const NoticeApi& a, const Value& msg) {
        const Value message = msg.getTable("message");
        if (message.isNil()) return skipped(a, "NtfChat", "message");
        callIf(a.context().chat.AddMsg, Value::list({message}), "Ntf");
        callHook(a, keys::chatAdd, message);
        callHook(a, keys::friendchatAdd, message);
    });
}

void NtfChannel(NoticeApi& api) {
    // The chat screen takes the whole list here: it redraws without the new-message bar.
    listen(api, "NtfChannel", [](const NoticeApi& a, const Value& msg) {
        callIf(a.context().chat.AddLanMsg, msg);
        const Value messages = msg.getTable("message");
        if (messages.isNil()) return skipped(a, "NtfChannel", "message");
        callHook(a, keys::chatAdd, messages);
    });
}

void NtfRpt(NoticeApi& api) {
    // The report is the new mail whatever the folders say; a push that names no folder still carries it.
    listen(api, "NtfRpt", [](const NoticeApi& a, const Value& msg) {
        const Value report = msg.getTable("report");
        if (!report.isNil()) callIf(a.context().mail.AddMail, Value::list({report}));
        callIf(a.context().mail.AddFolder, msg.get("folder"));
    });
}

}  // namespace zq::push
