#pragma once
// buyProduct: every mall buy control ends here. A free product (0 cents) is claimed with a game request on
// every platform; a paid one goes to the phone's store, and only the server's top-up push delivers it.
//
// One paid purchase at a time: from the store's start until the top-up push, a cancel, a failure or 60 s
// (which says so), every other paid buy is refused with a toast, and the purchase popups grey their
// confirm buttons (the listen event kBuyWaitEvent tells them the wait began or ended). A login clears the
// wait: a purchase still open belongs to the session that started it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"

namespace zq {

class RuleContext;

// The listen event raised when the wait begins or ends.
inline constexpr std::string_view kBuyWaitEvent = "refreshBuyWait";
// How long a paid purchase waits for the server before the next may start.
inline constexpr double kBuyWaitSeconds = 60;

// The store's answer to a paid purchase, as the native layer reports it.
enum class StoreAnswer { Accepted, Cancelled, Failed, Unavailable };
// From the answer's result text ("accepted", "cancelled", "failed", "unavailable"); nullopt otherwise.
std::optional<StoreAnswer> storeAnswerOf(std::string_view result);

class ProductPurchase {
public:
    struct Deps {
        const RuleContext* rules = nullptr;
        std::function<void(int64_t topupGid)> claimFree = {};                 // ReqTakeFreeTopupBonus
        std::function<void(int64_t topupGid, int64_t cents)> openStore = {};  // the native store
        std::function<void(const std::string& text)> toast = {};  // a text in the player's language
        std::function<std::string(std::string_view source)> lan = {};
        std::function<double()> clock = {};  // seconds, any origin
        // Runs `fn` once after `seconds`.
        std::function<void(double seconds, std::function<void()> fn)> after = {};
        std::function<void()> changed = {};  // the wait began or ended
        LogHook log = {};
    };

    enum class Outcome { Claimed, ToStore, Busy, Missing };

    explicit ProductPurchase(Deps deps) : d_(std::move(deps)) {}

    Outcome buy(int64_t topupGid);
    // A paid purchase is waiting for the server.
    bool isWaiting() const;
    std::optional<int64_t> waitingFor() const { return isWaiting() ? waiting_ : std::nullopt; }

    void onStoreAnswer(StoreAnswer answer);
    // The top-up push arrived: the purchase is delivered.
    void onTopup();
    // A new login: nothing waits any more.
    void clear();

private:
    void end();
    std::string lan(std::string_view s) const { return d_.lan ? d_.lan(s) : std::string(s); }
    void say(std::string_view s) const {
        if (d_.toast) d_.toast(lan(s));
    }

    Deps d_;
    std::optional<int64_t> waiting_;
    double since_ = 0;
    int generation_ = 0;  // a late timer of an ended wait does nothing
};

}  // namespace zq
