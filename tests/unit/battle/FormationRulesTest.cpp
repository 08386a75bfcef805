// The formation screen's rules: default line-ups, the candidate order, head states and their tips, the
// enemy side with its power per team type, the treasure counters, the fit to the screen height and the
// soldier picker's rows.

#include <gtest/gtest.h>

#include "game/battle/FormationRules.h"
#include "game/tutorial/TutorialService.h"
#include "unit/battle/BattleIds.h"
#include "unit/battle/BattleWorld.h"

namespace zq {
namespace {

using test::BattleWorld;
using test::V;

using test::kArenaAtk;
using test::kBlock;
using test::kLabyrinth;
using test::kLabyrinthBoss;
using test::kMatch1;
using test::kMatch2;
using test::kTower;
// Passed as the camp filter, this value lets heroes of every camp through. A plain 2 keeps camp 2.
constexpr int64_t kAllForces = num(ForceType::ForceTypeAll);
// Loaned heroes share the seqno space with own ones and are told apart by this offset, so kMerc +
// 1 is a loan and 1 is an own hero.
constexpr int64_t kMerc = MercenaryHeroMinSeqno;

// A tutorial whose progress the test sets by hand. The pair holds the step first and the line
// second, so {2, GUIDE_LINE_SECOND_BATTLE_1} is step 2 of that line.
struct Progress final : TutorialService {
    bool checkGuideLine(int64_t, int64_t, std::function<void()>, bool) override { return false; }
    void closeGuideTips() override {}
    std::pair<int64_t, int64_t> getLastGuideLinePro() override { return pro; }
    void checkBlockStory(int64_t, std::function<void()> cb) override { cb(); }
    void checkBlockNodeStory(int64_t, std::function<void()> cb, int) override { cb(); }
    std::pair<bool, int64_t> isExistNewStoryByBlockNodeId(int64_t, int) override { return {false, 0}; }
    std::pair<int64_t, int64_t> pro{0, 0};
};

std::vector<int64_t> seqnos(const std::vector<Candidate>& rows) {
    std::vector<int64_t> out;
    for (const Candidate& c : rows) out.push_back(c.seqno);
    return out;
}

struct Formation : ::testing::Test {
    BattleWorld w;
    Formation() {
        // Faction 1: codes 1 (two tiers) and 2; faction 2: code 3; faction 4: code 4.
        w.rows("t_kd_cfg_hero",
               {{{"Id", 1000100},
                 {"Code", 1},
                 {"Force", 1},
                 {"Type", 1},
                 {"Star", 1},
                 {"Order", 1},
                 {"ATK", 900},
                 {"COM", 100},
                 {"COMUp", 5}},
                {{"Id", 1000101}, {"Code", 1}, {"Force", 1}, {"Type", 1}, {"Star", 3}, {"Order", 1}},
                {{"Id", 1000200}, {"Code", 2}, {"Force", 1}, {"Type", 2}, {"Star", 2}, {"Order", 2}},
                {{"Id", 1000300}, {"Code", 3}, {"Force", 2}, {"Type", 4}, {"Star", 1}, {"Order", 3}},
                {{"Id", 1000400}, {"Code", 4}, {"Force", 4}, {"Type", 8}, {"Star", 4}, {"Order", 4}}});
        // The empty second entry is a hole in the group: position 2 stays hidden, and the third
        // entry still stands at position 3 instead of moving up. The first two numbers of an entry
        // are the gid and the level.
        w.rows("t_kd_cfg_npc_group", {{{"Id", 7001},
                                       {"Npc", {{1000300, 12, 0}, nlohmann::json::array(), {1000400, 14, 0}}},
                                       {"Power", 4321}}});
        // A stage fight reaches its enemies by steps, from target 1010111 through the point's Npc
        // list to group 7001 and its Power 4321. The tower row names the same group but brings its
        // own Power, 555.
        w.rows("t_kd_cfg_stage_point", {{{"Id", 1010111}, {"Stage", 101}, {"Type", 21}}});
        w.rows("t_kd_cfg_point_npc", {{{"Id", 1010111}, {"Npc", {7001}}}});
        w.rows("t_kd_cfg_tower", {{{"Id", 89001}, {"Npc", 7001}, {"Power", 555}}});
        // The force boss is looked up by Type, so target 2 finds this row although its Id is 1.
        // The guild boss below is found by its Id, 3.
        w.rows("t_kd_cfg_boss_force", {{{"Id", 1}, {"Type", 2}, {"Hero", 1000100}}});
        w.rows("t_kd_cfg_boss_guild", {{{"Id", 3}, {"Hero", 1000400}}});
        w.rows("t_kd_cfg_maze_treasure", {{{"Id", 51101}, {"Quality", 11}, {"Force", 2}},
                                          {{"Id", 51102}, {"Quality", 11}, {"Force", 4}},
                                          {{"Id", 50701}, {"Quality", 7}, {"Force", 0}},
                                          {{"Id", 50401}, {"Quality", 4}, {"Force", 8}, {"Type", 2}},
                                          {{"Id", 50501}, {"Quality", 5}, {"Force", 0}}});
        // Level 1 has no boosts and level 10 has two with a gap at Add1, so the soldier rows can
        // be tested with and without boosts.
        w.rows("t_kd_cfg_hero_level", {{{"level", 1}}, {{"level", 10}, {"Add0", 155}, {"Add2", 40}}});
        // Comes after the last table, so that it works on complete data. A test that adds config
        // rows later would need to call it again.
        w.index();
    }
};

TEST_F(Formation, DefaultLineupPerTeamType) {
    Progress tutorial;
    w.hero(4, 1000300, 10);
    w.hero(2, 1000200, 10);
    w.hero(9, 1000400, 10);
    // Seqno 77 belongs to no hero in the store, as if the hero had gone after the team was saved.
    // The heroes above are added out of order, so picking the lowest seqnos cannot succeed by
    // insertion order.
    setClientTeamData(w.settings, kBlock, TeamPosMap{{2, 2}, {3, 77}});

    FormationOpen open{.teamType = kBlock, .need = {1, 100, 0, 0, 0}};
    DefaultLineup d = defaultLineup(w.ctx, w.settings, open, &tutorial);
    EXPECT_EQ(d.team, (TeamPosMap{{2, 2}})) << "a level need keeps the stored team; a gone hero is dropped";
    EXPECT_FALSE(d.isTempTeam);

    // The third entry of need is the camp. The team built for it is marked temporary, and the
    // launcher does not store a temporary team, so the player's usual stage team survives.
    open.need = {0, 0, 2, 0, 0};
    d = defaultLineup(w.ctx, w.settings, open, &tutorial);
    EXPECT_TRUE(d.team.empty()) << "a camp need starts empty";
    EXPECT_TRUE(d.isTempTeam);

    // The tutorial's second fight with position 1 empty: the two lowest seqnos.
    tutorial.pro = {2, GUIDE_LINE_SECOND_BATTLE_1};
    open.need = {};
    d = defaultLineup(w.ctx, w.settings, open, &tutorial);
    // The stored team has hero 2 at position 2 and nobody at position 1. At step 2 of this line it
    // is replaced by seqnos 2 and 4, the lowest of 2, 4 and 9, at positions 1 and 2.
    EXPECT_EQ(d.team, (TeamPosMap{{1, 2}, {2, 4}}));
    // One step further on the same line the stored team is used again, so the special line-up
    // depends on the step and not just on the line.
    tutorial.pro = {3, GUIDE_LINE_SECOND_BATTLE_1};
    EXPECT_EQ(defaultLineup(w.ctx, w.settings, open, &tutorial).team, (TeamPosMap{{2, 2}}));

    // Championship team 2 records teams 1 and 3; other types leave it empty.
    w.set("teams", kMatch1, R"({"team": 4, "team_heros": [{"position": 1, "seqno": 9}]})");
    // The heroes are listed in team order, first 9 from team 1 and then 4 from team 3. Head states
    // use this list to grey heroes already bound to another championship team. The tutorial may be
    // null here.
    w.set("teams", kMatch1 + 2, R"({"team": 6, "team_heros": [{"position": 3, "seqno": 4}]})");
    EXPECT_EQ(defaultLineup(w.ctx, w.settings, {.teamType = kMatch2}, nullptr).otherMatchTeamHeroSeqnos,
              (std::vector<int64_t>{9, 4}));
    EXPECT_TRUE(
        defaultLineup(w.ctx, w.settings, {.teamType = kTower}, nullptr).otherMatchTeamHeroSeqnos.empty());
}

TEST_F(Formation, CandidatesPutLoansAndRecruitsFirstAndSortTheRest) {
    // The arguments are seqno, gid, level and power. Heroes 3 and 4 tie at level 10, where star 4
    // beats star 1 although hero 4 has the greater power. By gradation hero 3 leads with star 4,
    // then hero 2 with star 2, and heroes 4 and 1 share star 1.
    w.hero(1, 1000100, 5, 10);
    w.hero(2, 1000200, 20, 10);
    w.hero(3, 1000400, 10, 10);
    w.hero(4, 1000300, 10, 90);
    // Two loans, the younger first in the store.
    w.set(
        "mercenary_lend_me", kMerc + 2,
        fmt::format(
            R"({{"seqno": {}, "status": 1, "lender": {{"user_id": 8}}, "op_time": 50, "hero": {{"uuid": 72, "hero_gid": 1000300}}}})",
            kMerc + 2));
    // Its op_time of 10 is lower than the other loan's 50, so it must come out first although it
    // was stored second.
    w.set(
        "mercenary_lend_me", kMerc + 1,
        fmt::format(
            R"({{"seqno": {}, "status": 1, "lender": {{"user_id": 8}}, "op_time": 10, "hero": {{"uuid": 71, "hero_gid": 1000200}}}})",
            kMerc + 1));
    // This loan has the lowest op_time of the three and would lead the list, but its status is 9
    // and not 1, so it must not appear at all.
    w.set(
        "mercenary_lend_me", kMerc + 3,
        fmt::format(
            R"({{"seqno": {}, "status": 9, "lender": {{"user_id": 8}}, "op_time": 5, "hero": {{"uuid": 73, "hero_gid": 1000200}}}})",
            kMerc + 3));

    FormationOpen block{.teamType = kBlock};
    EXPECT_EQ(seqnos(buildCandidates(w.ctx, block, kAllForces, SortType::SortTypeLevel)),
              (std::vector<int64_t>{kMerc + 1, kMerc + 2, 2, 3, 4, 1}))
        << "loans oldest first, then level, star, power";
    EXPECT_EQ(seqnos(buildCandidates(w.ctx, block, kAllForces, SortType::SortTypeGradation)),
              (std::vector<int64_t>{kMerc + 1, kMerc + 2, 3, 2, 4, 1}));
    // Camp 2 leaves the loan with gid 1000300 and own hero 4, which has the same gid. The loan
    // still comes before the own hero.
    EXPECT_EQ(seqnos(buildCandidates(w.ctx, block, 2, SortType::SortTypeLevel)),
              (std::vector<int64_t>{kMerc + 2, 4}))
        << "the camp filter covers loans too";
    EXPECT_EQ(seqnos(buildCandidates(w.ctx, {.teamType = kArenaAtk}, kAllForces, SortType::SortTypeLevel)),
              (std::vector<int64_t>{2, 3, 4, 1}))
        << "no loans outside stage and tower fights";

    // A level need locks the failing heroes and moves them last.
    const auto needy = buildCandidates(w.ctx, {.teamType = kBlock, .need = {10, 0, 0, 0, 0}}, kAllForces,
                                       SortType::SortTypeLevel);
    // Hero 1 has level 5 against a need of 10. A failing hero stays in the list with numEnough1 at
    // 0, so the screen can still show it as locked.
    EXPECT_EQ(needy.back().seqno, 1);
    EXPECT_EQ(needy.back().numEnough1, 0);

    // The labyrinth: no level-1 or fallen own heroes, recruits first in slot order.
    w.hero(5, 1000101, 1);
    w.set("my_pillage_hero", 1, R"({"slot": 1, "owner": 0, "gid": 4, "cur_hp": 0})");
    w.set("my_pillage_hero", 7, R"({"slot": 7, "owner": 1, "gid": 1000400, "cur_hp": 5, "level": 9})");
    w.set("my_pillage_hero", 6, R"({"slot": 6, "owner": 1, "gid": 1000300, "cur_hp": 5, "level": 9})");
    w.set("my_pillage_hero", 8, R"({"slot": 8, "owner": 1, "gid": 1000300, "cur_hp": 0, "level": 9})");
    EXPECT_EQ(seqnos(buildCandidates(w.ctx, {.teamType = kLabyrinth}, kAllForces, SortType::SortTypeLevel)),
              (std::vector<int64_t>{PillageHeroMinSeqno + 6, PillageHeroMinSeqno + 7, 2, 3, 1}));
}

TEST_F(Formation, HeadStatesAndTheirTips) {
    // Heroes 1 and 2 have different gids but share Code 1, so they count as the same hero in a
    // line-up. Hero 3 has a code of its own.
    w.hero(1, 1000100, 5);
    w.hero(2, 1000101, 5);
    w.hero(3, 1000200, 5);
    w.hero(4, 1000300, 5);
    w.set("user", "mercenaryExpired", "1090000");  // 90000 s ahead: 1 day 1 hour
    const std::vector<int64_t> none;
    // Works out the state of one head, with defaults for a quiet case: no loan used, no other
    // championship team and the own-side tab. A check then names just the input that matters to
    // it.
    auto state = [&](int64_t seqno, const TeamPosMap& sel, int64_t count = 0,
                     const std::vector<int64_t>& other = {}, int64_t tab = 1) {
        // numEnough1 is set to 1 so that the head meets the need and a grey state must come from
        // another input.
        const Candidate row{.seqno = seqno, .numEnough1 = 1};
        return headStateOf(w.ctx, {.row = row,
                                   .selected = sel,
                                   .mercenaryBattleCount = count,
                                   .otherMatchTeamHeroSeqnos = other,
                                   .tabCurTag = tab});
    };
    EXPECT_TRUE(state(1, {{3, 1}}).isSelected);
    EXPECT_EQ(state(2, {{3, 1}}).reason, GrayReason::SameCode) << "another tier of a placed hero";
    EXPECT_EQ(state(2, {}).reason, GrayReason::None);
    // The other teams are compared by code and not by seqno: hero 2 is greyed because hero 1,
    // another tier of it, stands in one of them.
    EXPECT_EQ(state(2, {}, 0, {1}).reason, GrayReason::SameCode) << "in another championship team";
    // The two loan reasons differ. Here the weekly use is spent with nothing placed, while below
    // no use is spent but another loan already stands in the line-up.
    EXPECT_EQ(state(kMerc + 1, {}, 1).reason, GrayReason::MercenarySpent);
    EXPECT_EQ(state(kMerc + 1, {{1, kMerc + 2}}).reason, GrayReason::OneMercenary);
    // The result is a position and not a seqno: the loan stands at 4, and that is the slot the
    // screen has to empty.
    EXPECT_EQ(*state(kMerc + 1, {{4, kMerc + 1}}, 1).removeFrom, 4)
        << "a placed loan leaves once uses are spent";
    const HeadState enemyTab = state(3, {}, 0, {}, 2);
    EXPECT_TRUE(enemyTab.isLocked && enemyTab.isGray);

    w.set("my_pillage_hero", 1, R"({"slot": 1, "owner": 0, "gid": 4, "cur_hp": 0})");
    EXPECT_EQ(state(4, {}).reason, GrayReason::Dead);
    // These are positions as well. Position 1 holds fallen hero 4 and position 5 holds a loan
    // whose use is spent, while hero 3 at position 2 may stay.
    EXPECT_EQ(placedHeroesToDrop(w.ctx, {{1, 4}, {2, 3}, {5, kMerc + 1}}, kBlock, 1),
              (std::vector<int64_t>{1, 5}))
        << "worked out for every placed hero, head in view or not";

    EXPECT_EQ(grayTip(w.ctx, GrayReason::MercenarySpent, kBlock),
              "关卡每周只能使用1次佣兵，1天1小时后可使用佣兵。");
    // Compares the leading name alone. Its four characters take three bytes each in UTF-8, which
    // makes 12.
    EXPECT_EQ(grayTip(w.ctx, GrayReason::MercenarySpent, kTower).substr(0, 12), "无尽试炼");
    // The clock now stands past the expiry of 1090000, so the remaining time would be negative and
    // is held at zero.
    w.now = 2'000'000;
    EXPECT_EQ(grayTip(w.ctx, GrayReason::MercenarySpent, kBlock),
              "关卡每周只能使用1次佣兵，0天0小时后可使用佣兵。")
        << "a past end reads 0";
    EXPECT_EQ(grayTip(w.ctx, GrayReason::OneMercenary, kBlock), "本场战斗最多可使用1个佣兵");
    EXPECT_EQ(grayTip(w.ctx, GrayReason::Dead, kBlock), "已经阵亡");

    // Gives the lowest free position, here the gap at 2 and not the end of the map. A full line-up
    // gives 6, one past the last position, so a caller must check the result before placing a hero
    // there.
    EXPECT_EQ(getSelectedListNextIndex({{1, 1}, {3, 2}, {4, 3}, {5, 4}}), 2);
    EXPECT_EQ(getSelectedListNextIndex({{1, 1}, {2, 5}, {3, 2}, {4, 3}, {5, 4}}), 6);
}

TEST_F(Formation, EnemySidePerTeamType) {
    struct Case {
        FormationOpen open;
        std::vector<int64_t> cards;  // gid at positions 1 to 5, 0 hidden
        int64_t level;               // of the first shown card
        int64_t power;
    };
    const Value arena = V(R"({"2": {"gid": 1000300, "lvl": 33}, "4": {"gid": 1000200, "lvl": 34}})");
    // Keys read from a JSON object are strings, while the arena's enemy table is keyed by integer
    // position. The entries are moved over to integer keys first, with 1, 3 and 5 left empty.
    Value arenaByPos = Value::newTable();
    arenaByPos.set(2, arena.get("2"));
    arenaByPos.set(4, arena.get("4"));
    // A single hero_level serves the whole side. The second hero is fallen, so the power adds up
    // to 1000 + 2000 = 3000 and leaves out its 500.
    const Value labyrinth = V(R"({"hero_level": 40, "team_hero": [
        {"gid": 1000100, "cur_hp": 10, "hero_power": 1000}, {"gid": 1000200, "cur_hp": 0, "hero_power": 500},
        {"gid": 1000300, "cur_hp": 10, "hero_power": 2000}]})");
    // Both bosses stand alone at position 1 with level 120. The force boss's power equals the ATK
    // of 900 in its hero row, and row 1000400 has no ATK and gives 0. The labyrinth boss takes
    // just the first entry of the same table. The last case names a tower floor without a row and
    // must yield an empty side.
    const Case cases[] = {
        {{.teamType = kBlock, .target_uid = 1010111}, {1000300, 0, 1000400, 0, 0}, 12, 4321},
        {{.teamType = kTower, .target_uid = 89001}, {1000300, 0, 1000400, 0, 0}, 12, 555},
        {{.teamType = kArenaAtk, .enemy_hero = arenaByPos, .user_power = 777},
         {0, 1000300, 0, 1000200, 0},
         33,
         777},
        {{.teamType = num(TeamType::TeamTypeForceBoss2), .target_uid = 2}, {1000100, 0, 0, 0, 0}, 120, 900},
        {{.teamType = num(TeamType::TeamTypeUnionBoss), .boss = 3}, {1000400, 0, 0, 0, 0}, 120, 0},
        {{.teamType = kLabyrinth, .enemy_hero = labyrinth}, {1000100, 1000200, 1000300, 0, 0}, 40, 3000},
        {{.teamType = kLabyrinthBoss, .enemy_hero = labyrinth}, {1000100, 0, 0, 0, 0}, 40, 1000},
        {{.teamType = kTower, .target_uid = 89999}, {0, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const EnemySide side = enemySideOf(w.ctx, c.open);
        std::vector<int64_t> got;
        std::optional<int64_t> level;
        for (const auto& card : side.cards) {
            got.push_back(card ? card->gid : 0);
            // Takes the level of the first shown card, since position 1 can be hidden. In the
            // arena case that is position 2 with level 33.
            if (card && !level) level = card->level;
        }
        EXPECT_EQ(got, c.cards) << c.open.teamType;
        EXPECT_EQ(level.value_or(0), c.level) << c.open.teamType;
        EXPECT_EQ(side.power, c.power) << c.open.teamType;
    }
    const EnemySide labyrinthSide = enemySideOf(w.ctx, {.teamType = kLabyrinth, .enemy_hero = labyrinth});
    // Index 1 is position 2, as the cards count from 0. A fallen hero keeps its card and its place
    // in the halo, and is left out of the power alone.
    EXPECT_TRUE(labyrinthSide.cards[1]->fallen);
    EXPECT_EQ(labyrinthSide.haloGids.size(), 3u) << "the fallen count for the halo";
    EXPECT_TRUE(w.logged("t_kd_cfg_tower")) << "a missing floor is reported";
}

TEST_F(Formation, TreasureCountersByQuality) {
    w.hero(1, 1000300);  // faction 2, class 4
    w.hero(2, 1000200);  // faction 1, class 2
    // The six ids cover the edges: two of quality 11, one of quality 7 for any camp, one of
    // quality 4 matched by class, one of quality 5 that no counter includes, and 59999, which has
    // no row and is passed over.
    const std::vector<int64_t> buffs{51101, 51102, 50701, 50401, 50501, 59999};
    auto counters = treasureCounters(w.ctx, buffs, {});
    EXPECT_EQ(counters[0].active, 0);
    EXPECT_EQ(counters[0].total, 2);
    EXPECT_EQ(counters[1].active, 0) << "nobody placed: even an any-camp treasure is inactive";
    counters = treasureCounters(w.ctx, buffs, {{1, 1}, {3, 2}});
    // Hero 1 brings camp 2 and so activates 51101, while nobody of camp 4 stands for 51102, which
    // makes 1 of 2. The any-camp treasure is active now that somebody is placed.
    EXPECT_EQ(counters[0].active, 1);
    EXPECT_EQ(counters[1].active, 1);
    EXPECT_EQ(counters[1].total, 1);
    // Treasure 50401 asks for camp 8, which nobody has, or class 2, which hero 2 has. One of the
    // two matches is enough.
    EXPECT_EQ(counters[2].active, 1) << "a class match counts";
    EXPECT_EQ(counters[2].total, 1);
}

TEST_F(Formation, ScreenFit) {
    struct Case {
        double h;
        int heads;
        double s2;
        double bottom;
    };
    // From 1280 to 1400 the bottom takes all 120 extra units, 475 to 595, at scale 1. Height 1120
    // lies halfway between 960 and 1280, and so do its values: scale 0.9 and bottom 442. Height
    // 800 gives the same result as 960, the least height that is laid out.
    for (const Case& c : {Case{1280, 5, 1, 475}, Case{1400, 5, 1, 595}, Case{960, 7, 0.8, 409},
                          Case{800, 7, 0.8, 409}, Case{1120, 6, 0.9, 442}}) {
        const FormationFit f = formationFitFor(c.h);
        EXPECT_EQ(f.headsPerRow, c.heads) << c.h;
        EXPECT_NEAR(f.s2, c.s2, 1e-9) << c.h;
        EXPECT_NEAR(f.bottomHeight, c.bottom, 1e-9) << c.h;
        // The 195 units are a fixed part between the two others. At 1280 the top gets 1280 - 195 -
        // 475 = 610.
        EXPECT_NEAR(195 + f.bottomHeight + f.topHeight, std::max(c.h, 960.0), 1e-6)
            << "the parts fill the height";
    }
    EXPECT_NEAR(formationFitFor(1400).listHeight, 450, 1e-9);
}

TEST_F(Formation, SoldierRows) {
    w.hero(1, 1000100, 10);
    w.hero(2, 1000100, 1);
    // Level 10 gives 100 + 5 * 9 = 145. Hero 2 has the same gid at level 1 and stays at the base
    // of 100.
    EXPECT_EQ(getHeroCommandSoldierNum(w.ctx, 1), 145) << "COM plus COMUp per level above 1";
    // The soldier count comes first under type 1000, followed by the boosts of the level row,
    // numbered by their column: Add0 gives type 0 and Add2 type 2. The missing Add1 leaves no row.
    EXPECT_EQ(soldierAttrsOf(w.ctx, 1),
              (std::vector<SoldierAttr>{
                  {.mType = 1000, .value = 145}, {.mType = 0, .value = 155}, {.mType = 2, .value = 40}}));
    EXPECT_EQ(soldierAttrsOf(w.ctx, 2), (std::vector<SoldierAttr>{{.mType = 1000, .value = 100}}))
        << "a level without boosts: the count alone";
    EXPECT_TRUE(soldierAttrsOf(w.ctx, 0).empty());
    // Boost values are in tenths of a percent and are cut down, not rounded: 155 is 15.5 and shows
    // as 15%.
    EXPECT_EQ(soldierAttrText(w.text, {.mType = 0, .value = 155}),
              (std::pair<std::string, std::string>{"0阶兵强化", "15%"}));
    EXPECT_EQ(soldierAttrText(w.text, {.mType = 1000, .value = 145}).first, "带兵数量");
    EXPECT_EQ(soldierAttrIcon({.mType = 3}), "AttriIcon_3Gradation");
}

}  // namespace
}  // namespace zq
