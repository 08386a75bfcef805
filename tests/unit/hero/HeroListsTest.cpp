// Hero lists and the small shared hero rules: sort keys, codes and galleries, quality, collection and
// story rewards, counts and capacity, enemy groups, the locked state and its toast, and skills by level.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/hero/HeroSkills.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/HeroSort.h"
#include "game/rules/UserPlus.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Runs the hero rules against a small in-memory world and compares their answers with fixed
// values. Google Test builds a new fixture for each test, so table rows, player data and log lines
// do not pass from one test to the next. The constructor loads four hero tiers; a test then adds
// its own config with w.rows and its player data with w.set, and calls a rule through w.ctx,
// w.store or w.text. Data has to be in place before the call that reads it, and some tests change
// it between two calls to see the answer move.
struct Lists : ::testing::Test {
    RuleWorld w;

    Lists() {
        // Codes 1 and 3 have a 1-star row, while code 2 has only a 3-star one. Later tests lean on
        // that gap, and also on 4242 having no row and on only 1000100 carrying a picture and a
        // name. A row added here can change what they expect.
        w.rows("t_kd_cfg_hero", {{{"Id", 1000100}, {"Code", 1}, {"Star", 1}, {"PicId", 11}, {"Name", 111}},
                                 {{"Id", 1000102}, {"Code", 1}, {"Star", 3}},
                                 {{"Id", 1000202}, {"Code", 2}, {"Star", 3}},
                                 {{"Id", 1000300}, {"Code", 3}, {"Star", 1}}});
    }

    // Reduces sorted rows to their seqno values, so one comparison checks the whole order and a
    // failure prints it in full.
    std::vector<int64_t> order(const std::vector<HeroListRow>& rows) {
        std::vector<int64_t> out;
        for (const HeroListRow& r : rows) out.push_back(r.seqno);
        return out;
    }
};

TEST_F(Lists, SortKeysByLevelAndByStar) {
    // By level, row 4 drops out first and rows 1, 3 and 5 tie at level 100 with 4 stars. Power
    // puts 5 (600) ahead of the two with 500, then order 2 puts row 3 before row 1 with order 5.
    // Row 2 at level 60 follows. If its empty numEnough1 counted as failing, it would share the
    // last group with row 4 and land behind it, because 120 is above 60.
    const std::vector<HeroListRow> rows = {
        {.seqno = 1, .level = 100, .star = 4, .force = 1, .order = 5, .numEnough1 = 1, .power = 500},
        // No numEnough1: sorts as meeting the fight's needs.
        {.seqno = 2, .level = 60, .star = 5, .force = 1, .order = 3, .numEnough1 = {}, .power = 400},
        {.seqno = 3, .level = 100, .star = 4, .force = 1, .order = 2, .numEnough1 = 1, .power = 500},
        // Fails the fight's needs: last, whatever its level.
        {.seqno = 4, .level = 120, .star = 6, .force = 1, .order = 1, .numEnough1 = 0, .power = 9999},
        {.seqno = 5, .level = 100, .star = 4, .force = 1, .order = 2, .numEnough1 = 1, .power = 600},
    };
    std::vector<HeroListRow> byLevel = rows;
    sortHeroList(w.ctx, byLevel);
    EXPECT_EQ(order(byLevel), (std::vector<int64_t>{5, 3, 1, 2, 4}))
        << "level, star, power, then lower order";
    // Starts from the untouched rows again, so the first sort cannot influence this one. Row 4 has
    // the highest star, 6, yet stays last: the fight's needs come before the star as well.
    std::vector<HeroListRow> byStar = rows;
    sortHeroList(w.ctx, byStar, {}, SortType::SortTypeGradation);
    EXPECT_EQ(order(byStar), (std::vector<int64_t>{2, 5, 3, 1, 4}))
        << "a 5-star level 60 before 4-stars of 100";
    std::vector<HeroListRow> bySeqno = rows;
    // A given key list replaces the usual keys entirely. Row 4 fails the fight's needs but takes
    // its place by seqno here, since that check is not in the list.
    constexpr HeroSortKey kSeqno[] = {HeroSortKey::seqno};
    sortHeroList(w.ctx, bySeqno, kSeqno);
    EXPECT_EQ(order(bySeqno), (std::vector<int64_t>{1, 2, 3, 4, 5})) << "a given key list; seqno ascends";
}

TEST_F(Lists, SortFillsPowerAndKeepsTiesInOrder) {
    // Only hero 7 has a stored record. Its row comes without power, so the sort has to look up 900
    // there, which beats the 800 that row 6 brings along.
    w.set("my_hero", 7, R"({"uuid": 7, "gid": 1000100, "level": 10, "hero_power": 900})");
    std::vector<HeroListRow> rows = {
        {.seqno = 6, .level = 10, .star = 1, .force = 1, .order = 1, .numEnough1 = {}, .power = 800},
        {.seqno = 8, .level = 10, .star = 1, .force = 1, .order = 1, .numEnough1 = {}, .power = {}},
        {.seqno = 7, .level = 10, .star = 1, .force = 1, .order = 1, .numEnough1 = {}, .power = {}},
        {.seqno = 9, .level = 10, .star = {}, .force = 1, .order = 1, .numEnough1 = {}, .power = {}},
    };
    sortHeroList(w.ctx, rows);
    EXPECT_EQ(order(rows), (std::vector<int64_t>{7, 6, 8, 9}))
        << "7 takes its server power 900; 8 and 9 have none (0); 9 lacks a star and reads 0";
    // The sort writes the filled values back into the caller's rows. The indexes are places after
    // sorting: rows[2] is hero 8 and rows[3] is hero 9.
    EXPECT_EQ(rows[2].power, 0);
    EXPECT_EQ(rows[3].star, 0);

    std::vector<HeroListRow> ties(
        6,
        HeroListRow{.seqno = 0, .level = 1, .star = 1, .force = 1, .order = 1, .numEnough1 = 1, .power = 1});
    // The rows differ in nothing but this number, which records where each one started and makes
    // any swap visible.
    for (size_t i = 0; i < ties.size(); ++i) ties[i].seqno = static_cast<int64_t>(i + 1);
    sortHeroList(w.ctx, ties);
    EXPECT_EQ(order(ties), (std::vector<int64_t>{1, 2, 3, 4, 5, 6})) << "equal rows keep their order";

    // Sorting by level would put the row with 99 first. The order 2, 1 therefore shows that the
    // list was not sorted at all, and the log line says why.
    std::vector<HeroListRow> noLevel = {
        {.seqno = 2, .level = {}, .star = 1, .force = 1, .order = 1, .numEnough1 = 1, .power = 1},
        {.seqno = 1, .level = 99, .star = 1, .force = 1, .order = 1, .numEnough1 = 1, .power = 1}};
    sortHeroList(w.ctx, noLevel);
    EXPECT_EQ(order(noLevel), (std::vector<int64_t>{2, 1})) << "a first row without level leaves the list";
    EXPECT_TRUE(w.logged("the first row has no level"));
}

TEST_F(Lists, CodesAndGalleries) {
    EXPECT_EQ(getCodeByGid(w.ctx, 1000102), 1);
    EXPECT_EQ(getCodeByGid(w.ctx, 4242), std::nullopt) << "a shared hero id without a row";
    // Code 1 has two tiers, 1000100 with 1 star and 1000102 with 3. Only the 1-star one is
    // returned, so the expected value can be fixed. A missing tier gives 0 here, whereas
    // getCodeByGid gives nullopt.
    EXPECT_EQ(getRandomHeroGidByCode(w.ctx, 1), 1000100);
    EXPECT_EQ(getRandomHeroGidByCode(w.ctx, 2), 0) << "a code without a 1-star tier";

    // Ids run against Order within faction 1: Id 1 has order 2 and Id 3 has order 1. A result in
    // table order would fail the next check.
    w.rows("t_kd_cfg_gallery", {{{"Id", 1}, {"Force", 1}, {"Order", 2}, {"HeroId", 1000100}},
                                {{"Id", 2}, {"Force", 2}, {"Order", 1}, {"HeroId", 1000202}},
                                {{"Id", 3}, {"Force", 1}, {"Order", 1}, {"HeroId", 1000300}}});
    EXPECT_EQ(getPokedexHeroList(w.ctx, 1),
              (std::vector<PokedexEntry>{{.gid = 1000300, .order = 1, .isGained = false},
                                         {.gid = 1000100, .order = 2, .isGained = false}}));
    // Faction 0 stands for no filter, so all three rows come back, including the one of faction 2.
    EXPECT_EQ(getPokedexHeroList(w.ctx, 0).size(), 3u);

    w.rows("t_kd_cfg_gallery_leader", {{{"Id", 1}, {"Force", 1}, {"Order", 1}, {"HeroId", 1000300}},
                                       {{"Id", 2}, {"Force", 1}, {"Order", 2}, {"HeroId", 1000100}},
                                       {{"Id", 3}, {"Force", 2}, {"Order", 1}, {"HeroId", 1000202}}});
    // Marks code 1 as gained, which covers 1000100. In the leader gallery a gained hero goes ahead
    // of one not gained, so 1000100 with order 2 comes before 1000300 with order 1.
    w.set("hero_gain", 1, "1");
    EXPECT_EQ(getLeaderPokedexHeroList(w.ctx, 1),
              (std::vector<PokedexEntry>{{.gid = 1000100, .order = 2, .isGained = true},
                                         {.gid = 1000300, .order = 1, .isGained = false}}));
}

TEST_F(Lists, QualityByStar) {
    struct Case {
        std::optional<int64_t> star;
        bool plus;
        const char* name;
        Rgb color;
    };
    // The plus sign needs both the flag and a quality that takes it: 4 with the flag gives the
    // name with +, while 11 and a missing star ignore the flag. Stars 2 and 17 have no name and
    // share one fallback colour; 16 is still named, so 16 and 17 stand on both sides of the upper
    // edge.
    const std::vector<Case> cases = {
        {std::nullopt, true, "普通", {64, 188, 28}},
        {2, true, "", {31, 178, 6}},
        {4, true, "稀有+", {108, 127, 207}},
        {4, false, "稀有", {108, 127, 207}},
        {8, false, "史诗", {212, 110, 6}},
        {10, true, "传说+", {231, 70, 70}},
        {11, true, "神话", {217, 199, 0}},
        {16, false, "神话", {217, 199, 0}},
        {17, true, "", {31, 178, 6}},
    };
    for (const Case& c : cases) {
        const HeroQuality q = getStrTsHeroQualityNameAndColorByStar(w.text, c.star, c.plus);
        EXPECT_EQ(q.name, c.name) << c.star.value_or(-1);
        EXPECT_EQ(q.color, c.color) << c.star.value_or(-1);
    }
}

TEST_F(Lists, CollectionAndStoryRewards) {
    // In both lists the value is the hero code and the key is just a slot. Codes 1 and 3 are
    // gained here; the entry under key 2 says nothing about code 2, which is why 1000202 stays
    // locked below.
    w.set("hero_gain", 1, "1");
    w.set("hero_gain", 2, "3");
    // Slot 1 holds code 3, so the reward of code 1 is still open until slot 2 names it further
    // down.
    w.set("hero_gain_bonused", 1, "3");
    // Gaining is kept by code, not by tier: 1000102 counts as unlocked because its row has code 1.
    // A gid without a row has no code to look for and reads as locked.
    EXPECT_TRUE(isUnLockByHeroGid(w.ctx, 1000102));
    EXPECT_FALSE(isUnLockByHeroGid(w.ctx, 1000202));
    EXPECT_FALSE(isUnLockByHeroGid(w.ctx, 4242));
    EXPECT_TRUE(isHaveBonusedFromHeroGain(w.ctx, 1000102)) << "gained, 3 stars, reward not taken";
    EXPECT_FALSE(isHaveBonusedFromHeroGain(w.ctx, 1000100)) << "a gained 1-star tier never shows it";
    w.set("hero_gain_bonused", 2, "1");
    EXPECT_FALSE(isHaveBonusedFromHeroGain(w.ctx, 1000102)) << "taken";
    EXPECT_FALSE(isHaveBonusedFromHeroGain(w.ctx, 1000202)) << "not gained";
}

TEST_F(Lists, CountsAndCapacity) {
    for (int64_t s = 1; s <= 7; ++s)
        w.set("my_hero", s, fmt::format(R"({{"uuid": {}, "gid": {}, "level": 1}})", s, 1000100 + s));
    // Repeats the gid of hero 1, which makes eight heroes of seven distinct tiers. The total
    // counts both copies, the distinct count takes them once.
    w.set("my_hero", 8, R"({"uuid": 8, "gid": 1000101, "level": 1})");
    EXPECT_EQ(getHeroCurNum(w.store), 8);
    EXPECT_EQ(getHeroCurNum(w.ctx), 8) << "the kept count agrees with the walk";
    // The count through ctx was already read as 8 above, so this change tests that a kept value is
    // brought up to date.
    w.set("my_hero", 9, R"({"uuid": 9, "gid": 1000101, "level": 1})");
    EXPECT_EQ(getHeroCurNum(w.ctx), 9) << "a hero gained reaches the kept count";
    w.store.setType("my_hero", 9, Value(), true);
    EXPECT_EQ(getHeroCurNum(w.ctx), 8) << "a hero dismissed reaches the kept count";
    EXPECT_EQ(getHeroDefrNum(w.store), 5) << "seven distinct tiers count as five";

    // The capacity checks use a second world, so the heroes stored above do not count towards its
    // limit.
    RuleWorld c;
    auto own = [&c](int64_t n) {
        // Replaces the whole table before filling it. Without this, own(79) after own(80) would
        // leave hero 80 in place.
        c.store.setDataByField("my_hero", Value::newTable());
        for (int64_t s = 1; s <= n; ++s) c.set("my_hero", s, R"({"gid": 1000100, "level": 1})");
    };
    own(80);
    EXPECT_EQ(getHeroMaxNum(c.store), 80);
    EXPECT_FALSE(isCanGetNewHero(c.store));
    // With 80 owned, 80 + 10 - 9 = 81 is over the limit of 80. With 79 the same call ends at
    // exactly 80 and passes, so a roster may be filled to the last place.
    EXPECT_FALSE(isCanGetNewHero(c.store, 10, 9));
    own(79);
    EXPECT_TRUE(isCanGetNewHero(c.store, 10, 9));
    c.set("recruit", "ext_slot", "2");
    c.set("userPlus", 9751, R"({"gid": 9751, "val": 10})");
    EXPECT_EQ(getHeroMaxNum(c.store), 100) << "80 + VIP 10 + 5 x 2 packs";
    c.set("recruit", "ext_slot", "-3");
    EXPECT_EQ(getHeroSlotNum(c.store), 1) << "a count below 0 reads 0";
}

TEST_F(Lists, EnemyGroupsAndLocks) {
    // The lookup has two steps, from group to its Main gid and from there to the hero row. Group
    // 2101102 fails at the second step because 4242 has no row, group 7 at the first; both give
    // nullopt.
    w.rows("t_kd_cfg_npc_group", {{{"Id", 2101101}, {"Main", 1000100}}, {{"Id", 2101102}, {"Main", 4242}}});
    EXPECT_EQ(getMainHeroPicIdByNpcGroupId(w.ctx, 2101101), 11);
    EXPECT_EQ(getMainHeroNameByNpcGroupId(w.ctx, 2101101), 111);
    EXPECT_EQ(getMainHeroPicIdByNpcGroupId(w.ctx, 2101102), std::nullopt);
    EXPECT_EQ(getMainHeroNameByNpcGroupId(w.ctx, 7), std::nullopt);

    w.set("my_hero", 1, R"({"uuid": 1, "gid": 1000100, "level": 1, "is_lock": true})");
    w.set("my_hero", 2, R"({"uuid": 2, "gid": 1000100, "level": 1})");
    w.set("my_hero", 3, R"({"uuid": 3, "gid": 1000100, "level": 1})");
    // Members are named by seqno, and a seqno of 0 is a place with nobody in it. Hero 1 is both
    // locked and in this team, hero 2 only in the team, hero 3 neither.
    w.set("teams", 1, R"({"team": 1, "team_heros": [{"position": 1, "seqno": 1}, {"position": 3, "seqno": 2},
                                                       {"position": 2, "seqno": 0}]})");
    std::vector<std::string> toasts;
    auto toast = [&toasts](const std::string& t) { toasts.push_back(t); };
    showHeroLockedStateTips(w.ctx, toast, 1);
    showHeroLockedStateTips(w.ctx, toast, 2);
    showHeroLockedStateTips(w.ctx, toast, 3);
    EXPECT_EQ(toasts, (std::vector<std::string>{"该头目已经锁定\n该头目在竞技场防守阵容中",
                                                "该头目在竞技场防守阵容中"}))
        << "one toast of two lines, the lock first; nothing for a hero neither locked nor defending";
    // Hero 2 carries no is_lock flag; a place in the defending team is enough to show the locked
    // state.
    EXPECT_TRUE(isShowLockedState_hero(w.store, 2));
    EXPECT_FALSE(isShowLockedState_hero(w.store, 3));
    EXPECT_FALSE(isInTeam_hero(w.store, num(TeamType::TeamTypeMain), 1))
        << "a team never stored holds nobody";
}

TEST_F(Lists, SkillsByLevelBracket) {
    // Id is the hero code, so gid 1000102 reads this row through code 1. The number at the end of
    // a column is the first level of its band: SkillActive_11 serves levels 11 to 20.
    nlohmann::json row{{"Id", 1},
                       {"SkillActive_1", 7000111},
                       {"SkillActive_11", 7000112},
                       {"SkillActive_21", 7000113},
                       {"SkillActive_41", 7000114},
                       {"SkillActive_221", 7000119},
                       {"SkillPas1_show", {{7000121, 21}, {7000122, 61}}}};
    // Bands 1 and 11 stay without a column for this passive. Below level 21 its state must
    // therefore come from the show list, whose pairs are a skill and the level that opens it.
    for (const char* band : {"21", "41", "61", "81", "101", "121", "141", "161", "181", "201", "221"})
        row[std::string("SkillPas1_") + band] = 7000121;
    w.rows("t_kd_cfg_hero_skill", {row});
    struct Case {
        int64_t level;
        SkillSlotState active, pas1;
        int count;
    };
    // Levels are taken from both sides of the band edges. At 20 the passive is still shown as
    // {7000121, 21}, opening at 21; at 21 the second number becomes 0, meaning open. A passive not
    // yet open is counted too, so the count is 2 throughout. Level 300 lies past the last band and
    // keeps the column of 221.
    const std::vector<Case> cases = {
        {10, {7000111, 0}, {7000121, 21}, 2}, {11, {7000112, 0}, {7000121, 21}, 2},
        {20, {7000112, 0}, {7000121, 21}, 2}, {21, {7000113, 0}, {7000121, 0}, 2},
        {40, {7000113, 0}, {7000121, 0}, 2},  {41, {7000114, 0}, {7000121, 0}, 2},
        {221, {7000119, 0}, {7000121, 0}, 2}, {300, {7000119, 0}, {7000121, 0}, 2},
    };
    for (const Case& c : cases) {
        const HeroSkillRecord r = getSkillInfoByHeroGidAndLevel(w.ctx, 1000102, c.level);
        EXPECT_EQ(r.SkillActive(), c.active) << c.level;
        EXPECT_EQ(r.SkillPas1(), c.pas1) << c.level;
        EXPECT_EQ(r.SkillPas2(), (SkillSlotState{0, -1})) << "column 0 and no show list: not counted";
        EXPECT_EQ(r.skillNum1, c.count) << c.level;
    }
    // Four ways to end with an empty record: no gid, level 0, a gid without a hero row, and a hero
    // whose code 2 has no skill row. An empty slot is {0, -1}, which differs from an open skill by
    // its -1.
    for (auto [gid, level] : {std::pair<int64_t, int64_t>{0, 10}, {1000102, 0}, {4242, 10}, {1000202, 10}}) {
        const HeroSkillRecord r = getSkillInfoByHeroGidAndLevel(w.ctx, gid, level);
        EXPECT_EQ(r.skillNum1, 0) << gid << " at " << level;
        EXPECT_EQ(r.SkillActive(), (SkillSlotState{0, -1}));
    }
    EXPECT_TRUE(w.logged("no row for hero code 2"));
}

}  // namespace
}  // namespace zq
