// The hero-capacity purchase against the stand-in: the seeded player's capacity dialog offers capacity at
// the price list's first element; confirming takes the diamonds on the server and in the top bar, raises
// the purchase count and prices the next offer at the following element; a refusal changes nothing and
// shows only the request layer's toast.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/NotEnoughTips.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(HeroCapacityOnTheStandin, APurchaseTakesDiamondsEverywhereAndARefusalChangesNothing) {
    SeededGame seeded("e2e-hero-capacity");
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    StandinHarness& harness = seeded.harness;
    zq::ScreenDriver& screen = seeded.driver();
    game.sceneMgr.switchTo("city");
    screen.wait(1.0);  // the campaign page the city opens with holds the touch mask while its maps scroll in

    const std::string diamondLabel = "street2/lblDiamond_t";
    auto player = [&] { return harness.server().world()["players"]["10010001"]; };
    auto worldSlots = [&] {
        const json recruit = player().value("recruit", json::object());
        return recruit.is_object() ? recruit.value("ext_slot", 0) : 0;
    };
    auto toast = [&]() -> std::string {
        auto* t = game.tipsMgr.centerTips();
        auto* label = t ? dynamic_cast<eng::Text*>(t->findChildByName("lab_tips")) : nullptr;
        return label ? label->getString() : std::string();
    };
    auto text = [&](const std::string& path) { return screen.text(path).value_or("<no " + path + ">"); };
    auto offer = [&]() -> std::string {
        game.notEnough.showNotEnoughHeroSlotTips();
        screen.wait(0.35);
        const std::vector<std::string> open = game.dialogs.openNames();
        return open.empty() ? std::string() : open.back();
    };
    ASSERT_EQ(text(diamondLabel), "1,500");
    ASSERT_EQ(worldSlots(), 0);

    // Row 52037 prices the purchases 100, 100, 150, ...
    struct Step {
        std::string price;
        int64_t diamondsAfter;
        std::string label;
    };
    const Step steps[] = {{"100", 1400, "1,400"}, {"100", 1300, "1,300"}};
    int slots = 0;
    for (const Step& s : steps) {
        const std::string dialog = offer();
        ASSERT_FALSE(dialog.empty());
        EXPECT_EQ(text(dialog + "/lblPrice"), s.price);
        ASSERT_TRUE(screen.tap(dialog + "/btnConfirm"));
        ASSERT_TRUE(seeded.pump([&] { return zq::getUserDiamond(game.data) == s.diamondsAfter; }))
            << harness.logTail();
        ++slots;
        EXPECT_EQ(player()["diamond"], s.diamondsAfter);
        EXPECT_EQ(worldSlots(), slots);
        EXPECT_EQ(game.data.get("recruit", "ext_slot").asInt(-1), slots) << "the store took the count";
        EXPECT_EQ(text(diamondLabel), s.label);
        EXPECT_EQ(toast(), game.text.lan("购买成功"));
        game.tipsMgr.clear();
    }
    std::string third = offer();
    EXPECT_EQ(text(third + "/lblPrice"), "150") << "the next element of the list";

    // The server's diamonds fall short while the client still shows 1,300: the server refuses.
    const json set =
        harness.server().control({{"cmd", "set_diamond"}, {"user_id", 10010001}, {"diamond", 120}});
    ASSERT_TRUE(set.value("ok", false)) << set.dump();
    ASSERT_TRUE(screen.tap(third + "/btnConfirm"));
    ASSERT_TRUE(seeded.pump([&] { return !toast().empty(); })) << harness.logTail();
    EXPECT_NE(toast(), game.text.lan("购买成功")) << "only the request layer's toast";
    screen.wait(0.5);
    EXPECT_EQ(player()["diamond"], 120);
    EXPECT_EQ(worldSlots(), 2);
    EXPECT_EQ(zq::getUserDiamond(game.data), 1300);
    EXPECT_EQ(game.data.get("recruit", "ext_slot").asInt(-1), 2);
    EXPECT_EQ(text(diamondLabel), "1,300");
    EXPECT_TRUE(game.dialogs.openNames().empty());
}

}  // namespace
}  // namespace e2e
