// The member screens' rules over hand-made records: grouping and order, the rows by expanded flags, the
// four hook updates (rank change, handover, kick and departure, war gods, online states), approvals and
// applications; and the union log's order, paging stops and sentences.

#include <gtest/gtest.h>

#include "game/core/Lang.h"
#include "game/union/MemberGroups.h"
#include "game/union/UnionLog.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// The fixed present for the grouping. Ages are measured against it, so a member seen at kNow - 60
// comes out with an aTime of exactly 60.
constexpr double kNow = 100000;

// A member: id, rank, level, power, online_time (-1 for none).
Value member(int64_t id, int64_t rank, int64_t level, int64_t power, int64_t seen) {
    // The id is stored twice, on the record and in its nested user. Level and name live only in
    // the nested user, while rank, power and online_time sit on the record itself.
    Value r = Value::record({{"user_id", Value(id)},
                             {"ally_rank", Value(rank)},
                             {"power", Value(power)},
                             {"user", Value::record({{"user_id", Value(id)}, {"usr_lvl", Value(level)},
                                                     {"name", Value("n" + std::to_string(id))}})}});
    // A negative value leaves the field out instead of storing it, because a missing online_time
    // and a stored 0 behave differently: both sort as online, but only the 0 is counted as online.
    if (seen >= 0) r.set("online_time", Value(seen));
    return r;
}

// Keeps the group's order, so one comparison of ids checks both who is in the group and how it is
// sorted.
std::vector<int64_t> ids(const std::vector<Value>& group) {
    std::vector<int64_t> out;
    for (const Value& r : group) out.push_back(r.getInt("user_id"));
    return out;
}

// Eight records pushed in id order: one of rank 3, two of rank 2, four of rank 1 and one of rank
// 9, which belongs to no group. Grouped, they read {1}, {2, 3} and {7, 6, 5, 4}, the starting
// point for the expected lists below. The updates change the groups in place, so a test builds its
// own Union.
struct Union {
    MemberGroups groups;
    Union() {
        Value list = Value::newTable();
        for (Value r : {member(1, 3, 30, 900, 0), member(2, 2, 20, 500, 0), member(3, 2, 25, 100, kNow - 60),
                        member(4, 1, 10, 50, kNow - 600), member(5, 1, 10, 70, kNow - 600),
                        member(6, 1, 5, 10, 0), member(7, 1, 40, 10, -1), member(8, 9, 1, 1, 0)})
            list.push(r);
        groups = groupMembers(list, kNow);
    }
};

TEST(MemberGroups, GroupsByRankAndOrdersOnlineFirstThenLevelThenPower) {
    Union u;
    EXPECT_EQ(ids(u.groups.of(3)), (std::vector<int64_t>{1}));
    // Member 3 has the higher level, 25 against 20, so this order holds only if being online is
    // compared before level.
    EXPECT_EQ(ids(u.groups.of(2)), (std::vector<int64_t>{2, 3})) << "online before seen a minute ago";
    // 7 has no online_time and sorts as online (level 40 first), then 6; 5 and 4 seen together: power.
    EXPECT_EQ(ids(u.groups.of(1)), (std::vector<int64_t>{7, 6, 5, 4}));
    EXPECT_EQ(memberCount(u.groups), 7) << "a record of no rank is skipped";
    // The sum is 1640; the power of 1 on the skipped rank 9 record must not be in it.
    EXPECT_EQ(totalPower(u.groups), 900 + 500 + 100 + 50 + 70 + 10 + 10);
    // Member 6 is the one counted. Member 7 leads the group but has no online_time field, so
    // sorting position and online count follow different rules.
    EXPECT_EQ(groupCount(u.groups, 1).online, 1) << "only an online_time of 0 counts as online";
    EXPECT_EQ(groupCount(u.groups, 1).total, 4);
    // Index 1 is member 3, last seen at 99940: 100000 - 99940 = 60 seconds.
    EXPECT_EQ(u.groups.of(2)[1].getInt("aTime"), 60);
}

TEST(MemberGroups, RowsFollowTheExpandedFlagsLeaderFirst) {
    Union u;
    // Only the middle flag is set, which opens rank 2. Three title rows plus its two members make
    // five rows.
    const auto rows = memberRows(u.groups, {false, true, false});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (MemberRow{.title = true, .rank = 3}));
    EXPECT_EQ(rows[1], (MemberRow{.title = true, .rank = 2}));
    // The index is the member's place within its own group, from 0, not the row's place in the
    // whole list.
    EXPECT_EQ(rows[2], (MemberRow{.title = false, .rank = 2, .index = 0}));
    EXPECT_EQ(rows[3], (MemberRow{.title = false, .rank = 2, .index = 1}));
    EXPECT_EQ(rows[4], (MemberRow{.title = true, .rank = 1}));
    MemberGroups empty;
    EXPECT_EQ(memberRows(empty, {true, true, true}).size(), 3u) << "empty groups keep their title rows";
    EXPECT_EQ(groupCount(empty, 3).total, 0);
}

TEST(MemberGroups, TheMemberActionHookMovesOrRemovesTheTarget) {
    // The reply names the target and at most its new rank, so the rank it had before is passed
    // separately. countChanged is the expected return value: true only where somebody leaves the
    // union, not for a move between groups.
    struct Case {
        const char* what;
        const char* reply;
        int64_t oldRank;
        std::vector<int64_t> leader, officers, members;
        bool countChanged;
    };
    // Moved members land in sorted position, not at the end. Promoted member 6 is online and goes
    // between 2 (online, level 20) and 3 (seen a minute ago). In the handover the old leader 1
    // drops to rank 1 and, at level 30, sits between 7 (level 40) and 6 (level 5). The ally_rank
    // of 0 in that reply is not taken as the new rank. Member 5 is in group 1, so looking for it
    // with an old rank of 2 changes nothing.
    const Case cases[] = {
        {"promotion", R"({"action":1,"target":6,"ally_rank":2})", 1, {1}, {2, 6, 3}, {7, 5, 4}, false},
        {"demotion", R"({"action":1,"target":2,"ally_rank":1})", 2, {1}, {3}, {7, 2, 6, 5, 4}, false},
        {"handover", R"({"action":4,"target":3,"ally_rank":0})", 2, {3}, {2}, {7, 1, 6, 5, 4}, false},
        {"kick", R"({"action":2,"target":5,"ally_rank":0})", 1, {1}, {2, 3}, {7, 6, 4}, true},
        {"departure", R"({"action":3,"target":2,"ally_rank":0})", 2, {1}, {3}, {7, 6, 5, 4}, true},
        {"a target not in its old group", R"({"action":2,"target":5,"ally_rank":0})", 2, {1}, {2, 3},
         {7, 6, 5, 4}, false},
        {"an unknown target", R"({"action":1,"target":99,"ally_rank":3})", 1, {1}, {2, 3}, {7, 6, 5, 4}, false},
    };
    for (const Case& c : cases) {
        Union u;
        EXPECT_EQ(applyMemberAction(u.groups, V(c.reply), c.oldRank), c.countChanged) << c.what;
        EXPECT_EQ(ids(u.groups.of(3)), c.leader) << c.what;
        EXPECT_EQ(ids(u.groups.of(2)), c.officers) << c.what;
        EXPECT_EQ(ids(u.groups.of(1)), c.members) << c.what;
    }
    Union u;
    // A handover without any ally_rank: both new ranks follow from the action alone.
    applyMemberAction(u.groups, V(R"({"action":4,"target":3})"), 2);
    EXPECT_EQ(u.groups.of(3)[0].getInt("ally_rank"), 3) << "the record takes its new rank";
    // The members are now {7, 1, 6, 5, 4}, so index 1 is the former leader.
    EXPECT_EQ(u.groups.of(1)[1].getInt("ally_rank"), 1) << "and so does the former leader";
}

TEST(MemberGroups, WarGodsOnlineStatesAndApprovals) {
    Union u;
    const Value mars = V(R"({"1":{"slot":1,"user_id":4,"expired":0}})");
    // Members 4 and 5 are both in the id list, but only 4 holds a slot, and only 4 ends up marked.
    // The group is {7, 6, 5, 4}, so index 3 is member 4 and index 2 is member 5.
    applyWarGods(u.groups, V("[4,5]"), mars);
    EXPECT_TRUE(u.groups.of(1)[3].get("isMar").asBool());
    EXPECT_FALSE(u.groups.of(1)[2].get("isMar").asBool());
    EXPECT_TRUE(showsWarGod(u.groups.of(1)[3], Value::newTable())) << "the mark alone shows";
    EXPECT_TRUE(showsWarGod(u.groups.of(2)[0], V(R"({"1":{"slot":1,"user_id":2}})"))) << "the slots alone";

    // The update sorts the group again: member 4 moves from last to second. The result tells
    // whether the user was found, so an unknown id gives false and adds nobody.
    EXPECT_TRUE(applyOnlineStatus(u.groups, V(R"({"user_id":4,"online_time":0})"), kNow));
    EXPECT_EQ(ids(u.groups.of(1)), (std::vector<int64_t>{7, 4, 6, 5})) << "4 now online, level 10 before 6";
    EXPECT_FALSE(applyOnlineStatus(u.groups, V(R"({"user_id":42,"online_time":0})"), kNow));
    EXPECT_EQ(memberCount(u.groups), 7);

    // Applications are sorted by expired ascending, 100 before 900, whatever their level. Their
    // user id is found only in the nested user.
    std::vector<Value> apps = sortedApplications(
        V(R"([{"user":{"user_id":20,"usr_lvl":3},"expired":900},{"user":{"user_id":21,"usr_lvl":50},"expired":100}])"));
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].getTable("user").getInt("user_id"), 21) << "the first to lapse on top";
    EXPECT_TRUE(applyApplicationOnline(apps, V(R"({"user_id":20,"online_time":0})")));
    // Approval takes two steps. Adding the member leaves the application list alone, which is why
    // the first removal below still finds 21 and the second does not.
    addApprovedMember(u.groups, apps[0], kNow);
    EXPECT_TRUE(removeApplication(apps, 21));
    EXPECT_FALSE(removeApplication(apps, 21));
    // The application carries no online_time, so the new member sorts as online, and level 50 puts
    // it ahead of 7 at level 40.
    EXPECT_EQ(ids(u.groups.of(1)).front(), 21) << "joins the members, online and level 50 first";
    EXPECT_EQ(memberCount(u.groups), 8);
    EXPECT_TRUE(sortedApplications(Value()).empty()) << "a reply without apply";
}

// ---------------------------------------------------------------------------------------------------------

Value logPage(int64_t from, int64_t to) {
    // Entries run downwards with both ends included: logPage(40, 25) holds 16 of them. A from
    // below to gives an empty page.
    Value list = Value::newTable();
    for (int64_t s = from; s >= to; --s)
        list.push(Value::record({{"seqno", Value(s)}, {"action", Value(int64_t{2})}}));
    return list;
}

TEST(UnionLog, EntriesStayNewestFirstAndASeqnoIsLoadedOnce) {
    UnionLogBook book;
    // The result is the number of entries really added, not the size of the page.
    EXPECT_EQ(addLogEntries(book, V(R"([{"seqno":3},{"seqno":7},{"seqno":5}])")), 3u);
    EXPECT_EQ(addLogEntries(book, V(R"([{"seqno":5},{"seqno":4}])")), 1u) << "5 is loaded already";
    std::vector<int64_t> order;
    for (const Value& e : book.entries) order.push_back(e.getInt("seqno"));
    EXPECT_EQ(order, (std::vector<int64_t>{7, 5, 4, 3}));
}

TEST(UnionLog, PullingPastTheTopStopsWhereNothingOlderCanCome) {
    struct Case {
        const char* what;
        int64_t newest, count;
        std::optional<int64_t> asks;
    };
    // asks is the lowest seqno loaded: 15 entries from 40 reach down to 26, and 16 reach down to
    // 25. With 16 entries from 16 the lowest is 1, so there is nothing older to ask for.
    const Case cases[] = {
        {"10 entries: the page came back short", 10, 10, std::nullopt},
        {"15 entries: a full page", 40, 15, 26},
        {"16 entries", 40, 16, 25},
        {"the first entry loaded", 16, 16, std::nullopt},
        {"no entries", 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        UnionLogBook book;
        if (c.count > 0) addLogEntries(book, logPage(c.newest, c.newest - c.count + 1));
        EXPECT_EQ(nextLogPage(book), c.asks) << c.what;
    }
    // A page that comes back empty ends loading; a failure too.
    UnionLogBook book;
    addLogEntries(book, logPage(40, 25));
    ASSERT_EQ(nextLogPage(book), 25);
    // A null page stands for a failed request, unlike the empty table below, which is a reply
    // without entries. Both end the paging.
    takeLogPage(book, nullptr);
    EXPECT_FALSE(book.more);
    Value none = Value::newTable();
    UnionLogBook again;
    addLogEntries(again, logPage(40, 25));
    ASSERT_EQ(nextLogPage(again), 25);
    takeLogPage(again, &none);
    EXPECT_EQ(nextLogPage(again), std::nullopt) << "an empty page ends it";
    // The whole of 40 entries in pages of 16: 40..25, 24..9, 8..1.
    UnionLogBook all;
    addLogEntries(all, logPage(40, 25));
    for (auto s = nextLogPage(all); s; s = nextLogPage(all)) {
        // The seqno asked for is itself excluded. Asking with 25 gives 24 to 9, and asking with 9
        // gives 8 to 1, where the lower bound of 1 keeps out zero and negative seqnos. The loop
        // ends once entry 1 is loaded.
        const Value page = logPage(*s - 1, std::max<int64_t>(*s - 16, 1));
        takeLogPage(all, &page);
    }
    // 16 + 16 + 8 entries, none lost or doubled where the pages meet.
    EXPECT_EQ(all.entries.size(), 40u);
    EXPECT_EQ(all.entries.back().getInt("seqno"), 1);
}

// Finds no translation for anything, so the sentences come out in their source wording and can be
// compared literally.
struct NoLang final : LangSource {
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<Value> langField(int64_t, std::string_view) const override { return std::nullopt; }
};

TEST(UnionLog, SentencesByKindWithNamesPutInAsTheyAre) {
    NoLang lang;
    const TextLookup text(lang, "zh_CN");
    struct Case {
        const char* entry;
        const char* sentence;
    };
    // A founder with user_id 0 is the system, whatever user_name says. A name such as {2}Bo goes
    // in unchanged, although it looks like a placeholder. For action 5 the memo holds old and new
    // rank: 2,1 is a demotion, 1,2 a promotion, and a memo that is absent or has an unusable part
    // gives the promotion wording with the rank left blank. For action 6 the name is all that
    // follows the first comma, so Corin keeps his second one. An unknown action gives an empty
    // sentence.
    const Case cases[] = {
        {R"({"action":1,"user_id":0,"user_name":"x","memo":"Owls"})", "系统创建了Owls"},
        {R"({"action":1,"user_id":5,"user_name":"Ann","memo":"Owls"})", "Ann创建了Owls"},
        {R"({"action":2,"user_name":"{2}Bo"})", "玩家{2}Bo进入联盟"},
        {R"({"action":3,"user_name":"Cy"})", "玩家Cy退出联盟"},
        {R"({"action":4,"user_name":"Di"})", "玩家Di被踢出联盟"},
        {R"({"action":5,"user_name":"Ed","memo":"2,1"})", "玩家Ed被降职为成员"},
        {R"({"action":5,"user_name":"Ed","memo":"1,2"})", "玩家Ed被晋升为理事"},
        {R"({"action":5,"user_name":"Ed","memo":"1,x"})", "玩家Ed被晋升为"},
        {R"({"action":5,"user_name":"Ed","memo":"7,2"})", "玩家Ed被晋升为"},
        {R"({"action":5,"user_name":"Ed"})", "玩家Ed被晋升为"},
        {R"({"action":6,"user_name":"Fay","memo":"10010002,Corin, the Bold"})", "玩家Fay被Corin, the Bold赋予盟主职位"},
        {R"({"action":6,"user_name":"Fay","memo":"nocomma"})", "玩家Fay被赋予盟主职位"},
        {R"({"action":9,"user_name":"Gus"})", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(unionLogSentence(text, V(c.entry)), c.sentence) << c.entry;
    EXPECT_EQ(readRankMemo("3,1"), (RankChange{.from = 3, .to = 1}));
    // Without its first number the memo is rejected as a whole, not read with a from of 0.
    EXPECT_EQ(readRankMemo(",1"), std::nullopt);
}

}  // namespace
}  // namespace zq
