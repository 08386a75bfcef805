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
// come in as one interface (NotEnoughAnswers).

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

struct NotEnoughHolding {
    bool isFull = true;
    std::string name;  // the gift's display name, "" when the check knows none
};

// What the tips ask of the shared rules and the features, answered by the shared rules' registration
// (game/popups). Without it the tips know no gift's name, hold every cost in full, own no low hero, find no
// purchase left and open nothing.
class NotEnoughAnswers {
public:
    virtual ~NotEnoughAnswers() = default;
    // The shared holding check (need = count x num).
    virtual NotEnoughHolding checkGift(Gift& gift, int64_t num) const = 0;
    // A function button's tap: the function when unlocked, its unlock tip otherwise.
    virtual void clickFuncTypeButton(int64_t funcType) const = 0;
    virtual void openDiamondShop() const = 0;
    // Whether a hero below 3 stars could be dismissed.
    virtual bool ownsLowHero() const = 0;
    // The price of the next capacity purchase: 0 when none is left, nullopt when it cannot be read.
    virtual std::optional<int64_t> heroSlotCost() const = 0;
};

class NotEnoughTips {
public:
    static constexpr int64_t kHeroSlotStep = 5;  // capacity one purchase adds
    static constexpr int64_t kBuyHeroSlotAction = 7;

    struct Env {
        PanelContext& ctx;
        ConfirmDialogs& dialogs;
        tipsMgr& tips;
        allPanelMgr& all;
    };

    explicit NotEnoughTips(Env env) : env_(env) {}

    // Null: the neutral answers above.
    std::shared_ptr<const NotEnoughAnswers> answers;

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
