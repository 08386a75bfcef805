// Friends, chat and mail pushes: they feed the chat and mail caches and redraw the chat screens.

#include "game/core/keys/ChatKeys.h"
#include "game/net/push/PushHandlers.h"
#include "game/net/push/PushSupport.h"

namespace zq::push {

void NtfFriendPoint(NoticeApi& api) {
    listen(api, "NtfFriendPoint", [](const NoticeApi& a, const Value& msg) {
        a.context().events.friendPointsPending.emit(msg.get("pend"));
    });
}

void NtfFriendRemove(NoticeApi& api) {
    listen(api, "NtfFriendRemove",
           [](const NoticeApi& a, const Value& msg) { a.context().events.friendRemoved.emit(msg); });
}

void NtfFriendOnlineStatus(NoticeApi& api) {
    // A friend may also be a member of the own union: both lists show the time.
    listen(api, "NtfFriendOnlineStatus", [](const NoticeApi& a, const Value& msg) {
        a.context().events.friendOnlineChanged.emit(msg);
    });
}

void NtfSnsGroup(NoticeApi& api) {
    listen(api, "NtfSnsGroup",
           [](const NoticeApi& a, const Value& msg) { a.context().events.groupChanged.emit(msg); });
}

void NtfFriendApply(NoticeApi& api) {
    listen(api, "NtfFriendApply",
           [](const NoticeApi& a, const Value& msg) { a.context().events.friendApplicationChanged.emit(msg); });
}

void NtfChat(NoticeApi& api) {
    listen(api, "NtfChat", [](const NoticeApi& a, const Value& msg) {
        const Value message = msg.getTable("message");
        if (message.isNil()) return skipped(a, "NtfChat", "message");
        a.context().events.chatMessagesPushed.emit(Value::list({message}));
        callHook(a, keys::chatAdd, message);
        callHook(a, keys::friendchatAdd, message);
    });
}

void NtfChannel(NoticeApi& api) {
    // The chat screen takes the whole list here: it redraws without the new-message bar.
    listen(api, "NtfChannel", [](const NoticeApi& a, const Value& msg) {
        a.context().events.channelMessagesPushed.emit(msg);
        const Value messages = msg.getTable("message");
        if (messages.isNil()) return skipped(a, "NtfChannel", "message");
        callHook(a, keys::chatAdd, messages);
    });
}

void NtfRpt(NoticeApi& api) {
    // The report is the new mail whatever the folders say; a push that names no folder still carries it.
    listen(api, "NtfRpt", [](const NoticeApi& a, const Value& msg) {
        const Value report = msg.getTable("report");
        if (!report.isNil()) a.context().events.mailArrived.emit(Value::list({report}));
        a.context().events.mailFoldersChanged.emit(msg.get("folder"));
    });
}

}  // namespace zq::push
