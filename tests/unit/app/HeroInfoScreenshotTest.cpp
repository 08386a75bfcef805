// The hero detail page and the skill tooltip drawn by the offscreen renderer: an own hero (name, quality,
// level, attributes, power, the next level's costs against the stock), a gallery hero and a tooltip with
// two bodies, written to the scratch folder for a look and checked for what they show.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/render/Pixels.h"
#include "engine/ui/Text.h"
#include "game/config/HeroCfg.h"

namespace zq {
namespace {

// Draws the hero detail page in two modes and the skill tooltip offscreen, then checks both the
// picture and what the panels show. An own hero and the item stock go into the store first; open()
// then passes the page a hero entry and lets it settle, shoot() draws it, and label() reads the
// texts back. Expected names come from the game's own config and text tables through heroName().
struct HeroInfoShots : test::RenderedGame {
    HeroInfoShots() : test::RenderedGame("heroinfo-shot-") {}
    std::string label(std::string_view path) {
        auto* t = dynamic_cast<eng::Text*>(screens->driver().find(path));
        return t ? t->getString() : "<none>";
    }
    void open(int mode, Value entry) {
        // The page takes a list and a position counted from 1, so a single hero is a one-entry
        // list at index 1.
        screens->driver().open("heroInfo",
                               PanelParams(Value::record({{"heroMode", Value(mode)},
                                                          {"showList", Value::list({std::move(entry)})},
                                                          {"showIndex", Value(1)}})));
        screens->driver().wait(0.5);
    }
    std::string heroName(int64_t gid) {
        return game().text.lan(Value(game().cfgMgr.get_t_kd_cfg_hero_by(gid)->Name));
    }
};

TEST_F(HeroInfoShots, AnOwnHeroWithItsLevelCosts) {
    game().data.set("my_hero", 1,
                    Value::record({{"seqno", Value(1)}, {"gid", Value(1010202)}, {"level", Value(15)}}));
    // The stock feeds the lblHave labels checked below: 25800 of item 1001 is shown as 25K, cut
    // down rather than rounded to 26K, while 500 of item 1002 is shown in full.
    for (auto [item, count] : {std::pair{1001, 25800}, {1002, 500}, {1003, 0}})
        game().data.set("items", item, Value::record({{"gid", Value(item)}, {"cur", Value(count)}}));
    // The entry carries no level, so the 15 expected below has to come from the my_hero record
    // stored above.
    open(1, Value::record({{"seqno", Value(1)}, {"gid", Value(1010202)}}));
    eng::PixelImagePtr image = shoot("heroInfo_own.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
    EXPECT_EQ(label("heroInfo/lblTitle"), heroName(1010202));
    EXPECT_NE(label("heroInfo/lblHeroQuality"), "");
    EXPECT_EQ(label("heroInfo/lblCurLevel1"), "15");
    for (const char* attr : {"lblAttriNum01", "lblAttriNum02", "lblAttriNum03", "lblPowerNum"})
        EXPECT_NE(label(std::string("heroInfo/") + attr), "") << attr;
    EXPECT_EQ(label("heroInfo/lblCost4"), "2850/");
    EXPECT_EQ(label("heroInfo/lblHave4"), "25K");
    EXPECT_EQ(label("heroInfo/lblCost5"), "765/");
    EXPECT_EQ(label("heroInfo/lblHave5"), "500");
}

TEST_F(HeroInfoShots, AGalleryHeroAtItsTiersMaximum) {
    // Neither the entry nor this test gives a level, so the page itself has to arrive at the 111
    // expected below.
    open(2, Value::record({{"gid", Value(1010103)}}));
    eng::PixelImagePtr image = shoot("heroInfo_gallery.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
    EXPECT_EQ(label("heroInfo/lblTitle"), heroName(1010103));
    EXPECT_EQ(label("heroInfo/lblCurLevel1"), "111");
    EXPECT_TRUE(screens->driver().visible("heroInfo/btnTest"));
    EXPECT_FALSE(screens->driver().visible("heroInfo/nodeEquip01"));
}

TEST_F(HeroInfoShots, ATooltipWithTheNextLevel) {
    screens->driver().open(
        "skillTips", PanelParams(Value::record(
                         {{"skillInfo", Value::record({{"skillId", Value(7010112)}, {"state", Value(0)}})},
                          {"key", Value("SkillActive")},
                          {"heroGid", Value(1010102)},
                          {"heroLevel", Value(90)},
                          {"pos", Value::record({{"x", Value(360.0)}, {"y", Value(500.0)}})}})));
    screens->driver().wait(0.3);
    eng::PixelImagePtr image = shoot("skillTips_two.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 4u) << "not blank";
    EXPECT_TRUE(screens->driver().visible("skillTips/imgLine2")) << "two bodies";
    EXPECT_NE(label("skillTips/lblSkillName").find("Lv.2"), std::string::npos);
}

}  // namespace
}  // namespace zq
