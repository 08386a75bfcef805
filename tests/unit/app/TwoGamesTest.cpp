// Two Games in one process, as the two-player tests run them: each keeps its own tutorial driver and its own
// fight playback, so one Game's tutorial step never travels with the other's requests nor shows on the
// other's screen, and one Game's fight neither shows on the other's screen nor ends with the other's soft
// restart. The second Game is built after the first, so a driver or playback found by "the newest" would
// answer for the wrong Game.

#include <gtest/gtest.h>

#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/net/api/RecordingSink.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideTips.h"
#include "game/tutorial/TutorialService.h"
#include "tools/standin/FightSim.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

constexpr int64_t kStage = 1010111;  // a stage of the sample campaign

// The other Game beside the fixture's, on a host of its own, taken to the same fixture page.
struct OtherGame {
    test::TestHost host{"two-games-other"};
    std::unique_ptr<GameHost> gameHost;
    std::unique_ptr<GameScreens> screens;

    void start() {
        gameHost = std::make_unique<GameHost>(host.services(),
                                              [](Game& g) { registerFixturePanels(g.popInfo, g.panels); });
        ASSERT_TRUE(gameHost->start());
        screens = std::make_unique<GameScreens>(game(), [this](double dt) {
            host.clock->advance(dt);
            gameHost->frame(dt);
        });
        test::skipLoginScreen(game(), [this] { screen().frame(); });
        screen().wait(0.1);
    }
    Game& game() { return *gameHost->game(); }
    ScreenDriver& screen() { return screens->driver(); }
};

struct TwoGames : test::ScreenGame {
    TwoGames() : ScreenGame("two-games-") { tutorialOn = true; }
    void SetUp() override {
        ScreenGame::SetUp();
        other.start();
    }
    void TearDown() override {
        other.screens.reset();
        ScreenGame::TearDown();
    }

    static void setMain(Game& g, int64_t line, int64_t step) {
        g.data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})},
                           Value(line * 1000 + step));
    }
    static eng::Node* overlay(ScreenDriver& d) {
        eng::Node* scene = d.director().getRunningScene();
        return scene ? scene->getChildByName("guideLayer") : nullptr;
    }
    // A level-up request as a screen builds it: with the progress of the step its Game's driver shows.
    static RecordedRequest levelUp(Game& g, RecordingRequestSink& rec) {
        g.requestRoute.setSink(rec.sink());
        g.apis.HeroApi.HeroLevelUp({}, 21, 2, g.apis.call.tutorialKeyValue());
        return rec.sent.back();
    }

    OtherGame other;
};

TEST_F(TwoGames, ATutorialStepBelongsToItsOwnGamesRequestsAndScreen) {
    // The first fight's line at step 6 in this Game, on the fixture page's button; the other Game has none.
    setMain(game(), GUIDE_LINE_FIRST_BATTLE_1, 5);
    screen().open("fixturePage");
    screen().wait(0.5);
    other.screen().open("fixturePage");
    other.screen().wait(0.5);
    eng::Node* button = screen().find("fixturePage/btnTap");
    ASSERT_TRUE(button);
    const auto check = game().guideLines.checkGuideLine(
        GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 6, {}, button->weak_from_this()});
    ASSERT_TRUE(check && check->due);
    screen().frame();
    other.screen().frame();

    RecordingRequestSink mine, theirs;
    const RecordedRequest sentHere = levelUp(game(), mine);
    const RecordedRequest sentThere = levelUp(other.game(), theirs);
    ASSERT_TRUE(sentHere.msg.has("key_value")) << "the step's progress travels with this Game's action";
    EXPECT_EQ(sentHere.msg.getTable("key_value").getTable(1).getInt("val"), 11000006);
    EXPECT_FALSE(sentThere.msg.has("key_value")) << "the other Game shows no step: its request carries none";

    EXPECT_TRUE(overlay(screen())) << "the step shows on this Game's screen";
    EXPECT_FALSE(overlay(other.screen())) << "and not on the other's";
    EXPECT_EQ(getCurGuideSpecialType(&other.game().guideLines), 0);

    // The other Game ending "its" step ends nothing here.
    closeGuideTips(&other.game().guideLines, other.screen().director().getRunningScene());
    EXPECT_TRUE(game().guideLines.shownStep()) << "the other Game's close leaves this Game's step on";
    EXPECT_TRUE(overlay(screen()));

    // Once this Game's step ends, its next request carries nothing either.
    closeGuideTips(&game().guideLines, screen().director().getRunningScene());
    EXPECT_FALSE(levelUp(game(), mine).msg.has("key_value"));
}

TEST_F(TwoGames, AFightPlaysOnlyOnItsOwnGamesScreenAndEndsOnlyWithItsRestart) {
    BattleManager* here = battleManagerOf(game().states);
    BattleManager* there = battleManagerOf(other.game().states);
    ASSERT_TRUE(here && there);
    EXPECT_NE(here, there) << "each Game has a playback of its own";

    // Three against three of the sample world, a stage fight.
    const auto side = [](int64_t user, int64_t firstGid) {
        standin::SimSide s;
        s.user = {.user_id = user,
                  .user_name = "p",
                  .usr_level = 20,
                  .avatar = 1,
                  .ally_name = std::nullopt,
                  .type = 0};
        for (int64_t i = 0; i < 3; ++i)
            s.heroes.push_back(
                {.gid = firstGid + 100 * i, .position = i + 1, .level = 30, .hp = std::nullopt, .fury = 0});
        return s;
    };
    standin::SimFight f;
    f.attacker = side(10010001, 1010105);
    f.defender = side(7, 1010605);
    f.para = {kStage};
    f.seed = 5;
    const Value raw = test::V(standin::simulateFight(other.game().cfgMgr, f).dump());
    auto read = readBattleReport(raw, LogHook{});
    ASSERT_TRUE(read);
    there->setMsg(PlaybackRequest{.report = std::move(*read),
                                  .battleType = BattleType::BattleTypeBlock,
                                  .resultData = Value::record({{"blockNodeId", Value(kStage)}}),
                                  .closeCallback = {}},
                  raw);
    other.screen().wait(0.1);
    screen().wait(0.1);
    ASSERT_TRUE(other.game().pnlMgr.isShow("battle")) << "the fight plays on the other Game's screen";
    EXPECT_FALSE(game().pnlMgr.isShow("battle")) << "and not on this one's";
    EXPECT_FALSE(there->isEnd());

    // This Game's soft restart releases its own playback only.
    here->setRelease();
    screen().wait(0.1);
    other.screen().wait(0.1);
    EXPECT_TRUE(other.game().pnlMgr.isShow("battle"));
    EXPECT_FALSE(there->isEnd()) << "the other Game's fight plays on";
}

}  // namespace
}  // namespace zq
