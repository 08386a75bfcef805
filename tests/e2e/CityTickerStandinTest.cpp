// The city overlay's ticker against the stand-in: a world line added through the control channel is
// pushed to the client and shown on the city page.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/chat/ChatMgr.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(CityTickerOnTheStandin, APushedWorldLineReachesTheTicker) {
    SeededGame seeded("e2e-city-ticker");
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    StandinHarness& harness = seeded.harness;
    zq::GameScreens& screens = *seeded.screens;
    game.sceneMgr.switchTo("city");
    screens.driver().wait(0.2);
    ASSERT_TRUE(seeded.settle()) << harness.logTail();
    game.pnlMgr.showLayerByBottomTag(1);
    screens.driver().wait(0.2);
    (void)game.runtime.otherHandler.call("refresh_city_chatSelectTab", zq::Value(zq::kChatChannelWorld));

    auto label = [&](std::string_view path) -> std::string {
        auto* text = dynamic_cast<eng::Text*>(screens.driver().find(path));
        return text ? text->getString() : std::string("<no ") + std::string(path) + ">";
    };
    const json answer = harness.server().control(
        {{"cmd", "chat"}, {"text", "meet at the docks"}, {"user_id", 77}, {"name", "Bea"}, {"category", 1}});
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    ASSERT_TRUE(seeded.pump([&] { return label("city_main/lblChatMsg") == "meet at the docks"; }))
        << label("city_main/lblChatMsg") << "\n"
        << harness.logTail();
    EXPECT_EQ(label("city_main/lblChatName"), "Bea: ");
}

}  // namespace
}  // namespace e2e
