// Friends and loans between two logged-in clients on the stand-in: a friendship asked and accepted, a
// friendship point sent and taken (the world's sets and balance change), a hero applied for and lent (the
// borrower's slot filled), and the server clock past the week's end emptying both sides.

#include <gtest/gtest.h>

#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "game/core/Define.h"
#include "game/friends/Mercenary.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(FriendsLoansOnTheStandin, FriendshipPointsAndALoanBetweenTwoPlayersUntilTheWeeksEnd) {
    SeededGame a("e2e-friends-a");
    ASSERT_TRUE(a.start([](json& w) { w["accounts"][1]["user_id"] = kCorin; }));
    SecondClient b{"e2e-friends-second"};
    ASSERT_TRUE(b.start(a.harness));
    ASSERT_TRUE(a.settle());
    auto both = [&](const std::function<bool()>& done) { return pumpBoth(a, b, done); };
    // Each request goes the way the screens send it: the reply to the chat manager or the store.
    auto applyFriend = [](zq::Game& g, int64_t action, int64_t other) {
        g.apis.ChatApi.FriendApply([&g](const zq::RpcRet&, const zq::Value& r) { g.chatMgr.FriendAction(r); },
                                   action, other);
    };

    // A asks, B sees the application and accepts; both are friends.
    applyFriend(a.game(), 1, kCorin);
    ASSERT_TRUE(both([&] { return !b.game().chatMgr.getApplyList().empty(); })) << a.harness.logTail();
    applyFriend(b.game(), 3, kMe);
    ASSERT_TRUE(both([&] { return a.game().chatMgr.isFriend(kCorin) && b.game().chatMgr.isFriend(kMe); }))
        << a.harness.logTail();

    // A sends a point; B takes it.
    a.game().apis.ChatApi.FriendPoint(
        [&](const zq::RpcRet&, const zq::Value& r) {
            a.game().chatMgr.setFriendPointInfo(r.get("friend_point"));
        },
        std::nullopt, std::vector<int64_t>{kCorin});
    ASSERT_TRUE(both([&] {
        return b.game().chatMgr.isNotReceivedFriendPoint(kMe) && a.game().chatMgr.isSendFriendPoint(kCorin);
    })) << a.harness.logTail();
    const int64_t before = b.game().chatMgr.getFriendPointValue();
    b.game().apis.ChatApi.FriendPoint(
        [&](const zq::RpcRet&, const zq::Value& r) {
            b.game().chatMgr.setFriendPointInfo(r.get("friend_point"));
        },
        std::vector<int64_t>{kMe}, std::nullopt);
    ASSERT_TRUE(both([&] { return b.game().chatMgr.isReceivedFriendPoint(kMe); }));
    EXPECT_EQ(b.game().chatMgr.getFriendPointValue(), before + 10);
    const json& world = a.harness.server().world();
    EXPECT_EQ(world["players"][std::to_string(kMe)]["friend_point"]["sent"], json::array({kCorin}));
    EXPECT_EQ(world["players"][std::to_string(kCorin)]["friend_point"]["recv"], json::array({kMe}));

    // B applies for A's first hero; A lends it; B's borrowed slot holds it.
    std::optional<int64_t> applied;
    b.game().apis.MercenaryApi.MercenaryAction(
        [&](const zq::RpcRet& ret, const zq::Value& r) {
            applied = ret.retcode == zq::WCODE::OK ? r.getTable("my_apply").getInt("seqno") : -1;
        },
        1, kMe, 1, std::nullopt);
    ASSERT_TRUE(both([&] { return applied.has_value(); }));
    ASSERT_GT(*applied, zq::MercenaryHeroMinSeqno) << a.harness.logTail();
    ASSERT_TRUE(
        both([&] { return a.game().data.peek("mercenary_apply_me", zq::KeyRef(*applied)) != nullptr; }));
    a.game().apis.MercenaryApi.MercenaryAction([](const zq::RpcRet&, const zq::Value&) {}, 3, 0, 0, *applied);
    ASSERT_TRUE(both([&] {
        return b.game().data.peek("my_mercenary", zq::KeyRef(*applied)) != nullptr &&
               zq::getMercenaryList_my_lend(a.game().rules).size() == 1;
    })) << a.harness.logTail();
    EXPECT_EQ(zq::getMercenaryList_lend_me(b.game().rules).size(), 1U);

    // Past the week's end the next loan request of each side ends the loan.
    a.harness.server().moveClock(8 * 24 * 3600);
    for (zq::Game* g : {&a.game(), &b.game()})
        g->apis.MercenaryApi.GetMercenaryLists([](const zq::RpcRet&, const zq::Value&) {}, 1, 0);
    ASSERT_TRUE(both([&] {
        return b.game().data.peek("my_mercenary", zq::KeyRef(*applied)) == nullptr &&
               zq::getMercenaryList_my_lend(a.game().rules).empty();
    })) << a.harness.logTail();
    EXPECT_TRUE(zq::getMercenaryList_lend_me(b.game().rules).empty());
}

}  // namespace
}  // namespace e2e
