// Pushes whose storing is all there is, and those that only redraw screens or show task toasts.

#include "game/core/Define.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/FriendsKeys.h"
#include "game/net/push/PushHandlers.h"
#include "game/net/push/PushSupport.h"

namespace zq::push {
namespace {

// My loan application was accepted.
constexpr int64_t kMercenaryApplyAccepted = 5;
// Task pushes: 0 at login, 1 an update worth a toast.
constexpr int64_t kTaskUpdate = 1;

// Storing wrote the period's records, from which an open task page redraws; an update also toasts.
void onTaskPush(const NoticeApi& api, const Value& msg, std::string_view recordKey, TaskType taskType) {
    if (msg.getInt("reason", -1) != kTaskUpdate) return;
    const Value progress = msg.getTable(recordKey).getTable("progress");
    if (progress.isNil()) return;
    api.context().events.taskTargetReached.emit(taskType, progress);
}

}  // namespace

void NtfRecycle(NoticeApi& api) {
    listen(api, "NtfRecycle", [](const NoticeApi&, const Value&) {});
}
void NtfEvtInvest(NoticeApi& api) {
    listen(api, "NtfEvtInvest", [](const NoticeApi&, const Value&) {});
}
void NtfUserLevel(NoticeApi& api) {
    listen(api, "NtfUserLevel", [](const NoticeApi&, const Value&) {});
}
void NtfEquip(NoticeApi& api) {
    listen(api, "NtfEquip", [](const NoticeApi&, const Value&) {});
}
// The training base redraws from the records storing wrote.
void NtfHeroTrain(NoticeApi& api) {
    listen(api, "NtfHeroTrain", [](const NoticeApi&, const Value&) {});
}

void NtfTipsEvent(NoticeApi& api) {
    listen(api, "NtfTipsEvent", [](const NoticeApi& a, const Value& msg) {
        const int64_t reason = msg.getInt("reason", 0);
        // The arena fight log has its own red dot, raised by storing.
        if (reason != num(TipsEvent::TipsEvent_Arena) && reason != num(TipsEvent::TipsEvent_Match)) return;
        callHook(a, keys::menuLayer1_refresh, notFirst());
        callHook(a, keys::match_refresh);
    });
}

void NtfMercenary(NoticeApi& api) {
    // Storing has applied every reason and raised the loan red dots; only an accepted application redraws.
    listen(api, "NtfMercenary", [](const NoticeApi& a, const Value& msg) {
        if (msg.getInt("reason", 0) == kMercenaryApplyAccepted)
            callHook(a, keys::friendList_refreshUI_mercenary, notFirst());
    });
}

void NtfTaskDaily(NoticeApi& api) {
    listen(api, "NtfTaskDaily", [](const NoticeApi& a, const Value& msg) {
        onTaskPush(a, msg, "task_daily", TaskType::TaskTypeDaily);
    });
}

void NtfTaskWeekly(NoticeApi& api) {
    listen(api, "NtfTaskWeekly", [](const NoticeApi& a, const Value& msg) {
        onTaskPush(a, msg, "task_weekly", TaskType::TaskTypeWeekly);
    });
}

void NtfTaskGuide(NoticeApi& api) {
    listen(api, "NtfTaskGuide",
           [](const NoticeApi& a, const Value&) { callHook(a, keys::city_main_refreshGuideTask); });
}

}  // namespace zq::push
