// The city drawn offscreen: the street map (page 1) with its locked name plates, and the opening story.

#include "RenderedGame.h"
#include "engine/ui/Text.h"
#include "game/city/CityBg.h"
#include "game/core/Define.h"

namespace zq::test {
namespace {

struct CityShots : RenderedGame {
    CityShots() : RenderedGame("city-shot-") {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) screens->driver().frame();
    }
};

TEST_F(CityShots, TheStreetMapWithItsLockedPlates) {
    // The name bars are frames of the shared sheet, which the login's staged loading puts in the cache.
    ui->frames->addSpriteFramesWithFile("ui/plist/common.plist");
    ASSERT_TRUE(ui->frames->getSpriteFrameByName("image/buildName2.png"));
    game().sceneMgr.switchTo("city");
    frames(10);
    game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
    frames(60);
    auto* map = dynamic_cast<CityBg*>(getCityBg(game().sceneMgr.get()));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isVisible());
    // A locked plate names the stage that opens it.
    bool lockText = false;
    for (const auto& [pos, b] : map->getBuild()->buildings()) {
        auto* name = b->plate() ? dynamic_cast<eng::Text*>(b->plate()->findChildByName("nodeName")) : nullptr;
        if (name && b->plate()->isVisible() && !name->getString().empty()) lockText = true;
    }
    EXPECT_TRUE(lockText);
    eng::PixelImagePtr shot = shoot("city-map.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(distinctColours(*shot), 8u);
    // The tilted ground reaches both edges of the screen all the way up to the top bar: no clear colour
    // shows in wedges beside its far end.
    size_t bare = 0;
    for (int y = 140; y < 1100; ++y)
        for (int x : {0, 4, 8, shot->width - 9, shot->width - 5, shot->width - 1}) {
            const uint8_t* p = shot->at(x, y);
            bare += p[0] < 8 && p[1] < 8 && p[2] < 8;
        }
    EXPECT_EQ(bare, 0u) << "pixels of no ground along the screen's edges";
}

TEST_F(CityShots, TheOpeningStory) {
    game().data.set("user", "born_time", Value(static_cast<int64_t>(game().rules.serverTime())));
    game().sceneMgr.switchTo("city");
    frames(150);
    ASSERT_TRUE(game().pnlMgr.isShow("beginAnim"));
    eng::PixelImagePtr shot = shoot("city-story.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(distinctColours(*shot), 2u);
}

}  // namespace
}  // namespace zq::test
