// The camp halo popup on the screen: lit bonuses green, unlit white and grey icons, mirrored icons for
// the player's own side only, and the shade closing it.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Drives the halo popup inside a running test game: open passes the hero list and, when given, the
// side, then lets the panel settle, and colour and icon read its nodes by path. The one test opens
// it twice, first with a lit lineup on the player's side, then with no heroes and no side, so the
// first popup has to be closed before the second opens.
constexpr eng::Color4B kGreen{89, 220, 110, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};

struct HaloTips : test::ScreenGame {
    void open(std::vector<int64_t> gids, std::optional<bool> isMine) {
        Value list = Value::newTable();
        for (int64_t g : gids) list.push(Value(g));
        Value p = Value::record({{"heroGidTable", list}});
        if (isMine) p.set("isMine", Value(*isMine));
        screen().open("haloTips", PanelParams(p));
        screen().wait(0.5);
    }
    // A missing child, or one that is not a text, is recorded as a failure under its name; the
    // default colour returned then lets the test go on.
    eng::Color4B colour(const std::string& child) {
        auto* t = dynamic_cast<eng::Text*>(screen().find("haloTips/" + child));
        EXPECT_NE(t, nullptr) << child;
        return t ? t->getTextColor() : eng::Color4B{};
    }
    eng::Node& icon(int i) { return *screen().find(fmt::format("haloTips/buffIcon{}", i)); }
};

TEST_F(HaloTips, LitHalosAreGreenAndUnlitIconsGrey) {
    // Three of camp 1 and a wildcard make halo 3; two shadows light 11 and 12.
    open({1000100, 1000300, 1010100, 1320200, 1160200, 1160201}, true);
    for (int i = 1; i <= 4; ++i) {
        const bool lit = i == 3;
        EXPECT_EQ(colour(fmt::format("buffL{}", i)), lit ? kGreen : kWhite) << i;
        EXPECT_EQ(colour(fmt::format("buffR{}", i)), lit ? kGreen : kWhite) << i;
        EXPECT_EQ(icon(i).isGrey(), !lit) << i;
        EXPECT_FLOAT_EQ(icon(i).getScaleX(), -1) << "mirrored for the player's side";
        EXPECT_FALSE(screen().text(fmt::format("haloTips/buffL{}", i)).value_or("").empty());
    }
    // These lines add up, unlike the four camp halos, where only number 3 is lit: two shadows
    // light both the first and the second.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(colour(fmt::format("buffL6{}", i)), i <= 2 ? kGreen : kWhite) << i;
    EXPECT_EQ(screen().text("haloTips/details1"),
              game().text.lan("上阵同阵营的{1}名头目可以获得强大的属性加成", {Value(3)}));
    // rfind from position 0 can match only at the start, so a result of 0 means the label opens
    // with this text.
    EXPECT_EQ(screen()
                  .text("haloTips/buffL61")
                  .value_or("")
                  .rfind(game().text.lan("{1}个以上：{2}", {Value(1), Value("")}), 0),
              0u);

    screen().back();
    screen().wait(0.5);
    // The isMine key is left out altogether here, which the popup has to take as the enemy's side.
    open({}, std::nullopt);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(icon(i).getScaleX(), 1) << "the enemy's icons are unmirrored";
        EXPECT_TRUE(icon(i).isGrey());
        EXPECT_EQ(colour(fmt::format("buffL{}", i)), kWhite);
    }
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(colour(fmt::format("buffL6{}", i)), kWhite);
    screen().tapAt({20, 20});  // the shade outside the box
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("haloTips"));
}

}  // namespace
}  // namespace zq
