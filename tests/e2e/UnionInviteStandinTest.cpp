// Invitations and online status between two logged-in clients on the stand-in: an officer's invitation
// raises the invitee's invitation count, and a friend in the same union is seen coming online and going
// offline.

#include <gtest/gtest.h>

#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "tests/e2e/support/SecondClient.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int64_t kOfficer = 10010001;  // "Wanderer", officer of the seed union
constexpr int64_t kOutsider = 10019921;  // "Hale", in no union
constexpr int64_t kDash = 10019913;      // a friend of the officer and a member of the union

TEST(UnionInviteOnTheStandin, AnOfficersInvitationRaisesTheOthersInvitationCount) {
    SeededGame a("e2e-invite-a");
    ASSERT_TRUE(a.start([](json& w) { w["accounts"][1]["user_id"] = kOutsider; }));
    SecondClient b{"e2e-invite-second"};
    ASSERT_TRUE(b.start(a.harness));
    ASSERT_TRUE(a.settle());
    auto both = [&](const std::function<bool()>& done) {
        return a.pump([&] {
            b.frame(0.05);
            return done();
        });
    };
    EXPECT_EQ(b.game().unionMgr.reminds.INVITE, 0);

    std::optional<zq::Value> recommended;
    a.game().apis.UnionApi.allyAllyInviteAction(
        [&](const zq::RpcRet& ret, const zq::Value& r) { recommended = ret.retcode == zq::WCODE::OK ? r : zq::Value(); },
        2);
    ASSERT_TRUE(both([&] { return recommended.has_value(); }));
    bool listed = false;
    if (const zq::Table* t = recommended->getTable("invite").table())
        for (auto [k, v] : *t) listed = listed || v.getTable("user").getInt("user_id") == kOutsider;
    EXPECT_TRUE(listed) << "the outsider is recommended";

    std::optional<int64_t> sent;
    a.game().apis.UnionApi.allyAllyInviteAction([&](const zq::RpcRet& ret, const zq::Value&) { sent = ret.retcode; },
                                                1, std::vector<int64_t>{kOutsider});
    ASSERT_TRUE(both([&] { return sent.has_value() && b.game().unionMgr.reminds.INVITE == 1; }))
        << a.harness.logTail();
    EXPECT_EQ(*sent, zq::WCODE::OK);
    const json world = a.harness.server().world();
    EXPECT_EQ(world["players"][std::to_string(kOutsider)]["ally_invites"][0]["ally_id"], 9001);

    // Logging in anew, the outsider hears of the waiting invitation with the login itself.
    SecondClient again{"e2e-invite-again"};
    ASSERT_TRUE(again.start(a.harness));
    ASSERT_TRUE(a.pump([&] {
        again.frame(0.05);
        return again.game().unionMgr.reminds.INVITE == 1;
    })) << a.harness.logTail();
}

TEST(UnionInviteOnTheStandin, AFriendsLoginAndLogoutAreSeenByTheOther) {
    SeededGame a("e2e-online-a");
    ASSERT_TRUE(a.start([](json& w) { w["accounts"][1]["user_id"] = kDash; }));
    ASSERT_TRUE(a.settle());
    auto onlineTime = [&]() -> std::optional<int64_t> {
        for (const zq::Value& f : a.game().chatMgr.getFrientList())
            if (f.getTable("user").getInt("user_id") == kDash) return f.getInt("online_time");
        return std::nullopt;
    };
    if (!onlineTime()) {
        a.game().apis.ChatApi.GetFriends([&](const zq::RpcRet&, const zq::Value& r) { a.game().chatMgr.FriendList(r); });
        ASSERT_TRUE(a.pump([&] { return onlineTime().has_value(); })) << a.harness.logTail();
    }
    ASSERT_GT(*onlineTime(), 0) << "offline in the seed";

    auto b = std::make_unique<SecondClient>("e2e-online-second");
    ASSERT_TRUE(b->start(a.harness));
    ASSERT_TRUE(a.pump([&] {
        b->frame(0.05);
        return onlineTime() == 0;
    })) << "the login is seen\n" << a.harness.logTail();

    b.reset();
    ASSERT_TRUE(a.pump([&] { return onlineTime().value_or(0) > 0; })) << "the logout is seen\n" << a.harness.logTail();
}

}  // namespace
}  // namespace e2e
