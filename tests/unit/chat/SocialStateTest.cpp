// The friend, application, blacklist, friendship-point and group state the chat manager holds.

#include <gtest/gtest.h>

#include "game/chat/ChatMgr.h"
#include "unit/chat/ChatPlayer.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

using test::kChatMe;

struct Social : ::testing::Test {
    // Declared first so that it is destroyed last: the subscription goes before the manager it
    // listens to.
    ChatMgr chat;
    std::vector<std::string> keys;
    std::vector<int64_t> removed;
    OwnerHandle removedSub;
    Value members = V(R"([{"user":{"user_id":800,"name":"Mo"},"online_time":0}])");
    // The player, the keys called and the union's members of the fixture.
    struct Hooks final : test::FakeChatHooks {
        // A reference back to the fixture, so the hooks read its current members and append to its
        // key list. They must not be called once the fixture is gone.
        Social& t;
        explicit Hooks(Social& t) : t(t) {}
        int64_t myUserId() const override { return kChatMe; }
        Value unionMembers() const override { return t.members; }
        // Keeps the name and drops the argument; the tests check which keys were called, how often
        // and in what order.
        void callKey(std::string_view key, const Value&) const override { t.keys.emplace_back(key); }
    };

    Social() {
        chat.setHooks(std::make_shared<Hooks>(*this));
        removedSub = chat.friendRemoved.subscribe([this](int64_t id) {
            // Runs inside the signal, so it tests the order of steps: the friend must already be
            // off the list when listeners hear of the removal.
            EXPECT_FALSE(chat.isFriend(id)) << "told once the list no longer holds them";
            removed.push_back(id);
        });
    }
    // Returns JSON text rather than a value, so that the tests can splice it into larger raw
    // strings.
    static std::string apply(int64_t id) {
        return R"({"friend":{"user":{"user_id":)" + std::to_string(id) + "}}}";
    }
    // An application wraps the user one level deeper, under friend, than a friend entry does; the
    // flag picks the path.
    std::vector<int64_t> ids(const std::vector<Value>& list, bool application) const {
        std::vector<int64_t> out;
        for (const Value& v : list)
            out.push_back((application ? v.get("friend").get("user") : v.get("user")).getInt("user_id"));
        return out;
    }
    int count(std::string_view key) const {
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }
};

TEST_F(Social, TheFriendReplyDropsRepeatsAndApplicationsFromFriends) {
    // User 1 is listed twice and user 2 is both friend and applicant. Expected are friends 1 and
    // 2, with 4 as the one applicant left.
    chat.FriendList(V(R"({"friend":[{"user":{"user_id":1}},{"user":{"user_id":2}},{"user":{"user_id":1}}],
                          "my_apply":[)" +
                      apply(3) + R"(],"apply_me":[)" + apply(2) + "," + apply(4) + R"(]})"));
    EXPECT_EQ(ids(chat.getFrientList(), false), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(ids(chat.getApplyList(), true), (std::vector<int64_t>{4}));
    EXPECT_EQ(count("city_main_refreshRedPoint"), 1);
    // Present but empty differs from absent: my_apply is cleared here while the two friends stay.
    chat.FriendList(V(R"({"my_apply":[]})"));
    EXPECT_EQ(chat.getFrientList().size(), 2u) << "an absent field keeps its list";
    EXPECT_TRUE(chat.getMyApplyList().empty());
}

TEST_F(Social, RefusalsComeInOrder) {
    chat.FriendList(V(R"({"friend":[{"user":{"user_id":1}}],"my_apply":[)" + apply(3) + R"(],"apply_me":[)" +
                      apply(4) + "]}"));
    // Puts user 1 among the applicants after the reply, so that two refusals fit the same id. The
    // table expects the friend refusal, which fixes the order of the tests.
    chat.FriendActionNtf(V(R"({"reason":1,"apply":)" + apply(1) + "}"));  // a friend who also applied
    struct Case {
        int64_t id;
        // No value means the user may be added. The flag beside the text is true only for a
        // repeated application.
        std::optional<std::pair<std::string, bool>> want;
    };
    const Case cases[] = {{kChatMe, std::pair<std::string, bool>{"不能加自己为好友", false}},
                          {1, std::pair<std::string, bool>{"已经是好友", false}},
                          {4, std::pair<std::string, bool>{"正在被对方申请", false}},
                          {3, std::pair<std::string, bool>{"不能重复申请", true}},
                          {9, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(chat.isBlockAddFirend(c.id), c.want) << c.id;
}

TEST_F(Social, ApplicationRepliesAndPushes) {
    chat.FriendList(V(R"({"apply_me":[)" + apply(4) + "," + apply(5) + "," + apply(6) + "]}"));
    // The opening list has already called keys, and the counts below are for the three replies
    // alone.
    keys.clear();
    chat.FriendAction(V(R"({"action":3,"apply":)" + apply(4) + "}"));
    EXPECT_EQ(ids(chat.getFrientList(), false), (std::vector<int64_t>{4}));
    // Handles several applications at once. Id 77 never applied and must do no harm; 5 leaves, and
    // since 4 was accepted before, 6 remains.
    chat.FriendAction(V(R"({"action":6,"applies":[)" + apply(5) + "," + apply(77) + "]}"));
    EXPECT_EQ(ids(chat.getApplyList(), true), (std::vector<int64_t>{6}));
    chat.FriendAction(Value::newTable());  // an error reply
    EXPECT_EQ(count("refresh_chatList_receiveApplyMsg"), 3) << "after every reply";
    // The reply without an action refreshes the chat list but leaves the red dot alone, hence 2
    // against 3.
    EXPECT_EQ(count("city_main_refreshRedPoint"), 2);

    chat.markFriendApplySeen();
    EXPECT_FALSE(chat.hasUnseenFriendApply());
    chat.FriendActionNtf(V(R"({"reason":1,"apply":)" + apply(7) + "}"));
    EXPECT_TRUE(chat.hasUnseenFriendApply()) << "a new application clears the seen mark";
    // With is_my_apply set, reason 1 files user 8 under the player's own applications. Reason 3
    // then moves them to the friends, and the own list ends up empty.
    chat.FriendActionNtf(V(R"({"reason":1,"is_my_apply":true,"apply":)" + apply(8) + "}"));
    chat.FriendActionNtf(V(R"({"reason":3,"is_my_apply":true,"apply":)" + apply(8) + "}"));
    EXPECT_TRUE(chat.isFriend(8));
    EXPECT_TRUE(chat.getMyApplyList().empty());
    // Reason 6 takes the applicant off without making a friend. User 6, who shares the number by
    // chance, stays.
    chat.FriendActionNtf(V(R"({"reason":6,"apply":)" + apply(7) + "}"));
    EXPECT_EQ(ids(chat.getApplyList(), true), (std::vector<int64_t>{6}));
}

TEST_F(Social, RemovingAFriendTellsWhoWasRemovedUnionMemberOrNot) {
    chat.FriendList(V(R"({"friend":[{"user":{"user_id":800}},{"user":{"user_id":801}}]})"));
    chat.FriendRemove(V(R"({"friend_user_id":800})"));
    chat.FriendRemove(V(R"({"friend_user_id":801})"));
    // No such friend, so neither the signal nor the refresh key may follow: both counts stay at 2.
    chat.FriendRemove(V(R"({"friend_user_id":999})"));
    EXPECT_TRUE(chat.getFrientList().empty());
    EXPECT_EQ(removed, (std::vector<int64_t>{800, 801})) << "800 is a union member too; 999 was no friend";
    EXPECT_EQ(count("refresh_chatList_receiveApplyMsg"), 2);
}

TEST_F(Social, BlacklistAndOnlineState) {
    // Action 0 replaces the set, 2 takes ids out and 1 adds them: {1,2,3} becomes {2}, then {2,4}.
    // The last push has no user field and must not empty the set.
    chat.BlackList(V(R"({"action":0,"user":[{"user_id":1},{"user_id":2},{"user_id":3}]})"));
    chat.BlackList(V(R"({"action":2,"user":[{"user_id":1},{"user_id":3}]})"));
    chat.BlackList(V(R"({"action":1,"user":[{"user_id":4}]})"));
    chat.BlackList(V(R"({"action":0})"));
    EXPECT_EQ(chat.blackList(), (std::set<int64_t>{2, 4}));
    EXPECT_TRUE(chat.isBlack(2));
    chat.FriendList(V(R"({"friend":[{"user":{"user_id":1,"name":""},"online_time":0}]})"));
    chat.NtfFriendOnlineStatus(V(R"({"user_id":1,"online_time":1234})"));
    // A friend's entry is used even when its name is empty. Otherwise the members passed in are
    // searched, and an unknown user gives an empty name and 0.
    EXPECT_EQ(chat.getFriendName(1, members), (std::pair<std::string, int64_t>{"", 1234}));
    EXPECT_EQ(chat.getFriendName(800, members), (std::pair<std::string, int64_t>{"Mo", 0}));
    EXPECT_EQ(chat.getFriendName(2, members), (std::pair<std::string, int64_t>{"", 0}));
}

TEST_F(Social, FriendshipPointSetsGrowUntilTheNewDay) {
    chat.setFriendPointInfo(V(R"({"point":3,"sent":[2]})"));
    // The sets are merged while the point value is replaced: sent grows from {2} to {1,2}, and the
    // value goes from 3 to 4.
    chat.setFriendPointInfo(V(R"({"point":4,"sent":[1],"recv":[5]})"));
    chat.setFriendPointPendInfo(V("[5,6]"));
    EXPECT_EQ(chat.friendPoint().sent, (std::set<int64_t>{1, 2}));
    // Id 5 is in both the received and the pending set; one does not remove the other.
    EXPECT_TRUE(chat.isNotReceivedFriendPoint(5) && chat.isReceivedFriendPoint(5));
    EXPECT_EQ(chat.getFriendPointValue(), 4);
    EXPECT_EQ(count("refresh_chatList_refreshFriendPoint"), 3);
    chat.clearFriendPointSets();
    EXPECT_TRUE(chat.friendPoint().sent.empty() && chat.friendPoint().pend.empty());
    // The new day empties the sets but keeps the points.
    EXPECT_EQ(chat.getFriendPointValue(), 4);
}

TEST_F(Social, AwayForSevenDays) {
    // Day 100 in seconds, which leaves room to go back a week without falling below zero.
    const double now = 100 * 86400.0;
    EXPECT_TRUE(ChatMgr::is7DayNoLogin(std::nullopt, now));
    // 0 stands for online, so it must not be read as a login at the start of the epoch. Exactly 7
    // days counts as away; an hour less does not.
    EXPECT_FALSE(ChatMgr::is7DayNoLogin(0, now));
    EXPECT_TRUE(ChatMgr::is7DayNoLogin(static_cast<int64_t>(now) - 7 * 86400, now));
    EXPECT_FALSE(ChatMgr::is7DayNoLogin(static_cast<int64_t>(now) - 7 * 86400 + 3600, now));
}

TEST_F(Social, GroupPushes) {
    chat.setGroupList(
        V(R"([{"group_id":42,"base":{"name":"g"},"member":[{"user_id":1},{"user_id":2},{"user_id":3}]}])"));
    struct Case {
        const char* push;
        size_t members;  // of group 42 after it; 0: gone
        int64_t unread;
    };
    // The pushes build on one another, so their order matters. Removing 1 and 3 leaves one member,
    // and adding 9 makes two. The rename raises the counter to 2, group 77 changes nothing, and
    // reason 9 drops the group but leaves its counter.
    const Case cases[] = {
        {R"({"reason":6,"group_id":42,"actor":{"user_id":1},"target":[1,3]})", 1, 1},
        {R"({"reason":4,"group_id":42,"actor":{"user_id":500},"member":[{"user_id":9}]})", 2, 1},
        {R"({"reason":2,"group_id":42,"actor":{"user_id":2},"base":{"name":"h"}})", 2, 2},
        {R"({"reason":2,"group_id":77,"actor":{"user_id":2},"base":{"name":"x"}})", 2, 2},
        {R"({"reason":9,"group_id":42,"actor":{"user_id":2}})", 0, 2},
    };
    for (const Case& c : cases) {
        chat.GroupActionNtf(V(c.push));
        const auto it = chat.getGroupList().find(42);
        // A group that is gone reads as 0 members, so the table needs no separate field for it.
        EXPECT_EQ(it == chat.getGroupList().end() ? 0u : it->second.get("member").size(), c.members)
            << c.push;
        EXPECT_EQ(chat.unread(3, 42), c.unread) << c.push;
    }
    EXPECT_FALSE(chat.getGroupList().contains(77)) << "a change of a group not held makes none";
    keys.clear();
    chat.GroupActionNtf(V(R"({"reason":1,"group_id":50,"actor":{"user_id":500},"base":{"name":"n"}})"));
    // Compares the whole list, so an extra key or a changed order fails as well.
    EXPECT_EQ(keys, (std::vector<std::string>{"chatGroupSetNtf", "chatGroupNtf", "chatGroupChatNtf",
                                              "openGroupAndCloseCur"}));
    EXPECT_EQ(chat.unread(3, 50), 0) << "my own new group raises no counter";
    // The same reason with another user as actor does raise the counter.
    chat.GroupActionNtf(V(R"({"reason":1,"group_id":51,"actor":{"user_id":7}})"));
    EXPECT_EQ(chat.unread(3, 51), 1);
}

}  // namespace
}  // namespace zq
