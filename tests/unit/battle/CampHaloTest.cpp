// Camp halos of a line-up and their five-slot pattern, the node hero requirement and fight-or-save.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/CampHalo.h"
#include "game/core/Define.h"
#include "unit/battle/BattleWorld.h"

namespace zq {
namespace {

using test::BattleWorld;

// One hero configuration id per camp: 1000000 + camp * 100.
int64_t of(int64_t camp) {
    return 1000000 + camp * 100;
}

// Gives each of the six camp values one hero row of Type 2, with the camp in Force. The rules find
// a hero's camp through this table, so the rows must exist before a line-up is evaluated.
struct Halo : ::testing::Test {
    BattleWorld w;
    Halo() {
        std::vector<nlohmann::json> rows;
        for (int64_t camp : {1, 2, 4, 8, 16, 32})
            rows.push_back({{"Id", of(camp)}, {"Force", camp}, {"Type", 2}});
        w.rowList("t_kd_cfg_hero", rows);
    }
    // Expands pairs of camp and count: {{1, 3}, {2, 2}} becomes three times 1000100 and then twice
    // 1000200.
    std::vector<int64_t> lineup(std::initializer_list<std::pair<int64_t, int>> camps) {
        std::vector<int64_t> ids;
        for (auto [camp, n] : camps) ids.insert(ids.end(), static_cast<size_t>(n), of(camp));
        return ids;
    }
    std::vector<int64_t> litOf(const HaloState& s) {
        std::vector<int64_t> lit;
        for (auto [halo, on] : s)
            if (on) lit.push_back(halo);
        return lit;
    }
};

// In these cases camp 32 joins another camp's group: two of camp 1, two of camp 2 and one of camp
// 32 count as three and two, which lights halo 2. Camp 16 counts apart, n heroes lighting halos 11
// to 10 + n. In the pattern 3 marks the main group, 2 the pair beside it, 1 a camp 16 hero and 0
// an unlit slot.
TEST_F(Halo, EveryPattern) {
    struct Case {
        std::vector<int64_t> ids;
        std::vector<int64_t> lit;
        std::vector<int64_t> pattern;
    } cases[] = {
        {lineup({{1, 3}, {2, 2}}), {2}, {3, 3, 3, 2, 2}},
        {lineup({{1, 2}, {2, 2}, {32, 1}}), {2}, {3, 3, 3, 2, 2}},
        {lineup({{1, 3}, {16, 2}}), {1, 11, 12}, {3, 3, 3, 1, 1}},
        {lineup({{1, 3}, {2, 1}, {16, 1}}), {1, 11}, {3, 3, 3, 1, 0}},
        {lineup({{1, 3}}), {1}, {3, 3, 3, 0, 0}},
        {lineup({{1, 3}, {2, 1}}), {1}, {3, 3, 3, 0, 0}},
        {lineup({{1, 2}, {32, 2}, {16, 1}}), {3, 11}, {3, 3, 3, 3, 1}},
        {lineup({{4, 4}}), {3}, {3, 3, 3, 3, 0}},
        {lineup({{32, 5}}), {4}, {3, 3, 3, 3, 3}},
        {lineup({{8, 4}, {32, 1}}), {4}, {3, 3, 3, 3, 3}},
        {lineup({{1, 1}, {2, 1}, {4, 1}, {8, 1}, {16, 1}}), {11}, {1, 0, 0, 0, 0}},
        {lineup({{1, 2}, {2, 2}, {16, 1}}), {11}, {1, 0, 0, 0, 0}},
        {lineup({{16, 5}}), {11, 12, 13, 14, 15}, {1, 1, 1, 1, 1}},
        {lineup({{16, 3}, {1, 2}}), {11, 12, 13}, {1, 1, 1, 0, 0}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        const HaloTable t = getHaloStateTable(w.ctx, c.ids);
        EXPECT_EQ(litOf(t.state), c.lit) << ::testing::PrintToString(c.ids);
        EXPECT_EQ(getHaloFormatData(&t.state, t.counts), c.pattern) << ::testing::PrintToString(c.ids);
    }
}

// An empty line-up has no counts but still all nine halo entries, each unlit. Once a known hero is
// present, all six camps are listed, with zeros. The unknown id appears twice but is logged once
// and does not disturb the count of three.
TEST_F(Halo, CountsAndBadIds) {
    const HaloTable empty = getHaloStateTable(w.ctx, {});
    EXPECT_TRUE(empty.counts.empty());
    EXPECT_EQ(empty.state.size(), 9u);
    const HaloTable t = getHaloStateTable(w.ctx, {of(1), of(1), 4242, 4242, of(1)});
    EXPECT_EQ(t.counts, (CampCounts{{1, 3}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {32, 0}}));
    EXPECT_EQ(litOf(t.state), (std::vector<int64_t>{1})) << "an id without a row is in no camp";
    EXPECT_EQ(std::count_if(w.logs.begin(), w.logs.end(),
                            [](const std::string& l) { return l.find("no row 4242") != std::string::npos; }),
              1)
        << "logged once";
    EXPECT_TRUE(getHaloFormatData(nullptr, t.counts).empty()) << "no state: all unlit";
    // The slots for camp 16 come from the counts, so they are filled even without a state.
    EXPECT_EQ(getHaloFormatData(nullptr, CampCounts{{16, 2}}), (std::vector<int64_t>{1, 1, 0, 0, 0}));
}

// The five needs are minimum level, maximum level, camp mask, hero type and minimum power; zero
// means no limit. Mask 3 admits camp 2 (3 & 2 = 2) but not camp 4 (3 & 4 = 0). Power 500 meets 500
// and misses 501. An empty list asks nothing, yet a mercenary or a seqno without a hero row still
// gets 0. A list of any other length is refused and logged.
TEST_F(Halo, NodeNeed) {
    w.hero(1, of(2), 12, 500);
    w.hero(2, of(4), 12, 500);
    w.hero(3, of(2), 60, 500);
    struct Case {
        int64_t seqno;
        std::vector<int64_t> need;
        int ok;
    } cases[] = {
        {1, {10, 0, 3, 0, 0}, 1},
        {2, {10, 0, 3, 0, 0}, 0},
        {3, {0, 50, 0, 0, 0}, 0},
        {1, {13, 0, 0, 0, 0}, 0},
        {1, {0, 0, 0, 1, 0}, 0},
        {1, {0, 0, 0, 2, 500}, 1},
        {1, {0, 0, 0, 0, 501}, 0},
        {1, {}, 1},
        {MercenaryHeroMinSeqno + 1, {}, 0},
        {9, {}, 0},
        {1, {10, 0, 3}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getNumEnoughGoToBattle(w.ctx, c.seqno, c.need), c.ok)
            << c.seqno << " " << ::testing::PrintToString(c.need);
    EXPECT_TRUE(w.logged("node hero need of length: no row 3"));
}

// The result is 1 or 2, never a plain yes or no in these cases. Both count as true, so a caller
// has to compare the number.
TEST_F(Halo, FightOrSave) {
    for (TeamType t : {TeamType::TeamTypeArenaDef, TeamType::TeamTypeMain, TeamType::TeamTypeMatch1,
                       TeamType::TeamTypeMatch2, TeamType::TeamTypeMatch3})
        EXPECT_EQ(isAttackBattleByType(num(t)), 2) << num(t);
    for (TeamType t : {TeamType::TeamTypeArenaAtk, TeamType::TeamTypeTeamHangup, TeamType::TeamTypeBlock,
                       TeamType::TeamTypePillageBoss})
        EXPECT_EQ(isAttackBattleByType(num(t)), 1) << num(t);
}

}  // namespace
}  // namespace zq
