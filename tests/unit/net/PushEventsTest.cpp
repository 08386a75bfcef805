// Event windows, leaderboard milestones, the new day, camp bonds and the triggered-offer flag.

#include <gtest/gtest.h>

#include "unit/net/PushFixture.h"

namespace zq::testing {
namespace {

// Sends pushes through the handlers and checks the state they leave behind, where the calls table
// looks at who is told. Each case starts from a fresh PushRig, seeds it directly or with an
// earlier push, sends the push under test and reads the result back from the activity table, the
// push state or the other types. Earlier state matters in many cases, since a handler may replace,
// keep or clear what is already stored.
TEST(PushThemeEvents, ActivityHoldsExactlyTheWindowsThePushNames) {
    PushRig rig;
    // The two seeded windows cover both fates of a stored key: theme is absent from the push and
    // must go, exchange is present and must be replaced.
    rig.activity.set("theme", json(R"({"id": 1})"));
    rig.activity.set("exchange", json(R"({"id": 2})"));
    rig.push("NtfThemeEvents", R"({"topup": {"id": 5}, "exchange": {"id": 3}, "drops_block": {"id": 4}})");
    // The text comparison fixes key order as well as content: exchange, stored beforehand, stays
    // in front of the newly added drops_block and topup.
    EXPECT_EQ(text(rig.activity), R"({"exchange":{"id":3},"drops_block":{"id":4},"topup":{"id":5}})");
    EXPECT_EQ(rig.activityNotified, (std::vector<std::string>{"drops_block", "theme", "exchange", "topup"}))
        << "each key in push order; the ended theme window is removed with a notice, keys never stored are "
           "not";
}

// Runs one round per key, leaving that key out of a push that names the other six, so a key the
// handler forgets to remove shows up by name.
TEST(PushThemeEvents, EachKeyLeftOutRemovesItsWindow) {
    for (const char* key :
         {"drops_block", "theme", "drops_recruit", "drops_task_daily", "drops_topup", "exchange", "topup"}) {
        PushRig rig;
        // Repeats the seven names of the outer loop. A window added to one list must be added to
        // the other, and the expected size of 6 raised with it.
        const char* all[] = {"drops_block", "theme",    "drops_recruit", "drops_task_daily",
                             "drops_topup", "exchange", "topup"};
        Value push = Value::newTable();
        for (const char* k : all) {
            // Seeds the omitted key as well; otherwise its absence afterwards would prove nothing.
            rig.activity.set(k, json(R"({"old": 1})"));
            // Going through string_view compares the characters; comparing two const char pointers
            // would compare addresses.
            if (std::string_view(k) != key) push.set(k, json(R"({"new": 1})"));
        }
        // Calls the handler directly because the push is already a Value built key by key, while
        // rig.push is given JSON text.
        rig.api.handleRsp(push, "NtfThemeEvents");
        EXPECT_FALSE(rig.activity.has(key)) << key;
        EXPECT_EQ(rig.activity.size(), 6u) << key;
        for (const char* k : all) {
            if (std::string_view(k) == key) continue;
            // Reading "new" shows that the old table was replaced, not merely that the key
            // survived.
            EXPECT_EQ(rig.activity.getTable(k).getInt("new"), 1) << k;
        }
    }
}

// One leaderboard entry to push, optionally after an earlier one, and the RankEntry expected at
// the end.
struct BoardCase {
    const char* label;
    const char* before;  // an earlier push, or nullptr
    const char* push;
    int64_t category;
    bool isCan;
    int64_t top_target;
    // An empty optional means the entry must have no score, which differs from a score of 0. The
    // row that first pushes a score of 9 expects none afterwards, so scores are not carried over.
    std::optional<int64_t> my_score;
    // Claims, unlike scores, do carry over when a push brings none; a push that brings its own
    // list replaces the stored one.
    std::vector<int64_t> bonused;
};

// The first two rows show the boundary: in category 2 a target of 50 is claimable when the push
// carries claims, but not when it carries none. In category 1 a target of 250 with 100 claimed
// still leaves a milestone to claim, and with 100 and 200 claimed leaves nothing.
const BoardCase kBoardCases[] = {
    {"pushed claims count the milestone reached exactly",
     nullptr,
     R"({"category": 2, "top_target": 50, "bonused": [7]})",
     2,
     true,
     50,
     std::nullopt,
     {7}},
    {"without pushed claims only a milestone passed counts",
     nullptr,
     R"({"category": 2, "top_target": 50})",
     2,
     false,
     50,
     std::nullopt,
     {}},
    {"all reached milestones claimed",
     nullptr,
     R"({"category": 1, "top_target": 300, "bonused": [100, 200, 300]})",
     1,
     false,
     300,
     std::nullopt,
     {100, 200, 300}},
    {"the highest milestone still unclaimed",
     nullptr,
     R"({"category": 1, "top_target": 300, "bonused": [100, 200]})",
     1,
     true,
     300,
     std::nullopt,
     {100, 200}},
    {"stored claims stand when none are pushed",
     R"({"category": 1, "top_target": 150, "bonused": [100]})",
     R"({"category": 1, "top_target": 250, "my_score": 40})",
     1,
     true,
     250,
     40,
     {100}},
    {"stored claims cover every milestone passed",
     R"({"category": 1, "top_target": 150, "bonused": [100, 200]})",
     R"({"category": 1, "top_target": 250})",
     1,
     false,
     250,
     std::nullopt,
     {100, 200}},
    {"known board without a target reads 0",
     R"({"category": 1, "top_target": 250, "my_score": 9})",
     R"({"category": 1, "bonused": [300]})",
     1,
     false,
     0,
     std::nullopt,
     {300}},
    {"board without milestones is never claimable",
     nullptr,
     R"({"category": 9, "top_target": 999, "my_score": 3})",
     9,
     false,
     999,
     3,
     {}},
};

class PushLeaderBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(PushLeaderBoard, EntryAndClaimableMilestone) {
    const BoardCase& c = GetParam();
    PushRig rig;
    // The earlier entry travels through the handler too, so stored claims arise the way they do in
    // play. The std::string is needed because two character literals and pointers cannot be joined
    // with +.
    if (c.before) rig.push("NtfLeaderBoard", std::string(R"({"leader_board": [)") + c.before + "]}");
    rig.push("NtfLeaderBoard", std::string(R"({"leader_board": [)") + c.push + "]}");
    const auto& data = rig.api.state().RankData;
    // ASSERT stops the test here when the board is missing, before at() would throw.
    ASSERT_EQ(data.count(c.category), 1u);
    const RankEntry& e = data.at(c.category);
    EXPECT_EQ(e.category, c.category);
    EXPECT_EQ(e.isCan, c.isCan);
    EXPECT_EQ(e.top_target, c.top_target);
    EXPECT_EQ(e.my_score, c.my_score);
    EXPECT_EQ(e.bonused, c.bonused);
    EXPECT_TRUE(rig.calls.empty()) << "the hub reads RankData when drawn";
}

INSTANTIATE_TEST_SUITE_P(Boards, PushLeaderBoard, ::testing::ValuesIn(kBoardCases),
                         [](const ::testing::TestParamInfo<BoardCase>& info) {
                             std::string name;
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(PushLeaderBoardList, EntriesWithoutCategoryAndPushesWithoutBoardsAreSkipped) {
    PushRig rig;
    rig.push("NtfLeaderBoard", R"({})");
    EXPECT_TRUE(rig.api.state().RankData.empty());
    // The entry without a category comes first, which shows that skipping it does not end the loop
    // over the rest.
    rig.push("NtfLeaderBoard",
             R"({"leader_board": [{"top_target": 500}, {"category": 2, "top_target": 60}]})");
    ASSERT_EQ(rig.api.state().RankData.size(), 1u);
    // A target of 60 without claims is past the milestone, the counterpart of the board case where
    // 50 only reaches it.
    EXPECT_TRUE(rig.api.state().RankData.at(2).isCan);
}

TEST(PushNewDay, KeepsThePushAndClearsTheDayFlags) {
    PushRig rig;
    PushState& s = rig.api.state();
    // Both flags get a value first, so that finding them unset proves the push cleared them. The
    // false in ShowTaskNewDay counts as a value here, not as unset.
    s.isShowRedPointArena = 1;
    s.ShowTaskNewDay = false;
    rig.push(
        "NtfNewDay",
        R"({"today_zero": 0, "today_ends": 86400, "kingdom_boss": [1, 4], "additional": {"labyrinth_bgn": 7}})");
    EXPECT_EQ(s.NtfNewDay.getInt("today_ends"), 86400);
    EXPECT_EQ(s.NtfNewDay.getTable("additional").getInt("labyrinth_bgn"), 7);
    EXPECT_FALSE(s.isShowRedPointArena.has_value());
    EXPECT_FALSE(s.ShowTaskNewDay.has_value());
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"newDay"}))
        << "the labyrinth's and the holiday event's seen-today flags go back to unset, so their dots can "
           "return the next day";
}

// The day's quick idle uses start again only when a push names a later day than the last one: not at the
// push that follows the login (the login's record counts that day), not at the one after a re-login within
// the same day, but at a day turning while playing (or while the connection was down).
TEST(PushNewDay, TheQuickIdleUsesStartAgainOnlyWhenThePushNamesANewDay) {
    // The two days lie 86400 apart, and day1 ends exactly where day2 begins.
    const char* day1 = R"({"today_zero": 86400, "today_ends": 172800})";
    const char* day2 = R"({"today_zero": 172800, "today_ends": 259200})";
    const struct {
        const char* name;
        std::vector<const char*> before;  // the pushes since the game data was prepared
        const char* push;
        bool reset;
    } cases[] = {
        {"the login's push", {}, day1, false},
        {"a re-login's push the same day", {day1}, day1, false},
        {"the day turning while playing", {day1}, day2, true},
        {"a push without its day", {day1}, R"({"today_ends": 259200})", false},
        {"an earlier day", {day2}, day1, false},
    };
    for (const auto& c : cases) {
        PushRig rig;
        for (const char* earlier : c.before) rig.push("NtfNewDay", earlier);
        // Set after the earlier pushes, so only the push under test can bring the counter back to
        // 0.
        rig.otherTypes.set("block.instant_drops", Value(int64_t{1}));
        rig.push("NtfNewDay", c.push);
        // Only a later today_zero resets: 86400 then 172800 gives 0, while the reverse order keeps
        // 1. The push without today_zero keeps 1 even though its today_ends is later.
        EXPECT_EQ(rig.otherTypes.get("block.instant_drops").asInt(-1), c.reset ? 0 : 1) << c.name;
    }
}

TEST(PushKingdomPlus, FullStateReplacesTheBondsOtherReasonsLeaveThem) {
    PushRig rig;
    // Held by reference, so each check below sees the state as the latest push left it.
    Value& bonds = rig.api.state().NtfKingdomPlus;
    rig.push("NtfKingdomPlus", R"({"reason": 2, "kingdom_plus": [{"plus_id": 4}]})");
    EXPECT_EQ(text(bonds), "{}") << "created empty, then reason 2 changes nothing";
    const Value full = json(R"({"reason": 1, "kingdom_plus": [{"plus_id": 4}, {"plus_id": 5}]})");
    // Passed as a Value rather than text, because the identity check afterwards needs the very
    // table that was handed to the handler.
    rig.api.handleRsp(full, "NtfKingdomPlus");
    EXPECT_EQ(text(bonds), R"({"reason":1,"kingdom_plus":[{"plus_id":4},{"plus_id":5}]})");
    EXPECT_FALSE(bonds.sameTable(full)) << "later bond edits must not reach the stored push";
    rig.push("NtfKingdomPlus", R"({"reason": 3, "kingdom_plus": [{"plus_id": 6}]})");
    EXPECT_EQ(bonds.getTable("kingdom_plus").len(), 2) << "updates are the union rule's to apply";
}

// The flag turns on only when reason is 2 and the first offer has maj_type 50; each of the false
// rows breaks one of these conditions.
TEST(PushTopupLists, TriggeredOfferFlagFollowsTheHeadOfTheList) {
    struct Case {
        const char* label;
        bool before;
        const char* push;
        bool after;
    } cases[] = {
        {"triggered offer at the head", false,
         R"({"reason": 2, "topup": [{"maj_type": 50}, {"maj_type": 1}]})", true},
        {"offer only later in the list", false,
         R"({"reason": 2, "topup": [{"maj_type": 1}, {"maj_type": 50}]})", false},
        {"other reason", false, R"({"reason": 1, "topup": [{"maj_type": 50}]})", false},
        {"empty list", false, R"({"reason": 2})", false},
        {"a flag already set stays", true, R"({"reason": 2, "topup": [{"maj_type": 1}]})", true},
    };
    for (const Case& c : cases) {
        PushRig rig;
        // Presetting the flag separates leaving it alone from writing false: in the last row the
        // head is maj_type 1, yet true must remain.
        rig.api.state().isrefreshGift = c.before;
        rig.push("NtfTopupLists", c.push);
        EXPECT_EQ(rig.api.state().isrefreshGift, c.after) << c.label;
    }
}

}  // namespace
}  // namespace zq::testing
