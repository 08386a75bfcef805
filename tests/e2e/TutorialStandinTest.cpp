// The tutorial against the stand-in: a new account plays the first fight's line, its fight request carries
// the step's progress and nothing else is sent for it; after the next login the resume step holds and the
// second line starts; a save point sends "ReqUserKeyValue" and the world file keeps it.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/city/CityBg.h"
#include "game/city/CityBuild.h"
#include "game/city/CityScene.h"
#include "game/core/Define.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialService.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

struct TutorialLine : ::testing::Test {
    SeededGame g{"tutorial-"};

    void SetUp() override {
        g.tutorialOn = true;
        // The seeded player without its saved progress plays the opening as a new account does.
        ASSERT_TRUE(g.start([](json& world) { world["players"]["10010001"].erase("key_value"); }));
    }

    zq::GuideLines& lines() { return g.game().guideLines; }
    bool due(int64_t line, int64_t step) {
        const auto check = lines().checkGuideLine(zq::GuideStepParams{line, step});
        return check && check->due;
    }
    // Taps through the story on screen.
    void finishStory() {
        auto playing = [this] {
            eng::Node* scene = g.driver().director().getRunningScene();
            return scene && scene->getChildByName("dialogBg");
        };
        for (int i = 0; i < 40 && playing(); ++i) {
            g.driver().wait(0.6);
            g.driver().tapAt({360, 640});
        }
        g.driver().wait(0.6);
    }
    json worldKeyValues() {
        const json world = g.harness.server().world();
        for (const auto& [id, player] : world["players"].items())
            if (player["user"]["user_id"] == 10010001) return player.value("key_value", json::array());
        return json::array();
    }
};

TEST_F(TutorialLine, TheFirstFightCarriesItsStepAndTheNextLoginResumesPastIt) {
    ASSERT_EQ(lines().getLastGuideLinePro(), std::make_pair(int64_t{0}, int64_t{0})) << "a new account";
    EXPECT_FALSE(lines()
                     .checkGuideLine(zq::GuideStepParams{zq::GUIDE_LINE_SECOND_BATTLE_1, 1}, false)
                     .value_or(zq::GuideLines::Check{})
                     .due);
    g.driver().wait(1.0);
    // The campaign map may have started the line on its own as the game came up.
    if (lines().shownStep() != std::make_pair(zq::GUIDE_LINE_FIRST_BATTLE_1, int64_t{1})) {
        ASSERT_TRUE(due(zq::GUIDE_LINE_FIRST_BATTLE_1, 1));
    }
    finishStory();
    EXPECT_EQ(lines().getLastGuideLinePro(), std::make_pair(int64_t{1}, zq::GUIDE_LINE_FIRST_BATTLE_1));
    for (int64_t step = 2; step <= 5; ++step) {
        ASSERT_TRUE(due(zq::GUIDE_LINE_FIRST_BATTLE_1, step)) << step;
        if (step == 3)
            finishStory();
        else
            lines().closeGuideTips();  // the screen's action on the step's target
    }
    ASSERT_TRUE(due(zq::GUIDE_LINE_FIRST_BATTLE_1, 6));
    g.harness.server().clearRequests();
    std::optional<bool> fought;
    g.game().apis.BlockApi.BlockAction(
        [&](const zq::RpcRet& ret, const zq::Value&) {
            fought = ret.retcode == zq::WCODE::OK;
            if (*fought) lines().closeGuideTips();
        },
        1, 0, zq::TeamHeros{{.position = 1, .seqno = 1}, {.position = 2, .seqno = 2}}, {},
        lines().getKeyValueFormatDataByLineIdAndOrder());
    ASSERT_TRUE(g.pump([&] { return fought.has_value(); })) << g.harness.logTail();
    ASSERT_TRUE(*fought) << g.harness.logTail();
    const auto fights = g.harness.server().requests("ReqBlockAction");
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0].fields["key_value"], json::parse(R"([{"cat":0,"key":1,"val":11000006}])"));
    g.driver().wait(1.0);
    EXPECT_TRUE(g.harness.server().requests("ReqUserKeyValue").empty()) << "the fight carried it";
    EXPECT_EQ(worldKeyValues(), json::parse(R"([{"cat":0,"key":1,"val":11000006}])"));

    g.harness.server().closeConnection();
    ASSERT_TRUE(g.restartClient()) << g.harness.logTail();
    EXPECT_EQ(lines().getLastGuideLinePro(), std::make_pair(int64_t{7}, zq::GUIDE_LINE_FIRST_BATTLE_1))
        << "the resume step: the fight's closing dialogue is not replayed";
    EXPECT_FALSE(due(zq::GUIDE_LINE_FIRST_BATTLE_1, 7));
    EXPECT_TRUE(due(zq::GUIDE_LINE_SECOND_BATTLE_1, 1)) << "the next line starts";
}

TEST_F(TutorialLine, ASavePointSendsItsProgressAndTheWorldKeepsIt) {
    g.game().data.setOneValue("userKeyValue", {zq::KeyRef(int64_t{0}), zq::KeyRef(int64_t{1})},
                              zq::Value(int64_t{14000003}));
    ASSERT_TRUE(due(zq::GUIDE_LINE_HERO_1, 4));
    finishStory();
    ASSERT_TRUE(g.harness.server().waitForRequests("ReqUserKeyValue", 1, std::chrono::seconds(2)));
    ASSERT_TRUE(g.pump([&] { return !worldKeyValues().empty(); })) << g.harness.logTail();
    EXPECT_EQ(worldKeyValues(), json::parse(R"([{"cat":0,"key":1,"val":14000004}])"));
}

// The summon line played by taps from its city step: the story, the hand on the recruitment office, the
// draw, the card, the closing story. Back on the city page the line is over: no story, no hand, and the
// back key answers again.
TEST(SummonLine, ASummonEndsTheLineAndTheCityPageNeitherReplaysItNorHoldsTheBackKey) {
    SeededGame g{"tutorial-summon-"};
    g.tutorialOn = true;
    ASSERT_TRUE(g.start([](json& world) {
        for (json& kv : world["players"]["10010001"]["key_value"])
            if (kv["cat"] == 1 && kv["key"] == zq::GUIDE_LINE_TRIGGER_SUMMON) kv["val"] = 2;
        // The stage that opens the summon is cleared: the line's own road.
        world["players"]["10010001"]["block"]["clr_node"] = 1010981;
    }));
    ASSERT_TRUE(g.settle());
    zq::GuideLines& lines = g.game().guideLines;
    zq::ScreenDriver& d = g.driver();
    auto storyShown = [&] {
        eng::Node* scene = d.director().getRunningScene();
        return scene && scene->getChildByName("dialogBg");
    };
    auto finishStory = [&] {
        for (int i = 0; i < 40 && storyShown(); ++i) {
            d.wait(0.6);
            d.tapAt({360, 640});
        }
        d.wait(0.6);
    };
    auto step = [&] { return lines.shownStep().value_or(std::pair<int64_t, int64_t>{0, 0}); };
    g.game().sceneMgr.switchTo("city");
    d.wait(0.5);
    g.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_CITY));
    d.wait(0.5);
    // The city page checks its trigger lines when its map has settled.
    g.game().pnlMgr.context().otherHandler.call("city_main_checkGuideLine", zq::Value());
    for (int i = 0; i < 50 && step().first == 0; ++i) d.wait(0.1);
    ASSERT_EQ(step(), std::make_pair(zq::GUIDE_LINE_TRIGGER_SUMMON, int64_t{3}));
    finishStory();
    d.wait(2.0);
    ASSERT_EQ(step(), std::make_pair(zq::GUIDE_LINE_TRIGGER_SUMMON, int64_t{4}));
    // The hand on the recruitment office: the tap on it opens the summon screen.
    auto* map = dynamic_cast<zq::CityBg*>(zq::getCityBg(g.game().sceneMgr.get()));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getBuild(), nullptr);
    const auto* street = g.game().cfgMgr.get_t_kd_cfg_street_by(14004);
    ASSERT_NE(street, nullptr);
    zq::BuildCity* office = map->getBuild()->getBuild(street->Pos);
    ASSERT_NE(office, nullptr);
    ASSERT_TRUE(map->getBuild()->guideOn()) << "the map dimmed around the recruitment office";
    ASSERT_TRUE(office->isGuide) << "the hand on the recruitment office";
    map->getBuild()->onBtn(office->pos());
    ASSERT_TRUE(g.pump([&] { return isShown(d, "summon2"); }));
    d.wait(0.5);
    ASSERT_EQ(step(), std::make_pair(zq::GUIDE_LINE_TRIGGER_SUMMON, int64_t{5}));
    ASSERT_TRUE(d.tap("summon2/btnOne"));
    ASSERT_TRUE(g.pump([&] { return isShown(d, "summonResult2"); })) << g.harness.logTail();
    for (int i = 0; i < 40 && step().second != 6; ++i) d.wait(0.1);
    ASSERT_EQ(step(), std::make_pair(zq::GUIDE_LINE_TRIGGER_SUMMON, int64_t{6}));
    ASSERT_TRUE(d.tap("summonResult2/pnlCard/item1"));
    for (int i = 0; i < 40 && !storyShown(); ++i) d.wait(0.1);
    finishStory();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(lines.getLastGuideLinePro(zq::GUIDE_LINE_TRIGGER_SUMMON).first, 7) << "the line is over";
    // The story's taps may have opened the drawn hero's details over the result.
    for (int i = 0; i < 30 && isShown(d, "summonResult2"); ++i) {
        if (isShown(d, "heroInfo"))
            d.back();
        else
            d.tap("summonResult2/btnClose");
        d.wait(0.3);
    }
    ASSERT_FALSE(isShown(d, "summonResult2"));
    d.back();
    ASSERT_TRUE(g.pump([&] { return !isShown(d, "summon2"); }));
    // Back on the city page, which checks its lines again.
    g.game().pnlMgr.context().otherHandler.call("city_main_checkGuideLine", zq::Value());
    d.wait(2.0);
    ASSERT_TRUE(g.settle());
    EXPECT_FALSE(storyShown()) << "no story again on the city page";
    EXPECT_FALSE(lines.showing());
    for (auto& [pos, b] : map->getBuild()->buildings())
        EXPECT_FALSE(b->isGuide) << "no hand on building " << pos;
    d.open("mailList");
    ASSERT_TRUE(g.pump([&] { return isShown(d, "mailList"); }));
    ASSERT_TRUE(g.settle());
    d.wait(0.5);
    d.back();
    d.wait(0.5);
    ASSERT_TRUE(g.settle());
    EXPECT_FALSE(isShown(d, "mailList")) << "the back key closes the mailbox";
}

}  // namespace
}  // namespace e2e
