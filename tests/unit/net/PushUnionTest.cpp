// The own union's client state the member and boss pushes keep: members, war gods, bosses.

#include <gtest/gtest.h>

#include "unit/net/PushFixture.h"

namespace zq::testing {
namespace {

// Gives direct access to the live union state, so a test can set a starting point without sending
// a push and without leaving lines in `calls`.
struct UnionRig : PushRig {
    MyAlly& ally() { return api.state().myAlly; }
    std::string members() { return text(ally().members); }
    std::string mars() { return text(ally().AllyMars); }
    // Replaces the whole list; nothing is merged with earlier members.
    void seedMembers(const char* list) { ally().members = json(list); }
};

// Calls handleRsp directly instead of push() because the message has to be kept: it is inspected
// again at the end. The handler must copy the member list, since sharing the table would make the
// later edit show up in the message as a third member.
TEST(PushUnionMembers, FullListReplacesMembersAndKeepsUnnamedWarGods) {
    UnionRig rig;
    // Slots count from 1. Keys 1 to n without a gap are encoded as a JSON array, which is why the
    // expected text below is a list.
    rig.ally().AllyMars.set(1, json(R"({"slot": 1, "user_id": 7})"));
    rig.ally().AllyMars.set(2, json(R"({"slot": 2, "user_id": 8})"));
    const Value push = json(R"({"reason": 1, "member": [{"user_id": 7, "ally_rank": 1}, {"user_id": 9}],
                                "ally_mars": [{"slot": 2, "user_id": 9}, {"user_id": 5}]})");
    rig.api.handleRsp(push, "NtfAllyMember");
    EXPECT_EQ(rig.members(), R"([{"user_id":7,"ally_rank":1},{"user_id":9}])");
    EXPECT_EQ(rig.mars(), R"([{"slot":1,"user_id":7},{"slot":2,"user_id":9}])")
        << "slot 1 is not in the push and keeps its holder; an entry without a slot is skipped";
    EXPECT_EQ(rig.take(), (std::vector<std::string>{"RefreshUnionMain", "repGetUnionMember nil"}));
    rig.ally().members.push(json(R"({"user_id": 10})"));
    EXPECT_EQ(push.getTable("member").len(), 2) << "later member edits must not reach the stored push";
}

// The push carries two records, but only user 9 is added; user 10 is ignored.
TEST(PushUnionMembers, JoinAppendsTheFirstRecord) {
    UnionRig rig;
    rig.seedMembers(R"([{"user_id": 7}])");
    rig.push("NtfAllyMember", R"({"reason": 2, "member": [{"user_id": 9}, {"user_id": 10}]})");
    EXPECT_EQ(rig.members(), R"([{"user_id":7},{"user_id":9}])");
    EXPECT_EQ(rig.calls, std::vector<std::string>{"RefreshUnionMain"});
}

// Reasons 3 and 4 must behave alike. User 9 is listed twice on purpose: the hook's line shows all
// three entries, then one 9 is removed and [7, 9] stays. Removing the entry before the hook ran
// would change the list recorded in that line.
TEST(PushUnionMembers, LeaverIsRemovedAfterTheAidHeroRuleSawThem) {
    for (int reason : {3, 4}) {
        UnionRig rig;
        rig.seedMembers(R"([{"user_id": 7}, {"user_id": 9}, {"user_id": 9}])");
        rig.push("NtfAllyMember",
                 R"({"reason": )" + std::to_string(reason) + R"(, "member": [{"user_id": 9}]})");
        EXPECT_EQ(rig.members(), R"([{"user_id":7},{"user_id":9}])")
            << "reason " << reason << ": first match only";
        EXPECT_EQ(rig.calls,
                  (std::vector<std::string>{
                      R"(delDispatchQuitUnion 9 members [{"user_id":7},{"user_id":9},{"user_id":9}])",
                      "RefreshUnionMain"}))
            << "reason " << reason;
    }
}

// With no match the delDispatchQuitUnion hook is not called at all; only the refresh remains.
TEST(PushUnionMembers, LeaverNotListedLeavesTheListAndStillRefreshes) {
    UnionRig rig;
    rig.seedMembers(R"([{"user_id": 7}])");
    rig.push("NtfAllyMember", R"({"reason": 4, "member": [{"user_id": 9}]})");
    EXPECT_EQ(rig.members(), R"([{"user_id":7}])");
    EXPECT_EQ(rig.calls, std::vector<std::string>{"RefreshUnionMain"});
}

// User 9 is listed twice to show where the scan stops. In the handover case two records are sent:
// the first entry, 7, matches one and the second entry, 9, matches the other, so the scan ends and
// the third entry keeps rank 3. Without the stop, that duplicate would take rank 1 as well.
TEST(PushUnionMembers, RankChangesStopOnceEveryRecordMatched) {
    struct Case {
        const char* label;
        const char* push;
        const char* after;
    } cases[] = {
        {"promotion", R"({"reason": 5, "member": [{"user_id": 9, "ally_rank": 2}]})",
         R"([{"user_id":7,"ally_rank":1},{"user_id":9,"ally_rank":2},{"user_id":9,"ally_rank":3}])"},
        {"demotion", R"({"reason": 6, "member": [{"user_id": 7, "ally_rank": 3}]})",
         R"([{"user_id":7,"ally_rank":3},{"user_id":9,"ally_rank":3},{"user_id":9,"ally_rank":3}])"},
        {"handover: new leader first, former second",
         R"({"reason": 7, "member": [{"user_id": 9, "ally_rank": 1}, {"user_id": 7, "ally_rank": 3}]})",
         R"([{"user_id":7,"ally_rank":3},{"user_id":9,"ally_rank":1},{"user_id":9,"ally_rank":3}])"},
    };
    for (const Case& c : cases) {
        UnionRig rig;
        rig.seedMembers(R"([{"user_id": 7, "ally_rank": 1}, {"user_id": 9, "ally_rank": 3},
                            {"user_id": 9, "ally_rank": 3}])");
        rig.push("NtfAllyMember", c.push);
        EXPECT_EQ(rig.members(), c.after) << c.label;
        EXPECT_EQ(rig.calls, std::vector<std::string>{"RefreshUnionMain"}) << c.label;
    }
}

// A changed slot reports its former holder, or the new one if the slot had none. Moving slot 1
// from 7 to 9 reports only 7, filling the empty slot 2 reports 9, and clearing slot 1 with user_id
// 0 reports 7. When nobody is collected the key is not called, so `calls` stays empty. Unlike the
// member changes, this reason does not trigger RefreshUnionMain.
TEST(PushUnionWarGods, CollectsThePlayersWhoseMarkChanged) {
    struct Case {
        const char* label;
        const char* mars;  // ally_mars of the push
        std::vector<std::string> calls;
        const char* after;
    } cases[] = {
        {"slot moved to another player collects the former holder",
         R"([{"slot": 1, "user_id": 9}])",
         {"unionMemberManage_Mar [7]"},
         R"([{"slot":1,"user_id":9}])"},
        {"empty slot filled collects the new holder",
         R"([{"slot": 2, "user_id": 9}])",
         {"unionMemberManage_Mar [9]"},
         R"([{"slot":1,"user_id":7},{"slot":2,"user_id":9}])"},
        {"slot 0 is stored but collects nothing",
         R"([{"slot": 0, "user_id": 9}])",
         {},
         R"({"1":{"slot":1,"user_id":7},"0":{"slot":0,"user_id":9}})"},
        {"empty slot left empty collects nothing",
         R"([{"slot": 2, "user_id": 0}])",
         {},
         R"([{"slot":1,"user_id":7},{"slot":2,"user_id":0}])"},
        {"entries without a slot are skipped",
         R"([{"user_id": 9}, {"slot": 1, "user_id": 0}])",
         {"unionMemberManage_Mar [7]"},
         R"([{"slot":1,"user_id":0}])"},
    };
    for (const Case& c : cases) {
        UnionRig rig;
        // Every case starts from this one mark, with slot 2 empty. The slot 0 case therefore ends
        // with keys 1 and 0, which no longer form a list and are encoded as an object.
        rig.ally().AllyMars.set(1, json(R"({"slot": 1, "user_id": 7})"));
        rig.push("NtfAllyMember", std::string(R"({"reason": 8, "ally_mars": )") + c.mars + "}");
        EXPECT_EQ(rig.calls, c.calls) << c.label;
        EXPECT_EQ(rig.mars(), c.after) << c.label;
    }
}

// Reasons 2, 3, 5 and 7 come without `member`, reason 4 has a record without user_id, and reason 8
// has no `ally_mars`. Each must stop before touching the state, so not even the refresh is
// recorded.
TEST(PushUnionMembers, PushWithoutTheRecordsItNeedsChangesNothing) {
    const char* pushes[] = {
        R"({"reason": 2})", R"({"reason": 3})", R"({"reason": 4, "member": [{"ally_rank": 2}]})",
        R"({"reason": 5})", R"({"reason": 7})", R"({"reason": 8})",
    };
    for (const char* p : pushes) {
        UnionRig rig;
        rig.seedMembers(R"([{"user_id": 7, "ally_rank": 1}])");
        rig.ally().AllyMars.set(1, json(R"({"slot": 1, "user_id": 7})"));
        rig.push("NtfAllyMember", p);
        EXPECT_EQ(rig.members(), R"([{"user_id":7,"ally_rank":1}])") << p;
        EXPECT_EQ(rig.mars(), R"([{"slot":1,"user_id":7}])") << p;
        EXPECT_TRUE(rig.calls.empty()) << p;
        EXPECT_EQ(rig.warnings().size(), 1u) << p << " must say why it was skipped";
    }
}

// A missing list means different things by reason: for reason 1 it is a valid empty union, for the
// others above it is an error. An emptied table is encoded as "{}", not "[]". The final check
// covers both pushes, so an unknown reason is dropped without a warning too.
TEST(PushUnionMembers, FullListWithoutMembersEmptiesTheListAndUnknownReasonsDoNothing) {
    UnionRig rig;
    rig.seedMembers(R"([{"user_id": 7}])");
    rig.push("NtfAllyMember", R"({"reason": 9, "member": [{"user_id": 1}]})");
    EXPECT_EQ(rig.members(), R"([{"user_id":7}])");
    EXPECT_TRUE(rig.take().empty());
    rig.push("NtfAllyMember", R"({"reason": 1})");
    EXPECT_EQ(rig.members(), "{}");
    EXPECT_TRUE(rig.warnings().empty());
}

// The slot decides the position, not the order of arrival: slot 2 is written twice and slot 1
// last, yet the text lists slot 1 first and slot 2 with has_fight 3.
TEST(PushUnionBoss, StoredAtItsSlotReplacingThePrevious) {
    UnionRig rig;
    EXPECT_TRUE(rig.ally().boss.isNil());
    rig.push("NtfAllyBoss", R"({})");
    EXPECT_TRUE(rig.ally().boss.isNil()) << "no boss record: nothing is created";
    rig.push("NtfAllyBoss", R"({"ally_boss": {"slot": 2, "has_fight": 1}})");
    rig.push("NtfAllyBoss", R"({"ally_boss": {"slot": 2, "has_fight": 3}})");
    rig.push("NtfAllyBoss", R"({"ally_boss": {"slot": 1, "has_fight": 0}})");
    EXPECT_EQ(text(rig.ally().boss), R"([{"slot":1,"has_fight":0},{"slot":2,"has_fight":3}])");
    // The empty push at the start is covered here as well: a missing boss record is silent, while
    // a record without a slot warns.
    EXPECT_TRUE(rig.warnings().empty());
    rig.push("NtfAllyBoss", R"({"ally_boss": {"has_fight": 1}})");
    EXPECT_EQ(rig.warnings().size(), 1u) << "a boss without its slot is skipped with a line";
    EXPECT_EQ(rig.ally().boss.size(), 2u);
}

// Fills the state through real pushes, so that the reset is checked against what handlers leave
// behind.
TEST(PushState, LoginInitEmptiesWhatTheHandlersKeptForTheLastLogin) {
    UnionRig rig;
    rig.push("NtfAllyMember",
             R"({"reason": 1, "member": [{"user_id": 7}], "ally_mars": [{"slot": 1, "user_id": 7}]})");
    rig.push("NtfAllyBoss", R"({"ally_boss": {"slot": 1}})");
    rig.push("NtfLeaderBoard", R"({"leader_board": [{"category": 1, "top_target": 5}]})");
    rig.push("NtfNewDay", R"({"today_ends": 86400})");
    rig.push("NtfKingdomPlus", R"({"reason": 1, "kingdom_plus": [{"plus_id": 1}]})");
    rig.push("NtfTopupLists", R"({"reason": 2, "topup": [{"maj_type": 50}]})");
    rig.api.state().init();
    const PushState& s = rig.api.state();
    EXPECT_TRUE(s.RankData.empty());
    EXPECT_TRUE(s.NtfNewDay.isNil());
    EXPECT_TRUE(s.NtfKingdomPlus.isNil());
    // Two kinds of empty are expected: members and AllyMars go back to empty tables, which
    // handlers can write into at once, while boss goes back to nil, its value before the first
    // boss push.
    EXPECT_EQ(text(s.myAlly.members), "{}");
    EXPECT_EQ(text(s.myAlly.AllyMars), "{}");
    EXPECT_TRUE(s.myAlly.boss.isNil());
    EXPECT_TRUE(s.isrefreshGift) << "the offer flag is not part of one login's data";
}

}  // namespace
}  // namespace zq::testing
