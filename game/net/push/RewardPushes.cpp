// Reward and mall pushes: the reward popups, the purchase popups and the mall pages.

#include "game/core/Gift.h"
#include "game/core/keys/MallKeys.h"
#include "game/net/push/PushHandlers.h"
#include "game/net/push/PushSupport.h"

namespace zq::push {
namespace {

// The items-obtained popup's mode for rewards that arrive on their own.
constexpr int kCommonGetMode = 5;
// A drop the player earned by playing; other reasons are shown by the screen that caused them.
constexpr int64_t kDropReasonShown = 1;
// NtfTopupLists: the offer list changed because an offer was triggered.
constexpr int64_t kTopupListTriggered = 2;
constexpr int64_t kMajTypeTriggeredOffer = 50;

void refreshMallPages(const NoticeApi& api) {
    for (const char* key : {keys::mallGold_refresh, keys::mallGiftTime_refresh, keys::mallActivity_refresh,
                            keys::mallVip_refresh})
        callHook(api, key, notFirst());
}

}  // namespace

void NtfDrop(NoticeApi& api) {
    listen(api, "NtfDrop", [](const NoticeApi& a, const Value& msg) {
        const Value drops = msg.getTable("drops");
        const Value details = drops.getTable("details");
        if (details.isNil() || drops.getInt("reason") != kDropReasonShown) return;
        Value showList = Value::newTable(static_cast<size_t>(details.len()));
        for (const auto& [i, d] : *details.table())
            showList.push(Gift{.category = d.getInt("cat"),
                               .id = d.getInt("gid"),
                               .count = d.getInt("num"),
                               .extra = Value()}
                              .toValue());
        callIf(a.context().screens.openPanel, "commonGet",
               Value::record({{"mode", Value(kCommonGetMode)}, {"showList", showList}}));
    });
}

void NtfTopup(NoticeApi& api) {
    // Storing has applied the drops and the product's limits; the screens only need telling.
    listen(api, "NtfTopup", [](const NoticeApi& a, const Value& msg) {
        a.context().events.topupDelivered.emit();
        callHook(a, keys::monthCardPope_close);
        callHook(a, keys::rechargeGiftPop_close);
        // The unlock popup offers what was just bought: it must not stay up to be bought again.
        callHook(a, keys::mallUnlockPop_close);
        refreshMallPages(a);
        a.context().events.dropsGranted.emit(msg.get("drops"), kCommonGetMode);
    });
}

void NtfTopupLists(NoticeApi& api) {
    listen(api, "NtfTopupLists", [](NoticeApi& a, const Value& msg) {
        refreshMallPages(a);
        if (msg.getInt("reason") != kTopupListTriggered) return;
        // Only the head of the list says whether this push is a triggered offer.
        if (msg.getTable("topup").getTable(1).getInt("maj_type") == kMajTypeTriggeredOffer)
            a.state().isrefreshGift = true;
    });
}

void NtfAsyncData(NoticeApi& api) {
    listen(api, "NtfAsyncData", [](const NoticeApi& a, const Value& msg) {
        a.context().events.dropsGranted.emit(msg.get("drops"), kCommonGetMode);
    });
}

}  // namespace zq::push
