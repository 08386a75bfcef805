// The holiday exchange and the business investment against the stand-in as the seeded player, through the
// screens: one ordinary row and the gold row exchanged (coupons and uses changed in store and world), and
// an investment that reaches the next level (its reward popup, the world's new level).

#include <gtest/gtest.h>

#include "engine/ui/ScrollView2D.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

// Reads the stack from the server's world, not the client's store. A missing row and a spent one
// both give 0, so the later check for 0 coupons holds whether the server keeps an empty stack or
// drops it.
int64_t worldItem(const nlohmann::json& world, int64_t gid) {
    for (const auto& i : world["players"][std::to_string(kMe)]["items"])
        if (i.value("gid", 0) == gid) return i.value("cur", 0);
    return 0;
}

// Reads the client's own copy of the exchange rows, counting from 1 as the store's lists do. A row
// that is not there gives -1, which keeps "not loaded yet" apart from "loaded, never used".
int64_t storedUse(zq::Game& game, int64_t gid) {
    const zq::Value rows = game.data.get("activity", "exchange").getTable("item");
    for (int64_t i = 1; i <= rows.len(); ++i)
        if (rows.get(i).getInt("gid") == gid) return rows.get(i).getInt("cnt_use");
    return -1;
}

// idx counts from 0. For a row near the end the list is scrolled first and given 0.2 s to follow
// before its cell is looked up. A missing panel, list, cell or button gives null, so callers
// assert before tapping.
eng::Node* rowButton(zq::ScreenDriver& d, size_t idx, bool scrollToEnd = false) {
    eng::Node* h = d.find("thanksgiving/pnlTableView1");
    auto* list = h ? dynamic_cast<zq::TableViewWithBar*>(h->findChildByName("myTableView")) : nullptr;
    if (list && scrollToEnd) {
        list->tableView()->setContentOffset(list->tableView()->maxContainerOffset());
        d.wait(0.2);
    }
    eng::TableViewCell* c = list ? list->tableView()->cellAtIndex(idx) : nullptr;
    return c ? c->findChildByName("nodeExchangeBtn") : nullptr;
}

TEST(HolidayInvestStandin, ARowAndTheGoldRowAreExchanged) {
    e2e::SeededGame g("holiday-standin");
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.settle());
    zq::Game& game = g.game();
    zq::ScreenDriver& d = g.driver();
    // Waiting for exactly 0 also waits for the row itself, since storedUse answers -1 until it
    // arrives.
    ASSERT_TRUE(g.pump([&] { return storedUse(game, 102) == 0; })) << "the login's holiday push";
    // The 40 coupons cover the whole test: the ordinary row takes 10 and leaves 30, then the gold
    // row takes those 30.
    ASSERT_EQ(game.data.get("items", int64_t{1118}).getInt("cur"), 40);

    d.open("thanksgiving");
    d.wait(0.4);
    eng::Node* ten = rowButton(d, 1);
    ASSERT_NE(ten, nullptr);
    d.tapAt(zq::ScreenDriver::centreOf(*ten));
    ASSERT_TRUE(g.pump([&] { return storedUse(game, 102) == 1; })) << g.harness.logTail();
    EXPECT_EQ(game.data.get("items", int64_t{1118}).getInt("cur"), 30);
    EXPECT_EQ(worldItem(g.harness.server().world(), 1118), 30);
    EXPECT_EQ(g.harness.server().world()["players"][std::to_string(kMe)]["holiday_exchange_use"]["102"], 1);
    EXPECT_TRUE(isShown(d, "commonGet"));
    // The rewards popup cannot be closed in its first second, and it has to be gone before the
    // next row is tapped.
    d.wait(1.2);
    game.panelContext.otherHandler.call("commonGet_close");
    d.wait(0.4);

    // Read after the first exchange, so the later difference comes from the gold row alone: 30
    // uses at 20 diamonds each, 600 in all.
    const int64_t diamonds = g.harness.server().world()["players"][std::to_string(kMe)].value("diamond", 0);
    eng::Node* gold = rowButton(d, 6, true);
    ASSERT_NE(gold, nullptr);
    d.tapAt(zq::ScreenDriver::centreOf(*gold));
    d.wait(0.4);
    ASSERT_TRUE(isShown(d, "exchangeGold"));
    // The popup opens with the count already at 30, one use for each coupon left, so confirming
    // spends them all.
    EXPECT_EQ(d.text("exchangeGold/lblUseNum"), "30");
    ASSERT_TRUE(d.tap("exchangeGold/btn01_a"));
    ASSERT_TRUE(g.pump([&] { return storedUse(game, 117) == 30; })) << g.harness.logTail();
    EXPECT_EQ(game.data.get("items", int64_t{1118}).getInt("cur"), 0);
    EXPECT_EQ(worldItem(g.harness.server().world(), 1118), 0);
    EXPECT_EQ(g.harness.server().world()["players"][std::to_string(kMe)].value("diamond", 0),
              diamonds + 30 * 20);
    d.wait(0.3);
    EXPECT_FALSE(isShown(d, "exchangeGold"));
    EXPECT_EQ(d.text("thanksgiving/icNum"), "0") << "the holiday screen refreshed";
}

TEST(HolidayInvestStandin, AnInvestmentReachesTheNextLevel) {
    e2e::SeededGame g("invest-standin");
    // The record is put into the world before the client logs in, so the login's 5 points land on
    // top of it: 120 becomes 125.
    ASSERT_TRUE(g.start([](nlohmann::json& w) {
        w["players"][std::to_string(kMe)]["evt_invest_user"] = {
            {"thread", 1}, {"level", 1}, {"point", 300}, {"money", 120}, {"expired", 4102444800}};
    }));
    ASSERT_TRUE(g.settle());
    zq::Game& game = g.game();
    zq::ScreenDriver& d = g.driver();
    ASSERT_EQ(game.data.get("investUser", "info").getInt("money"), 125) << "the day's login paid 5 points";

    d.open("businessInvest");
    // A label that cannot be found counts as empty, so this waits until the level title is filled
    // in.
    ASSERT_TRUE(g.pump([&] { return !d.text("businessInvest/lvTitle").value_or("").empty(); }))
        << g.harness.logTail();
    // One tap spends 50 of the 125, leaving 75, and lifts the level from 1 to 2.
    ASSERT_TRUE(d.tap("businessInvest/investBtn"));
    ASSERT_TRUE(g.pump([&] { return isShown(d, "commonGet"); })) << g.harness.logTail();
    EXPECT_EQ(game.data.get("investUser", "info").getInt("level"), 2);
    EXPECT_EQ(g.harness.server().world()["players"][std::to_string(kMe)]["evt_invest_user"]["level"], 2);
    EXPECT_EQ(g.harness.server().world()["players"][std::to_string(kMe)]["evt_invest_user"]["money"], 75);
    d.wait(1.2);
    game.panelContext.otherHandler.call("commonGet_close");
    d.wait(0.4);
    EXPECT_EQ(d.text("businessInvest/number01"), "75");
}

}  // namespace
}  // namespace e2e
