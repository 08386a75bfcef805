// The aid heroes lent by players who stop being friends or union members: a departing member's go unless a
// friend's, and on leaving the union every listed member's who is no friend.

#include <gtest/gtest.h>

#include "game/chat/ChatMgr.h"
#include "game/dispatch/DispatchAidDrops.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;
using test::V;

struct AidDrops : ::testing::Test {
    RuleWorld w;
    ChatMgr chat;
    Value members = V(R"([{"user_id":11},{"user_id":12},{"user_id":0}])");
    AidDrops() {
        chat.FriendList(V(R"({"friend":[{"user":{"user_id":11}}]})"));
        for (int64_t id : {0, 11, 12, 13, 14})
            w.set("dispatchHeroList", id, R"({"1":{"uuid":1,"gid":101,"level":5}})");
    }
    bool offers(int64_t id) { return w.store.get("dispatchHeroList", id).size() > 0; }
};

TEST_F(AidDrops, OneDepartingPlayerLosesItsOffersUnlessAFriend) {
    delDispatchQuitUnion(w.store, chat, members, 11);
    EXPECT_TRUE(offers(11)) << "a friend keeps offering";
    delDispatchQuitUnion(w.store, chat, members, 14);
    EXPECT_FALSE(offers(14)) << "no longer listed, still deleted";
    EXPECT_TRUE(offers(12));
    EXPECT_TRUE(offers(13));
}

TEST_F(AidDrops, LeavingTheUnionDropsEveryListedMemberWhoIsNoFriend) {
    delDispatchQuitUnion(w.store, chat, members);
    EXPECT_TRUE(offers(11)) << "friend";
    EXPECT_FALSE(offers(12)) << "member, no friend";
    EXPECT_TRUE(offers(13)) << "not a member";
    EXPECT_TRUE(offers(0)) << "a record without a user id names nobody";
}

}  // namespace
}  // namespace zq
