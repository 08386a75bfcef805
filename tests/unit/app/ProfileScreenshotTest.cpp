// The settings menu and the player card drawn by the offscreen renderer: written to the scratch folder for
// a look, and checked to draw their backgrounds and their own labels.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/render/Pixels.h"
#include "engine/ui/Text.h"

namespace zq {
namespace {

struct ProfileShots : test::RenderedGame {
    ProfileShots() : test::RenderedGame("profile-shot-") {}
    std::string label(std::string_view path) {
        auto* t = dynamic_cast<eng::Text*>(screens->driver().find(path));
        return t ? t->getString() : "<none>";
    }
};

TEST_F(ProfileShots, TheSettingsMenuDrawsItsEightEntries) {
    ScreenDriver& s = screens->driver();
    s.open("setMain");
    s.wait(0.5);
    eng::PixelImagePtr image = shoot("setMain.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
    EXPECT_EQ(label("setMain/nodeTitle"), game().text.lan("设置"));
    EXPECT_EQ(label("setMain/version").rfind(game().text.lan("版本") + ": V", 0), 0u);
    for (const char* entry :
         {"language", "sound", "server", "country", "notice", "senior", "clause", "code"}) {
        eng::Node* button = s.find(std::string("setMain/") + entry);
        ASSERT_NE(button, nullptr) << entry;
        // Drawn as the blue tool button of the game's look, not as the page's dark ground.
        int blue = 0;
        for (uint8_t shade : {110, 150, 190, 230})
            blue +=
                pixelsNear(*image, *button,
                           {static_cast<uint8_t>(shade / 2), static_cast<uint8_t>(shade * 3 / 4), shade}, 19);
        EXPECT_GT(blue, 5000) << entry << " is drawn";
    }
}

TEST_F(ProfileShots, ThePlayerCardShowsTheOwnRecord) {
    ScreenDriver& s = screens->driver();
    game().data.setType("user", "user_id", Value(int64_t{42}));
    game().data.setType("user", "usr_point", Value(int64_t{30}));
    s.open(
        "playerMain",
        PanelParams(Value::record({{"user", Value::record({{"user_id", Value(int64_t{42})},
                                                           {"name", Value("Wanderer")},
                                                           {"avatar", Value(int64_t{102})},
                                                           {"usr_lvl", Value(int64_t{3})}})},
                                   {"power", Value::list({Value(int64_t{2210}), Value(int64_t{1630})})}})));
    s.wait(0.5);
    eng::PixelImagePtr image = shoot("playerMain.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
    EXPECT_EQ(label("playerMain/playerName"), "Wanderer");
    EXPECT_EQ(label("playerMain/playerUnion_0"), "ID : 42");
    EXPECT_EQ(label("playerMain/powerNum"), "3,840");
    EXPECT_TRUE(s.visible("playerMain/progBg")) << "the own card shows the experience";
}

}  // namespace
}  // namespace zq
