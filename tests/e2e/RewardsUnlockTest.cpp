// Rewards and the unlock rule against the stand-in: gifts the server grants arrive as a drop push, show in
// the obtained-items popup, move the store and the top bar, and stay in the saved world; a function shut at
// the seeded player's node toasts its stage, and opens once the world has moved clr_node and the client
// has logged in again.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "game/rules/FuncUnlock.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(RewardsOnTheStandin, GrantedGiftsShowInCommonGetAndStay) {
    SeededGame seeded("e2e-rewards-grant");
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    game.sceneMgr.switchTo("city");
    seeded.screens->driver().wait(0.2);
    const json answer = seeded.harness.server().control(
        {{"cmd", "grant"}, {"user_id", kMe}, {"gifts", {{2, 0, 250}, {1, 1002, 7}}}});
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    ASSERT_TRUE(seeded.pump([&] { return game.pnlMgr.isShow("commonGet"); })) << seeded.harness.logTail();
    EXPECT_EQ(zq::getUserDiamond(game.data), 1750);
    EXPECT_EQ(zq::getItemNum(game.data, 1002), 1507);
    auto* diamonds = dynamic_cast<eng::Text*>(seeded.screens->driver().find("street2/lblDiamond_t"));
    ASSERT_NE(diamonds, nullptr);
    EXPECT_EQ(diamonds->getString(), "1,750");
    const json world = seeded.harness.server().world();
    const json& player = world["players"][std::to_string(kMe)];
    EXPECT_EQ(player["diamond"], 1750) << "the world keeps the grant";
    seeded.screens->driver().wait(1.2);
    seeded.screens->driver().back();
    seeded.screens->driver().wait(0.5);
    EXPECT_FALSE(game.pnlMgr.isShow("commonGet"));
}

TEST(UnlockOnTheStandin, ASummonShutAtTheSeedNodeOpensAfterTheNodeIsCleared) {
    SeededGame seeded("e2e-unlock-summon");
    ASSERT_TRUE(seeded.start());
    {
        zq::Game& game = seeded.game();
        EXPECT_FALSE(zq::isUnlock_FuncType(game.rules, zq::FuncType::FuncType_Summon));
        game.funcs.clickFuncTypeButton(zq::FuncType::FuncType_Summon);
        seeded.screens->driver().wait(0.1);
        ASSERT_TRUE(game.tipsMgr.centerTips());
    }
    ASSERT_TRUE(seeded.harness.server().editWorld(
        [](json& world) { world["players"][std::to_string(kMe)]["block"]["clr_node"] = 1010981; }));
    // The client logs in again from the start.
    seeded.screens.reset();
    seeded.gameHost.reset();
    seeded.gameHost = std::make_unique<zq::GameHost>(seeded.host.services(), zq::gameWiring());
    ASSERT_TRUE(seeded.gameHost->start());
    seeded.screens = std::make_unique<zq::GameScreens>(seeded.game(), [&](double dt) { seeded.frame(dt); });
    zq::CommandLineResult parsed = zq::parseCommandLine(
        {"--server", seeded.harness.address(), "--account", "1001", "--login-key", "standin-1001"});
    ASSERT_TRUE(parsed.ok());
    std::optional<bool> told;
    seeded.game().wiring()->startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                              [&](bool ok, const zq::Value&) { told = ok; });
    ASSERT_TRUE(seeded.pump([&] { return told.has_value(); }) && *told) << seeded.harness.logTail();
    EXPECT_TRUE(zq::isUnlock_FuncType(seeded.game().rules, zq::FuncType::FuncType_Summon));
}

}  // namespace
}  // namespace e2e
