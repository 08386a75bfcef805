// Faction tech, bond and tech effect indexes.

#include <gtest/gtest.h>

#include <vector>

#include "IndexWorld.h"

namespace zq {
namespace {

// Checks the faction indexes for techs, bonds and tech effects on literal rows of the mode
// fixtures. Most lookups return a pointer that is null for an unknown key, the bond lookup by hero
// code returns an optional, and the effect lookup returns a list that is empty when nothing
// matches. Calling the tree or bond getter without a faction gives the whole table instead of one
// entry. Each test loads its own world through idx(), which also fills the log that the effect
// test reads.
TEST(IndexTech, TreesTechsAndLevels) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto* tree = idx.getCurTechTreeByForceType(1);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->size(), 2u);
    EXPECT_EQ(tree->at(1), (TechTreeEntry{410902, {5010101, 5010102}}));
    EXPECT_EQ(idx.getCurTechTreeByForceType(4), nullptr);
    EXPECT_EQ(idx.getCurTechTreeByForceType().size(), 2u) << "no faction: every faction";

    ASSERT_NE(idx.getCurTechInfoByTechId(5010201), nullptr);
    EXPECT_EQ(idx.getCurTechInfoByTechId(5010201)->Unlock, 1081882);
    EXPECT_EQ(idx.getCurTechInfoByTechId(5990101), nullptr);

    const auto* l3 = idx.getCurTechLvInfoByTechId(5010101, 3);
    ASSERT_NE(l3, nullptr);
    EXPECT_EQ(l3->Id, 501010103);
    // The same tech answers for level 3 above, so null here comes from the level and not from the
    // tech.
    EXPECT_EQ(idx.getCurTechLvInfoByTechId(5010101, 6), nullptr) << "above the highest level row";
    EXPECT_EQ(idx.getCurTechLvInfoByTechId(5010102, 0), nullptr) << "a tech without level rows";
}

TEST(IndexTech, BondsByFactionAndHeroCode) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto* bonds = idx.getCfgRelationByForce(1);
    ASSERT_NE(bonds, nullptr);
    EXPECT_EQ(bonds->size(), 2u);
    // The key is 2 in a container of two entries, so bonds are found by key, not by a position
    // from zero.
    EXPECT_EQ(bonds->at(2)->Id, 3102);
    EXPECT_EQ(idx.getCfgRelationByForce(4), nullptr);
    EXPECT_EQ(idx.getCfgRelationByForce().size(), 2u);
    // Three hero codes lead to the one bond 3101, so several heroes share an entry.
    for (int64_t code : {177, 179, 116}) EXPECT_EQ(idx.getKingdomPlusIdByHeroCodeId(code), 3101) << code;
    EXPECT_EQ(idx.getKingdomPlusIdByHeroCodeId(0), std::nullopt) << "0 stands for no hero";
    EXPECT_EQ(idx.getKingdomPlusIdByHeroCodeId(999), std::nullopt) << "matches no bond id";
}

TEST(IndexTech, EffectIdsByFactionAndClass) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    struct Case {
        const char* name;
        int64_t force, cls;
        std::vector<int64_t> head;  // the list starts with these
        size_t size;
    };
    const Case cases[] = {
        {"faction 1, class 1: every pair's and faction 1's", 1, 1, {8105, 8101}, 2},
        {"faction 1, class 2 adds its own", 1, 2, {8105, 8101, 8102}, 3},
        {"class 4 of every faction", 1, 4, {8105, 8101, 8109}, 3},
        {"a faction of no tech", 16, 8, {8105}, 1},
        {"class 4 of faction 32", 32, 4, {8105, 8109}, 2},
    };
    for (const Case& c : cases) {
        // The effect ids of both arguments are merged: faction 1 with class 1 gives 8105 and 8101,
        // and class 2 adds 8102.
        const auto& ids = idx.getHeroTechEffectIdTableByHeroForeceAndHeroType(c.force, c.cls);
        // Must come before std::equal, which walks as many ids as head holds and would read past
        // the end of a shorter list.
        ASSERT_EQ(ids.size(), c.size) << c.name;
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), ids.begin())) << c.name;
    }
    const auto& f2 = idx.getHeroTechEffectIdTableByHeroForeceAndHeroType(2, 1);
    EXPECT_EQ(f2.front(), 8105);
    EXPECT_EQ(f2[1], 8106) << "health ids first, in their order";
    EXPECT_EQ(f2.back(), 8318) << "8417 names no faction and 8418 has no row";
    EXPECT_TRUE(idx.getHeroTechEffectIdTableByHeroForeceAndHeroType(3, 1).empty());
    EXPECT_TRUE(idx.getHeroTechEffectIdTableByHeroForeceAndHeroType(1, 3).empty());
    EXPECT_TRUE(w.logged("8418"));
    EXPECT_TRUE(w.logged("8417"));
}

}  // namespace
}  // namespace zq
