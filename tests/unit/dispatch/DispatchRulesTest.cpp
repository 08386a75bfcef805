// The dispatch rules without UI: both tab orders and lapsed offers, duration texts, the reset back-off,
// level columns and bars, take-back minutes, friends' names in status lines, busy heroes and candidates,
// requirement entries and the send toasts' order, cell looks and taps, and the automatic pick.

#include <gtest/gtest.h>

#include "game/config/CfgMgr.h"
#include "game/config/DispatchCfg.h"
#include "game/dispatch/DispatchAssign.h"
#include "game/dispatch/DispatchMissions.h"
#include "game/dispatch/DispatchRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using nlohmann::json;

// Builds one design row of t_kd_cfg_send_task. The defaults suit tests that only care about order:
// one hour, two heroes, and Star 0, which yields no star requirement. A test of requirements has
// to pass star and number itself, as task 7 below does with 3 and 2.
json task(int64_t id, int64_t quality, int64_t type, int64_t order, int64_t time = 3600, int64_t hero = 2,
          int64_t star = 0, int64_t number = 0) {
    return {{"Id", id},     {"Name", 1},        {"Quality", quality}, {"Type", type},  {"Hero", hero},
            {"Star", star}, {"Number", number}, {"Time", time},       {"Order", order}};
}

// Reduces board rows to their numbers, so one comparison covers both which rows are present and
// their order.
std::vector<int64_t> seqnos(const std::vector<DispatchRow>& rows) {
    std::vector<int64_t> out;
    for (const DispatchRow& r : rows) out.push_back(r.seqno);
    return out;
}

// Googletest builds a new fixture for each test, so the missions and clock changes of one test
// never reach the next.
struct Board : ::testing::Test {
    test::RuleWorld w;
    // The offset is added to w.now at the moment of the call and stored as an absolute time.
    // Moving w.now afterwards therefore ages the missions already written; a negative offset gives
    // one whose time is already past.
    void mission(const char* field, int64_t seqno, int64_t taskId, std::optional<int64_t> status,
                 int64_t expiredOffset) {
        json m{
            {"seqno", seqno}, {"task_id", taskId}, {"expired", static_cast<int64_t>(w.now) + expiredOffset}};
        // Without a value the key is left out of the record altogether, which the team tab treats
        // differently from a stored status of 0.
        if (status) m["status"] = *status;
        w.set(field, seqno, m.dump());
    }
};

// Status and time together choose the group: status 1 with its time past is done, status 1 with
// time left is running, status 0 is waiting. On this tab a past time does not drop a waiting
// mission, which is why number 16 at -900 is still listed.
TEST_F(Board, PersonalTabOrdersDoneThenWaitingByOrderThenRunningByTimeLeft) {
    w.rows("t_kd_cfg_send_task", {task(1, 2, 1, 5), task(2, 4, 1, 9), task(3, 2, 1, 1)});
    mission("taskDispatchUser", 10, 1, 0, 0);       // waiting, Order 5
    mission("taskDispatchUser", 11, 2, 0, 0);       // waiting, Order 9
    mission("taskDispatchUser", 12, 3, 1, 500);     // running, 500 s left
    mission("taskDispatchUser", 13, 3, 1, 100);     // running, 100 s left
    mission("taskDispatchUser", 14, 1, 1, -50);     // done later
    mission("taskDispatchUser", 15, 1, 1, -900);    // done first
    mission("taskDispatchUser", 16, 999, 0, -900);  // no design row: shown, star 1, its list's kind
    const auto rows = dispatchBoardRows(w.ctx, 1);
    // Done missions come with the earliest end first (-900 before -50), waiting ones with the
    // higher Order first (9 before 5) and the one without a design row behind them, running ones
    // with the least time left first (100 before 500).
    EXPECT_EQ(seqnos(rows), (std::vector<int64_t>{15, 14, 11, 10, 16, 13, 12}));
    const DispatchRow& orphan = rows[4];
    EXPECT_FALSE(orphan.hasRow);
    EXPECT_EQ(orphan.star, 1);
    EXPECT_EQ(orphan.kind, 1);
    EXPECT_TRUE(w.logged("t_kd_cfg_send_task")) << "the missing row is logged";
    // Index 2 is mission 11, whose task 2 has quality 4. The orphan's star of 1 above is thus a
    // fallback, not something read from a row.
    EXPECT_EQ(rows[2].star, 2) << "quality 4 is two stars";
}

// Offers on this tab are sorted by their lapse time instead of Order. Task 1 has Order 99 and task
// 2 has Order 1, so sorting by Order as the personal tab does would put 20 ahead of 21 and fail
// here.
TEST_F(Board, TeamTabDropsLapsedOffersAndOrdersByLapseThenTimeLeft) {
    w.rows("t_kd_cfg_send_task", {task(1, 2, 2, 99), task(2, 2, 2, 1)});
    mission("taskDispatchTeam", 20, 1, 0, 300);            // offer lapsing later (high Order plays no part)
    mission("taskDispatchTeam", 21, 2, 0, 60);             // offer lapsing first
    mission("taskDispatchTeam", 22, 1, 0, -1);             // lapsed: never shown
    mission("taskDispatchTeam", 23, 1, 0, 0);              // lapses at this very second: still shown
    mission("taskDispatchTeam", 24, 1, 1, 40);             // running
    mission("taskDispatchTeam", 25, 1, 1, -5);             // done
    mission("taskDispatchTeam", 26, 1, std::nullopt, -5);  // no status: not started, but no lapsed offer
    // Number 26 leads the offers because its time, -5, is the earliest of them. Only number 22 is
    // missing: its status is 0 and its time lies strictly before now.
    EXPECT_EQ(seqnos(dispatchBoardRows(w.ctx, 2)), (std::vector<int64_t>{25, 26, 23, 21, 20, 24}));
    // Now the time of number 23 is two seconds past and it goes the way of 22, while 26 stays
    // because it has no status. Nothing is written in between; the clock alone changes the result.
    w.now += 2;  // the row at its lapse second drops at the next redraw
    EXPECT_EQ(seqnos(dispatchBoardRows(w.ctx, 2)), (std::vector<int64_t>{25, 26, 21, 20, 24}));
    // Each tab reads its own mission field, so team missions never show up under kind 1.
    EXPECT_TRUE(dispatchBoardRows(w.ctx, 1).empty());
}

TEST(DispatchTexts, DurationsBarsDelaysAndLevels) {
    test::RuleWorld w;
    // The hours are rounded to one decimal and a whole number drops it: 4000 / 3600 = 1.11 gives
    // 1.1, while 3600 gives 1 and not 1.0. A full day is still told in hours.
    for (const auto& [seconds, text] :
         std::vector<std::pair<int64_t, std::string>>{{3600, "任务时长:1小时"},
                                                      {5400, "任务时长:1.5小时"},
                                                      {86400, "任务时长:24小时"},
                                                      {4000, "任务时长:1.1小时"},
                                                      {0, "任务时长:0小时"}})
        EXPECT_EQ(dispatchDurationText(w.text, seconds), text) << seconds;

    // The second argument is the time left, not the time passed: (3600 - 900) / 3600 is 75
    // percent.
    EXPECT_DOUBLE_EQ(dispatchRunPercent(3600, 900), 75);
    EXPECT_DOUBLE_EQ(dispatchRunPercent(0, 10), 100) << "a duration of 0 is a full bar";
    EXPECT_DOUBLE_EQ(dispatchProgressPercent(7, 5), 140) << "beyond the need: the plain ratio";
    EXPECT_DOUBLE_EQ(dispatchProgressPercent(0, 0), 100) << "nothing needed: a full bar";

    // The delay starts at half a second and doubles with each attempt up to a ceiling of 30:
    // attempt 5 waits 16, attempt 6 would wait 32 and is cut to 30.
    const std::vector<double> delays{0.5, 1, 2, 4, 8, 16, 30, 30};
    for (size_t i = 0; i < delays.size(); ++i)
        EXPECT_DOUBLE_EQ(dispatchResetDelay(static_cast<int>(i)), delays[i]) << i;
    // A very high attempt number must still land on the ceiling; doubling a thousand times in an
    // integer would overflow long before.
    EXPECT_DOUBLE_EQ(dispatchResetDelay(1000), 30);

    // This world is built with the flag set and brings its own level rows; the test writes none
    // into it.
    test::RuleWorld shipped(true);
    EXPECT_EQ(dispatchMaxLevel(shipped.cfg), 8);
    // A level without a row gives an empty list, so the comparison fails with a readable message
    // instead of reading through a null pointer.
    auto stars = [&](int64_t level) {
        const auto* row = shipped.cfg.get_t_kd_cfg_send_level_by(level);
        return row ? dispatchUnlockedStars(*row) : std::vector<int64_t>{};
    };
    EXPECT_EQ(stars(1), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(stars(2), (std::vector<int64_t>{1, 2, 3}));
    // Higher levels also take low stars away: level 7 no longer offers 1 and 2, and level 8 drops
    // 3 as well. The unlocked stars are a moving window, not a growing list.
    EXPECT_EQ(stars(7), (std::vector<int64_t>{3, 4, 5, 6}));
    EXPECT_EQ(stars(8), (std::vector<int64_t>{4, 5, 6}));
}

// A lent hero is held for an hour and the rest is rounded up to whole minutes. After 59 seconds
// 3541 remain, just over 59 minutes, so 60 is shown; after 60 seconds it is 59, and after 3599 it
// is 1.
TEST(DispatchLending, TakeBackMinutesAndStatusLines) {
    const int64_t now = 100000;
    struct Case {
        int64_t heldFor;
        int64_t minutes;
    };
    // The result is kept between 0 and 60: two hours give 0 rather than a negative number, and a
    // lend time 30 seconds in the future, as with clocks that differ, gives 60 rather than 61.
    for (const Case& c :
         std::vector<Case>{{10, 60}, {0, 60}, {59, 60}, {60, 59}, {3599, 1}, {3600, 0}, {7200, 0}, {-30, 60}})
        EXPECT_EQ(dispatchTakeBackMinutes(now, now - c.heldFor), c.minutes) << c.heldFor;
    EXPECT_EQ(dispatchTakeBackMinutes(now, 0), 0) << "no lend time: at once";

    test::RuleWorld w;
    // The number before the name selects the sentence: 3 and 0 give two different activities
    // around the same friend's name.
    EXPECT_EQ(dispatchHelpingText(w.text, 3, "Ann"), "正在和Ann喝酒聊天");
    // In the C++ literal \\n is a backslash and an n, not a line break. The name has to be put in
    // last and literally, or its own {1} would be taken for a placeholder.
    EXPECT_EQ(dispatchHelpingText(w.text, 0, "{1}\\n<b>"), "正在帮助{1}\\n<b>保养装备")
        << "a name with placeholders, escapes or markup stays as it is";
}

// Heroes by design id: 1xx camp 1, 2xx camp 2, 4xx camp 4; the last digit is the star; code = id / 10.
struct Assign : ::testing::Test {
    test::RuleWorld w;
    // Makes 60 heroes: three camps, four codes each, stars 1 to 5. Id 215 is camp 2, Code 21, 5
    // stars, Order 1. Ids that differ only in the last digit, such as 211 and 215, share a Code
    // and count as the same hero; Order equals the middle digit and serves the tie-breaks.
    void SetUp() override {
        std::vector<json> heroes;
        for (int64_t camp : {1, 2, 4})
            for (int64_t code = 0; code < 4; ++code)
                for (int64_t star = 1; star <= 5; ++star)
                    heroes.push_back({{"Id", camp * 100 + code * 10 + star},
                                      {"Code", camp * 10 + code},
                                      {"Force", camp},
                                      {"Star", star},
                                      {"Order", code}});
        w.rowList("t_kd_cfg_hero", heroes);
    }
    // Writes a hero into the store, for the tests that go through the candidate functions. Tests
    // of choosing and picking use hero() below, which bypasses the store.
    void own(int64_t seqno, int64_t gid, int64_t level = 1, int64_t power = 0) {
        w.set("my_hero", seqno,
              json{{"seqno", seqno}, {"gid", gid}, {"level", level}, {"hero_power", power}}.dump());
    }
    // Builds a candidate directly, filling camp, star, order and code from the design row. The gid
    // must be one of the ids made in SetUp, since the row is used without a check. User 0 means
    // the player's own hero, another number the friend who lends it.
    DispatchHero hero(int64_t seqno, int64_t gid, int64_t level = 1, int64_t user = 0) {
        DispatchHero h{.userId = user, .seqno = seqno, .gid = gid, .level = level};
        const auto* row = w.cfg.get_t_kd_cfg_hero_by(gid);
        h.force = row->Force;
        h.star = row->Star;
        h.order = row->Order;
        h.code = row->Code;
        return h;
    }
};

// Busy is judged per kind: a hero on a personal mission may still go on a team mission and the
// other way round. So heroes 1 and 2 are missing only from the personal list and hero 3 only from
// the team list.
TEST_F(Assign, BusyHeroesCountOnlyStartedMissionsOfTheSameKind) {
    own(1, 101);
    own(2, 202);
    own(3, 103);
    own(4, 999);  // no design row: never offered
    own(5, 405, 9);
    w.set("taskDispatchUser", 1, R"({"seqno": 1, "status": 1, "hero": [1, 2]})");
    // In a mission that has not started, the hero field holds the required camps. Counting these
    // numbers as heroes would wrongly block 1 and 2 whenever a mission is merely on offer.
    w.set("taskDispatchUser", 2, R"({"seqno": 2, "status": 0, "hero": [1, 2]})");  // camps, not heroes
    // Number 77 belongs to user 50, named by aid_user_id. It must not appear among the player's
    // own busy heroes, but it does block that friend's hero further down.
    w.set("taskDispatchTeam", 3, R"({"seqno": 3, "status": 1, "hero": [3, 77], "aid_user_id": 50})");
    EXPECT_EQ(dispatchBusyHeroes(w.ctx, 1), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(dispatchBusyHeroes(w.ctx, 2), (std::vector<int64_t>{3}));
    std::vector<int64_t> personal, team;
    for (const auto& h : dispatchOwnCandidates(w.ctx, 1)) personal.push_back(h.seqno);
    for (const auto& h : dispatchOwnCandidates(w.ctx, 2)) team.push_back(h.seqno);
    EXPECT_EQ(personal, (std::vector<int64_t>{5, 3})) << "star descending; the busy and unknown left out";
    EXPECT_EQ(team, (std::vector<int64_t>{5, 2, 1})) << "heroes of personal missions are offered";

    // Friends' heroes are kept per lender. Two lenders can each have a hero 77, so a hero is
    // identified by user and number together; comparing the number alone would block user 51's
    // hero as well.
    w.set("dispatchHeroList", 50,
          R"({"77": {"uuid": 77, "gid": 205, "level": 3}, "78": {"uuid": 78, "gid": 999}})");
    w.set("dispatchHeroList", 51, R"({"77": {"uuid": 77, "gid": 205, "level": 9}})");
    const auto friends = dispatchFriendCandidates(w.ctx);
    ASSERT_EQ(friends.size(), 1u) << "user 50's hero 77 is on a started mission, 78 has no row";
    EXPECT_EQ(friends[0].userId, 51) << "another lender's hero of the same number is offered";
    // The remaining hero has gid 205, camp 2, so the filter for camp 1 leaves nothing and the one
    // for camp 2 keeps it.
    EXPECT_EQ(dispatchFiltered(friends, 1).size(), 0u);
    EXPECT_EQ(dispatchFiltered(friends, 2).size(), 1u);
}

// The candidates are kept per kind; every write to the heroes or to that kind's missions reaches them at
// the next ask, and a write to the other kind's missions leaves them as they were.
TEST_F(Assign, OwnCandidatesFollowEveryWriteToTheHeroesOrTheirKindsMissions) {
    own(1, 101);
    own(2, 102);
    own(3, 203);
    // Inside this test the name hides the file's seqnos, which takes board rows; this one asks for
    // the candidates anew on every call.
    auto seqnos = [&](int64_t kind) {
        std::vector<int64_t> out;
        for (const auto& h : dispatchOwnCandidates(w.ctx, kind)) out.push_back(h.seqno);
        return out;
    };
    // The steps build on one another in a single world, so each expectation holds for all writes
    // up to that point. Inserting or moving a step changes the expected lists of those after it.
    struct Step {
        const char* what;
        std::function<void()> write;
        std::vector<int64_t> personal, team;
    };
    for (const Step& step : std::vector<Step>{
             {"before any write", [] {}, {3, 2, 1}, {3, 2, 1}},
             {"nothing written", [] {}, {3, 2, 1}, {3, 2, 1}},
             {"hero 1 rewritten at 5 stars", [&] { own(1, 105); }, {1, 3, 2}, {1, 3, 2}},
             {"a personal mission starts with heroes 1 and 3",
              [&] { w.set("taskDispatchUser", 1, R"({"seqno": 1, "status": 1, "hero": [1, 3]})"); },
              {2},
              {1, 3, 2}},
             {"a team mission starts with hero 2",
              [&] { w.set("taskDispatchTeam", 2, R"({"seqno": 2, "status": 1, "hero": [2, 77]})"); },
              {2},
              {1, 3}},
             {"a new hero", [&] { own(4, 404); }, {4, 2}, {1, 4, 3}},
             {"the personal mission ends",
              [&] { w.set("taskDispatchUser", 1, R"({"seqno": 1, "status": 0})"); },
              {1, 4, 3, 2},
              {1, 4, 3}},
             {"every hero gone", [&] { w.store.del("my_hero"); }, {}, {}},
         }) {
        // Both kinds are asked after every write, so a kept list exists for each before the next
        // write comes. Skipping an ask could let a list that was not renewed go unnoticed.
        step.write();
        EXPECT_EQ(seqnos(TaskDispatchTypeUser), step.personal) << step.what;
        EXPECT_EQ(seqnos(TaskDispatchTypeTeam), step.team) << step.what;
    }
}

// A refused send gives one toast, checked in a fixed order: an empty slot, then missing stars,
// then missing camps. The star entry comes first in the needs, followed by the camps in ascending
// order, so [2, 1, 1] becomes 1, 1, 2.
TEST_F(Assign, RequirementsAndTheSendChecksOrder) {
    w.rows("t_kd_cfg_send_task", {task(7, 2, 1, 1, 3600, 3, 3, 2)});
    const auto& row = *w.cfg.get_t_kd_cfg_send_task_by(7);
    auto needs = dispatchNeeds(w.ctx, row, test::V(R"({"seqno": 70, "hero": [2, 1, 1]})"));
    ASSERT_EQ(needs.size(), 4u);
    EXPECT_TRUE(needs[0].isStar);
    EXPECT_EQ(needs[1].force, 1);
    EXPECT_EQ(needs[2].force, 1);
    EXPECT_EQ(needs[3].force, 2);

    struct Case {
        const char* name;
        std::vector<int64_t> gids;  // 0: empty slot
        std::string_view toast;
        int64_t haveStars;
    };
    // The star count is the number of chosen heroes with at least 3 stars and is not cut at the
    // need of 2: 103, 203 and 213 give 3. That case still fails, because two camp 1 entries are
    // wanted and only 103 is of camp 1. An empty toast means the send may go ahead.
    const std::vector<Case> cases{
        {"an empty slot comes first, even with nothing else met", {0, 0, 0}, kDispatchNeedCount, 0},
        {"a middle slot empty", {103, 0, 203}, kDispatchNeedCount, 2},
        {"stars before camps", {101, 111, 201}, kDispatchNeedStar, 0},
        {"one star short", {103, 111, 201}, kDispatchNeedStar, 1},
        {"stars met, a camp 1 entry short", {103, 203, 213}, kDispatchNeedForce, 3},
        {"met", {103, 111, 203}, {}, 2},
        {"met with two of 3 stars", {103, 113, 201}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh choice while needs is shared. Evaluating must therefore overwrite
        // the counts of the case before: the third case expects 0 right after one that left 2.
        DispatchChoice choice(3);
        for (size_t i = 0; i < 3; ++i)
            if (c.gids[i]) choice.slots[i] = hero(static_cast<int64_t>(i + 1), c.gids[i]);
        dispatchEvaluate(needs, choice);
        EXPECT_EQ(dispatchSendRefusal(needs, choice), c.toast);
        EXPECT_EQ(needs[0].haveNum, c.haveStars);
    }

    test::RuleWorld noStar;
    noStar.rows("t_kd_cfg_send_task", {task(8, 2, 1, 1, 3600, 2)});
    const auto& plain = *noStar.cfg.get_t_kd_cfg_send_task_by(8);
    // The camps are cut to three before they are sorted: 8, 4, 2 stay and become 2, 4, 8. Sorting
    // first would keep 1, 2, 4 and lose camp 8.
    const auto four = dispatchNeeds(noStar.ctx, plain, test::V(R"({"seqno": 71, "hero": [8, 4, 2, 1]})"));
    ASSERT_EQ(four.size(), 3u) << "Star 0: no star entry; the fourth camp ignored";
    EXPECT_FALSE(four[0].isStar);
    EXPECT_EQ(four[0].force, 2) << "the first three in ascending order";
    EXPECT_EQ(four[2].force, 8);
    EXPECT_TRUE(noStar.logged("past the third"));
}

TEST_F(Assign, CellsSelectedGreyAndTaps) {
    // Team mission: slot 1 own, slot 2 lent.
    DispatchChoice team(2);
    // mine, twin and lentTwin all have Code 10, so at most one of them can be chosen. lentTwin and
    // lent also carry number 1 like mine, which only the user tells apart.
    const DispatchHero mine = hero(1, 103), twin = hero(2, 102), other = hero(3, 201);
    const DispatchHero lentTwin = hero(1, 101, 1, 50), lent = hero(1, 211, 1, 51);
    EXPECT_TRUE(dispatchTapCell(2, team, mine, false).changed);
    EXPECT_TRUE(dispatchCellLook(2, team, mine, false).selected);
    EXPECT_FALSE(dispatchCellLook(2, team, lentTwin, true).selected) << "same number, another owner";
    EXPECT_TRUE(dispatchCellLook(2, team, twin, false).grey);
    EXPECT_TRUE(dispatchCellLook(2, team, lentTwin, true).grey) << "a lent hero of the chosen code";
    // The same-hero check comes before the check for space: the own slot is taken already, yet the
    // toast names the duplicate. Greying follows the code as well, across both drawers.
    EXPECT_EQ(dispatchTapCell(2, team, twin, false).toast, kDispatchSameHero);
    EXPECT_EQ(dispatchTapCell(2, team, other, false).toast, kDispatchFull) << "slot 2 is the lent hero's";
    EXPECT_TRUE(dispatchTapCell(2, team, lent, true).changed);
    EXPECT_EQ(team.slots[1]->userId, 51);
    EXPECT_EQ(dispatchTapCell(2, team, lentTwin, true).toast, kDispatchSameHero);
    EXPECT_EQ(dispatchTapCell(2, team, hero(2, 221, 1, 52), true).toast, kDispatchFull);
    // Unchoosing finds the slot by user and number. Both slots hold a hero numbered 1 here, and
    // only the lent one may go.
    EXPECT_TRUE(dispatchTapCell(2, team, lent, true).changed) << "a second tap unchooses";
    EXPECT_FALSE(team.slots[1].has_value());
    EXPECT_TRUE(team.slots[0].has_value());

    // Personal mission of three slots: the next hero fills the first empty slot.
    DispatchChoice three(3);
    three.slots[0] = hero(1, 101);
    three.slots[2] = hero(3, 201);
    // nextIndex counts from 1 while slots counts from 0, so the gap at slots[1] is reported as 2.
    // With no gap left it gives the number of slots plus one, here 4.
    EXPECT_EQ(three.nextIndex(), 2u);
    EXPECT_TRUE(dispatchTapCell(1, three, hero(4, 401), false).changed);
    EXPECT_EQ(three.slots[1]->seqno, 4);
    EXPECT_EQ(three.nextIndex(), 4u);
    EXPECT_EQ(dispatchTapCell(1, three, hero(5, 411), false).toast, kDispatchFull);
    EXPECT_TRUE(dispatchTapCell(1, three, hero(1, 101), false).changed);
    EXPECT_EQ(three.nextIndex(), 1u);
}

TEST_F(Assign, AutomaticPick) {
    // Builds the needs in the shape dispatchNeeds gives them, star entry first and camps
    // ascending, but without a design row or a mission.
    auto needs = [](int64_t star, int64_t number, std::vector<int64_t> camps) {
        std::vector<DispatchNeed> out;
        if (star) out.push_back({.isStar = true, .needStar = star, .needNum = number});
        std::sort(camps.begin(), camps.end());
        for (int64_t c : camps) out.push_back({.force = c});
        return out;
    };
    // A failed pick gives an empty list and an unfilled slot gives -1, -1, so neither can pass for
    // a real pick. A success without any hero is also empty here, which is why that case is
    // checked apart below.
    auto picked = [](const std::optional<DispatchChoice>& c) {
        std::vector<std::pair<int64_t, int64_t>> out;  // (user, seqno)
        if (c)
            for (const auto& s : c->slots) out.emplace_back(s ? s->userId : -1, s ? s->seqno : -1);
        return out;
    };
    using Picks = std::vector<std::pair<int64_t, int64_t>>;

    // The threshold first picks H3 (3 stars), which fills camp 1 and drops H1; then H2 without a star.
    std::vector<DispatchHero> own{hero(1, 101), hero(2, 201), hero(3, 113)};
    EXPECT_EQ(picked(dispatchAutoPick(1, needs(3, 1, {1, 2}), own, {})), (Picks{{0, 3}, {0, 2}}));

    // Equal stars: the bigger camp-and-star group, then the higher level, then the lower Order.
    std::vector<DispatchHero> groups{hero(1, 101, 5), hero(2, 211, 1), hero(3, 221, 1), hero(4, 231, 9),
                                     hero(5, 401, 1)};
    // The slots are in the order of picking, not of the sorted camps. Hero 4 (camp 2, level 9)
    // comes first, then hero 1 at level 5 and hero 5 at level 1, each alone in its group.
    EXPECT_EQ(picked(dispatchAutoPick(1, needs(0, 0, {1, 2, 4}), groups, {})),
              (Picks{{0, 4}, {0, 1}, {0, 5}}))
        << "camp 2's group of three goes first, its highest level; camp 1 and 4 follow";
    EXPECT_EQ(picked(dispatchAutoPick(1, needs(0, 0, {2, 2}), {hero(1, 221, 3), hero(2, 211, 3)}, {})),
              (Picks{{0, 2}, {0, 1}}))
        << "equal group and level: the lower Order (code 2x1 has Order 1, 2x2 Order 2)";

    EXPECT_FALSE(dispatchAutoPick(1, needs(4, 2, {1, 2}), own, {})) << "camps fillable, stars not";
    EXPECT_FALSE(dispatchAutoPick(1, needs(0, 0, {1, 1}), {hero(1, 101), hero(2, 102)}, {}))
        << "two of one code are one hero";
    // Id 111 brings a second Code, which makes two camp 1 entries possible. Of the two heroes with
    // Code 10 the one-star hero 1 is used and hero 2 stays behind.
    EXPECT_EQ(
        picked(dispatchAutoPick(1, needs(0, 0, {1, 1}), {hero(1, 101), hero(2, 102), hero(3, 111)}, {})),
        (Picks{{0, 1}, {0, 3}}));
    const auto none = dispatchAutoPick(1, needs(0, 0, {}), own, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->slots.empty()) << "no camp entries: success with no hero";

    // Team, camps 2 and 2: the lowest own camp-2 hero of S stars, the best lent camp-2 hero of another code.
    std::vector<DispatchHero> mine{hero(1, 203), hero(2, 215), hero(3, 103)};
    std::vector<DispatchHero> lent{hero(7, 205, 1, 50), hero(8, 224, 1, 51), hero(9, 105, 1, 52)};
    // Own hero 203 is the lowest with 3 stars or more. The best lent hero, 205, has Code 20 like
    // it and is passed over for 224 with Code 22. The own hero takes the first slot, the lent one
    // the second.
    EXPECT_EQ(picked(dispatchAutoPick(2, needs(3, 1, {2, 2}), mine, lent)), (Picks{{0, 1}, {51, 8}}))
        << "lent hero 7 shares the own pick's code";
    EXPECT_EQ(picked(dispatchAutoPick(2, needs(3, 1, {2, 2}), mine, {hero(7, 204, 1, 50)})),
              (Picks{{0, 2}, {50, 7}}))
        << "the only lent hero shares the first pick's code: the next own hero goes with it";

    // Team, camps 1 and 2: one own camp-2 hero, every other hero and every lent one of camp 1.
    std::vector<DispatchHero> mostly1{hero(1, 103), hero(2, 113), hero(3, 233)};
    std::vector<DispatchHero> lent1{hero(7, 105, 1, 50), hero(8, 124, 1, 51)};
    // Lent hero 105 shares Code 10 with own 103. Pairing it with 113 would avoid the clash but
    // leave camp 2 open, so 233, the only own hero of camp 2, goes with it.
    EXPECT_EQ(picked(dispatchAutoPick(2, needs(3, 1, {1, 2}), mostly1, lent1)), (Picks{{0, 3}, {50, 7}}))
        << "the best lent hero shares the first own pick's code: the camp-2 hero pairs with it";
    // Hero 402 fails twice, being of camp 4 with only 2 stars. A team pick needs a lent hero, so
    // the player's own heroes cannot make up for it.
    EXPECT_FALSE(dispatchAutoPick(2, needs(3, 1, {1, 2}), mostly1, {hero(7, 402, 1, 50)}))
        << "no lent hero of a mission camp with S stars";
    EXPECT_FALSE(dispatchAutoPick(2, needs(3, 1, {2}), mine, lent)) << "one camp entry: never";
}

}  // namespace
}  // namespace zq
