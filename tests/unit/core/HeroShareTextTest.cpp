// The hero share's text as both ends read it: strict about the hero, lenient about the equipment slots.

#include <gtest/gtest.h>

#include "game/core/HeroShareText.h"

namespace zq {
namespace {

TEST(HeroShareText, ReaderIsStrictAboutTheHeroAndLenientAboutSlots) {
    auto known = [](int64_t gid) { return gid == 501; };
    struct Case {
        const char* text;
        bool opens;
        std::array<std::pair<int64_t, int64_t>, 4> equip;
    };
    const Case cases[] = {
        {"501,45|701,5;0,0;0,0;0,0", true, {{{701, 5}, {0, 0}, {0, 0}, {0, 0}}}},
        {"501,45", true, {}},                                          // no equipment part
        {"501,45|701,5", true, {{{701, 5}, {0, 0}, {0, 0}, {0, 0}}}},  // missing pieces: empty slots
        {"501,45|1,1;2,2;3,3;4,4;5,5;x", true, {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}}},  // extra pieces ignored
        {"501,45|0,9;702,1", true, {{{0, 0}, {702, 1}, {0, 0}, {0, 0}}}},            // gid 0 is an empty slot
        {"501,45|zz;702,1;7 ,1", true, {{{0, 0}, {702, 1}, {0, 0}, {0, 0}}}},  // garbage slots are empty
        {"501,45|2147483648,1", true, {}},                                     // over 32 bits: empty slot
        {"502,45|0,0;0,0;0,0;0,0", false, {}},                                 // no hero row
        {"501,0|0,0;0,0;0,0;0,0", false, {}},                                  // level 0
        {"501|0,0", false, {}},
        {"501,45,1|0,0", false, {}},
        {"0501,45|0,0", true, {}},  // decimal digits: 0501 is 501
        {"+501,45|", false, {}},
        {"501,4294967297|", false, {}},
        {"", false, {}},
        {"\xff\xfe|;;;", false, {}},
    };
    for (const Case& c : cases) {
        const auto share = parseHeroShare(c.text, known);
        ASSERT_EQ(share.has_value(), c.opens) << c.text;
        if (share) {
            EXPECT_EQ(share->equip, c.equip) << c.text;
        }
    }
    EXPECT_EQ(heroShareGid("501,45|"), 501);
    EXPECT_FALSE(heroShareGid("x,45|"));
    EXPECT_FALSE(heroShareGid("99999999999,1|"));
}

TEST(HeroShareText, WriterClampsNegativesAndTheReaderTakesItBack) {
    HeroShare share{.gid = 501, .level = 9};
    share.equip = {{{1, 2}, {-3, 4}, {5, -6}, {7, 8}}};
    EXPECT_EQ(writeHeroShare(share), "501,9|1,2;0,4;5,0;7,8");
    const auto back = parseHeroShare(writeHeroShare(share), [](int64_t gid) { return gid == 501; });
    ASSERT_TRUE(back);
    EXPECT_EQ(back->equip, (std::array<std::pair<int64_t, int64_t>, 4>{{{1, 2}, {0, 0}, {5, 0}, {7, 8}}}))
        << "a slot written with gid 0 reads as empty";
    EXPECT_FALSE(parseHeroShare("501,9|", nullptr)) << "without a hero check nothing reads";
}

}  // namespace
}  // namespace zq
