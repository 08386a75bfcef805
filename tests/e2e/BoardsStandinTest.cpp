// The leaderboards against the stand-in with two clients: both logins bring the six boards; one player's
// faction points pass new milestones (a world edit through the control channel), both clients hear of it
// and the other's hub lights the board's dot; both claim the step through the hub, the board and its
// milestone popup with real touches; the world keeps the claims and the diamonds, and a second claim is
// refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/app/GameScreens.h"
#include "game/arena/RankRules.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

// Runs two full clients against one server and checks that a passed milestone reaches both and
// pays each of them once. The fixture logs in the seeded player and then the rival, each with its
// own clock and screen driver. both() frames the two together, so either client keeps handling
// pushes while the other one is being driven. The tests raise points through the control channel,
// wait for the pushed board state, then claim through the screens and compare with the server's
// world.
constexpr int64_t kBrotherhood = 3;      // board category
constexpr int64_t kSeventhStep = 29950;  // the seventh step, past every generated player
// Used as the tag that picks the step's row in the milestone popup.
constexpr int kStepOrder = 7;
// The return code expected when a step already claimed is claimed again.
constexpr int64_t kRefusedClaimed = 6503;

struct Boards : ::testing::Test {
    SeededGame g{"boards-"};
    zq::test::TestHost rivalHost{"boards-rival-"};
    std::unique_ptr<zq::GameHost> rival;
    std::unique_ptr<zq::GameScreens> rivalScreens;

    void SetUp() override {
        ASSERT_TRUE(g.harness.start()) << g.harness.logTail();
        g.harness.server().setKeepAliveInterval(86400);
        ASSERT_TRUE(g.harness.server().editWorld([](nlohmann::json& w) {
            // Gives the rival's user an account, so that the second client can log in as that
            // player further down.
            w["accounts"].push_back({{"account", 1003}, {"login_key", "standin-1003"}, {"user_id", kCorin}});
        }));
        ASSERT_TRUE(g.startClient());
        g.game().sceneMgr.switchTo("city");
        ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("city_main"); }));
        g.settle();

        rival = std::make_unique<zq::GameHost>(rivalHost.services(), zq::gameWiring());
        ASSERT_TRUE(rival->start());
        other().guideLines.isOpenGuide = false;
        other().guideLines.story = {};
        // The rival's driver is handed frameRival, so the frames it asks for move the rival's
        // client and clock, not the seeded player's.
        rivalScreens = std::make_unique<zq::GameScreens>(other(), [this](double dt) { frameRival(dt); });
        zq::test::skipLoginScreen(other(), [&] { frameRival(1.0 / 60); });
        zq::CommandLineResult parsed = zq::parseCommandLine(
            {"--server", g.harness.address(), "--account", "1003", "--login-key", "standin-1003"});
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        std::optional<bool> told;
        other().wiring()->startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                            [&](bool ok, const zq::Value&) { told = ok; });
        // As told starts empty, this waits for an answer of either kind; the next assertion then
        // tells success from refusal.
        ASSERT_TRUE(both([&] { return told.has_value(); }));
        ASSERT_TRUE(*told) << g.harness.logTail();
    }
    // The screens hold on to the rival's game, so they go before the host that owns it.
    void TearDown() override {
        rivalScreens.reset();
        rival.reset();
    }

    // Usable only between the rival's start in SetUp and the reset in TearDown, since it
    // dereferences the host's game.
    zq::Game& other() { return *rival->game(); }
    void frameRival(double dt) {
        rivalHost.clock->advance(dt);
        rival->frame(dt);
    }
    bool both(const std::function<bool()>& done) {
        return StandinHarness::pumpUntil(done, [&] {
            g.frame(0.05);
            frameRival(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    // Returns a reference to the live state, so a condition that is polled sees each push as it is
    // handled.
    static zq::PushState& push(zq::Game& game) { return game.wiring()->net().noticeApi.state(); }
    nlohmann::json player(int64_t id) {
        const nlohmann::json world = g.harness.server().world();
        for (const auto& [key, p] : world["players"].items())
            if (p["user"]["user_id"] == id) return p;
        return nullptr;
    }
    // Searches the whole tree below root by name and tag, as list items share a name and differ
    // only by tag. It does not stop at the first hit: the last visible match wins. A null root
    // gives nullptr.
    static eng::Node* tagged(eng::Node* root, const char* name, int tag) {
        eng::Node* found = nullptr;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                if (c->getName() == name && c->getTag() == tag && c->isVisible()) found = c.get();
                walk(*c);
            }
        };
        if (root) walk(*root);
        return found;
    }
    // False for a null node too, so a failed tagged() lookup can be passed straight in.
    static bool shownIn(eng::Node* n, const char* name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        return c && c->isVisible();
    }

    // Through the hub, the Brotherhood board and its chest, the step's claim button; true once the rewards
    // show.
    ::testing::AssertionResult claimThroughTheHub(zq::Game& game, zq::ScreenDriver& driver) {
        // Each stage returns its own message, so a failure says how far the claim got. The stages
        // wait through both(), so the other client keeps running.
        auto isShow = [&](const char* p) { return game.pnlMgr.isShow(p); };
        game.funcs.execStreetFuncEvent(zq::FuncType::FuncType_Rank);
        if (!both([&] { return isShow("rankMain"); })) return ::testing::AssertionFailure() << "no hub";
        driver.wait(0.6);
        eng::Node* tile = tagged(driver.find("rankMain"), "pnlRank01", zq::num(zq::RankType::RANK_XDH));
        // This also covers a tile that was not found, so the dereference below is reached only
        // with a real one.
        if (!shownIn(tile, "nodeImgRedPoint_a1"))
            return ::testing::AssertionFailure() << "no dot on the tile";
        driver.tapAt(zq::ScreenDriver::centreOf(*tile->findChildByName("nodeRankImg01")));
        if (!both([&] { return isShow("rankCamp"); })) return ::testing::AssertionFailure() << "no board";
        driver.wait(0.6);
        if (!driver.tap("rankCamp/nodeReward")) return ::testing::AssertionFailure() << "no chest";
        if (!both([&] { return isShow("rankCampPop"); }))
            return ::testing::AssertionFailure() << "no milestones";
        driver.wait(0.6);
        eng::Node* row = tagged(driver.find("rankCampPop"), "pnlRankCampPop", kStepOrder);
        if (!shownIn(row, "nodeBtn01")) return ::testing::AssertionFailure() << "the step cannot be claimed";
        // The list opens at the first claimable step, which may be an earlier one: scroll the step into view.
        eng::Node* list = driver.find("rankCampPop/list");
        // Compares the height of the button's centre with the list's lower and upper edges in
        // world coordinates. A button outside them would be clipped, and a tap there would miss
        // it.
        auto inView = [&] {
            const eng::Vec2 at = zq::ScreenDriver::centreOf(*row->findChildByName("nodeBtn01"));
            const eng::Vec2 bottom = list->convertToWorldSpace({0, 0});
            return at.y > bottom.y && at.y < bottom.y + list->getContentSize().height;
        };
        // Each drag moves the finger 200 up, which brings later steps into view, and then waits
        // for the list to come to rest. Twelve drags are the limit; a missing list skips the loop.
        for (int i = 0; i < 12 && list && !inView(); ++i) {
            const eng::Vec2 from = zq::ScreenDriver::centreOf(*list);
            driver.dragAt(from, {from.x, from.y + 200}, 8);
            driver.wait(0.8);
        }
        driver.tapAt(zq::ScreenDriver::centreOf(*row->findChildByName("nodeBtn01")));
        if (!both([&] { return isShow("commonGet"); })) return ::testing::AssertionFailure() << "no rewards";
        // The row found before the claim is checked again here: the popup has to mark that same
        // step as done, besides the rewards showing.
        if (!shownIn(row, "nodeRightIc")) return ::testing::AssertionFailure() << "the step is not ticked";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Boards, AMilestonePassedIsHeardByBothAndClaimedOnceByEach) {
    ASSERT_EQ(push(g.game()).RankData.size(), 6u) << "the login pushes every board";
    ASSERT_TRUE(both([&] { return push(other()).RankData.size() == 6u; }));
    // Taken before the points change, to show that the step is still ahead; had it been passed
    // already, there would be no new milestone to hear of.
    const int64_t topBefore = push(other()).RankData[kBrotherhood].top_target;
    ASSERT_LT(topBefore, kSeventhStep) << "no generated player reaches the seventh step";

    // The points go 50 past the step, to 30000. The boards must then report the step reached,
    // 29950, as top_target, while my_score is the full 30000.
    const nlohmann::json answer = g.harness.server().control({{"cmd", "board_points"},
                                                              {"user_id", kMe},
                                                              {"category", kBrotherhood},
                                                              {"points", kSeventhStep + 50}});
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    ASSERT_TRUE(both([&] {
        return push(g.game()).RankData[kBrotherhood].top_target == kSeventhStep &&
               push(other()).RankData[kBrotherhood].top_target == kSeventhStep;
    })) << g.harness.logTail();
    EXPECT_TRUE(push(other()).RankData[kBrotherhood].isCan);
    EXPECT_EQ(push(g.game()).RankData[kBrotherhood].my_score, kSeventhStep + 50);

    // The balances are read before either claim, so each player's gain of 50 is measured against
    // their own start.
    const int64_t rivalDiamonds = player(kCorin).value("diamond", 0);
    const int64_t myDiamonds = player(kMe).value("diamond", 0);
    // The rival claims first although the seeded player reached the step, so the check on the
    // first achiever also shows that claiming early does not earn that place.
    ASSERT_TRUE(claimThroughTheHub(other(), rivalScreens->driver())) << g.harness.logTail();
    ASSERT_TRUE(claimThroughTheHub(g.game(), g.driver())) << g.harness.logTail();

    const nlohmann::json me = player(kMe), them = player(kCorin);
    EXPECT_EQ(them.value("diamond", 0), rivalDiamonds + 50);
    EXPECT_EQ(me.value("diamond", 0), myDiamonds + 50);
    for (const nlohmann::json& p : {me, them}) {
        const nlohmann::json claims = p["board_bonused"][std::to_string(kBrotherhood)];
        EXPECT_NE(std::find(claims.begin(), claims.end(), kSeventhStep), claims.end()) << claims.dump();
    }
    // The world's JSON keys boards and steps by strings, hence "3" for the board category and the
    // step turned into text.
    const nlohmann::json first =
        g.harness.server().world()["leader_boards"]["first"]["3"][std::to_string(kSeventhStep)];
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0]["user_id"], kMe) << "the first achiever";

    std::optional<int64_t> again;
    // The second claim goes straight to the API, past the screens, so that the server's answer is
    // what gets tested.
    g.game().apis.UserApi.LeaderBoardAction(
        [&](const zq::RpcRet& ret, const zq::Value&) { again = ret.retcode; }, 5, kBrotherhood, kSeventhStep);
    ASSERT_TRUE(g.pump([&] { return again.has_value(); }));
    EXPECT_EQ(*again, kRefusedClaimed);
    EXPECT_EQ(player(kMe).value("diamond", 0), myDiamonds + 50) << "nothing given twice";
}

TEST_F(Boards, TheRankingPlacesThePlayerAndTheLeaderShowsOnTheHub) {
    // An answer without "ok" counts as false, so a refused command stops the test here.
    ASSERT_TRUE(g.harness.server()
                    .control({{"cmd", "board_points"}, {"user_id", kMe}, {"category", 1}, {"points", 99999}})
                    .value("ok", false));
    std::optional<zq::Value> ranking;
    g.game().apis.UserApi.LeaderBoardAction([&](const zq::RpcRet&, const zq::Value& r) { ranking = r; }, 2,
                                            1);
    ASSERT_TRUE(g.pump([&] { return ranking.has_value(); }));
    EXPECT_EQ(ranking->getInt("my_rank"), 1);
    // The list counts from 1, so get(1) is the top place and has to agree with my_rank.
    EXPECT_EQ(ranking->getTable("list").get(1).getTable("user").getInt("user_id"), kMe);
    EXPECT_LE(ranking->getTable("list").len(), 50);

    g.game().funcs.execStreetFuncEvent(zq::FuncType::FuncType_Rank);
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("rankMain"); }));
    g.driver().wait(0.6);
    eng::Node* tile = tagged(g.driver().find("rankMain"), "pnlRank01", zq::num(zq::RankType::RANK_XJD));
    ASSERT_NE(tile, nullptr);
    auto* leader = dynamic_cast<eng::Text*>(tile->findChildByName("nodeRankName2"));
    ASSERT_NE(leader, nullptr);
    // The hub's leader name is compared with the name in the client's own data, so the test needs
    // no fixed name.
    EXPECT_EQ(leader->getString(), zq::getUserName(g.game().data));
}

}  // namespace
}  // namespace e2e
