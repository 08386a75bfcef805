// What leaving a union clears: the aid heroes of departing members unless friends, the union's records and
// member lists, with the war gods kept.

#include <gtest/gtest.h>

#include "game/chat/ChatMgr.h"
#include "game/net/push/PushState.h"
#include "game/rules/UnionRules.h"
#include "game/union/UnionLeave.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;
using test::V;

// Boss records by slot, under integer keys as the union state holds them.
Value leavingBossesOf(std::string_view json) {
    const Value parsed = V(json);
    Value out = Value::newTable();
    for (auto [key, record] : *parsed.table()) out.set(std::stoll(key.toString()), record);
    return out;
}

struct Leaving : ::testing::Test {
    RuleWorld w;
    ChatMgr chat;
    MyAlly ally;
    Leaving() {
        chat.FriendList(V(R"({"friend":[{"user":{"user_id":11}}]})"));
        for (int64_t id : {11, 12, 13, 14})
            w.set("dispatchHeroList", id, R"({"1":{"uuid":1,"gid":101,"level":5}})");
        ally.members = V(R"([{"user_id":11},{"user_id":12}])");
    }
    bool offers(int64_t id) { return w.store.get("dispatchHeroList", id).size() > 0; }
};

TEST_F(Leaving, OneDepartingPlayerLosesItsOffersUnlessAFriend) {
    delDispatchQuitUnion(w.store, chat, ally, 11);
    EXPECT_TRUE(offers(11)) << "a friend keeps offering";
    delDispatchQuitUnion(w.store, chat, ally, 14);
    EXPECT_FALSE(offers(14)) << "no longer listed, still deleted";
    EXPECT_TRUE(offers(12));
    EXPECT_TRUE(offers(13));
}

TEST_F(Leaving, ClearingTheUnionDropsItsMembersRecordsAndTheirOffers) {
    w.set("my_ally", "ally_id", "77");
    w.set("my_ally", "flag", R"("ABC")");
    w.set("ally_help", 3, R"({"help_id":3})");
    ally.boss = leavingBossesOf(R"({"1":{"slot":1}})");
    ally.AllyMars = V(R"({"1":{"slot":1,"user_id":12}})");
    clearUnionData(w.store, chat, ally);
    EXPECT_TRUE(offers(11)) << "friend";
    EXPECT_FALSE(offers(12)) << "member, no friend";
    EXPECT_TRUE(offers(13)) << "not a member";
    EXPECT_EQ(ally.members.size(), 0U);
    EXPECT_TRUE(ally.boss.isNil());
    EXPECT_EQ(ally.AllyMars.size(), 1U) << "the war gods stay";
    EXPECT_EQ(getUnionID(w.store), 0);
    EXPECT_EQ(getUnionFullName(w.store), "[]");
    EXPECT_EQ(getAllyHelp(w.store).size(), 0U);
}

}  // namespace
}  // namespace zq
