// The shared popups against the stand-in, through their buttons: dismissing a hero (its worn piece shown
// back) and resetting one, a refusal that changes nothing, opening training slots for coins and then for
// diamonds and filling one, taking a hero with a free-select card, and buying with diamonds in the mall
// and for the paid actions. Each shows, is stored and stays in the world.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tests/unit/app/CentreToast.h"

namespace e2e {
namespace {

using nlohmann::json;

struct Popups {
    explicit Popups(const std::string& name) : seeded(name) {}
    zq::Game& game() { return seeded.game(); }
    zq::ScreenDriver& screen() { return seeded.driver(); }
    json world() { return seeded.harness.server().world(); }
    // Taps the popup's confirm button and waits for what the answer does.
    bool confirm(std::string_view panel, const std::function<bool()>& done) {
        // A button that cannot be tapped gives false at once, without waiting; otherwise the
        // result says whether the condition came true while pumping.
        if (!screen().tap(std::string(panel) + "/btnConfirm")) return false;
        return seeded.pump(done);
    }
    std::string toast() { return zq::test::centreToast(game()); }
    // The wait gives the closing popup time to go before the caller opens the next one.
    void closeShown(std::string_view panel) {
        game().pnlMgr.close(panel, true);
        screen().wait(1.2);
    }
    SeededGame seeded;
};

TEST(PopupsOnTheStandin, ADismissalGivesBackTheWornPieceAndAResetLevelOne) {
    Popups p("e2e-popups-recycle");
    ASSERT_TRUE(p.seeded.start([](json& world) {
        json& player = playerOf(world);
        // The hero and the piece are tied by number: equip_1 holds 4, the seqno of the equipment
        // row below. If the two differ, the hero wears nothing that could be given back.
        player["my_hero"].push_back(
            {{"uuid", 4}, {"seqno", 4}, {"gid", 1019701}, {"level", 10}, {"equip_1", 4}});
        player["my_equip"].push_back({{"seqno", 4}, {"gid", 2021101}, {"level", 1}});
    }));
    json seededWorld = p.world();
    const std::int64_t goldBefore = itemIn(playerOf(seededWorld), 1001);
    // Mode 1 dismisses and mode 2 resets the hero whose seqno is in seqnoTable. The showList is a
    // fixed placeholder for the preview; the checks read the returns from commonGet and the world
    // instead.
    auto open = [&](int mode, std::int64_t seqno) {
        p.screen().open(
            "decomposeGet",
            zq::PanelParams(zq::Value::record(
                {{"mode", zq::Value(mode)},
                 {"showList",
                  zq::Value::list({zq::Value::list({zq::Value(1), zq::Value(1001), zq::Value(1)})})},
                 {"seqnoTable", zq::Value::list({zq::Value(seqno)})}})));
        p.screen().wait(0.5);
    };

    // A hero of a line above two stars is not dismissed: the code's toast, and nothing changes.
    open(1, 1);
    // A refusal leaves the popup open, so the toast is the sign that the answer has come; waiting
    // for the popup to close would run out.
    ASSERT_TRUE(p.confirm("decomposeGet", [&] { return !p.toast().empty(); })) << p.seeded.harness.logTail();
    EXPECT_TRUE(p.game().pnlMgr.isShow("decomposeGet"));
    EXPECT_FALSE(p.game().pnlMgr.isShow("commonGet"));
    {
        json world = p.world();
        EXPECT_NE(heroIn(playerOf(world), 1), nullptr);
    }
    // The refused popup is still up and must go before the same panel is opened for hero 4.
    p.closeShown("decomposeGet");

    open(1, 4);
    ASSERT_TRUE(p.confirm("decomposeGet", [&] { return p.game().pnlMgr.isShow("commonGet"); }))
        << p.seeded.harness.logTail();
    EXPECT_FALSE(p.game().pnlMgr.isShow("decomposeGet"));
    // Read from the parameters of the reward popup, which keep the order in which the gifts are
    // shown.
    const zq::GiftList shown =
        zq::giftsFromValue(p.game().pnlMgr.get("commonGet")->params().getTable("showList"));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), (zq::Gift{.category = 8, .id = 2021101, .count = 1, .extra = {}}))
        << "the worn piece comes first";
    {
        json world = p.world();
        json& player = playerOf(world);
        EXPECT_EQ(heroIn(player, 4), nullptr) << "the world no longer has the hero";
        EXPECT_GT(itemIn(player, 1001), goldBefore) << "its returns were given";
        EXPECT_EQ(zq::getItemNum(p.game().data, 1001), itemIn(player, 1001)) << "and stored";
    }
    p.closeShown("commonGet");

    // Read again here, after the dismissal, so that the difference below is the reset's price of
    // 20 alone.
    const std::int64_t diamonds = zq::getUserDiamond(p.game().data);
    // Hero 1 is still there because its dismissal was refused above.
    open(2, 1);
    ASSERT_TRUE(p.confirm("decomposeGet", [&] { return !p.game().pnlMgr.isShow("decomposeGet"); }))
        << p.seeded.harness.logTail();
    EXPECT_EQ(zq::getUserDiamond(p.game().data), diamonds - 20);
    EXPECT_EQ(p.game().data.peek("my_hero", 1)->getInt("level"), 1);
    json world = p.world();
    EXPECT_EQ(playerOf(world)["diamond"], diamonds - 20);
    EXPECT_EQ((*heroIn(playerOf(world), 1))["level"], 1);
}

TEST(PopupsOnTheStandin, TrainingSlotsOpenForCoinsThenDiamondsAndTakeAHero) {
    Popups p("e2e-popups-train");
    ASSERT_TRUE(p.seeded.start([](json& world) {
        json& player = playerOf(world);
        // Three slots and no trainees: the next slot bought is the fourth, and any trainee found
        // later was put there by this test.
        player["hero_train"] = {
            {"trainer", json::array()}, {"trainee", json::array()}, {"level", 1}, {"slots", 3}};
        // Exactly the price of the fourth slot. It leaves 0 coins, which pushes the fifth purchase
        // over to diamonds.
        player["items"].push_back({{"gid", 1011}, {"cur", 100}});
    }));
    // Buys one slot per call; the popup closing is taken as success, and the callers check what
    // was paid.
    auto buySlot = [&] {
        p.screen().open("commonBuyNumber", zq::PanelParams(zq::Value::record({{"mode", zq::Value(4)}})));
        p.screen().wait(0.5);
        return p.confirm("commonBuyNumber", [&] { return !p.game().pnlMgr.isShow("commonBuyNumber"); });
    };
    const std::int64_t diamonds = zq::getUserDiamond(p.game().data);
    ASSERT_TRUE(buySlot()) << p.seeded.harness.logTail();
    EXPECT_EQ(zq::getItemNum(p.game().data, 1011), 0) << "the fourth slot costs 100 coins";
    // Unchanged, as coins alone paid for this slot.
    EXPECT_EQ(zq::getUserDiamond(p.game().data), diamonds);
    p.screen().wait(1);
    ASSERT_TRUE(buySlot()) << p.seeded.harness.logTail();
    EXPECT_EQ(zq::getUserDiamond(p.game().data), diamonds - 500) << "the fifth, short of coins, 500 diamonds";
    // 3 seeded + 1 for coins + 1 for diamonds = 5.
    EXPECT_EQ(p.game().data.get("heroTrain", "slots").asInt(), 5);
    {
        json world = p.world();
        EXPECT_EQ(playerOf(world)["hero_train"]["slots"], 5);
        EXPECT_EQ(playerOf(world)["diamond"], diamonds - 500);
    }
    p.screen().wait(1);
    // param1 is the slot to fill, here the fifth, which exists only after both purchases.
    p.screen().open("commonMaterialPop", zq::PanelParams(zq::Value::record({{"param1", zq::Value(5)}})));
    p.screen().wait(0.5);
    // No hero is tapped first, so confirming takes the one the popup has already picked. The test
    // does not know which, and compares the uuid in the store with the one in the world.
    ASSERT_TRUE(p.confirm("commonMaterialPop", [&] { return !p.game().pnlMgr.isShow("commonMaterialPop"); }))
        << p.seeded.harness.logTail();
    const zq::Value* slot = p.game().data.peek("heroTrainee", 5);
    ASSERT_TRUE(slot && slot->isTable());
    EXPECT_NE(slot->getInt("uuid"), 0) << "the slot holds the chosen hero";
    json world = p.world();
    // The store keys trainees by slot number while the world keeps a plain list, so slot 5 in the
    // store is entry 0 here.
    ASSERT_EQ(playerOf(world)["hero_train"]["trainee"].size(), 1u);
    EXPECT_EQ(playerOf(world)["hero_train"]["trainee"][0]["uuid"], slot->getInt("uuid"));
}

TEST(PopupsOnTheStandin, AFreeSelectCardGivesTheChosenHero) {
    Popups p("e2e-popups-card");
    ASSERT_TRUE(p.seeded.start([](json& world) {
        // A single card, so both counts must be 0 once it is used.
        playerOf(world)["items"].push_back({{"gid", 1015}, {"cur", 1}});
    }));
    p.screen().open("propFreeSelect", zq::PanelParams(zq::Value::record({{"gid", zq::Value(1015)}})));
    p.screen().wait(0.5);
    eng::Node* list = p.screen().find("propFreeSelect/myTableView");
    ASSERT_NE(list, nullptr);
    // A head has to be tapped before confirming, to make the choice. Which hero it shows is left
    // open, so the new one is found afterwards by its number.
    eng::Node* head = list->findChildByName("pnlHeadBag02");
    ASSERT_NE(head, nullptr);
    p.screen().tapAt(zq::ScreenDriver::centreOf(*head));
    p.screen().wait(0.3);
    ASSERT_TRUE(p.confirm("propFreeSelect", [&] { return p.game().pnlMgr.isShow("commonGet"); }))
        << p.seeded.harness.logTail();
    EXPECT_FALSE(p.game().pnlMgr.isShow("propFreeSelect"));
    EXPECT_EQ(zq::getItemNum(p.game().data, 1015), 0);
    // The new hero takes the number after the seeded player's highest.
    json world = p.world();
    std::int64_t newest = 0;
    for (const json& h : playerOf(world)["my_hero"])
        newest = std::max(newest, h.value("seqno", std::int64_t{0}));
    // The same number must lead to the hero in the store and in the world, which shows that both
    // filed it under one seqno.
    EXPECT_NE(p.game().data.peek("my_hero", newest), nullptr) << "the new hero is stored";
    EXPECT_EQ(itemIn(playerOf(world), 1015), 0);
    ASSERT_NE(heroIn(playerOf(world), newest), nullptr);
    EXPECT_EQ((*heroIn(playerOf(world), newest))["level"], 1);
}

TEST(PopupsOnTheStandin, DiamondsBuyMallItemsAndPaidActionsAndStayInTheWorld) {
    Popups p("e2e-popups-buy");
    ASSERT_TRUE(p.seeded.start([](json& world) {
        playerOf(world)["diamond"] = 5000;
        // The medal pass's unlock, bought: its points can be bought in the pass's last two days.
        playerOf(world)["topup_bought"] = {{"1302", {{"has_buy", 1}}}};
    }));
    p.screen().open("commonProp",
                    zq::PanelParams(zq::Value::record(
                        {{"mode", zq::Value(1)},
                         {"gift", zq::Value::list({zq::Value(1), zq::Value(1007), zq::Value(1)})}})));
    p.screen().wait(0.5);
    // One tap raises the count from 1 to 2, hence the two items and the double price below.
    ASSERT_TRUE(p.screen().tap("commonProp/btnPlus"));
    // This popup's button is btnAction, so the confirm helper, which taps btnConfirm, does not fit
    // here.
    ASSERT_TRUE(p.screen().tap("commonProp/btnAction"));
    ASSERT_TRUE(p.seeded.pump([&] { return !p.game().pnlMgr.isShow("commonProp"); }))
        << p.seeded.harness.logTail();
    EXPECT_EQ(p.toast(), "Purchase complete");
    EXPECT_EQ(zq::getItemNum(p.game().data, 1007), 2) << "the pushed drop stored the count";
    json world = p.world();
    EXPECT_EQ(itemIn(playerOf(world), 1007), 2);
    // 5000 - 60 = 4940, which is also the balance the first paid action below starts from.
    EXPECT_EQ(playerOf(world)["diamond"], 5000 - 2 * 30) << "the world's mall price, twice";

    // The golden bullet, the dispatch refresh and the medal track, each for its price in diamonds.
    struct Paid {
        int mode;
        std::function<bool(json&)> kept;
        int param1 = 2;
    };
    // The checks read each counter with a default of 0, so an action that left no record fails
    // instead of passing unnoticed. The store refresh passes param1 1 and looks at store "1".
    for (const Paid& paid :
         // A new tower record holds its ten bullets; the bought one goes past them.
         {Paid{1, [](json& pl) { return pl["tower"].value("bullet", 0) == 11; }},
          Paid{7, [](json& pl) { return pl["task_dispatch"].value("refreshed", 0) == 1; }},
          Paid{8, [](json& pl) { return pl["medal"].value("medal", 0) > 0; }},
          Paid{6, [](json& pl) { return pl["store"]["1"].value("refreshed", 0) == 1; }, 1}}) {
        // A Sunday noon, inside the medal pass's buying window.
        if (paid.mode == 8) p.seeded.harness.server().setClock(1798372800);
        // Taken from the world as the previous round left it, so each action is measured against
        // its own starting balance.
        const std::int64_t before = playerOf(world)["diamond"];
        p.screen().open("commonBuyNumber",
                        zq::PanelParams(zq::Value::record(
                            {{"mode", zq::Value(paid.mode)}, {"param1", zq::Value(paid.param1)}})));
        p.screen().wait(0.5);
        ASSERT_TRUE(p.confirm("commonBuyNumber", [&] { return !p.game().pnlMgr.isShow("commonBuyNumber"); }))
            << paid.mode << p.seeded.harness.logTail();
        // Assigned to the outer variable on purpose, since the next round reads its balance from
        // it.
        world = p.world();
        EXPECT_TRUE(paid.kept(playerOf(world))) << paid.mode;
        // Only a drop is checked, not the price, so this holds whatever each action costs.
        EXPECT_LT(playerOf(world)["diamond"].get<std::int64_t>(), before) << paid.mode;
        p.screen().wait(1.2);
    }
}

}  // namespace
}  // namespace e2e
