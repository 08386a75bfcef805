// The pickers' rules and the conversation window's rows: share targets and the tab they open, the rows of
// both pickers, the group picker's counters and limit, row kinds by channel and the time lines.

#include <gtest/gtest.h>

#include "game/chat/ChatPickers.h"
#include "game/chat/ChatRules.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// The player the lists are built for: left out of the members to share with and of the removable
// group users, and the one whose messages can become own rows.
constexpr int64_t kViewer = 100;

TEST(ChatPickers, ShareTargetsAndTheTabTheyOpen) {
    struct Case {
        const char* what;
        std::vector<ShareRow> taps;
        std::vector<std::pair<int64_t, int64_t>> targets;
        int tab;
    };
    const ShareRow world{ShareRowKind::CHANNEL, 1}, ally{ShareRowKind::CHANNEL, 2};
    const ShareRow friend1{ShareRowKind::FRIEND, 1}, friend2{ShareRowKind::FRIEND, 2},
        member1{ShareRowKind::MEMBER, 1};
    // World becomes {1, 0}, the union {2, 9} with the union id passed in, and a player {4, id}.
    // One friend replaces another, but a member stays chosen beside a friend. In the last row
    // world decides the tab although the union and two players are chosen as well.
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"world and a friend", {world, friend1}, {{1, 0}, {4, 11}}, 1},
        {"union only", {ally}, {{2, 9}}, 2},
        {"players only", {friend1, member1}, {{4, 11}, {4, 21}}, 3},
        {"a second friend takes the first's place", {friend1, friend2}, {{4, 12}}, 3},
        {"a second tap takes a row out", {world, world, ally}, {{2, 9}}, 2},
        {"everything", {member1, ally, world, friend2}, {{1, 0}, {2, 9}, {4, 12}, {4, 21}}, 1},
    };
    for (const Case& c : cases) {
        std::map<int64_t, int64_t> sel;
        for (const ShareRow& r : c.taps) {
            // friend2 gets id 12 and member1 gets 21. Channel rows are given a number here too,
            // but it does not reach their targets.
            const int64_t id = r.kind == ShareRowKind::FRIEND ? 10 + r.position : 20 + r.position;
            tapShareRow(sel, r, id);
        }
        std::vector<std::pair<int64_t, int64_t>> got;
        for (const ShareTarget& t : shareTargets(sel, 9)) got.push_back({t.channel, t.target});
        // The expected lists are written in ascending order, so the test does not fix the order in
        // which shareTargets returns its entries.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.targets) << c.what;
        EXPECT_EQ(shareTab(sel), c.tab) << c.what;
    }
    // A player in both sections, chosen in both, gets two entries.
    std::map<int64_t, int64_t> both;
    // Choices are kept by row and not by player, so id 5 is stored once under a friend key and
    // once under a member key.
    tapShareRow(both, friend1, 5);
    tapShareRow(both, member1, 5);
    EXPECT_EQ(shareTargets(both, 9).size(), 2u);
}

TEST(ChatPickers, RowsOfBothPickers) {
    // Each kind is a single digit, so a row list reads as a string: 1 channel, 2 friend, 3 section
    // header, 4 member.
    auto kinds = [](const std::vector<ShareRow>& rows) {
        std::string out;
        for (const ShareRow& r : rows) out += std::to_string(static_cast<int>(r.kind));
        return out;
    };
    EXPECT_EQ(kinds(shareRows(2, 3, false, false)), "1133");
    // Two channels, the friends' header, its two friends, then the header of the closed member
    // section.
    EXPECT_EQ(kinds(shareRows(2, 3, true, false)), "113223");
    EXPECT_EQ(kinds(shareRows(0, 3, true, true)), "1133444") << "no friends: the header and no rows";
    // Kind 2 leads and position 3 follows, so friend 3 and member 3 get different keys.
    EXPECT_EQ(shareKey(ShareRowKind::FRIEND, 3), 200003);

    // The digits differ from the share picker's: 1 is a header, 2 a friend, 3 a member.
    auto gkinds = [](const std::vector<GroupRow>& rows) {
        std::string out;
        for (const GroupRow& r : rows) out += std::to_string(static_cast<int>(r.kind));
        return out;
    };
    EXPECT_EQ(gkinds(groupRows(1, 2, 2, false, true)), "1133");
    EXPECT_EQ(gkinds(groupRows(2, 2, 1, true, true)), "12213");
    // Both sections are passed as closed, yet the three members are listed, because this mode has
    // no headers to open.
    EXPECT_EQ(gkinds(groupRows(3, 2, 3, false, false)), "333") << "remove mode: members only";
    const Value users = test::V(R"([{"user_id":100},{"user":{"user_id":7,"name":"N"},"user_id":8}])");
    const auto removable = groupRemovable(users, kViewer);
    ASSERT_EQ(removable.size(), 1u);
    EXPECT_EQ(groupUser(removable[0]).getInt("user_id"), 7) << "the nested record wins";
}

TEST(ChatPickers, UnionMembersToShareWithAndTheirCounts) {
    const std::vector<Value> members = {
        test::V(R"({"user":{"user_id":100,"usr_lvl":9},"online_time":0})"),
        test::V(R"({"user":{"user_id":1,"usr_lvl":5},"online_time":900})"),
        test::V(R"({"user":{"user_id":2,"usr_lvl":5},"online_time":0,"power":10})"),
        test::V(R"({"user":{"user_id":3,"usr_lvl":7},"online_time":0})"),
        test::V(R"({"user":{"user_id":4,"usr_lvl":5},"power":30})"),
    };
    // Member 3 leads with level 7. Members 4 and 2 tie at level 5, where power 30 beats 10, and
    // member 1, with online_time 900, comes last.
    const auto sorted = shareMembers(members, kViewer, 1000);
    std::vector<int64_t> ids;
    for (const Value& m : sorted) ids.push_back(m.get("user").getInt("user_id"));
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 4, 2, 1}))
        << "the player left out; online first, then level, power";
    // Member 4 has no online_time. It sorts among those at 0, yet the count is two of four,
    // matching the two records that do carry a 0.
    EXPECT_EQ(onlineCount(sorted), "2/4");
    EXPECT_EQ(onlineCount({}), "0/0");
}

TEST(ChatPickers, GroupCountersAndTheLimit) {
    GroupPick pick;
    EXPECT_EQ(groupSendCheck(1, pick, 20), GroupSend::EMPTY);
    pick.tap(0, 0, 5);
    pick.tap(1, 0, 5);  // in both sections: sent once, counted in both
    pick.tap(1, 1, 8);
    EXPECT_EQ(pick.chosen, (std::vector<int64_t>{5, 8}));
    // The counters follow marked rows per section while chosen holds an id once, so three marks
    // give two ids.
    EXPECT_EQ(pick.counters, (std::array<int64_t, 2>{1, 2}));
    pick.tap(0, 0, 5);
    EXPECT_EQ(pick.chosen, (std::vector<int64_t>{8})) << "unmarking takes the id out";
    // Section 1 still counts its row for id 5 although the id has left chosen; a tap changes the
    // counter of its own section.
    EXPECT_EQ(pick.counters, (std::array<int64_t, 2>{0, 2}));
    pick.tap(0, 1, 6);
    pick.tap(0, 2, 7);
    // chosen now holds 8, 6 and 7, three ids against a limit of 2. The same pick passes for action
    // 1 below.
    EXPECT_EQ(groupSendCheck(2, pick, 2), GroupSend::OVER_LIMIT);
    EXPECT_EQ(groupSendCheck(1, pick, 2), GroupSend::SEND) << "the limit is the adding one";
    EXPECT_EQ(groupSendCheck(9, pick, 2), GroupSend::NONE);
    EXPECT_EQ(groupAction(1), 1);
    EXPECT_EQ(groupAction(2), 3);
    EXPECT_EQ(groupAction(3), 4);
}

TEST(ConversationRows, KindsByChannelAndTimeLines) {
    auto msg = [](int64_t sender, int64_t target, int64_t category, int64_t time) {
        return Value::record({{"sender", Value::record({{"user_id", Value(sender)}})},
                              {"target", Value(target)},
                              {"category", Value(category)},
                              {"time", Value(time)}});
    };
    struct Case {
        int channel;
        Value m;
        ChatRowKind kind;
    };
    // In channel 4 the target decides, so a message addressed to the viewer is OTHER even when the
    // viewer sent it. In channels 3 and 5 the sender decides. Category 302 turns either side into
    // its share row, and -13 makes a group line a notice instead of an OTHER row.
    const Case cases[] = {
        {4, msg(7, kViewer, 0, 0), ChatRowKind::OTHER},
        {4, msg(kViewer, 7, 0, 0), ChatRowKind::OWN},
        {4, msg(kViewer, kViewer, 0, 0), ChatRowKind::OTHER} /* by target in a private talk */,
        {3, msg(7, 55, 0, 0), ChatRowKind::OTHER},
        {3, msg(kViewer, 55, 0, 0), ChatRowKind::OWN},
        {3, msg(7, 55, -13, 0), ChatRowKind::NOTICE},
        {5, msg(kViewer, 9, 0, 0), ChatRowKind::OWN},
        {4, msg(kViewer, 7, 302, 0), ChatRowKind::OWN_SHARE},
        {4, msg(7, kViewer, 302, 0), ChatRowKind::OTHER_SHARE},
    };
    for (const Case& c : cases) EXPECT_EQ(conversationKind(c.m, c.channel, kViewer), c.kind) << c.channel;

    // 299 s share one time line, 300 s get their own; an earlier day shows its date.
    const int64_t now = 1'700'000'000;
    const ChatList list = {msg(7, kViewer, 0, now - 86400 * 3), msg(7, kViewer, 0, now - 600),
                           msg(7, kViewer, 0, now - 301), msg(7, kViewer, 0, now - 1)};
    const auto rows = buildConversationRows(list, 4, kViewer, now);
    std::vector<std::string> times;
    for (const ChatRow& r : rows)
        if (r.kind == ChatRowKind::TIME) times.push_back(r.timeText);
    ASSERT_EQ(times.size(), 3u) << "600 to 301 is 299 s: one line; 301 to 1 is 300 s: a new one";
    EXPECT_EQ(times[0], chatDateText(now - 86400 * 3));
    // This line belongs to now - 600. The chosen time is 22:13:20 UTC, so with offsets in quarter
    // hours the local minute is at least 13, and ten minutes earlier is still the same day.
    EXPECT_EQ(times[1].size(), 5u) << "today: hour and minute";

    const GroupPreviewTexts texts{.created = "C{1}<{2}>",
                                  .renamed = "R",
                                  .added = "A{1}+{2}",
                                  .removed = "X",
                                  .left = "L{1}",
                                  .shared = "S",
                                  .newPlayer = "New"};
    Value notice = msg(7, 55, -13, 0);
    // Name and text each contain the other's placeholder. A second pass over the filled text would
    // replace them again, so "A{2}+{1}" in the result proves a single pass. The byte 0xFF is not
    // valid UTF-8 and becomes U+FFFD.
    notice.set("message", Value("{1}<b>\xff  "));
    notice.get("sender").set("name", Value("{2}"));
    EXPECT_EQ(conversationText(notice, texts), "A{2}+{1}<b>\xEF\xBF\xBD") << "plain, in one pass, trimmed";
    Value left = msg(7, 55, -15, 0);
    EXPECT_EQ(conversationText(left, texts), "LNew") << "an absent name is the new player's";
}

}  // namespace
}  // namespace zq
