// Team halos, bond effects, gallery lists and faction leaders over the hero fixture world.

#include "game/config/FactionCfg.h"

#include <gtest/gtest.h>

#include <vector>

#include "HeroCfgWorld.h"

namespace zq {
namespace {

// Checks which halos a lineup activates, what a bond level grants, and the order and content of
// the gallery, wish, avatar and leader lists. Halos are matched first from bare faction values and
// then from hero ids, whose factions are read from the catalogue. The list functions return row
// pointers, which codes() and rowIds reduce to plain numbers so that one comparison covers both
// content and order. Where log lines are counted, a new HeroCfgWorld keeps the count to the calls
// under test.
TEST(FactionCfg, HalosOfALineup) {
    struct Case {
        const char* name;
        std::vector<int64_t> factions;
        std::vector<int64_t> halos;
    };
    // Main factions give at most one halo, the best match: 1 for three alike, 2 for three and two,
    // 3 for four, 4 for five. A mercenary (32) counts towards whichever faction helps, so 1, 1, 2,
    // 2, 32 becomes three and two. Shadows (16) are counted apart and their halos add up, one for
    // each shadow from 11 on: three shadows give 11, 12, 13, and four of faction 4 with one shadow
    // give 3 and 11.
    const Case cases[] = {
        {"three of 1, a mercenary and one of 2 make four of one faction", {1, 1, 1, 32, 2}, {3}},
        {"three of 1 and two of 2", {1, 1, 1, 2, 2}, {2}},
        {"three of 1, one of 2, one of 4", {1, 1, 1, 2, 4}, {1}},
        {"a mercenary completes the three of a pair", {1, 1, 2, 2, 32}, {2}},
        {"five mercenaries are five of one faction", {32, 32, 32, 32, 32}, {4}},
        {"five of one main faction", {8, 8, 8, 8, 8}, {4}},
        {"five shadows: halos 11 to 15 only", {16, 16, 16, 16, 16}, {11, 12, 13, 14, 15}},
        {"shadows never join a main faction", {16, 16, 16, 1, 1}, {11, 12, 13}},
        {"four of one faction and a shadow", {4, 4, 4, 4, 16}, {3, 11}},
        {"no three of a kind", {1, 1, 2, 2, 4}, {}},
        {"an empty lineup", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(activeHalos(c.factions), c.halos) << c.name;
}

TEST(FactionCfg, HalosOfHeroIdsReadTheirFactions) {
    HeroCfgWorld w;
    // Factions 1, 1, 1, 2, 32.
    const std::vector<int64_t> ids = {1010200, 1011602, 1011603, 1020403, 1320415};
    // The mercenary joins the three of faction 1 and makes four, hence halo 3.
    EXPECT_EQ(activeHalosOfHeroes(w.cfg, w.log, ids), (std::vector<int64_t>{3}));
    EXPECT_TRUE(w.lines.empty());

    // Id 1234567 has no row and takes no part, which leaves factions 1, 1, 1, 2: three alike, halo
    // 1. An unknown hero does not void the rest of the lineup.
    const std::vector<int64_t> withUnknown = {1010200, 1011602, 1011603, 1234567, 1020403};
    EXPECT_EQ(activeHalosOfHeroes(w.cfg, w.log, withUnknown), (std::vector<int64_t>{1}));
    EXPECT_EQ(w.lines.size(), 1u) << "the unknown hero is left out, logged once";

    const auto* halo = w.cfg.get_t_kd_cfg_halo_by(3);
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->Effect, (std::vector<std::vector<int64_t>>{{9302, 150}, {9301, 200}}));
}

TEST(FactionCfg, BondLevelGrantsItsTiers) {
    using E = std::vector<std::vector<int64_t>>;
    struct Case {
        const char* name;
        int64_t bond, level;
        E want;
    };
    // Tiers are appended in order and not merged. At level 3 effect 9601 is listed twice, as 1500
    // from the first tier and 3000 from the third, so code reading the list must not expect unique
    // effect ids.
    const Case cases[] = {
        {"level 0 grants nothing", 3102, 0, {}},
        {"level 1 grants Effect3", 3102, 1, {{9601, 1500}, {9602, 10}}},
        {"level 2 adds Effect6", 3102, 2, {{9601, 1500}, {9602, 10}, {9603, 200}, {9604, 50}}},
        {"level 3 adds Effect8",
         3102,
         3,
         {{9601, 1500},
          {9602, 10},
          {9603, 200},
          {9604, 50},
          {9601, 3000},
          {9605, 50},
          {9602, 100},
          {9606, 100}}},
        {"levels above 3 grant no more",
         3102,
         7,
         {{9601, 1500},
          {9602, 10},
          {9603, 200},
          {9604, 50},
          {9601, 3000},
          {9605, 50},
          {9602, 100},
          {9606, 100}}},
    };
    for (const auto& c : cases) {
        HeroCfgWorld w;
        EXPECT_EQ(relationEffects(w.cfg, w.log, c.bond, c.level), c.want) << c.name;
    }
    // A bond without a row gives an empty list, as level 0 does; the logged line is what tells the
    // two apart.
    HeroCfgWorld w;
    EXPECT_TRUE(relationEffects(w.cfg, w.log, 3999, 2).empty());
    EXPECT_EQ(w.lines.size(), 1u);
}

// Keeps the order of the rows, so comparing the result also checks how the list was sorted.
std::vector<int64_t> codes(const std::vector<const GalleryRow*>& rows) {
    std::vector<int64_t> out;
    for (const auto* r : rows) out.push_back(r->Code);
    return out;
}

TEST(FactionCfg, GalleryPageOrdersFactions32_16_1_2_8_4) {
    HeroCfgWorld w;
    const auto page = rowIds(galleryPage(w.cfg));
    ASSERT_EQ(page.size(), 52u);
    // Two entries of faction 32 and two of faction 16 fill places 0 to 3, which is why faction 1
    // is looked for at index 4 below.
    EXPECT_EQ(std::vector<int64_t>(page.begin(), page.begin() + 4), (std::vector<int64_t>{51, 52, 49, 50}));
    std::vector<int64_t> factionRuns;
    // A value is added only when the faction changes from the row before. A faction split into two
    // runs would therefore appear twice and fail the comparison.
    for (const auto* r : galleryPage(w.cfg))
        if (factionRuns.empty() || factionRuns.back() != r->Force) factionRuns.push_back(r->Force);
    EXPECT_EQ(factionRuns, (std::vector<int64_t>{32, 16, 1, 2, 8, 4}))
        << "each faction in one run, in this order";
    EXPECT_EQ(page[4], 10) << "faction 1 starts at its lowest Order, 60193";
    EXPECT_EQ(page[15], 42) << "and ends with the special heroes at 100197 and 100198";
}

TEST(FactionCfg, FreeHeroPickAndWishLists) {
    HeroCfgWorld w;
    EXPECT_EQ(codes(freeHeroPick(w.cfg, 8)), (std::vector<int64_t>{818, 814, 802, 877, 810, 804, 806}));
    // Faction 0 asks for all four main factions. With seven entries in each, indexes 14 and 21 are
    // where the third and fourth groups begin.
    const auto all = freeHeroPick(w.cfg, 0);
    ASSERT_EQ(all.size(), 28u) << "seven entries of each main faction";
    EXPECT_EQ(all[14]->Force, 8) << "faction 8 before faction 4 when all are listed";
    EXPECT_EQ(all[21]->Force, 4);

    const auto wish = galleryWishList(w.cfg, 1);
    // Faction 1 fills places 4 to 15 of the gallery page, twelve entries; without the two special
    // heroes ten remain.
    ASSERT_EQ(wish.size(), 10u) << "the special heroes 197 and 198 are offered nowhere";
    EXPECT_EQ(wish.front()->Code, 118);
    EXPECT_EQ(wish.back()->Code, 177);
    EXPECT_EQ(wish.back()->List, 1017704) << "the wished hero is the List tier";
    // Faction 16 does have gallery entries, 49 and 50 as checked below, but none of them can be
    // wished for. Faction 0 gives 4 * 10 = 40.
    EXPECT_TRUE(galleryWishList(w.cfg, 16).empty());
    EXPECT_EQ(galleryWishList(w.cfg, 0).size(), 40u);

    EXPECT_EQ(rowIds(galleryOfFaction(w.cfg, 16)), (std::vector<int64_t>{49, 50}));
}

TEST(FactionCfg, AvatarsAndLeaders) {
    HeroCfgWorld w;
    EXPECT_EQ(codes(avatarList(w.cfg, {})), (std::vector<int64_t>{202})) << "202 is always available";
    const std::vector<int64_t> obtained = {102, 3204};
    // Code 202 is not in the obtained list; it is put in its place between the two codes that are,
    // not at the front.
    EXPECT_EQ(codes(avatarList(w.cfg, obtained)), (std::vector<int64_t>{102, 202, 3204}));

    std::vector<int64_t> leaders;
    for (const auto* r : leaderList(w.cfg, w.log, 1, obtained)) leaders.push_back(r->Id);
    EXPECT_EQ(leaders, (std::vector<int64_t>{3, 1, 2, 4})) << "the obtained line 102 first, then by Order";
    // This stands before the faction 2 call, so the log is not checked for that one. A faction
    // without leaders gives an empty list.
    EXPECT_TRUE(w.lines.empty());
    EXPECT_TRUE(leaderList(w.cfg, w.log, 2, obtained).empty());
}

}  // namespace
}  // namespace zq
