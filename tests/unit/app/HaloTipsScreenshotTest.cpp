// The camp halo popup drawn by the offscreen renderer for a line-up lighting halos 3, 11 and 12: the
// picture goes to the scratch folder for a look; the checks are that it is not blank, the first rule
// text is drawn, and the lit halo's bonus line is drawn green.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/Text.h"

namespace zq {
namespace {

struct HaloShots : test::RenderedGame {
    HaloShots() : test::RenderedGame("haloshot-") {}
};

TEST_F(HaloShots, LitHaloLineIsDrawnGreen) {
    Value gids = Value::newTable();
    for (int64_t g : {1000100, 1000300, 1010100, 1320200, 1160200, 1160201}) gids.push(Value(g));
    ScreenDriver& s = screens->driver();
    s.open("haloTips", PanelParams(Value::record({{"heroGidTable", gids}, {"isMine", Value(true)}})));
    s.wait(1.0);
    eng::PixelImagePtr image = shoot("haloTips.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 20u) << "not blank";

    auto* rule = dynamic_cast<eng::Text*>(s.find("haloTips/details1"));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->getString(), game().text.lan("上阵同阵营的{1}名头目可以获得强大的属性加成", {Value(3)}));
    EXPECT_GT(pixelsNear(*image, *rule, {255, 214, 102}, 40), 30) << "the rule text is drawn";
    for (const char* lit : {"haloTips/buffL3", "haloTips/buffR3", "haloTips/buffL61"}) {
        eng::Node* line = s.find(lit);
        ASSERT_TRUE(line) << lit;
        EXPECT_GT(pixelsNear(*image, *line, {89, 220, 110}, 40), 10) << lit << " is drawn green";
    }
    EXPECT_LT(pixelsNear(*image, *s.find("haloTips/buffL1"), {89, 220, 110}, 40), 3)
        << "an unlit line is not";
}

}  // namespace
}  // namespace zq
