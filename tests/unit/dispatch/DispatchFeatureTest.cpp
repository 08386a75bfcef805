// The dispatch feature's one registration over a wired Game: the hub tile's dot it brings lights from the
// store; it offers the task board's bubble, the camp's lending button and the paid refresh; what it
// subscribes to drops the heroes lent by a union member whose leave a push tells, by every
// member when the player leaves the union, and by a removed friend who is no union member; and the handles
// it leaves take those subscriptions back when their owner lets go, as the Game does when it goes.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/city/CampHub.h"
#include "game/city/CityRedDots.h"
#include "game/dispatch/DispatchFeature.h"
#include "game/dispatch/DispatchRules.h"
#include "game/net/push/PushContext.h"
#include "game/popups/CostConfirm.h"
#include "game/ui/FeatureServices.h"
#include "game/union/UnionMgr.h"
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

TEST_F(DispatchFeature, ItsRegistrationBringsTheTileDotLitByMissions) {
    const RedDotSource* dot = tileDot();
    ASSERT_NE(dot, nullptr) << "the dispatch tile's dot is the feature's own";
    ASSERT_TRUE(dot->lit);
    EXPECT_FALSE(dot->lit()) << "no mission yet";
    const int64_t lapsed = static_cast<int64_t>(game().getServerTime()) - 10;
    game().data.set("taskDispatchUser", 1,
                    Value::record({{"seqno", Value(1)}, {"status", Value(1)}, {"expired", Value(lapsed)}}));
    EXPECT_TRUE(dot->lit()) << "a personal mission done and waiting";

    EXPECT_TRUE(game().features().owned.empty()) << "the Game holds the feature's handles, dropped with it";
}

// The network layer announces, the feature acts: pushes reach the dispatch feature only through events.
TEST_F(DispatchFeature, LowerLayerEventsDropTheLentHeroesOfThoseWhoLeave) {
    NoticeApi& notices = game().wiring()->net().noticeApi;
    notices.state().myAlly.members =
        json(R"([{"user_id":9,"user":{"user_id":9}},{"user_id":10,"user":{"user_id":10}},
                 {"user_id":12,"user":{"user_id":12}}])");
    game().chatMgr.FriendList(json(R"({"friend":[{"user":{"user_id":10}},{"user":{"user_id":11}}]})"));
    for (int64_t id : {9, 10, 11, 12}) lend(id);

    // A member leaves: the member push tells it, and the feature drops that member's heroes (no friend).
    notices.handleRsp(json(R"({"reason":4,"member":[{"user_id":9}]})"), "NtfAllyMember");
    EXPECT_FALSE(lends(9)) << "the leaver's lent heroes go with them";
    EXPECT_TRUE(lends(10) && lends(12)) << "the other members' stay";

    // A friend removed who is still a union member keeps lending; one who is no member does not.
    notices.handleRsp(json(R"({"friend_user_id":10})"), "NtfFriendRemove");
    EXPECT_TRUE(lends(10)) << "still a union member";
    notices.handleRsp(json(R"({"friend_user_id":11})"), "NtfFriendRemove");
    EXPECT_FALSE(lends(11)) << "neither friend nor member";

    // Expelled: every member who is no friend stops lending.
    notices.handleRsp(json(R"({"reason":4,"my_ally":{}})"), "NtfMyAlly");
    EXPECT_FALSE(lends(10) || lends(12));
    EXPECT_EQ(notices.state().myAlly.members.size(), 0u) << "and the union feature cleared the members";
}

// What the city and the cost confirmation ask of the missions stands as the feature's offers.
TEST_F(DispatchFeature, ItOffersTheTaskBoardsBubbleTheLendingButtonAndThePaidRefresh) {
    const FeatureOffers& offers = game().features().services->offers;
    const StreetDotOffer* street = offers.find<StreetDotOffer>();
    ASSERT_NE(street, nullptr);
    const int64_t lapsed = static_cast<int64_t>(game().getServerTime()) - 10;
    game().data.set("taskDispatchTeam", 3,
                    Value::record({{"seqno", Value(3)}, {"status", Value(1)}, {"expired", Value(lapsed)}}));
    EXPECT_TRUE(street->streetDot(kTaskBoardStreet).has_value()) << "a team mission done and waiting";
    EXPECT_EQ(street->streetDot(14005), std::nullopt) << "another building";
    ASSERT_NE(offers.find<CampLendingOffer>(), nullptr);
    const PaidActionOffer* paid = offers.find<PaidActionOffer>();
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->mode(), kBuyNumberDispatchRefresh);
}

TEST_F(DispatchFeature, AnotherRegistrationsHandlesTakeItsSubscriptionsBackWhenDropped) {
    PanelFactory panels;
    FeatureRegistry registry{.panels = panels, .services = game().features().services};
    registerDispatchFeature(registry);
    EXPECT_TRUE(panels.find("taskDispatch") && panels.find("taskDispatchUp"));
    EXPECT_EQ(registry.redDots.size(), 1u);
    ASSERT_EQ(registry.pushHooks.size(), 1u);
    PushEvents events;
    PushState state;
    std::vector<OwnerHandle> keep;
    registry.pushHooks.front()(events, state, keep);
    EXPECT_EQ(events.unionMemberLeaving.subscriberCount(), 1u)
        << "on whatever events the network layer builds";
    keep.clear();
    EXPECT_EQ(events.unionMemberLeaving.subscriberCount(), 0u);

    const size_t friendSubs = game().chatMgr.friendRemoved.subscriberCount();
    const size_t leaveSubs = game().unionMgr.leavingUnion.subscriberCount();
    registry.owned.clear();
    EXPECT_EQ(game().chatMgr.friendRemoved.subscriberCount(), friendSubs - 1);
    EXPECT_EQ(game().unionMgr.leavingUnion.subscriberCount(), leaveSubs - 1)
        << "nothing of the registration is left behind";

    // Without services only the panels register.
    PanelFactory bare;
    FeatureRegistry panelsOnly{.panels = bare};
    registerDispatchFeature(panelsOnly);
    EXPECT_EQ(bare.size(), panels.size());
    EXPECT_TRUE(panelsOnly.redDots.empty() && panelsOnly.pushHooks.empty() && panelsOnly.owned.empty());
}

}  // namespace
}  // namespace zq
