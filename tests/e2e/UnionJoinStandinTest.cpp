// A player outside any union on the stand-in: searches, reads a union's page, applies to an approval union
// (held in the world) and withdraws, joins an automatic one at once with rank 1; another founds a union
// through its popup, 500 diamonds fewer in the world and in the client, the union home open as its leader.

#include <gtest/gtest.h>

#include "engine/ui/EditBox.h"
#include "game/app/GameWiring.h"
#include "game/data/DataViews.h"
#include "game/ui/Panel.h"
#include "game/union/UnionRules.h"
#include "tests/e2e/support/SeededGame.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int64_t kMe = 10010001;
constexpr int64_t kApproval = 9001;  // the seed union, approval
constexpr int64_t kAutomatic = 9005; // "Tide Riders", automatic, no minimum level

void leaveSeedUnion(json& w) {
    w["players"][std::to_string(kMe)]["my_ally"] = {{"ally_id", 0}, {"ally_rank", 0}, {"op_time", 0}};
}

bool applyingTo(const json& world, int64_t allyId) {
    for (const json& u : world["unions"])
        if (standin::jsonInt(u["ally"]["ally_id"], 0) == allyId)
            for (const json& a : u.value("applies", json::array()))
                if (standin::jsonInt(a["user_id"], 0) == kMe) return true;
    return false;
}

TEST(UnionJoinOnTheStandin, SearchPageApplyWithdrawAndJoinAnAutomaticUnion) {
    SeededGame a("e2e-union-join");
    ASSERT_TRUE(a.start(leaveSeedUnion));
    ASSERT_TRUE(a.settle());
    zq::Game& g = a.game();
    ASSERT_FALSE(zq::isJoinUnion(g.data));

    std::optional<zq::Value> found;
    g.apis.UnionApi.AllyList([&](const zq::RpcRet&, const zq::Value& r) { found = r; }, 1, "OWL", "OWL",
                             int64_t{0}, int64_t{0});
    ASSERT_TRUE(a.pump([&] { return found.has_value(); }));
    ASSERT_EQ(found->getTable("list").len(), 1);
    EXPECT_EQ(found->getTable("list").get(1).get("ally").getInt("ally_id"), kApproval);

    std::optional<zq::Value> page;
    g.apis.UnionApi.getAllyMember([&](const zq::RpcRet&, const zq::Value& r) { page = r; }, kApproval, 0);
    ASSERT_TRUE(a.pump([&] { return page.has_value(); }));
    EXPECT_GT(page->getTable("member").len(), 0);

    auto apply = [&](int64_t action, int64_t target) {
        std::optional<std::pair<int64_t, zq::Value>> out;
        g.apis.UnionApi.userAllyApplyAction(
            [&](const zq::RpcRet& ret, const zq::Value& r) { out = std::make_pair(int64_t{ret.retcode}, r); },
            action, target);
        EXPECT_TRUE(a.pump([&] { return out.has_value(); }));
        return out.value_or(std::make_pair(int64_t{-1}, zq::Value()));
    };
    ASSERT_EQ(apply(1, kApproval).first, zq::WCODE::OK);
    EXPECT_TRUE(applyingTo(a.harness.server().world(), kApproval));
    EXPECT_FALSE(zq::isJoinUnion(g.data));
    ASSERT_EQ(apply(9, kApproval).first, zq::WCODE::OK);
    EXPECT_FALSE(applyingTo(a.harness.server().world(), kApproval));

    const auto joined = apply(1, kAutomatic);
    ASSERT_EQ(joined.first, zq::WCODE::OK);
    EXPECT_EQ(joined.second.getTable("my_ally").getInt("ally_rank"), 1);
    ASSERT_TRUE(a.pump([&] { return zq::getUnionRank(g.data) == 1; })) << a.harness.logTail();
    EXPECT_EQ(standin::jsonInt(a.worldPlayer(kMe)["my_ally"]["ally_id"], 0), kAutomatic);
}

TEST(UnionJoinOnTheStandin, FoundingThroughThePopupTakes500DiamondsAndOpensTheHomeAsLeader) {
    SeededGame a("e2e-union-found");
    int64_t diamondsBefore = 0;
    ASSERT_TRUE(a.start([&](json& w) {
        leaveSeedUnion(w);
        w["players"][std::to_string(kMe)]["diamond"] = 800;
    }));
    ASSERT_TRUE(a.settle());
    zq::Game& g = a.game();
    diamondsBefore = zq::getUserDiamond(g.data);
    ASSERT_EQ(diamondsBefore, 800);

    a.driver().open("unionCreate");
    a.driver().wait(0.4);
    auto type = [&](int field, const std::string& text) {
        zq::Panel* p = g.pnlMgr.get("unionCreate");
        eng::Node* bg = p ? p->child("inputBg" + std::to_string(field)) : nullptr;
        auto* box = bg ? dynamic_cast<eng::EditBox*>(bg->getChildByTag(99)) : nullptr;
        ASSERT_NE(box, nullptr);
        box->beginEditing();
        box->typeText(text);
        box->pressReturn();
        a.driver().frame();
    };
    type(1, "Lantern Keepers");
    type(2, "LK7");
    ASSERT_TRUE(a.driver().tap("unionCreate/btn01"));
    ASSERT_TRUE(a.pump([&] { return g.pnlMgr.isShow("unionMain"); })) << a.harness.logTail();
    ASSERT_TRUE(a.pump([&] { return zq::getUnionRank(g.data) == 3; })) << a.harness.logTail();
    EXPECT_FALSE(g.pnlMgr.isShow("unionCreate"));

    const json me = a.worldPlayer(kMe);
    EXPECT_EQ(standin::jsonInt(me["diamond"], 0), 300);
    EXPECT_EQ(standin::jsonInt(me["my_ally"]["ally_rank"], 0), 3);
    ASSERT_TRUE(a.pump([&] { return zq::getUserDiamond(g.data) == 300; })) << "the client counts 500 fewer";
    a.driver().wait(0.5);
    EXPECT_TRUE(a.driver().visible("unionMain/mail")) << "the leader's mail button";
    EXPECT_TRUE(a.driver().visible("unionMain/noticeEdit")) << "the leader's notice editing";
}

}  // namespace
}  // namespace e2e
