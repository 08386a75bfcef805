// The tutorial against the stand-in: a new account plays the first fight's line, its fight request carries
// the step's progress and nothing else is sent for it; after the next login the resume step holds and the
// second line starts; a save point sends "ReqUserKeyValue" and the world file keeps it.

#include <gtest/gtest.h>

#include "game/app/Game.h"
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

}  // namespace
}  // namespace e2e
