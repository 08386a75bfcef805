// The push table itself: every push name has its handler, dispatch rules, and storing before handling.

#include <gtest/gtest.h>

#include "game/net/DataDeal.h"
#include "game/net/MsgIds.h"
#include "unit/net/PushFixture.h"

namespace zq::testing {
namespace {

constexpr const char* kHandled[] = {
    "NtfRecycle",
    "NtfEvtInvest",
    "NtfUserLevel",
    "NtfEquip",
    "NtfTipsEvent",
    "NtfMercenary",
    "NtfThemeEvents",
    "NtfFriendPoint",
    "NtfLeaderBoard",
    "NtfFriendRemove",
    "NtfFriendOnlineStatus",
    "NtfSnsGroup",
    "NtfFriendApply",
    "NtfChat",
    "NtfChannel",
    "NtfDrop",
    "NtfTaskDaily",
    "NtfTaskWeekly",
    "NtfTaskGuide",
    "NtfHeroTrain",
    "NtfAllyAllyRemind",
    "NtfUserAllyRemind",
    "NtfMyAlly",
    "NtfAllyMember",
    "NtfAllyBoss",
    "NtfRpt",
    "NtfTopup",
    "NtfTopupLists",
    "NtfAsyncData",
    "NtfNewDay",
    "NtfKingdomPlus",
};

// Uses a bare NoticeApi with no context wired, so the handlers must be registered by construction
// alone. A push that gains a handler needs its name in the list above.
TEST(PushTable, EveryHandledPushIsRegisteredWhenTheTableIsBuilt) {
    NoticeApi api;
    for (const char* name : kHandled) EXPECT_TRUE(api.hasHandler(name)) << name << " has no handler";
    EXPECT_FALSE(api.hasHandler("NtfDispatchHero")) << "a push stored only must stay without a handler";
}

// The one debug line is compared in full, so its wording is part of what this test fixes.
TEST(PushTable, PushWithoutHandlerOnlyLogsItsName) {
    PushRig rig;
    rig.push("NtfDispatchHero", R"({"reason": 1})");
    EXPECT_TRUE(rig.calls.empty());
    EXPECT_EQ(rig.logLines, std::vector<std::string>{
                                "debug [NoticeApi:handleRsp] 当前消息未注册 msgType :NtfDispatchHero"});
    EXPECT_TRUE(rig.api.state().RankData.empty());
}

// Covers each missing half in turn: no data under a registered name, then a table under an empty
// name. The empty log also shows that the second call does not get as far as the "not registered"
// line of the test above.
TEST(PushTable, MissingDataOrNameRunsNothing) {
    PushRig rig;
    rig.api.handleRsp(Value(), "NtfNewDay");
    rig.api.handleRsp(Value::newTable(), "");
    EXPECT_TRUE(rig.calls.empty());
    EXPECT_TRUE(rig.logLines.empty());
    EXPECT_TRUE(rig.api.state().NtfNewDay.isNil());
}

// The announcement ends in exactly 32 dashes, and the key is called without data, hence "nil".
TEST(PushTable, HandlerAnnouncesThePushThenRuns) {
    PushRig rig;
    rig.push("NtfTaskGuide", "{}");
    EXPECT_EQ(rig.logLines, std::vector<std::string>{"debug [NoticeApi:printLog] 收到 NtfTaskGuide 的通知" +
                                                     std::string(32, '-')});
    EXPECT_EQ(rig.calls, std::vector<std::string>{"city_main_refreshGuideTask nil"});
}

// The handler added here records `n` from the body, which proves that it received this message and
// an OK result. After init() the same push must leave `seen` at one entry, because init() puts the
// table's handler back over the custom one.
TEST(PushTable, RegisteringANameAgainReplacesItsHandler) {
    PushRig rig;
    std::vector<int64_t> seen;
    rig.api.setHandler("NtfChat", [&](const RpcRet& ret, const Value& msg) {
        EXPECT_EQ(ret.retcode, WCODE::OK);
        seen.push_back(msg.getInt("n"));
    });
    rig.push("NtfChat", R"({"n": 4, "message": {"seqno": 1}})");
    EXPECT_EQ(seen, std::vector<int64_t>{4});
    EXPECT_TRUE(rig.calls.empty()) << "the replaced handler must not run";
    rig.api.init();
    rig.push("NtfChat", R"({"message": {"seqno": 1}})");
    EXPECT_EQ(seen.size(), 1u) << "init registers the table's own handler again";
}

// The store callback writes into the rig's own call list, so storing and handling end up in one
// sequence and their order can be compared. With separate lists the test could not tell which came
// first. The second push has no handler and leaves only its "stored" line.
TEST(PushTable, DispatcherStoresThePushBeforeItsHandlerRuns) {
    PushRig rig;
    WPBCONST ids;
    DataDeal deal(
        ids,
        [&](uint32_t, std::string_view name, const Value&) {
            rig.calls.push_back("stored " + std::string(name));
        },
        rig.api);
    deal.DoNoticeMessage(json(R"({"today_ends": 86400})"), "NtfNewDay");
    deal.DoNoticeMessage(json(R"({"reason": 1})"), "NtfDispatchHero");
    EXPECT_EQ(rig.calls,
              (std::vector<std::string>{"stored NtfNewDay", "newDay", "stored NtfDispatchHero"}));
}

}  // namespace
}  // namespace zq::testing
