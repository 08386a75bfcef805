// The dispatch feature's one registration over a wired Game: the hub tile's dot it brings lights from the
// store, the push hook it brings drops a leaving union member's lent heroes when the member push comes in,
// the chat manager's hook it sets drops a removed friend's; and the handle it leaves takes that hook back
// when its owner lets go, as the Game does when it goes.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/dispatch/DispatchFeature.h"
#include "game/net/push/PushContext.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

struct DispatchFeature : test::HostedGame {
    DispatchFeature() : HostedGame("dispatch-feature-") {}
    void SetUp() override { start(gameWiring()); }

    const RedDotSource* tileDot() {
        for (const RedDotSource& dot : game().features().redDots)
            if (dot.funcType == num(FuncType::FuncType_TaskDispatch)) return &dot;
        return nullptr;
    }
    void lend(int64_t userId) {
        game().data.set("dispatchHeroList", userId, json(R"({"1":{"uuid":1,"gid":101,"level":5}})"));
    }
    bool lends(int64_t userId) { return game().data.get("dispatchHeroList", userId).size() > 0; }
};

TEST_F(DispatchFeature, ItsRegistrationBringsTheTileDotAndTheHooksOfLeavingLenders) {
    const RedDotSource* dot = tileDot();
    ASSERT_NE(dot, nullptr) << "the dispatch tile's dot is the feature's own";
    ASSERT_TRUE(dot->lit);
    EXPECT_FALSE(dot->lit()) << "no mission yet";
    const int64_t lapsed = static_cast<int64_t>(game().getServerTime()) - 10;
    game().data.set("taskDispatchUser", 1,
                    Value::record({{"seqno", Value(1)}, {"status", Value(1)}, {"expired", Value(lapsed)}}));
    EXPECT_TRUE(dot->lit()) << "a personal mission done and waiting";

    // A member leaves the union: the push handler reaches the feature's hook, which keeps a friend's offer.
    NoticeApi& notices = game().wiring()->net().noticeApi;
    notices.state().myAlly.members = json(R"([{"user_id":9},{"user_id":10}])");
    lend(9);
    notices.handleRsp(json(R"({"reason":3,"member":[{"user_id":9}]})"), "NtfAllyMember");
    EXPECT_FALSE(lends(9)) << "the leaver's lent heroes go with them";

    // A friend removed who is no union member: the chat manager's hook drops that friend's offer.
    const auto& dropFriend = game().chatMgr.delDispatchHeroData;
    ASSERT_TRUE(dropFriend);
    lend(11);
    dropFriend(11);
    EXPECT_FALSE(lends(11));
    EXPECT_TRUE(game().features().owned.empty()) << "the Game holds the feature's handles, dropped with it";
}

TEST_F(DispatchFeature, AnotherRegistrationsHandleTakesItsChatHookBackWhenDropped) {
    PanelFactory panels;
    FeatureRegistry registry{.panels = panels, .services = game().features().services};
    registerDispatchFeature(registry);
    EXPECT_TRUE(panels.find("taskDispatch") && panels.find("taskDispatchUp"));
    EXPECT_EQ(registry.redDots.size(), 1u);
    ASSERT_EQ(registry.pushHooks.size(), 1u);
    PushContext push;
    PushState state;
    registry.pushHooks.front()(push, state);
    EXPECT_TRUE(push.ally.delDispatchQuitUnion) << "set on whatever context the network layer builds";
    ASSERT_TRUE(game().chatMgr.delDispatchHeroData);

    registry.owned.clear();
    EXPECT_FALSE(game().chatMgr.delDispatchHeroData) << "nothing of the registration is left behind";

    // Without services only the panels register.
    PanelFactory bare;
    FeatureRegistry panelsOnly{.panels = bare};
    registerDispatchFeature(panelsOnly);
    EXPECT_EQ(bare.size(), panels.size());
    EXPECT_TRUE(panelsOnly.redDots.empty() && panelsOnly.pushHooks.empty() && panelsOnly.owned.empty());
}

}  // namespace
}  // namespace zq
