// The shops and the lucky wheels against the stand-in as the seeded player: each shop opened from the
// city's function dispatch, goods bought until sold out, a paid refresh and the renewal once the stand-in
// clock passes the expiry; both wheels spun by chips and by diamonds, a wish set and the featured hero
// drawn. Every change is read back from the world.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "game/shop/ShopRules.h"
#include "game/shop/WheelRules.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

struct Shops {
    explicit Shops(const std::string& name) : seeded(name) {}
    zq::Game& game() { return seeded.game(); }
    zq::ScreenDriver& screen() { return seeded.driver(); }
    json world() { return seeded.harness.server().world(); }
    json player() {
        json w = world();
        return playerOf(w);
    }
    ::testing::AssertionResult start() {
        auto r = seeded.start([](json& world) {
            json& p = playerOf(world);
            p.erase("my_ally");  // the shops of a player outside a union
            p["block"]["clr_node"] = 1060111;
            p["diamond"] = 400000;
            json items = json::array();
            for (const json& i : p["items"])
                if (i.value("gid", 0) != 1001 && i.value("gid", 0) != 1008) items.push_back(i);
            items.push_back({{"gid", 1001}, {"cur", 900000}});
            items.push_back({{"gid", 1010}, {"cur", 90000}});
            items.push_back({{"gid", 1012}, {"cur", 90000}});
            items.push_back({{"gid", 1008}, {"cur", 12}});
            items.push_back({{"gid", 1009}, {"cur", 1}});
            p["items"] = items;
        });
        if (!r) return r;
        if (!seeded.settle()) return ::testing::AssertionFailure() << "no settle";
        return ::testing::AssertionSuccess();
    }
    eng::TableViewCell* goodsRow(size_t idx) {
        eng::Node* h = screen().find("shopLayer/pnlTableView1");
        if (!h) return nullptr;
        for (const auto& c : h->getChildren())
            if (auto* v = dynamic_cast<zq::TableViewWithBar*>(c.get()))
                return v->tableView()->cellAtIndex(idx);
        return nullptr;
    }
    void closeRewards(std::string_view popup) {
        seeded.pump([&] { return game().pnlMgr.isShow(popup); });
        screen().wait(1.2);
        if (game().pnlMgr.isShow(popup)) screen().back();
        screen().wait(0.5);
    }
    SeededGame seeded;
};

TEST(ShopsOnTheStandin, EachShopFromTheCityBuyRefreshAndRenew) {
    Shops s("e2e-shops");
    ASSERT_TRUE(s.start());
    for (zq::FuncType f : {zq::FuncType::FuncType_HeroShop, zq::FuncType::FuncType_BlackShop,
                           zq::FuncType::FuncType_MazeShop}) {
        s.game().funcs.clickFuncTypeButton(f);
        ASSERT_TRUE(s.seeded.pump([&] { return s.game().pnlMgr.isShow("shopLayer"); }))
            << zq::num(f) << s.seeded.harness.logTail();
        s.screen().wait(0.5);
        s.screen().close("shopLayer");
        s.screen().wait(0.3);
    }
    EXPECT_EQ(zq::getValidShopList(s.game().rules).size(), 3u) << "no union: three shops";

    // Buy the black market's first goods until sold out.
    s.game().funcs.clickFuncTypeButton(zq::FuncType::FuncType_BlackShop);
    ASSERT_TRUE(s.seeded.pump([&] { return s.game().pnlMgr.isShow("shopLayer"); }));
    s.screen().wait(0.6);
    const zq::Value* first = s.game().data.peek("shopBlack", zq::KeyRef(std::int64_t{1}));
    ASSERT_NE(first, nullptr);
    const std::int64_t canBuy = first->getInt("can_buy");
    const std::int64_t price = first->getTable("price").getInt("num");
    const std::int64_t gold = itemIn(s.player(), 1001);
    for (std::int64_t n = 0; n < canBuy; ++n) {
        // The last purchase's reply and its refresh come in first: while a request is out, the network
        // mask takes the tap.
        ASSERT_TRUE(s.seeded.settle());
        eng::TableViewCell* row = s.goodsRow(0);
        ASSERT_NE(row, nullptr);
        eng::Node* good = row->findChildByName("good1");
        const bool equip = first->getTable("bonus").getInt("cat") == 8;
        s.screen().tapAt(zq::ScreenDriver::centreOf(*good->findChildByName("btnBuy")));
        const std::string popup = equip ? "equipmentPop2" : "commonProp";
        ASSERT_TRUE(s.seeded.pump([&] { return s.game().pnlMgr.isShow(popup); })) << popup;
        s.screen().wait(0.5);
        ASSERT_TRUE(s.screen().tap(popup + (equip ? "/btn04" : "/btnSingle")));
        ASSERT_TRUE(s.seeded.pump([&] { return s.game().pnlMgr.isShow("commonGet"); }));
        s.screen().wait(1.2);
        EXPECT_EQ(negativeCountsShown(s.screen()), std::vector<std::string>{}) << "the price is not obtained";
        EXPECT_EQ(zq::getItemNum(s.game().data, 1001), itemIn(s.player(), 1001)) << "the gold paid is stored";
        s.closeRewards("commonGet");
        first = s.game().data.peek("shopBlack", zq::KeyRef(std::int64_t{1}));
        EXPECT_EQ(first->getInt("has_buy"), n + 1);
    }
    EXPECT_TRUE(s.goodsRow(0)->findChildByName("good1")->findChildByName("nodeSellOutEffect")->isVisible());
    json p = s.player();
    EXPECT_EQ(itemIn(p, 1001), gold - canBuy * price) << "paid in the black market's gold";
    EXPECT_EQ(p["store"]["3"]["bought"]["1"], canBuy);

    // Paid refresh: 100 diamonds at the first.
    const std::int64_t diamonds = s.game().data.get("user", "diamond").asInt();
    ASSERT_TRUE(s.screen().tap("shopLayer/btnRefresh"));
    s.screen().wait(0.3);
    ASSERT_TRUE(s.screen().tap("commonBuyNumber/btnConfirm"));
    ASSERT_TRUE(s.seeded.pump([&] { return !s.game().pnlMgr.isShow("commonBuyNumber"); }));
    s.screen().wait(0.3);
    EXPECT_EQ(s.game().data.get("user", "diamond").asInt(), diamonds - 100);
    p = s.player();
    EXPECT_EQ(p["diamond"], diamonds - 100);
    EXPECT_EQ(p["store"]["3"]["refreshed"], 1);
    EXPECT_EQ(s.game().data.get("shopBlackOther", "refreshed").asInt(), 1);

    // The stand-in and the client pass the expiry: the screen asks for the renewed goods by itself.
    const std::int64_t expired = s.game().data.get("shopBlackOther", "expired").asInt();
    const std::int64_t now = s.seeded.harness.server().control({{"cmd", "clock"}})["now"];
    s.seeded.harness.server().control({{"cmd", "clock"}, {"advance", expired - now + 1}});
    s.seeded.host.clock->advance(static_cast<double>(expired - now + 1));
    ASSERT_TRUE(s.seeded.pump([&] {
        return s.game().data.get("shopBlackOther", "expired").asInt() > expired;
    })) << s.seeded.harness.logTail();
    EXPECT_EQ(s.game().data.get("shopBlackOther", "refreshed").asInt(), 0) << "a new period";
    EXPECT_EQ(s.game().data.get("shopBlack", zq::KeyRef(std::int64_t{1})).getInt("has_buy"), 0);
    s.screen().close("shopLayer");
    s.screen().wait(0.3);
}

TEST(ShopsOnTheStandin, BothWheelsBothWaysAWishAndTheFeaturedHero) {
    Shops s("e2e-wheels");
    ASSERT_TRUE(s.start());
    auto openWheel = [&](std::int64_t type) {
        s.game().router.openPnl("turntable", zq::Value::record({{"turntableType", zq::Value(type)}}));
        if (!s.seeded.pump([&] { return s.game().pnlMgr.isShow("turntable"); })) return false;
        // Taps wait for what the opening asked and for its entrance: until then the screen may not take them.
        const bool settled = s.seeded.settle();
        s.screen().wait(0.5);
        return settled;
    };
    auto spin = [&](const char* button) {
        EXPECT_TRUE(s.seeded.settle());
        EXPECT_TRUE(s.screen().tap(std::string("turntable/") + button));
        EXPECT_TRUE(s.seeded.pump([&] { return s.game().pnlMgr.isShow("commonGet1"); }))
            << s.seeded.harness.logTail();
        s.closeRewards("commonGet1");
    };
    ASSERT_TRUE(openWheel(1)) << s.seeded.harness.logTail();
    EXPECT_NE(zq::wheelRecord(s.game().rules, 1).getInt("expired"), 0);
    spin("btnTen");  // 12 chips: ten by chips
    json p = s.player();
    EXPECT_EQ(p["roulette"]["1"]["draws"], 10);
    EXPECT_EQ(p["diamond"].get<std::int64_t>() % 10000, 400000 % 10000) << "paid in chips, not diamonds";
    const std::int64_t diamonds = p["diamond"];
    spin("btnTen");  // 2 chips (plus any drawn): ten by diamonds
    p = s.player();
    EXPECT_EQ(p["roulette"]["1"]["draws"], 20);
    EXPECT_LE(p["diamond"].get<std::int64_t>(), diamonds - 2000 + 10 * 10000);
    s.screen().close("turntable");
    s.screen().wait(0.3);

    ASSERT_TRUE(openWheel(2));
    spin("btnOne");  // the one chip
    spin("btnOne");  // diamonds
    p = s.player();
    EXPECT_EQ(p["roulette"]["2"]["draws"], 2);

    // A wish: the first selectable hero.
    ASSERT_TRUE(s.screen().tap("turntable/btnHero"));
    s.screen().wait(0.4);
    ASSERT_TRUE(s.game().pnlMgr.isShow("turntableWish"));
    eng::Node* h = s.screen().find("turntableWish/pnlTableView1");
    zq::TableViewWithBar* grid = nullptr;
    for (const auto& c : h->getChildren())
        if (auto* v = dynamic_cast<zq::TableViewWithBar*>(c.get())) grid = v;
    ASSERT_NE(grid, nullptr);
    eng::Node* wish = grid->tableView()->cellAtIndex(0)->getChildByName("pnl01_e3_1");
    ASSERT_NE(wish, nullptr);
    s.screen().tapAt(zq::ScreenDriver::centreOf(*wish));
    s.screen().wait(0.2);
    ASSERT_TRUE(s.screen().tap("turntableWish/btnConfirm"));
    ASSERT_TRUE(s.seeded.pump([&] { return !s.game().pnlMgr.isShow("turntableWish"); }));
    EXPECT_EQ(s.player()["roulette"]["2"]["my_hero_gid"], 1011004);
    EXPECT_EQ(zq::wheelCurrentHero(s.game().rules, 2), 1011004);

    // Spin until the featured row comes: the wished hero joins the player's heroes.
    bool drawn = false;
    for (int i = 0; i < 30 && !drawn; ++i) {
        spin("btnTen");
        const json now = s.player();
        for (const json& hero : now["my_hero"]) drawn = drawn || hero.value("gid", 0) == 1011004;
    }
    EXPECT_TRUE(drawn) << "a 3% row in up to 300 draws";
}

// The normal wheel's odds, opened from the wheel as a player does: its eight slots, the featured hero
// among them, all in view at once and adding up to the whole.
TEST(ShopsOnTheStandin, TheOddsListShowsEveryWheelSlotAtOnce) {
    Shops s("e2e-wheel-odds");
    ASSERT_TRUE(s.start());
    s.game().router.openPnl("turntable", zq::Value::record({{"turntableType", zq::Value(1)}}));
    ASSERT_TRUE(s.seeded.pump([&] { return s.game().pnlMgr.isShow("turntable"); }));
    ASSERT_TRUE(s.seeded.settle());
    s.screen().wait(0.5);
    ASSERT_TRUE(s.screen().tap("turntable/btnProbability"));
    s.screen().wait(0.6);
    ASSERT_TRUE(s.game().pnlMgr.isShow("turntableProbability"));
    eng::Node* holder = s.screen().find("turntableProbability/pnlTableView1");
    ASSERT_NE(holder, nullptr);
    zq::TableViewWithBar* list = nullptr;
    for (const auto& c : holder->getChildren())
        if (auto* v = dynamic_cast<zq::TableViewWithBar*>(c.get())) list = v;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->tableView()->numberOfCells(), 8u) << "every slot of the wheel, its featured hero too";
    const eng::Rect view = holder->getBoundingBoxInWorld();
    double sum = 0;
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        eng::TableViewCell* cell = list->tableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        eng::Node* chance = cell->findChildByName("lblProbability_e2");
        ASSERT_NE(chance, nullptr);
        const eng::Rect row = chance->getBoundingBoxInWorld();
        EXPECT_GE(row.minY(), view.minY()) << "in view without scrolling";
        EXPECT_LE(row.maxY(), view.maxY()) << "in view without scrolling";
        const std::string text = dynamic_cast<eng::Text*>(chance)->getString();
        sum += std::stod(text);
    }
    EXPECT_NEAR(sum, 100.0, 0.001);
}

}  // namespace
}  // namespace e2e
