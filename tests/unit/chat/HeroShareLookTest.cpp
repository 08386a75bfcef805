// The hero share as the chat screens handle it: what the picker writes from the hero page's parameters (and
// the shared reader takes back), the bubble and preview texts and the hero page's parameters.

#include <gtest/gtest.h>

#include "game/chat/HeroShareLook.h"

namespace zq {
namespace {

// One equipment slot in the shape the writer reads: slot(701, 5) becomes the pair "701,5" in the
// text.
Value slot(int64_t gid, int64_t level) {
    return Value::record({{"gid", Value(gid)}, {"level", Value(level)}});
}

TEST(HeroShareLook, WriterFillsEveryPieceAndReaderTakesItBack) {
    struct Case {
        const char* what;
        Value params;
        std::string text;
    };
    // The text is the hero's gid and level, a bar, then four gid,level pairs parted by semicolons.
    // An empty slot is still written as 0,0, because only its position tells which slot a pair
    // belongs to.
    const Case cases[] = {
        {"no equipment", Value::record({{"type", Value(302)}, {"gid", Value(501)}, {"level", Value(45)}}),
         "501,45|0,0;0,0;0,0;0,0"},
        {"slot 1 only",
         Value::record(
             {{"type", Value(302)}, {"gid", Value(501)}, {"level", Value(45)}, {"equip1Info", slot(701, 5)}}),
         "501,45|701,5;0,0;0,0;0,0"},
        {"every slot",
         Value::record({{"type", Value(302)},
                        {"gid", Value(501)},
                        {"level", Value(9)},
                        {"equip1Info", slot(1, 2)},
                        {"equip2Info", slot(3, 4)},
                        {"equip3Info", slot(5, 6)},
                        {"equip4Info", slot(7, 8)}}),
         "501,9|1,2;3,4;5,6;7,8"},
        {"missing and negative values are 0",
         Value::record({{"type", Value(302)},
                        {"gid", Value(501)},
                        {"level", Value(-3)},
                        {"equip2Info", Value::record({{"gid", Value(702)}})}}),
         "501,0|0,0;702,0;0,0;0,0"},
        {"another category", Value::record({{"type", Value(0)}, {"gid", Value(501)}}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(writeHeroShare(c.params), c.text) << c.what;

    auto known = [](int64_t gid) { return gid == 501; };
    // Row 2 is used for its distinct numbers 1 to 8, which would show up a swapped or shifted
    // slot. The index depends on the row order, so a row added above it would break the checks
    // below.
    const auto back = parseHeroShare(writeHeroShare(cases[2].params), known);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gid, 501);
    EXPECT_EQ(back->level, 9);
    // equip counts from 0, so index 3 is what equip4Info wrote.
    EXPECT_EQ(back->equip[3], (std::pair<int64_t, int64_t>{7, 8}));
    EXPECT_EQ(writeHeroShare(*back), "501,9|1,2;3,4;5,6;7,8");
}

TEST(HeroShareLook, BubbleAndPreviewTexts) {
    const HeroShareLook look{.lead = "我分享了", .details = "点击查看详情"};
    EXPECT_EQ(heroShareBubbleText(look, "Ada"), "我分享了 Ada  点击查看详情");
    EXPECT_EQ(heroSharePreview("我分享了", "Ada"), "我分享了 Ada");
    // The byte 0xFF never occurs in UTF-8; it comes out as U+FFFD, whose three bytes are EF BF BD.
    EXPECT_EQ(heroSharePreview("我分享了", "\xff"), "我分享了 \xEF\xBF\xBD") << "names stay plain UTF-8";
    const auto runs = heroShareRuns(look, "Ada", 24);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(*runs[0].str + *runs[1].str + *runs[2].str, heroShareBubbleText(look, "Ada"));
    // Only red is compared, so a name colour that differs from the lead in green or blue alone
    // fails here.
    EXPECT_NE(runs[1].color->r, runs[0].color->r) << "the name stands out";

    HeroShare share{.gid = 501, .level = 45};
    share.equip[0] = {701, 5};
    const Value p = heroShareOpenParams(share, Value::record({{"numPower", Value(10)}}));
    EXPECT_EQ(p.getInt("showIndex"), 1);
    // Lists in a Value count from 1: equip[0] of the struct turns up under key 1 of equipTable,
    // and the three unset slots still count towards its size of 4.
    const Value entry = p.get("showList").get(int64_t{1});
    EXPECT_EQ(entry.getInt("gid"), 501);
    EXPECT_EQ(entry.get("otherData").getInt("level"), 45);
    EXPECT_EQ(entry.get("otherData").get("equipTable").size(), 4u);
    EXPECT_EQ(entry.get("otherData").get("equipTable").get(int64_t{1}).getInt("gid"), 701);
    EXPECT_EQ(entry.get("otherData").get("heroAttribute").getInt("numPower"), 10);
}

}  // namespace
}  // namespace zq
