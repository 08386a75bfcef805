// Two clients in one union on the stand-in: the leader approves the other's application and both count
// one member more; the leader promotes the newcomer, hands the union over to it and is kicked by it, the
// world's ranks following each step and the kicked client's union state emptying; the union log pages
// back through all its entries in the log panel.

#include <gtest/gtest.h>

#include "game/app/GameWiring.h"
#include "game/rules/UnionRules.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

zq::MyAlly& allyOf(zq::Game& g) {
    return g.wiring()->net().noticeApi.state().myAlly;
}

int64_t rankInWorld(const json& world, int64_t id) {
    return standin::jsonInt(world["players"][std::to_string(id)]["my_ally"]["ally_rank"], 0);
}

TEST(UnionMembersOnTheStandin, ApprovalPromotionHandoverKickAndTheWholeLog) {
    SeededGame a("e2e-union-members-a");
    ASSERT_TRUE(a.start([](json& w) {
        w["accounts"][1]["user_id"] = kCorin;
        w["players"][std::to_string(kMe)]["my_ally"]["ally_rank"] = 3;
        w["players"][std::to_string(kCorin)]["my_ally"] = {{"ally_id", 0}, {"ally_rank", 0}, {"op_time", 0}};
        w["unions"][0]["applies"].push_back({{"user_id", kCorin}, {"expired", 4102444800}});
    }));
    SecondClient b{"e2e-union-members-second"};
    b.tutorialOn = false;
    ASSERT_TRUE(b.start(a.harness));
    ASSERT_TRUE(a.settle());
    auto both = [&](const std::function<bool()>& done) { return pumpBoth(a, b, done); };
    auto act = [&](zq::Game& g, int64_t action, int64_t target, int64_t rank) {
        std::optional<int64_t> code;
        g.apis.UnionApi.allyMemberAction([&](const zq::RpcRet& ret, const zq::Value&) { code = ret.retcode; },
                                         action, target, rank);
        EXPECT_TRUE(both([&] { return code.has_value(); }));
        return code.value_or(-1);
    };
    auto world = [&] { return a.harness.server().world(); };
    ASSERT_TRUE(both([&] { return allyOf(a.game()).members.len() > 0; }));
    const int64_t before = allyOf(a.game()).members.len();
    EXPECT_FALSE(zq::isJoinUnion(b.game().data));

    // The leader approves; its list grows by the push, the newcomer joins and counts the same.
    std::optional<int64_t> approved;
    a.game().apis.UnionApi.allyAllyApplyAction(
        [&](const zq::RpcRet& ret, const zq::Value&) { approved = ret.retcode; }, 1, kCorin);
    ASSERT_TRUE(both([&] { return approved.has_value() && allyOf(a.game()).members.len() == before + 1; }))
        << a.harness.logTail();
    EXPECT_EQ(*approved, zq::WCODE::OK);
    ASSERT_TRUE(both([&] { return zq::getUnionRank(b.game().data) == 1; })) << a.harness.logTail();
    EXPECT_EQ(zq::getUnionID(b.game().data), kUnion);
    std::optional<int64_t> counted;
    b.game().apis.UnionApi.getAllyMember(
        [&](const zq::RpcRet&, const zq::Value& r) { counted = r.getTable("member").len(); }, 0, 0);
    ASSERT_TRUE(both([&] { return counted.has_value(); }));
    EXPECT_EQ(*counted, before + 1);

    // Promotion, handover: the world's ranks and each client's own rank follow.
    ASSERT_EQ(act(a.game(), 1, kCorin, 2), zq::WCODE::OK);
    EXPECT_EQ(rankInWorld(world(), kCorin), 2);
    ASSERT_TRUE(both([&] { return zq::getUnionRank(b.game().data) == 2; }));
    ASSERT_EQ(act(a.game(), 4, kCorin, 0), zq::WCODE::OK);
    EXPECT_EQ(rankInWorld(world(), kCorin), 3);
    EXPECT_EQ(rankInWorld(world(), kMe), 1);
    ASSERT_TRUE(
        both([&] { return zq::getUnionRank(b.game().data) == 3 && zq::getUnionRank(a.game().data) == 1; }));

    // The new leader kicks the former one, whose union state empties.
    ASSERT_EQ(act(b.game(), 2, kMe, 0), zq::WCODE::OK);
    EXPECT_EQ(standin::jsonInt(world()["players"][std::to_string(kMe)]["my_ally"]["ally_id"], -1), 0);
    ASSERT_TRUE(both([&] { return zq::getUnionID(a.game().data) == 0; })) << a.harness.logTail();
    EXPECT_EQ(allyOf(a.game()).members.len(), 0);

    // The log: forty seeded entries and the four above, paged back sixteen at a time in the panel.
    std::optional<zq::Value> first;
    b.game().apis.UnionApi.getAllyLog(
        [&](const zq::RpcRet&, const zq::Value& r) { first = r.getTable("log"); }, 0, 16);
    ASSERT_TRUE(both([&] { return first.has_value(); }));
    ASSERT_EQ(first->len(), 16);
    b.driver().open("unionEvent", zq::Value::record({{"log", *first}}));
    b.driver().wait(0.5);
    auto* list =
        dynamic_cast<zq::TableViewWithBar*>(b.driver().find("unionEvent/layerBg/pnlList/myTableView"));
    ASSERT_NE(list, nullptr);
    auto shown = [&] { return list->params().TableViewConfig->CELL_NUM.value_or(0); };
    for (int pull = 0; pull < 4 && shown() < 44; ++pull) {
        const int had = shown();
        list->params().bounceToTopCallback();
        if (!both([&] { return shown() > had; })) break;
    }
    EXPECT_EQ(shown(), 44) << "16, then 16 more, then the last 12";
    EXPECT_EQ(world()["unions"][0]["log"].size(), 44u);
}

}  // namespace
}  // namespace e2e
