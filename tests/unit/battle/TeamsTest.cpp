// Team kinds, device-kept line-ups (own heroes, the labyrinth roster, soldier slots), the team queries
// over server and device teams, and the main team with its top-up.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/core/Define.h"
#include "game/rules/TeamPos.h"
#include "unit/battle/BattleIds.h"
#include "unit/battle/BattleWorld.h"

namespace zq {
namespace {

using test::BattleWorld;

using test::kArenaAtk;
using test::kArenaDef;
using test::kBlock;
using test::kHangup;
using test::kLabyrinth;
using test::kLabyrinthBoss;
using test::kMain;
using test::kSoldier;
using test::kTower;

// Fixture for the team rules. GoogleTest builds a new one for each test, so heroes, saved line-ups
// and server rows from one test never reach the next; only the hero table below is shared. Tests
// name table rows by Id in w.hero, so two held heroes such as 1000100 and 1000101 are different
// tiers with the same Code.
struct Teams : ::testing::Test {
    BattleWorld w;
    Teams() {
        // Codes 1 to 6; code 1 has two tiers.
        w.rows("t_kd_cfg_hero", {{{"Id", 1000100}, {"Code", 1}, {"Star", 1}, {"Order", 1}},
                                 {{"Id", 1000101}, {"Code", 1}, {"Star", 2}, {"Order", 1}},
                                 {{"Id", 1000200}, {"Code", 2}, {"Star", 1}, {"Order", 2}},
                                 {{"Id", 1000300}, {"Code", 3}, {"Star", 1}, {"Order", 3}},
                                 {{"Id", 1000400}, {"Code", 4}, {"Star", 1}, {"Order", 4}},
                                 {{"Id", 1000500}, {"Code", 5}, {"Star", 3}, {"Order", 5}},
                                 {{"Id", 1000600}, {"Code", 6}, {"Star", 1}, {"Order", 6}}});
    }
    // Puts a team where the server's data would be, in contrast to setClientTeamData, which saves
    // on the device. `members` is raw JSON array text spliced in unquoted, so it must be valid
    // JSON; the doubled braces are fmt's escape for literal ones.
    void serverTeam(int64_t type, std::string_view members) {
        w.set("teams", type, fmt::format(R"({{"team": {}, "team_heros": {}}})", type, members));
    }
};

// The kind decides where the other queries look for a team, so a wrong entry here would send reads
// and saves to the wrong store. An unknown type such as 999 yields None instead of falling into a
// neighbouring kind.
TEST_F(Teams, KindsComeFromTheTableNotTheNumber) {
    EXPECT_EQ(teamKindOf(kArenaAtk), TeamKind::DeviceFight) << "2 sits among the standing numbers";
    EXPECT_EQ(teamKindOf(kArenaDef), TeamKind::Standing);
    EXPECT_EQ(teamKindOf(kMain), TeamKind::Standing);
    EXPECT_EQ(teamKindOf(kHangup), TeamKind::ServerIdle);
    EXPECT_EQ(teamKindOf(kLabyrinthBoss), TeamKind::DeviceFight);
    EXPECT_EQ(teamKindOf(999), TeamKind::None);
}

TEST_F(Teams, DeviceTeamKeepsOnlyHeldOwnHeroes) {
    EXPECT_TRUE(getClientTeamData(w.ctx, w.settings, kBlock).team.empty()) << "never saved";
    EXPECT_EQ(getHeroNumByTeamType(w.ctx, w.settings, kBlock), 0);
    EXPECT_EQ(getTeamPower(w.ctx, w.settings, kBlock), 0);

    w.hero(1, 1000100, 10, 100);
    w.hero(2, 1000200, 10, 200);
    w.hero(3, 1000300, 10, 300);
    // Position 5 holds a number above the mercenary base, which no held hero has. The save accepts
    // it; filtering happens on reading.
    setClientTeamData(w.settings, kBlock, TeamPosMap{{1, 1}, {2, 2}, {3, 3}, {5, MercenaryHeroMinSeqno + 7}});
    EXPECT_EQ(w.kv->getIntegerForKey("42_teamData_1000001_3"), 3) << "per-user key";
    // The default of -9 tells a stored 0 from a missing key. Position 4 is absent from the saved
    // map, so reading 0 proves that the save also clears positions it was not given; otherwise a
    // hero from an earlier save could linger there.
    EXPECT_EQ(w.kv->getIntegerForKey("42_teamData_1000001_4", -9), 0) << "every position written";
    w.store.setType("my_hero", KeyRef(int64_t{2}), Value(), true);  // dismissed since the save

    const TeamPosMap team = getTeamPosDataByTeamType(w.ctx, w.settings, kBlock);
    EXPECT_EQ(team, (TeamPosMap{{1, 1}, {3, 3}})) << "dismissed and borrowed heroes are dropped";
    EXPECT_EQ(getHeroNumByTeamType(w.ctx, w.settings, kBlock), 2);
    // Heroes 1 and 3 remain, 100 + 300 = 400; the dismissed hero's 200 and the borrowed entry add
    // nothing.
    EXPECT_EQ(getTeamPower(w.ctx, w.settings, kBlock), 400);
    EXPECT_TRUE(getTeamPosDataByTeamType(w.ctx, w.settings, kTower).empty()) << "types are kept apart";

    setClientTeamData(w.settings, kArenaAtk, TeamPosMap{{2, 3}});
    EXPECT_EQ(getTeamPosDataByTeamType(w.ctx, w.settings, kArenaAtk), (TeamPosMap{{2, 3}}))
        << "the arena attack team is kept on the device";

    setClientTeamData(w.settings, kArenaDef, TeamPosMap{{1, 1}});
    EXPECT_FALSE(w.kv->hasKey("42_teamData_1_1")) << "a server type writes nothing";
}

// In the roster rows an owner of 0 makes gid the number of an own hero, while an owner of 1 makes
// it a hero table Id. A saved member with owner 1 names the roster slot instead, so slot 3 and own
// hero 3 can stand in one team without being confused.
TEST_F(Teams, LabyrinthTeamFollowsTheRoster) {
    w.hero(1, 1000100);
    w.hero(2, 1000200);
    w.hero(3, 1000300);
    w.hero(4, 1000400);
    w.set("my_pillage_hero", 1, R"({"slot": 1, "owner": 0, "gid": 1, "cur_hp": 50})");
    w.set("my_pillage_hero", 2, R"({"slot": 2, "owner": 0, "gid": 2, "cur_hp": 0})");
    w.set("my_pillage_hero", 3, R"({"slot": 3, "owner": 1, "gid": 1000500, "cur_hp": 80})");
    w.set("my_pillage_hero", 4, R"({"slot": 4, "owner": 1, "gid": 1000600, "cur_hp": 0})");
    // Saved under the boss type's partner: both labyrinth fights share one team.
    setClientTeamData(w.settings, kLabyrinth,
                      std::vector<TeamMember>{{.position = 1, .seqno = 1, .owner = 0},
                                              {.position = 2, .seqno = 2, .owner = 0},
                                              {.position = 3, .seqno = 3, .owner = 1},
                                              {.position = 4, .seqno = 4, .owner = 1},
                                              {.position = 5, .seqno = 3, .owner = 0}});
    // Recruits are stored as slot plus a base, which is how a reader separates them from own
    // heroes when only one integer is kept per position.
    EXPECT_EQ(w.kv->getIntegerForKey("42_teamData_1000008_3"), PillageHeroMinSeqno + 3);
    // Saves the same five again with a sixth entry. Hero 4 is held and outside the roster, just
    // like hero 3 at position 5, yet it is missing from the expected team because position 6 lies
    // past the five fighting places.
    setClientTeamData(w.settings, kLabyrinth,
                      std::vector<TeamMember>{{.position = 1, .seqno = 1, .owner = 0},
                                              {.position = 2, .seqno = 2, .owner = 0},
                                              {.position = 3, .seqno = 3, .owner = 1},
                                              {.position = 4, .seqno = 4, .owner = 1},
                                              {.position = 5, .seqno = 3, .owner = 0},
                                              {.position = 6, .seqno = 4, .owner = 0}});
    // Traced by position: 1 has 50 health and stays, 2 has 0 and goes, 3 is a recruit with 80 and
    // stays, 4 is a recruit with 0 and goes, 5 has no roster row and stays because it is held.
    const TeamPosMap expected{{1, 1}, {3, PillageHeroMinSeqno + 3}, {5, 3}};
    EXPECT_EQ(getClientTeamData(w.ctx, w.settings, kLabyrinthBoss).team, expected)
        << "fallen own hero and fallen recruit dropped; an own hero outside the roster kept while owned";
    // Removes recruit slot 3 and own hero 3 after the save. The stored numbers are unchanged, so
    // the shorter team shows that membership is checked again on each read.
    w.store.setType("my_pillage_hero", KeyRef(int64_t{3}), Value(), true);
    w.store.setType("my_hero", KeyRef(int64_t{3}), Value(), true);
    EXPECT_EQ(getClientTeamData(w.ctx, w.settings, kLabyrinth).team, (TeamPosMap{{1, 1}}))
        << "a recruit who left the roster and a hero no longer owned are dropped";
}

// A soldier line-up reads as four slots, with {-1, 0} for an empty one. In a save, nullopt means
// "leave this slot alone", which differs from {-1, 0}, "empty it".
TEST_F(Teams, SoldierSlotsKeepWhatNoRecordNames) {
    EXPECT_EQ(getClientTeamData(w.ctx, w.settings, kSoldier).soldiers,
              (std::vector<SoldierSlot>(4, SoldierSlot{-1, 0})));
    setClientTeamData(w.settings, kSoldier, {}, {SoldierSlot{11, 3}, SoldierSlot{12, 4}});
    // Slot 1 goes from 11 to empty, slot 2 keeps {12, 4}, slot 3 gains 13, and slot 4, past the
    // end of the list, still reads as empty.
    setClientTeamData(w.settings, kSoldier, {}, {SoldierSlot{-1, 0}, std::nullopt, SoldierSlot{13, 0}});
    EXPECT_EQ(getClientTeamData(w.ctx, w.settings, kSoldier).soldiers,
              (std::vector<SoldierSlot>{{-1, 0}, {12, 4}, {13, 0}, {-1, 0}}))
        << "an emptied slot is written, a slot without a record keeps its soldier";
    EXPECT_TRUE(getClientTeamData(w.ctx, w.settings, kBlock).soldiers.empty());
}

// One member list is stored under two types to show where their rules part. It holds an empty
// entry at position 2 and names hero 3 at the out-of-range positions 6 and 0.
TEST_F(Teams, ServerTeamQueries) {
    w.hero(1, 1000100, 1, 100);
    w.hero(2, 1000200, 1, 200);
    w.hero(3, 1000300, 1, 300);
    const std::string members =
        R"([{"position": 1, "seqno": 1}, {"position": 2, "seqno": 0}, {"position": 3, "seqno": 2},
            {"position": 6, "seqno": 3}, {"position": 0, "seqno": 3}])";
    serverTeam(kArenaDef, members);
    serverTeam(kHangup, members);
    EXPECT_EQ(getTeamPosDataByTeamType(w.ctx, w.settings, kArenaDef), (TeamPosMap{{1, 1}, {3, 2}}));
    EXPECT_TRUE(w.logged("team entry position: no row 6"));
    // The count does not look at positions: 1, 3, 6 and 0 carry a non-zero number, giving 4
    // although the position map above has only two entries.
    EXPECT_EQ(getHeroNumByTeamType(w.ctx, w.settings, kArenaDef), 4) << "every non-empty entry counts";
    EXPECT_EQ(getTeamPower(w.ctx, w.settings, kArenaDef), 300) << "position 6 and 0 bring no power";
    // 100 + 200 + 300: position 6 counts for this type, but hero 3 enters the sum once even though
    // position 0 names it too.
    EXPECT_EQ(getTeamPower(w.ctx, w.settings, kHangup), 600) << "the idle team counts every position";
    EXPECT_EQ(getTeamPosDataByTeamType(w.ctx, w.settings, kHangup), (TeamPosMap{{1, 1}, {3, 2}, {6, 3}}));
    EXPECT_EQ(getTeamPower(w.ctx, TeamPosMap{{1, 3}, {2, 0}, {4, 77}}), 300) << "a number not held is 0";

    EXPECT_EQ(getHeroNumByTeamType(w.ctx, w.settings, kMain), 0);
    EXPECT_TRUE(getTeamPosDataByTeamType(w.ctx, w.settings, kMain).empty());
    // The empty results above would look the same for a team that is merely absent; the log entry
    // shows that the main team is turned away from these queries.
    EXPECT_TRUE(w.logged("read through getMyMainTeam"));
    EXPECT_TRUE(getTeamPosDataByTeamType(w.ctx, w.settings, num(TeamType::TeamTypeMatch2)).empty())
        << "never sent";
}

// The type sets which positions are compared: 8 is ignored for a stage team, while 60 matters for
// the idle team. The pet and captain entries are compared as well, and a missing entry equals 0.
TEST_F(Teams, ChangeTest) {
    struct Case {
        TeamPosMap a, b;
        int64_t type;
        bool changed;
    } cases[] = {
        {{{1, 5}}, {{1, 5}, {2, 0}}, kBlock, false},
        {{{1, 5}}, {{2, 5}}, kBlock, true},
        {{{8, 5}}, {}, kBlock, false},
        {{{60, 5}}, {}, kHangup, true},
        {{{TeamPosPet, 1}}, {}, kBlock, true},
        {{{TeamPosCaptain, 3}}, {{TeamPosCaptain, 3}}, kBlock, false},
    };
    // The loop variable is a non-const reference because isChanged_team fills in both maps it is
    // given. Callers must expect their maps to grow.
    for (auto& c : cases) EXPECT_EQ(isChanged_team(c.a, c.b, c.type), c.changed);
    TeamPosMap a{{1, 2}}, b{{1, 2}};
    isChanged_team(a, b, kBlock);
    EXPECT_EQ(a.at(5), 0) << "absent entries are written as 0";
}

// Members read as position, seqno, owner. The result has five entries in position order even when
// nothing is held, so callers can index it without checking for gaps.
TEST_F(Teams, MainTeamTopUpByCode) {
    EXPECT_EQ(getMyMainTeam(w.ctx, w.settings).team_heros,
              (std::vector<TeamMember>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}))
        << "never saved, no stage team";
    w.hero(1, 1000100, 10, 100);
    w.hero(2, 1000101, 10, 900);  // code 1 again: never joins beside hero 1
    w.hero(3, 1000200, 10, 500);
    w.hero(4, 1000300, 20, 400);
    w.hero(5, 1000400, 10, 400);
    w.hero(6, 1000500, 10, 50);
    w.hero(7, 1000600, 10, 600);
    setClientTeamData(w.settings, kBlock, TeamPosMap{{2, 4}, {4, 5}});
    EXPECT_EQ(getMyMainTeam(w.ctx, w.settings).team_heros,
              (std::vector<TeamMember>{{1, 0, 0}, {2, 4, 0}, {3, 0, 0}, {4, 5, 0}, {5, 0, 0}}))
        << "the stage team stands in, without top-up";

    // Stored heroes 1 and 6 move up from positions 3 and 5 to 1 and 2, and hero 6 keeps its place
    // despite a power of 50. Then come hero 7 (600), hero 3 (500) and hero 4, which ties with hero
    // 5 at 400 but has level 20 against 10. Hero 2 is passed over despite its 900.
    serverTeam(kMain, R"([{"position": 3, "seqno": 1}, {"position": 5, "seqno": 6}])");
    w.store.setType("user", KeyRef("numEditMainTeam"), Value(1));
    EXPECT_EQ(getMyMainTeam(w.ctx, w.settings).team_heros,
              (std::vector<TeamMember>{{1, 1, 0}, {2, 6, 0}, {3, 7, 0}, {4, 3, 0}, {5, 4, 0}}))
        << "stored members first; then power, level descending; hero 2 shares code 1";
}

// Three heroes share two codes, so only two places fill. Hero 3 is stored and moves to the front;
// code 1 is still free, so the stronger hero 2 (900) takes it and shuts out hero 1 (100).
TEST_F(Teams, MainTeamWithFewCodesLeavesTheRestEmpty) {
    w.hero(1, 1000100, 10, 100);
    w.hero(2, 1000101, 10, 900);
    w.hero(3, 1000200, 10, 500);
    serverTeam(kMain, R"([{"position": 4, "seqno": 3}])");
    w.store.setType("user", KeyRef("numEditMainTeam"), Value(1));
    EXPECT_EQ(getMyMainTeam(w.ctx, w.settings).team_heros,
              (std::vector<TeamMember>{{1, 3, 0}, {2, 2, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}));
}

// The condition counts distinct table Ids among held heroes, neither heroes nor codes. At the
// second check seven heroes are held but only four Ids; the last hero brings the fifth Id with
// just four codes.
TEST_F(Teams, EditMainTeamNeedsFiveTiers) {
    for (int64_t i = 1; i <= 5; ++i) w.hero(i, 1000100);
    EXPECT_FALSE(isCanEditMyMainTeam(w.store)) << "five copies of one tier";
    w.store.setType("my_hero", KeyRef(int64_t{5}), Value(), true);
    w.hero(6, 1000101);
    w.hero(7, 1000200);
    w.hero(8, 1000300);
    EXPECT_FALSE(isCanEditMyMainTeam(w.store)) << "four tiers";
    w.hero(9, 1000400);
    EXPECT_TRUE(isCanEditMyMainTeam(w.store)) << "two tiers of one line count twice";
}

}  // namespace
}  // namespace zq
