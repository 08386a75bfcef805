// The wiring a client Game runs with, without a server: the store's hooks reach the new-hero marks and the
// task reset timers, the restarts clear what they must, nothing of a wiring or a Game that is gone can
// still be called, and missing schema files are a reported failure that leaves the game running.

#include <gtest/gtest.h>

#include <set>

#include "AppFixture.h"
#include "engine/core/BuildPaths.h"
#include "game/app/GameWiring.h"

namespace zq {
namespace {

using test::kFrame;

struct Wired : test::HostedGame {
    Wired() : HostedGame("wiring-") {}
    void start() { HostedGame::start(gameWiring()); }
    GameWiring& wiring() { return *game().wiring(); }
};

TEST_F(Wired, HeroMarksGoToThePlayersOwnSettings) {
    start();
    ASSERT_TRUE(wiring().codecReady());
    game().dataIndex.setData("ReqUserLogin", json(R"({"user":{"user_id":7},"my_hero":[{"uuid":5}]})"));
    game().dataIndex.setData("ReqRouletteNewAction",
                             json(R"({"drops":{"details":[{"cat":5,"my_hero":[{"uuid":9,"gid":101}]}]}})"));
    EXPECT_EQ(host.store->getStringForKey("7_NewHero"), ":9") << "an arrival after the login is marked new";
    game().dataIndex.dealData(Descriptor::deletes("my_hero"), json("[5]"));
    EXPECT_EQ(host.store->getStringForKey("7_OldHero"), ":5");
    EXPECT_EQ(wiring().newHeroes().getNewHeroTable(), std::set<int64_t>{9});
}

TEST_F(Wired, AStoredTaskRecordResetsAtItsNextRefreshUntilARestartClearsIt) {
    start();
    // What an open task page redraws from: the reset writes the record's level back to 1.
    int resets = 0;
    Subscription reset =
        game().data.regIndex("taskDaily", "usr_level", [&](const Value& now, const Value&, KeyRef) {
            if (now.isInt() && now.asInt() == 1) ++resets;
        });
    const auto arm = [&](double in) {
        const int64_t next = static_cast<int64_t>(game().getServerTime() + in);
        game().dataIndex.apply("isInfoTaskDailyRequired",
                               Value::record({{"next_refresh", Value(next)}, {"usr_level", Value(30)}}));
    };

    arm(10);
    ASSERT_TRUE(wiring().specialHandlers().isArmed("taskDaily"));
    advance(5);
    EXPECT_EQ(game().data.get("taskDaily").getInt("usr_level"), 30) << "not before its time";
    advance(6);
    EXPECT_FALSE(wiring().specialHandlers().isArmed("taskDaily"));
    EXPECT_EQ(game().data.get("taskDaily").getInt("usr_level"), 1) << "the record is in its new period";
    EXPECT_EQ(resets, 1) << "written once, with notification, for the task page to redraw from";
    std::set<int64_t> categories;
    for (const auto& row : game().cfgMgr.t_kd_cfg_daily_task()) categories.insert(row.Type);
    ASSERT_FALSE(categories.empty()) << "fixture: the shipped daily tasks have categories";
    for (int64_t category : categories)
        EXPECT_EQ(game().data.get("taskDailyProgress").getTable(category).getInt("progress", -1), 0)
            << category;

    arm(10);
    game().app.restartSoft();
    EXPECT_FALSE(wiring().specialHandlers().isArmed("taskDaily"));
    advance(11);
    EXPECT_EQ(resets, 1) << "a cleared timer never fires";
}

TEST_F(Wired, NothingOfAGoneWiringOrGameCanStillBeCalled) {
    start();
    const size_t entries = host.director.getScheduler().size();
    const auto arm = [&](double in) {
        const int64_t next = static_cast<int64_t>(game().getServerTime() + in);
        game().dataIndex.apply("isInfoTaskDailyRequired",
                               Value::record({{"next_refresh", Value(next)}, {"usr_level", Value(30)}}));
    };
    int resets = 0;
    Subscription reset =
        game().data.regIndex("taskDaily", "usr_level", [&](const Value& now, const Value&, KeyRef) {
            if (now.isInt() && now.asInt() == 1) ++resets;
        });
    ASSERT_TRUE(game().chatMgr.hooks()) << "fixture: the wiring connected the chat manager";

    // The wiring goes while its Game stays: the managers it connected let go of it, and what the store and
    // the restarts ask of it is skipped.
    arm(10);
    game().setWiring(std::unique_ptr<GameWiring>());
    EXPECT_FALSE(game().chatMgr.hooks());
    arm(10);
    game().dataIndex.setData("ReqUserLogin", json(R"({"user":{"user_id":7},"my_hero":[{"uuid":5}]})"));
    game().dataIndex.setData("ReqRouletteNewAction",
                             json(R"({"drops":{"details":[{"cat":5,"my_hero":[{"uuid":9,"gid":101}]}]}})"));
    EXPECT_EQ(host.store->getStringForKey("7_NewHero"), "") << "no marks without the wiring that keeps them";
    game().app.restartSoft();
    advance(11);
    EXPECT_EQ(resets, 0);

    // A new wiring, then the whole Game goes (the full restart): no timer or key of it is left to fire.
    game().setWiring(std::make_unique<GameWiring>(game()));
    game().dataIndex.setData("ReqUserLogin", json(R"({"user":{"user_id":7}})"));
    arm(10);
    ASSERT_TRUE(wiring().specialHandlers().isArmed("taskDaily"));
    host.director.getScheduler().scheduleOnce([&](float) { game().app.restartReload(); }, 0);
    gameHost->frame(kFrame);
    ASSERT_EQ(gameHost->starts(), 2);
    gameHost->frame(kFrame);
    EXPECT_EQ(host.director.getScheduler().size(), entries) << "the new Game's entries only";
    // A firing ends in the red-dot hook, which reaches the keys the restart keeps.
    int dots = 0;
    OwnerHandle dot = host.runtime.otherHandler.set("city_main_refreshRedPoint", [&](const Value&) {
        ++dots;
        return Value();
    });
    advance(11);
    EXPECT_EQ(dots, 0) << "the old Game's reset timer never fires";
}

TEST_F(Wired, MissingSchemaFilesAreReportedAndTheGameStillStarts) {
    host.files.setSearchPaths({ZQ_RES_DIR});
    start();
    EXPECT_FALSE(wiring().codecReady());
    EXPECT_TRUE(host.consoleHas("tbin/cmd.pb")) << "the failure names the file";
    EXPECT_TRUE(game().sceneMgr.isName("login"));
    // A request now goes nowhere and breaks nothing.
    host.runtime.errors.trackback("after the failure", "test");
    for (int i = 0; i < 30; ++i) gameHost->frame(kFrame);
    EXPECT_TRUE(game().sceneMgr.isName("login"));
}

}  // namespace
}  // namespace zq
