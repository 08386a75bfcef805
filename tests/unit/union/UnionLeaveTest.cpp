// What leaving a union clears: the union's records and member lists, with the war gods kept, after telling
// the leave while the members are still listed.

#include <gtest/gtest.h>

#include "game/chat/ChatMgr.h"
#include "game/core/ValueLists.h"
#include "game/net/push/PushState.h"
#include "game/rules/UnionRules.h"
#include "game/union/UnionLeave.h"
#include "game/union/UnionMgr.h"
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
    OtherHandler other;
    UnionMgr mgr{other};
    Leaving() { ally.members = V(R"([{"user_id":11},{"user_id":12}])"); }
};

TEST_F(Leaving, ClearingTheUnionTellsTheLeaveThenDropsItsMembersAndRecords) {
    std::vector<std::string> heard;
    OwnerHandle sub = mgr.leavingUnion.subscribe([&](const Value& members) {
        std::string line;
        for (const Value& m : valuesOf(members)) line += std::to_string(m.getInt("user_id")) + " ";
        heard.push_back(line + (getUnionID(w.store) == 77 ? "with the union record" : "after it went"));
    });
    w.set("my_ally", "ally_id", "77");
    w.set("my_ally", "flag", R"("ABC")");
    w.set("ally_help", 3, R"({"help_id":3})");
    ally.boss = leavingBossesOf(R"({"1":{"slot":1}})");
    ally.AllyMars = V(R"({"1":{"slot":1,"user_id":12}})");
    clearUnionData(w.store, chat, ally, mgr);
    EXPECT_EQ(heard, std::vector<std::string>{"11 12 with the union record"});
    EXPECT_EQ(ally.members.size(), 0U);
    EXPECT_TRUE(ally.boss.isNil());
    EXPECT_EQ(ally.AllyMars.size(), 1U) << "the war gods stay";
    EXPECT_EQ(getUnionID(w.store), 0);
    EXPECT_EQ(getUnionFullName(w.store), "[]");
    EXPECT_EQ(getAllyHelp(w.store).size(), 0U);
}

}  // namespace
}  // namespace zq
