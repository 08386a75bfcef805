// The cost confirmation's training slot on the screen, with real taps: training coins are paid while they
// cover the slot, diamonds when only they do (saying so in place of the question), and with neither the
// mall is offered for the diamond price and nothing goes out.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/hero/HeroTrain.h"
#include "game/net/MsgPack.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Runs the cost confirmation for the next training slot three times with different balances.
// SetUp() reads both prices from the game's rules, holdings() sets the balances around them, and
// openAndConfirm() opens the panel and taps its button. The observer collects the outgoing
// messages in sent, which is emptied before each case so that its size speaks for that case alone.
struct BuyNumber : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setObserver(
            [this](const std::string&, const std::string&, const Value& msg) { sent.push_back(msg); });
        game().data.set("heroTrain", "slots", Value(int64_t{4}));
        // Both costs are read after the slot count is stored, since they are for the slot that
        // follows. A missing cost becomes a default Gift, and the test asserts that both counts
        // are above 0 before it builds on them.
        coins = getHeroTrainUnLockNextSlotCost(game().rules).value_or(Gift{});
        diamonds = getHeroTrainUnLockNextSlotCostGold(game().rules).value_or(Gift{});
    }
    // Both balances are overwritten, not added to, so a case inherits nothing from the one before.
    void holdings(int64_t coinsHeld, int64_t diamondsHeld) {
        game().data.set("items", coins.id,
                        Value::record({{"gid", Value(coins.id)}, {"cur", Value(coinsHeld)}}));
        game().data.set("user", "diamond", Value(diamondsHeld));
    }
    // A failed ASSERT_TRUE returns from this helper alone, and needs it to return void; the caller
    // carries on with its own checks.
    void openAndConfirm() {
        screen().open("commonBuyNumber", PanelParams(Value::record({{"mode", Value(int64_t{4})}})));
        screen().wait(0.4);
        ASSERT_TRUE(screen().tap("commonBuyNumber/btnConfirm"));
        screen().wait(0.2);
    }
    Gift coins, diamonds;
    std::vector<Value> sent;
};

TEST_F(BuyNumber, TheNextSlotIsPaidInCoinsThenDiamondsAndWithNeitherTheMallIsOffered) {
    ASSERT_GT(coins.count, 0);
    ASSERT_GT(diamonds.count, 0);
    struct Case {
        const char* name;
        int64_t coinsHeld, diamondsHeld;
        bool shortfallText;
        std::optional<int64_t> action;  // none: nothing sent
        std::string have;               // the holding shown
    };
    // The cases sit on the edges: exactly the coin price still pays in coins with action 1, one
    // coin less turns to diamonds with action 4, and one diamond less than the price sends
    // nothing. The holding shown is coins in the first case and diamonds in the other two.
    for (const Case& c :
         {Case{"coins cover it", coins.count, diamonds.count * 2, false, 1, std::to_string(coins.count)},
          Case{"diamonds only", coins.count - 1, diamonds.count, true, 4, std::to_string(diamonds.count)},
          Case{"neither", 0, diamonds.count - 1, true, std::nullopt, std::to_string(diamonds.count - 1)}}) {
        sent.clear();
        holdings(c.coinsHeld, c.diamondsHeld);
        openAndConfirm();
        EXPECT_EQ(screen().visible("commonBuyNumber/lblContent"), !c.shortfallText) << c.name;
        // The shortfall text is a node of its own, expected to be absent, not merely hidden, when
        // coins cover the slot.
        EXPECT_EQ(screen().find("commonBuyNumber/_richText") != nullptr, c.shortfallText) << c.name;
        EXPECT_EQ(screen().text("commonBuyNumber/lblHave"), c.have) << c.name;
        if (c.action) {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0].getString(msgpack::kMsgTypeTag), "ReqHeroTrain") << c.name;
            EXPECT_EQ(sent[0].getInt("action"), *c.action) << c.name;
            EXPECT_TRUE(game().dialogs.openNames().empty()) << c.name;
        } else {
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(game().dialogs.openNames().size(), 1u) << "the mall is offered for the diamonds";
            screen().back();
            screen().wait(0.3);
        }
        // Closing the panel makes the next case open it afresh over its new balances.
        game().pnlMgr.close("commonBuyNumber", true);
        screen().wait(0.3);
    }
}

}  // namespace
}  // namespace zq
