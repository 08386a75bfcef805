// The request entry and the dispatcher: storing before callbacks, the error toasts, listeners and pushes.

#include <gtest/gtest.h>

#include "RpcFixture.h"

namespace zq {
namespace {

using testing::RpcRig;

// A scripted server answers requests made through CallRpc, and the checks look at what reached the
// toasts, the store, the listeners and the callbacks, and in which order. A request is written to
// the rig's socket by CallRpc, answerLast queues its reply in that socket's inbox, and step() runs
// the network loop that delivers it. The rig therefore has to be connected before a request is
// answered. The last test skips the socket and hands messages straight to the dispatcher, which
// needs no connection.
TEST(gameReq, ErrorResultsToastByTheirRowAndStillCallBack) {
    struct Case {
        const char* name;
        uint32_t code;
        std::vector<std::string> toasts;
    };
    // The fixture's rows are 3001, 100000 and 7. Code 101003 takes the text of row 100000, "Not
    // enough {1}", with item 1003 filled in as Iron; 100404 leaves item 404, which has no name, so
    // the number itself is shown.
    const std::vector<Case> cases = {
        {"own row", 3001, {"Not yet"}},
        {"an item code names the item", 101003, {"Not enough Iron"}},
        {"an item without a record is named by its id", 100404, {"Not enough 404"}},
        {"codes 100 to 200 read the missing row 100", 150, {}},
        {"a row whose text is 0", 7, {}},
        {"no row at all", 4242, {}},
    };
    for (const Case& c : cases) {
        RpcRig rig;
        rig.connect();
        int calls = 0;
        rig.req().CallRpc(
            "hero", "_hero",
            [&](const RpcRet& ret, const Value& msg) {
                ++calls;
                EXPECT_EQ(ret.retcode, c.code) << c.name;
                EXPECT_EQ(msg.size(), 0u) << c.name << ": an error passes an empty record";
                EXPECT_EQ(rig.ui.toasts(), c.toasts) << c.name << ": the toast shows before the callback";
            },
            RpcRig::msg("ReqHeroLevelUp"));
        // The reply's name and seq come from the last request on the socket: ReqHeroLevelUp is
        // answered by RspHeroLevelUp with the same seq, and c.code travels in the header's result
        // field.
        rig.answerLast(Value::newTable(), c.code);
        rig.step();
        // The expectations inside the callback would pass unnoticed if it never ran, so the count
        // is checked outside it.
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_TRUE(rig.stored.empty()) << c.name << ": an error reply is not stored";
    }
}

TEST(gameReq, ASuccessfulReplyIsStoredUnderTheRequestNameBeforeTheCallback) {
    RpcRig rig;
    rig.connect();
    // Listener and callback write into one list, so the comparison at the end proves their order
    // as well as their calls.
    std::vector<std::string> seen;
    rig.net->dataDeal.reg(
        "ReqGetAccountRoles",
        [&](const Value& param, const Value&) { seen.push_back("listener " + param.asString()); },
        Value("p"));
    rig.req().CallRpc(
        "data", "roles",
        [&](const RpcRet& ret, const Value&) {
            EXPECT_EQ(ret.retcode, WCODE::OK);
            seen.push_back("callback after storing " + rig.stored.back());
        },
        RpcRig::msg("ReqGetAccountRoles"));
    rig.answerLast();
    rig.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"listener p", "callback after storing ReqGetAccountRoles"}));

    // Without a callback the reply is still stored.
    rig.req().CallRpc("data", "roles", {}, RpcRig::msg("ReqHeroLevelUp"));
    rig.answerLast();
    rig.step();
    EXPECT_EQ(rig.stored.back(), "ReqHeroLevelUp");
}

TEST(DataDeal, SocialRepliesStayOutOfTheStoreButReachTheirCallbacks) {
    RpcRig rig;
    rig.connect();
    Value got;
    rig.req().CallRpc(
        "chat", "GetChat", [&](const RpcRet&, const Value& msg) { got = msg; }, RpcRig::msg("ReqGetChat"));
    rig.answerLast(Value::record({{"message", Value::list({Value::record({{"seqno", Value(5)}})})}}));
    rig.step();
    EXPECT_TRUE(rig.stored.empty());
    ASSERT_TRUE(got.getTable("message").isTable());
    EXPECT_EQ(got.getTable("message").len(), 1);
}

TEST(DataDeal, ListenersRunUntilRemovedAndPushesAreStoredWithoutAHandler) {
    RpcRig rig;
    int runs = 0;
    // The returned id is what unReg needs to remove this listener and no other.
    const int id = rig.net->dataDeal.reg("ReqHeroReset", [&](const Value&, const Value&) { ++runs; });
    rig.net->dataDeal.DoMessage(Value::newTable(), "ReqHeroReset");
    rig.net->dataDeal.DoMessage(Value::newTable(), "ReqHeroReset");
    rig.net->dataDeal.unReg("ReqHeroReset", id);
    rig.net->dataDeal.DoMessage(Value::newTable(), "ReqHeroReset");
    // Three messages were dispatched, the third after the removal.
    EXPECT_EQ(runs, 2);
    rig.net->dataDeal.unReg("ReqHeroReset", id);  // a second removal changes nothing
    EXPECT_EQ(rig.net->dataDeal.listenerCount("ReqHeroReset"), 0u);

    rig.stored.clear();
    rig.net->dataDeal.DoNoticeMessage(Value::newTable(), "NtfNewDay");
    EXPECT_EQ(rig.stored, std::vector<std::string>{"NtfNewDay"});
}

}  // namespace
}  // namespace zq
