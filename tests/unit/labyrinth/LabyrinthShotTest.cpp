// The labyrinth map drawn by the offscreen renderer over a loaded run: not blank, with its progress and
// countdown.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "engine/ui/ImageView.h"
#include "game/ui/ScreenDriver.h"

#include "game/net/api/RecordingSink.h"
#include "unit/app/RenderedGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Draws the game offscreen with its requests held in recorder; a test answers the load by hand and
// then checks both the labels and the picture.
struct LabyrinthShot : test::RenderedGame {
    LabyrinthShot() : RenderedGame("pillage-") {}
    RecordingRequestSink recorder;

    // A map of ten levels, the first two on the path, the last one the chest.
    static std::string tenLevels() {
        // The levels are joined without enclosing brackets; the callers' format strings put them
        // around the result.
        std::string levels;
        for (int64_t l = 1; l <= 10; ++l)
            levels += fmt::format(R"({}{{"level":{},"path":{},"nodes":{}}})", l == 1 ? "" : ",", l,
                                  l <= 2 ? 1 : 0, l == 10 ? "[10]" : (l % 2 ? "[17,11]" : "[18,12,16]"));
        return levels;
    }
};

TEST_F(LabyrinthShot, TheMapOfALoadedRun) {
    game().requestRoute.setSink(recorder.sink());
    screens->driver().open("pillage");
    screens->driver().wait(0.1);
    // The answer below goes through sent.back(), which is undefined on an empty list, so the test
    // must stop here if the screen sent no load.
    ASSERT_FALSE(recorder.sent.empty());
    const std::string levels = tenLevels();
    const auto now = static_cast<int64_t>(game().getServerTime());
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second, so the countdown still reads a full day
    // after the wait below. Standing on level 2 gives the 2/30.
    recorder.sent.back().callback(
        RpcRet{},
        test::V(fmt::format(
            R"({{"action":0,"expired":{},"map":{{"cur_map":1,"cur_level":2,"cur_node":1,)"
            R"("status":9,"level":[{}]}},"lab_npc":[{{"level":3,"node":2,"team_hero":[{{"hero_power":9000}}]}}]}})",
            now + 90061, levels)));
    screens->driver().wait(1.5);
    EXPECT_EQ(screens->driver().text("pillage/number"), "2/30");
    EXPECT_EQ(screens->driver().text("pillage/endTime").value_or("").substr(0, 2), "1d") << "a day and more";
    eng::PixelImagePtr image = shoot("pillage.png");
    ASSERT_TRUE(image);
    // A blank frame would hold one colour or very few, so a count above 8 shows that something was
    // drawn.
    EXPECT_GT(distinctColours(*image), 8u);
}

// A treasure waiting on the node just taken: its card shows the treasure card, a picture the art provides
// drawn over the card's own size, in place of the face.
TEST_F(LabyrinthShot, TheTreasurePendingCardDrawsItsPicture) {
    game().requestRoute.setSink(recorder.sink());
    screens->driver().open("pillage");
    screens->driver().wait(0.1);
    ASSERT_FALSE(recorder.sent.empty());
    const std::string levels = tenLevels();
    const auto now = static_cast<int64_t>(game().getServerTime());
    // Status 1, in place of the 9 in the test above, is what leaves the treasure waiting on level
    // 2, node 1.
    recorder.sent.back().callback(
        RpcRet{},
        test::V(fmt::format(R"({{"action":0,"expired":{},"map":{{"cur_map":1,"cur_level":2,"cur_node":1,)"
                            R"("status":1,"level":[{}]}}}})",
                            now + 90061, levels)));
    screens->driver().wait(1.5);
    std::vector<const eng::Node*> boxes;
    // Stops at hidden nodes, so a box under a hidden parent isn't counted even if its own flag
    // says visible.
    std::function<void(const eng::Node&)> walk = [&](const eng::Node& n) {
        if (!n.isVisible()) return;
        if (n.getName() == "box") boxes.push_back(&n);
        for (const eng::NodePtr& c : n.getChildren()) walk(*c);
    };
    walk(game().pnlMgr.get("pillage")->node());
    ASSERT_EQ(boxes.size(), 1u) << "one card waits with its treasure";
    const auto* box = dynamic_cast<const eng::ImageView*>(boxes[0]);
    ASSERT_TRUE(box) << "a picture, not a painted square";
    EXPECT_NE(box->getTextureName().find("ui_game/"), std::string::npos) << box->getTextureName();
    // A texture name alone doesn't prove that the picture exists, so the list of pictures not
    // found must be empty too.
    EXPECT_TRUE(ScreenDriver::picturesNotFound(*box).empty()) << box->getTextureName();
    EXPECT_FLOAT_EQ(box->getContentSize().width, 150.f) << "as wide as the other cards";
    EXPECT_FLOAT_EQ(box->getContentSize().height, 180.f);
    eng::PixelImagePtr image = shoot("pillage-treasure.png");
    ASSERT_TRUE(image);
}

// The node panels over a fixture run's parameters: each drawn, not blank, with its title and prices.
TEST_F(LabyrinthShot, TheNodePanels) {
    game().requestRoute.setSink(recorder.sink());
    // The hero tables are filled before a panel opens. Roster slot 2 has owner 0 and gid 7, the
    // key of a my_hero row, while slot 1 has owner 1 and carries its own hero gid and level; its
    // cur_hp of 0 puts a fallen hero in the list.
    game().data.set("my_hero", 7, test::V(R"({"seqno":7,"gid":1000100,"level":30,"hero_power":900})"));
    game().data.set("my_hero", 8, test::V(R"({"seqno":8,"gid":1000200,"level":40,"hero_power":1900})"));
    game().data.set("my_pillage_hero", 1,
                    test::V(R"({"slot":1,"owner":1,"gid":1000300,"level":20,"cur_hp":0,"max_hp":10})"));
    game().data.set("my_pillage_hero", 2,
                    test::V(R"({"slot":2,"owner":0,"gid":7,"cur_hp":4,"max_hp":10,"cur_fury":60})"));
    struct Shot {
        const char* panel;
        std::string params;
        std::vector<std::pair<const char*, std::string>> texts;
    };
    // The enemy power expects 125K: 123456 and 2000 make 125456, and the 5000 of the hero with
    // cur_hp 0 is left out. In the shop, prices 1 and 4 are both 10000, but the cat 2 price reads
    // 10,000 and the cat 1 price 10K.
    const std::vector<Shot> shots = {
        {"pillageEnemyInfo",
         R"({"BtnState":4,"index":1,"type":12,"npc":{"hero_level":30,"bonus":[{"cat":1,"gid":1001,"num":500},{"cat":18,"gid":1,"num":5}],)"
         R"("team_hero":[{"gid":1000100,"cur_hp":10,"max_hp":20,"cur_fury":40,"hero_power":123456},{"gid":1000200,"cur_hp":0,"max_hp":10,"hero_power":5000},)"
         R"({"gid":1000300,"cur_hp":9,"max_hp":10,"cur_fury":100,"hero_power":2000}]}})",
         {{"pillageEnemyInfo/lblTitle", "强敌"}, {"pillageEnemyInfo/lblPower", "125K"}}},
        {"pillageShop",
         R"({"BtnState":4,"index":1,"shop":[{"bonus":{"cat":1,"gid":1013,"num":1},"price":{"cat":2,"gid":0,"num":10000},"discount":80,"has_buy":0,"can_buy":2},)"
         R"({"bonus":{"cat":1,"gid":1001,"num":5000},"price":{"cat":2,"gid":0,"num":20},"has_buy":1,"can_buy":1},)"
         R"({"bonus":{"cat":8,"gid":2011101,"num":1},"price":{"cat":2,"gid":0,"num":100},"has_buy":0,"can_buy":1},)"
         R"({"bonus":{"cat":1,"gid":1013,"num":2},"price":{"cat":1,"gid":1001,"num":10000},"has_buy":0,"can_buy":1}]})",
         {{"pillageShop/lblTitle", "迷宫商店"},
          {"pillageShop/lblDiscount1", "10,000"},
          {"pillageShop/lblDiscount4", "10K"}}},
        {"pillageHeroList", R"({"mType":1})", {{"pillageHeroList/lblTitle", "迷宫头目"}}},
        {"pillageRewardSelect",
         R"({"buffList":[50401,50706,51102]})",
         {{"pillageRewardSelect/lblTitle", "选择秘宝"}}},
    };
    for (const Shot& s : shots) {
        screens->driver().open(s.panel, PanelParams(test::V(s.params)));
        screens->driver().wait(1.0);
        for (const auto& [path, want] : s.texts) {
            const std::string shownText = screens->driver().text(path).value_or("?");
            // Expected texts made up just of digits, commas and K, like 125K, are compared as they
            // stand; others, such as the titles, go through lan() first. An absent label reads "?"
            // and fails.
            EXPECT_EQ(shownText, want.find_first_not_of("0123456789,K") == std::string::npos
                                     ? want
                                     : game().panelContext.text.lan(want))
                << path;
        }
        eng::PixelImagePtr image = shoot(std::string(s.panel) + ".png");
        ASSERT_TRUE(image);
        EXPECT_GT(distinctColours(*image), 8u) << s.panel;
        // The panel is closed and given time to go, so that the next picture doesn't have it on
        // screen as well.
        screens->driver().close(s.panel);
        screens->driver().wait(0.5);
    }
}

}  // namespace
}  // namespace zq
