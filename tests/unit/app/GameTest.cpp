// A whole game over the shipped resources: boot, both restarts on real managers, what the destroyed game
// leaves behind, the host's pause rule, and a start-up that fails.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/core/JsonFront.h"
#include "game/ui/FixturePanels.h"
#include "tools/standin/FightSim.h"
#include "unit/battle/QuietBattleScreen.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::kFrame;

// A battle panel as the soft restart sees it: shown, without a back-key return.
class BattleStandIn final : public Panel {
public:
    using Panel::Panel;
    bool hasOnReturn() const override { return false; }
};

// Gives the game the panels the restart tests open: the fixture panels plus "battle". The row for
// "battle" depends on whether a panel class of that name is already registered, so a game without
// one gets the small fixture layout and a game with one leaves the layout name to that class.
void addScreens(Game& game) {
    registerFixturePanels(game.popInfo, game.panels);
    // Where the real battle screen is registered it keeps its own layout, whose children it needs.
    game.popInfo.set("battle", PanelRow{.path = "game.ui.battle.battle",
                                        .csbName = game.panels.find("battle") ? "" : "fixtureBox"});
    game.panels.add<BattleStandIn>("battle");
}

// Counts the steps of the network layer and its neighbours a wiring would give the game.
struct WiredCounts {
    // The counts are never reset here, so they add up over the games one host starts. After a full
    // restart netInit is 2, one for the first game and one for its replacement.
    int netInit = 0, netClearAll = 0, netClose = 0, chat = 0, unionData = 0, special = 0, unusedFrames = 0;
    std::vector<std::string> sheets;

    // Holds its counts by reference while the Game owns the Steps object, so the WiredCounts must
    // outlive the game. The tests keep to this by declaring the counts before the GameHost.
    struct Steps final : zq::WiredSteps {
        explicit Steps(WiredCounts& c) : c(c) {}
        void netRpcInit() override { ++c.netInit; }
        void netRpcClearAll() override { ++c.netClearAll; }
        void netRpcClose() override { ++c.netClose; }
        void chatClearAll() override { ++c.chat; }
        void clearUnionData() override { ++c.unionData; }
        void specialHandlerClear() override { ++c.special; }
        void removeSpriteFrames(std::string_view s) override { c.sheets.emplace_back(s); }
        void releaseUnusedSpriteFrames() override { ++c.unusedFrames; }
        WiredCounts& c;
    };

    // The returned function captures this object and makes a new Steps on each call. The host
    // calls it for a game it starts, including the one built by a full restart, and both sets of
    // steps write to the same counts.
    GameHost::Wiring wiring() {
        return [this](Game& g) { g.setWiring(std::make_unique<Steps>(*this)); };
    }
};

// A screen whose teardown (the soft restart's end of a shown fight) counts.
struct TeardownCount final : test::QuietBattleScreen {
    void teardown() override { ++count; }
    int count = 0;
};

// The Game's own playback given that screen.
void countTeardowns(Game& game, TeardownCount& screen) {
    // The playback belongs to the game's states, so it has to be looked up on the game under test.
    // The screen is told which manager it fights on before it is attached to that manager.
    BattleManager* mgr = battleManagerOf(game.states);
    screen.fightsOn = mgr;
    mgr->attachScreen(screen, StageFrame{});
}

// A one-against-one stage fight of the sample world loaded into the Game's playback and ended at once.
void playAndEndAFight(Game& game) {
    // ASSERT_ macros return from the function they stand in, so this helper must return void, and
    // a failure here ends the helper but not the test that called it.
    standin::SimFight f;
    f.attacker.user = {
        .user_id = 1, .user_name = "a", .usr_level = 20, .avatar = 1, .ally_name = {}, .type = 0};
    f.defender.user = {
        .user_id = 7, .user_name = "d", .usr_level = 20, .avatar = 1, .ally_name = {}, .type = 0};
    f.attacker.heroes.push_back({.gid = 1010105, .position = 1, .level = 30, .hp = std::nullopt, .fury = 0});
    f.defender.heroes.push_back({.gid = 1010605, .position = 1, .level = 30, .hp = std::nullopt, .fury = 0});
    f.para = {1010111};
    // A fixed seed keeps the simulated fight the same from run to run.
    f.seed = 5;
    // The simulated report goes through its JSON text into a Value, and that one Value serves
    // twice: it is parsed into the typed report and handed to the playback beside it.
    const Value raw = test::V(standin::simulateFight(game.cfgMgr, f).dump());
    auto report = readBattleReport(raw, LogHook{});
    ASSERT_TRUE(report);
    BattleManager* mgr = battleManagerOf(game.states);
    // The report is moved out of its optional here, which is why it is checked first and not used
    // afterwards.
    mgr->setMsg(PlaybackRequest{.report = std::move(*report),
                                .battleType = BattleType::BattleTypeBlock,
                                .resultData = {},
                                .closeCallback = {}},
                raw);
    // Ends the playback without running any frames. The caller needs a playback that is loaded but
    // already over.
    mgr->forceEnd();
    ASSERT_TRUE(mgr->isEnd());
}

// Follows a start in order: what holds as soon as start returns, what the first frame adds, and
// what the second adds. The version name given to the host is then read back through the native
// call and from the stored settings.
TEST(GameContext, BootsToTheLoginScene) {
    test::TestHost host("game-boot", {.verName = "1.39"});
    WiredCounts wired;
    GameHost gameHost(host.services(), wired.wiring());
    // Fatal on purpose, because the next line dereferences the game.
    ASSERT_TRUE(gameHost.start());
    Game& game = *gameHost.game();
    EXPECT_TRUE(game.cfgMgr.loaded());
    EXPECT_EQ(wired.netInit, 1);
    EXPECT_FALSE(game.cfgMgr.indexes().getAllMainTaskIdList().empty())
        << "the derived indexes are built after the tables";
    EXPECT_EQ(host.audio.cached(), std::vector<std::string>{"sounds/30001.mp3"});
    EXPECT_EQ(game.app.getCurLanCode(), "en");
    EXPECT_EQ(game.text.langCode(), "en");

    // Start alone shows no scene; the switch to the login takes effect in a frame.
    gameHost.frame(kFrame);
    ASSERT_NE(host.director.getRunningScene(), nullptr);
    EXPECT_EQ(host.director.getRunningScene()->getName(), "login");
    EXPECT_TRUE(game.sceneMgr.isName("login"));
    gameHost.frame(kFrame);
    EXPECT_NE(host.director.getRunningScene()->getChildByName(sceneMgr::kMaskNode), nullptr)
        << "the fixed layers arrive on the frame after the switch";

    // The native call answers with a JSON array of its results, so one string comes back as a
    // one-element list.
    EXPECT_EQ(host.runtime.native.RVNRun("zq.getAPKVerName"), R"(["1.39"])");
    EXPECT_EQ(host.store->getStringForKey("APKVerName"), "1.39");

    // The login reply sets the per-user prefix through the data store.
    game.dataIndex.setData("ReqUserLogin",
                           Value::record({{"user", Value::record({{"user_id", Value(42)}})}}));
    EXPECT_EQ(host.runtime.userDefault.Path(), "42_");

    // The server clock reads the stored offset.
    EXPECT_DOUBLE_EQ(game.getServerTime(), test::kWallStart);
    // Server time is the host's wall clock plus this offset in seconds, so storing 12.5 moves it
    // from kWallStart to kWallStart + 12.5 at once.
    game.data.set("user", "time_sub_float", Value(12.5));
    EXPECT_DOUBLE_EQ(game.getServerTime(), test::kWallStart + 12.5);
}

// A city scene that only counts how often its exit step runs.
class CountingExits final : public GameScene {
public:
    CountingExits(Value params, int& exits) : GameScene(std::move(params)), exits_(exits) {}
    void sceneExit() override { ++exits_; }

private:
    int& exits_;
};

// Fills the game with state a restart has to drop, restarts it in place, and checks the result
// before and after the next frame. The Game object stays the same one, which is why the reference
// taken at the start is used to the end.
TEST(GameContext, SoftRestartDuringABattleArrivesAtLogin) {
    test::TestHost host("game-soft");
    WiredCounts wired;
    GameHost gameHost(host.services(), wired.wiring());
    ASSERT_TRUE(gameHost.start());
    Game& game = *gameHost.game();
    gameHost.frame(kFrame);
    int cityExits = 0;
    // Registers the counting scene under the name "city", so the switch below builds it and its
    // exit step can be counted.
    game.sceneMgr.addScene("city", [&](const Value& params) -> std::shared_ptr<GameScene> {
        return std::make_shared<CountingExits>(params, cityExits);
    });
    game.sceneMgr.switchTo("city");
    // The switch needs a frame to take effect. Without it the restart would not find the city as
    // the running scene.
    gameHost.frame(kFrame);

    // From here to the restart the test plants values that differ from a fresh game's: a stored
    // item, a clock offset of 3 seconds, background music, a page tag, open panels and login data.
    game.data.set("items", 1001, Value::record({{"gid", Value(1001)}, {"cur", Value(5)}}));
    game.data.set("user", "time_sub_float", Value(3.0));
    game.gsound.playBgm(Value("30002"));
    addScreens(game);
    // On the campaign page, then a full-screen panel and a battle over it.
    game.pnlMgr.showLayerByBottomTag(3);
    // Makes the later check for tag 1 meaningful: the tag must really have moved to 3 first.
    ASSERT_EQ(game.pnlMgr.getlastTag(), 3);
    game.pnlMgr.open("fixturePage");
    game.pnlMgr.open("battle");
    ASSERT_EQ(game.fullPanelMgr.size(), 2u);
    game.login.account_id = Value(77);
    game.login.login_key = Value("secret");
    host.runtime.userDefault.resetPath(42);
    // A copy, not a reference, because the restart rebuilds the indexes and the old content is
    // needed for the comparison.
    const std::vector<int64_t> mainLines = game.cfgMgr.indexes().getAllMainTaskIdList();
    TeardownCount battleReturn;
    countTeardowns(game, battleReturn);
    // The flag must be down before the restart, or finding it up afterwards would prove nothing.
    ASSERT_FALSE(battleManagerOf(game.states)->isRelease());

    // Called outside a frame, and the checks that follow run before the next one, so they cover
    // what the restart does before it returns. The login scene is the part that still needs a
    // frame.
    game.app.restartSoft();
    EXPECT_EQ(wired.netClearAll, 1);
    EXPECT_EQ(wired.netClose, 1);
    EXPECT_TRUE(battleManagerOf(game.states)->isRelease()) << "a playback ending now opens no result screen";
    EXPECT_EQ(battleReturn.count, 1) << "the running battle panel ends its playback";
    EXPECT_EQ(cityExits, 1);
    EXPECT_EQ(game.pnlMgr.getSize(), 0u);
    EXPECT_TRUE(game.pnlMgr.builtNames().empty()) << "every panel released";
    EXPECT_EQ(game.fullPanelMgr.size(), 0u);
    EXPECT_EQ(game.allPanelMgr.size(), 0u);
    EXPECT_EQ(game.pnlMgr.getlastTag(), 1);
    EXPECT_EQ(game.data.peek("items", 1001), nullptr);
    EXPECT_DOUBLE_EQ(game.getServerTime(), test::kWallStart) << "no offset until the next login";
    EXPECT_EQ(game.gsound.bgmAudioId(), eng::kInvalidAudioId);
    EXPECT_TRUE(host.audio.cached().empty()) << "every sound released";
    EXPECT_TRUE(game.login.account_id.isNil());
    EXPECT_TRUE(game.login.login_key.isNil());
    EXPECT_EQ(wired.chat, 1);
    EXPECT_EQ(wired.unionData, 1);
    EXPECT_EQ(wired.special, 1);
    EXPECT_EQ(game.cfgMgr.indexes().getAllMainTaskIdList(), mainLines)
        << "the indexes are rebuilt as they were";
    EXPECT_EQ(host.runtime.userDefault.Path(), "42_") << "the prefix stays until the next login";

    gameHost.frame(kFrame);
    EXPECT_EQ(host.director.getRunningScene()->getName(), "login");

    // A finished playback is not ended again.
    playAndEndAFight(game);
    // The panel is opened again so that this restart also meets a shown battle. The one difference
    // from the first time is that the playback has already ended.
    game.pnlMgr.open("battle");
    countTeardowns(game, battleReturn);
    game.app.restartSoft();
    // The counter was not reset, so 1 is still the teardown from the first restart; neither the
    // forced end nor this restart added another.
    EXPECT_EQ(battleReturn.count, 1);
}

// Replaces the whole Game while the host and its runtime stay. Something is left hanging on the
// old game in several places, a handler, a sound fade and a timer, and the test then checks that
// none of it outlives that game.
TEST(GameContext, FullRestartBuildsANewGameAndLeavesNothingOfTheOld) {
    test::TestHost host("game-reload");
    WiredCounts wired;
    GameHost gameHost(host.services(), wired.wiring());
    ASSERT_TRUE(gameHost.start());
    gameHost.frame(kFrame);
    gameHost.frame(kFrame);
    // Measured after two frames, when the login scene and its fixed layers are in place. The new
    // game gets two frames of its own as well before the sizes are compared.
    const size_t baseEntries = host.director.getScheduler().size();

    // Good only until the restart below; from then on the game has to be fetched from the host
    // again.
    Game* old = gameHost.game();
    // The game owns the handle of this handler, so the handler goes away with the game. Otherwise
    // the runtime, which survives, would keep a callback with a dangling pointer.
    old->own(host.runtime.otherHandler.set("heroList_refresh", [old](const Value&) {
        old->data.del("items");  // a callback that reaches into its game
        return Value();
    }));
    old->gsound.playBgm(Value("30002"));  // a fade on the scheduler
    host.runtime.userDefault.resetPath(42);
    int scheduledRan = 0;
    host.director.getScheduler().scheduleRepeat([&](float) { ++scheduledRan; }, 0.5, old);
    // Shows that the entries were really added, so that returning to the base size later means
    // they were removed.
    EXPECT_GT(host.director.getScheduler().size(), baseEntries);

    // Asked for from inside a frame, as the hot update does.
    host.director.getScheduler().scheduleOnce([&](float) { gameHost.game()->app.restartReload(); }, 0);
    // The old game is dropped and the new one started within this one frame, so the start count is
    // already 2 when it returns.
    gameHost.frame(kFrame);
    EXPECT_EQ(gameHost.starts(), 2) << "the entry ran again";
    // This tells the two restarts apart: the soft one clears the queues and closes the network,
    // the full one just closes it.
    EXPECT_EQ(wired.netClearAll, 0) << "the full restart leaves the queues";
    EXPECT_EQ(wired.netClose, 1);
    EXPECT_FALSE(battleManagerOf(gameHost.game()->states)->isRelease())
        << "the new Game's playback is its own";
    EXPECT_EQ(wired.sheets.size(), 6u);
    EXPECT_EQ(wired.netInit, 2);

    EXPECT_FALSE(host.runtime.otherHandler.has("heroList_refresh")) << "no key points into the old game";
    EXPECT_EQ(host.runtime.native.size(), 1u) << "only the new game's native entry";
    EXPECT_EQ(host.runtime.userDefault.Path(), "42_") << "the runtime survives";
    gameHost.frame(kFrame);
    gameHost.frame(kFrame);
    EXPECT_EQ(host.director.getScheduler().size(), baseEntries)
        << "no scheduler entry of the old game is left";
    EXPECT_EQ(scheduledRan, 0);
    EXPECT_EQ(host.director.getRunningScene()->getName(), "login");
    EXPECT_TRUE(gameHost.game()->cfgMgr.loaded()) << "the new game loads its tables afresh";
}

// The limit is strict: 180 seconds away does not restart, 181 does. On Windows even 181 seconds
// leaves the game running.
TEST(GameContext, ResumeAfterMoreThan180SecondsRestarts) {
    struct Case {
        const char* name;
        TargetPlatform platform;
        double away;
        bool restarts;
    };
    const Case cases[] = {
        {"180 s away", TargetPlatform::Android, 180, false},
        {"181 s away", TargetPlatform::Android, 181, true},
        {"181 s away on Windows", TargetPlatform::Windows, 181, false},
    };
    // A new host and game for each case, so the counts and the pause flag start fresh.
    for (const Case& c : cases) {
        test::TestHost host("game-resume", {.platform = c.platform});
        WiredCounts wired;
        GameHost gameHost(host.services(), wired.wiring());
        ASSERT_TRUE(gameHost.start()) << c.name;
        gameHost.gevent_onpause();
        EXPECT_TRUE(host.runtime.pauseNow);
        host.clock->advance(c.away);
        gameHost.gevent_onresume();
        // Clearing the queues belongs to the soft restart, so this count shows whether one ran.
        EXPECT_EQ(wired.netClearAll, c.restarts ? 1 : 0) << c.name;
        EXPECT_EQ(host.runtime.pauseNow, !c.restarts) << c.name << ": a short pause stays recorded";
        EXPECT_TRUE(host.consoleHas("gevent_onresume log2")) << c.name;
    }
    test::TestHost host("game-resume-none");
    WiredCounts wired;
    GameHost gameHost(host.services(), wired.wiring());
    ASSERT_TRUE(gameHost.start());
    // Far beyond 180 seconds, so the missing pause is the one thing that holds the restart back.
    host.clock->advance(1000);
    gameHost.gevent_onresume();
    EXPECT_EQ(wired.netClearAll, 0) << "a resume without a pause does nothing";
}

TEST(GameContext, AFailingStartIsReportedOnceAndTheProcessGoesOn) {
    // An empty resource directory, so the table load finds no files and start fails.
    test::TestHost host("game-fail", {.resDir = test::scratchDir("empty-res")});
    int reports = 0;
    GameHost gameHost(host.services(), [&](Game& g) {
        // The sink is set in the wiring step, which runs before the tables load; set after start,
        // it would miss the first report. Its second argument, a function, is not called here.
        g.setCrashReportSink([&](Value, std::function<void()>) { ++reports; });
    });
    EXPECT_FALSE(gameHost.start());
    EXPECT_EQ(reports, 1) << "the table load reports its failure once";
    EXPECT_TRUE(host.consoleHas("config load failed"));
    gameHost.frame(kFrame);
    EXPECT_EQ(host.director.getRunningScene(), nullptr) << "no scene after a failed start";

    // The JSON front end of the game reports and goes on, like every other failure.
    EXPECT_FALSE(gameHost.game()->json.decode("{").has_value());
    EXPECT_EQ(reports, 2);
    gameHost.frame(kFrame);
}

// Unlike the full restart, no new Game is built here: the host ends up without one, its native
// entries are gone, and a restart request waits for the native side.
TEST(GameContext, RestartFromTheNativeSideDiscardsTheGame) {
    test::TestHost host("game-native-restart");
    GameHost gameHost(host.services());
    ASSERT_TRUE(gameHost.start());
    gameHost.gevent_restartGame();
    EXPECT_EQ(gameHost.game(), nullptr);
    EXPECT_TRUE(host.native.takeRestartRequest()) << "the native side restarts the app";
    EXPECT_EQ(host.runtime.native.size(), 0u);
}

}  // namespace
}  // namespace zq
