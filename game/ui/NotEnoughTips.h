#pragma once
// What the player is told when a cost cannot be paid or no further hero fits, and the way out offered:
//
//   showNotEnoughTipsByGift    diamonds: a dialog leading to the diamond shop; anything else: the centre
//                              toast "{1}不足" with the gift's name
//   showNotEnoughTipsByGifts   alternative costs: the first not held in full is complained about (the first
//                              of all when every one is held)
//   showNotEnoughHeroSlotTips  hero capacity full, in this order: dismiss a low hero (below 3 stars), buy
//                              more capacity with diamonds (when a purchase is left and affordable), star
//                              heroes up
//
// Each call reads the player's data at that moment and builds a fresh toast or dialog; the dialogs close
// before their action runs, so a jump to the city page starts with the dialog gone. The services of the
// features above the toolkit (the gift check, the function dispatcher, the diamond shop, the hero rules)
// come in as hooks; an empty hook does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/core/Gift.h"
#include "game/core/Value.h"

namespace zq {

class ConfirmDialogs;
class allPanelMgr;
class tipsMgr;
struct PanelContext;

// A refused summon, handed back unchanged to its callback after a capacity purchase. It is held weakly:
// the summon screen keeps it while it is shown, and a reply after the screen let it go stores the
// purchase and repeats nothing.
struct HeroSlotContinuation {
    std::function<void(const Value& action, const Value& counts, const Value& forceType)> callback;
    Value action;
    Value counts;
    Value forceType;
};

class NotEnoughTips {
public:
    static constexpr int64_t kHeroSlotStep = 5;  // capacity one purchase adds
    static constexpr int64_t kBuyHeroSlotAction = 7;

    struct GiftHolding {
        bool isFull = true;
        std::string name;  // the gift's display name, "" when the check knows none
    };
    struct Hooks {
        // The shared holding check (need = count x num).
        std::function<GiftHolding(Gift& gift, int64_t num)> checkGift = {};
        std::function<void(int64_t funcType)> clickFuncTypeButton = {};
        std::function<void()> openDiamondShop = {};
        std::function<bool()> ownsLowHero = {};
        // The price of the next capacity purchase: 0 when none is left, nullopt when it cannot be read.
        std::function<std::optional<int64_t>()> heroSlotCost = {};
    };
    struct Env {
        PanelContext& ctx;
        ConfirmDialogs& dialogs;
        tipsMgr& tips;
        allPanelMgr& all;
    };

    explicit NotEnoughTips(Env env) : env_(env) {}

    Hooks hooks;

    // Nothing for a missing cost or an empty tuple. `num` multiplies the count for the check only.
    void showNotEnoughTipsByGift(const std::optional<Gift>& cost, int64_t num = 1);
    void showNotEnoughTipsByGift(const Value& cost, int64_t num = 1);
    void showNotEnoughTipsByGifts(const GiftList& costs);
    void showNotEnoughHeroSlotTips(std::weak_ptr<const HeroSlotContinuation> continuation = {});

private:
    // City page, back to "city_main", then `then`.
    void toCity(const std::function<void()>& then);
    void buyHeroSlot(std::weak_ptr<const HeroSlotContinuation> continuation);

    Env env_;
};

}  // namespace zq
