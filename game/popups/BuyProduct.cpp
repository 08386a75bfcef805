/*
 * Looks a product up by id, then claims it if free or opens the store and keeps a single wait for
 * it. The store's answer, the top-up push, a login and the timer all finish that wait through
 * end(), which also raises the changed callback.
 */
#include "game/popups/BuyProduct.h"

#include "game/data/RuleContext.h"

namespace zq {

std::optional<StoreAnswer> storeAnswerOf(std::string_view result) {
    if (result == "accepted") return StoreAnswer::Accepted;
    if (result == "cancelled") return StoreAnswer::Cancelled;
    if (result == "failed") return StoreAnswer::Failed;
    if (result == "unavailable") return StoreAnswer::Unavailable;
    return std::nullopt;
}

ProductPurchase::Outcome ProductPurchase::buy(int64_t topupGid) {
    const Value* held = d_.rules ? d_.rules->store.peek("topupItem", KeyRef(topupGid)) : nullptr;
    if (!held || !held->isTable() || held->size() == 0) {
        d_.log(LogHook::Level::Warn, "buyProduct: product " + std::to_string(topupGid) + " is not on sale");
        return Outcome::Missing;
    }
    const int64_t cents = held->getInt("cents");
    // Decided before the busy check, so a free product can be claimed while a paid one is waiting.
    if (cents == 0) {
        if (d_.claimFree) d_.claimFree(topupGid);
        return Outcome::Claimed;
    }
    if (isWaiting()) {
        say("上一笔购买正在处理中，请稍候");
        return Outcome::Busy;
    }
    // The wait is set before the store opens, so an answer given during that call already finds
    // it.
    waiting_ = topupGid;
    since_ = d_.clock ? d_.clock() : 0;
    const int generation = ++generation_;
    if (d_.after)
        d_.after(kBuyWaitSeconds, [this, generation] {
            // The first buy has generation 1, its cancel makes 2 and the next buy 3, so the first
            // timer, still holding 1, does nothing. The timer captures this object, which must
            // outlive it.
            if (generation != generation_ || !waiting_) return;
            say("购买超时，请稍后查看");
            end();
        });
    if (d_.changed) d_.changed();
    if (d_.openStore) d_.openStore(topupGid, cents);
    return Outcome::ToStore;
}

bool ProductPurchase::isWaiting() const {
    // With a start at 100 s, the wait holds at 159 s and is over at 160 s.
    if (!waiting_) return false;
    // Also without a timer, a wait never outlasts its limit.
    return !d_.clock || d_.clock() - since_ < kBuyWaitSeconds;
}

void ProductPurchase::onStoreAnswer(StoreAnswer answer) {
    if (!waiting_) return;
    switch (answer) {
        case StoreAnswer::Accepted:
            return;  // the server's push ends the wait
        case StoreAnswer::Cancelled:
            say("购买已取消");
            break;
        case StoreAnswer::Failed:
            say("购买失败");
            break;
        case StoreAnswer::Unavailable:
            say("当前设备暂不支持购买");
            break;
    }
    end();
}

void ProductPurchase::onTopup() {
    if (waiting_) end();
}

void ProductPurchase::clear() {
    if (waiting_) end();
}

void ProductPurchase::end() {
    waiting_.reset();
    ++generation_;
    if (d_.changed) d_.changed();
}

}  // namespace zq
