#pragma once
// The prices of the cost confirmation (commonBuyNumber), one paid action per mode:
//   1 golden bullet, 4 the next training slot, 5 a training slot's cooldown, 6 a shop refresh (param1 the
//   shop type), 7 the dispatch board refresh (offered by its feature: PaidActionOffer), 8 the medal points,
//   9 the conqueror badges (param1 tiers).
// A price whose row is missing or unreadable is none, so the popup hides its cost row and confirms
// nothing; modes 8 and 9 cost param1 x the published unit price, 0 for param1 0.

#include <cstdint>
#include <optional>

#include "game/core/Gift.h"
#include "game/data/RuleContext.h"
#include "game/net/NetRpc.h"

namespace zq {

class GameApis;
class OtherHandler;

inline constexpr int64_t kBuyNumberBullet = 1;
inline constexpr int64_t kBuyNumberTrainSlot = 4;
inline constexpr int64_t kBuyNumberTrainCooldown = 5;
inline constexpr int64_t kBuyNumberShopRefresh = 6;
inline constexpr int64_t kBuyNumberDispatchRefresh = 7;
inline constexpr int64_t kBuyNumberMedal = 8;
inline constexpr int64_t kBuyNumberConqueror = 9;

// A paid action another feature owns, confirmed through the popup: its price, its request, and what it
// redraws after an OK reply once the popup has closed. Offered by that feature (the dispatch board's
// refresh); a mode nobody offers has no price, so its confirm sends nothing. One feature offers it today;
// the newest offer answers.
class PaidActionOffer {
public:
    virtual ~PaidActionOffer() = default;
    virtual int64_t mode() const = 0;
    virtual std::optional<Gift> price(const RuleContext& ctx) const = 0;
    virtual void send(GameApis& apis, RpcCallback done) const = 0;
    virtual void afterOk(const OtherHandler& handlers) const = 0;
};

// The price of the mode; for mode 4 the training-coin price (see trainSlotShortfall for the diamonds);
// none for a mode another feature offers.
std::optional<Gift> buyNumberPrice(const RuleContext& ctx, int64_t mode, int64_t param1);

// Mode 4 with the training coins short: the coin price and the diamond price that replaces it; none while
// the coins cover the slot (or either price cannot be read).
struct TrainSlotShortfall {
    Gift coins;
    Gift diamonds;
};
std::optional<TrainSlotShortfall> trainSlotShortfall(const RuleContext& ctx);

}  // namespace zq
