// The request client over scripted sockets: numbering, one request on the line, matching replies and
// pushes, time-outs, failed sends, invalid requests and the connection's events.

#include <gtest/gtest.h>

#include "RpcFixture.h"

namespace zq {
namespace {

using testing::PortState;
using testing::RpcRig;

// Drives the request client through an RpcRig, whose sockets, clock, scheduler and screen are
// controlled by the test, and checks what was sent, what was called back and what the waiting
// panel did. A test usually connects, makes a Call, queues a reply with answer or answerLast, and
// runs step so that the client handles it. One pass may read a reply while the next one sends the
// following request, so the number of steps is part of what is tested. Callbacks built by record
// write into an Outcome, where calls still at 0 means that no reply reached the caller.
struct Outcome {
    int calls = 0;
    int64_t retcode = -1;
    Value msg;
};

// The callback keeps a reference to o, so the Outcome has to exist for as long as the client may
// still call back. Repeated calls add to the count but overwrite retcode and msg, which is why the
// tests check calls as well as the result.
RpcCallback record(Outcome& o) {
    return [&o](const RpcRet& ret, const Value& msg) {
        ++o.calls;
        o.retcode = ret.retcode;
        o.msg = msg;
    };
}

TEST(NetRpc, NumbersRunFromOneAndWrapAfter99999998) {
    RpcRig rig;
    rig.connect();
    // Each request is answered before the next is made. Without the answer the line would stay
    // occupied, the following Calls would wait in the queue, and their numbers would not show up
    // in sentSeqs.
    auto sendAndAnswer = [&] {
        rig.rpc().Call("t", "t", {}, RpcRig::msg("ReqGetAccountRoles"));
        rig.answerLast();
        rig.step();
    };
    sendAndAnswer();
    EXPECT_EQ(rig.sentSeqs().back(), 1u) << "the first request after Init carries 1";
    // This sets the number last given out, so the next request takes 99999998, the highest one,
    // and the two after it wrap to 1 and 2. With the very first request the list becomes 1,
    // 99999998, 1, 2.
    rig.rpc().setLastSesid(99999997);
    sendAndAnswer();
    sendAndAnswer();
    sendAndAnswer();
    const std::vector<uint32_t> expected{1, 99999998, 1, 2};
    EXPECT_EQ(rig.sentSeqs(), expected) << "99999999 is never given out";
    rig.rpc().Close();
    // The last number used before this was 2, so a client that kept counting over Close and Init
    // would send 3 here.
    rig.rpc().Init();
    rig.connect();
    sendAndAnswer();
    EXPECT_EQ(rig.sentSeqs().back(), 1u) << "Init starts the numbering again";
}

TEST(NetRpc, OneRequestIsOnTheLineAtATime) {
    RpcRig rig;
    rig.connect();
    Outcome first, second;
    rig.rpc().Call("t", "first", record(first), RpcRig::msg("ReqGetAccountRoles"));
    rig.rpc().Call("t", "second", record(second), RpcRig::msg("ReqHeroLevelUp"));
    EXPECT_EQ(rig.sentNames(), std::vector<std::string>{"ReqGetAccountRoles"})
        << "the first goes during its Call";
    // Both Calls open the panel, including the one that is merely queued; the panel follows the
    // request being made, not its being sent.
    EXPECT_EQ(rig.ui.calls(), (std::vector<std::string>{"open networkTips", "open networkTips"}));
    rig.step(5);
    EXPECT_EQ(rig.sent().size(), 1u) << "the second waits while the first is unanswered";

    rig.answerLast();
    rig.step();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.retcode, WCODE::OK);
    EXPECT_EQ(rig.sent().size(), 1u)
        << "the reply's pass only reads; the next request leaves on the next pass";
    EXPECT_EQ(rig.ui.calls().back(), "close networkTips")
        << "the first reply closes the panel, more queued or not";
    rig.step();
    EXPECT_EQ(rig.sentNames().back(), "ReqHeroLevelUp");
    // The second request has left but has no reply yet, so the callback of the first must not have
    // been used for it.
    EXPECT_EQ(second.calls, 0);
}

TEST(NetRpc, ARequestMadeInACallbackGoesAtOnceButBehindTheQueue) {
    RpcRig rig;
    rig.connect();
    Outcome nested;
    size_t sentInsideCallback = 0;
    // The count is taken inside the callback because a count taken after the step could not tell
    // whether the nested request left during the Call or later in the same pass. The expected 2 is
    // the first request plus the nested one.
    rig.rpc().Call(
        "t", "first",
        [&](const RpcRet&, const Value&) {
            rig.rpc().Call("t", "nested", record(nested), RpcRig::msg("ReqHeroReset"));
            sentInsideCallback = rig.sent().size();
        },
        RpcRig::msg("ReqGetAccountRoles"));
    rig.answerLast();
    rig.step();
    EXPECT_EQ(sentInsideCallback, 2u)
        << "with an empty queue the nested request is sent before the callback returns";

    // Now with a request already queued: that one still goes first.
    rig.answerLast();
    // Completes the nested ReqHeroReset, so that the line is free and the request below named "a"
    // is sent during its own Call instead of being queued.
    rig.step();
    rig.rpc().Call(
        "t", "a",
        [&](const RpcRet&, const Value&) { rig.rpc().Call("t", "c", {}, RpcRig::msg("ReqHeroReset")); },
        RpcRig::msg("ReqGetAccountRoles"));
    rig.rpc().Call("t", "b", {}, RpcRig::msg("ReqHeroLevelUp"));
    rig.answerLast();
    rig.step();
    const auto names = rig.sentNames();
    // At this point "a" is answered, "b" was queued before and "c" was made in the callback of
    // "a". The nested Call makes the head of the queue leave within this same pass, and that head
    // is "b"; "c" has to wait for the reply to "b".
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"ReqGetAccountRoles", "ReqHeroLevelUp"}));
}

TEST(NetRpc, MessagesAreRoutedByIdAndSeq) {
    RpcRig rig;
    std::vector<std::string> pushes;
    rig.net->noticeApi.setHandler("NtfNewDay", [&](const RpcRet&, const Value& d) {
        pushes.push_back("NtfNewDay " + std::to_string(d.getInt("today_zero")));
    });
    // A handler is registered under a reply's name so that the test can see a reply that matches
    // no waiting request, and carries seq 0, being treated as a push.
    rig.net->noticeApi.setHandler("RspHeroLevelUp",
                                  [&](const RpcRet&, const Value&) { pushes.push_back("RspHeroLevelUp"); });
    rig.connect();
    Outcome waiting;
    rig.rpc().Call("t", "t", record(waiting), RpcRig::msg("ReqGetAccountRoles"));
    // The push below carries this same number. If messages were matched by seq alone, NtfNewDay
    // would complete the waiting request, so the message id has to be looked at too.
    const uint32_t seq = rig.sent().back().head.seq;

    rig.answer("NtfNewDay", seq, Value::record({{"today_zero", Value(86400)}}));  // a push id with a seq
    rig.answer("RspHeroLevelUp", 0);  // a reply id with seq 0 and nothing waiting under 0
    rig.answer("RspHeroReset", 777);  // matches no request
    rig.step();
    // RspHeroReset with seq 777 leaves no trace in either list: a reply with a non-zero number
    // that nobody waits for is dropped, not passed on as a push. The 86400 shows that the handler
    // gets the decoded body.
    EXPECT_EQ(pushes, (std::vector<std::string>{"NtfNewDay 86400", "RspHeroLevelUp"}));
    EXPECT_EQ(rig.stored, (std::vector<std::string>{"NtfNewDay", "RspHeroLevelUp"}))
        << "pushes are stored first";
    EXPECT_EQ(waiting.calls, 0) << "none of those answers the waiting request";

    rig.answer("RspGetAccountRoles", seq);
    rig.answer("RspGetAccountRoles", seq);  // a second reply for a request already completed
    rig.step();
    EXPECT_EQ(waiting.calls, 1);
    EXPECT_EQ(rig.stored.size(), 2u) << "the netRpc layer stores no reply; the request entry does";
}

TEST(NetRpc, AReplyReadBeforeAPushInOneBatchIsCalledBackBeforeThePushIsHandled) {
    RpcRig rig;
    std::vector<std::string> order;
    rig.net->noticeApi.setHandler("NtfNewDay", [&](const RpcRet&, const Value&) { order.push_back("push"); });
    rig.connect();
    rig.rpc().Call("t", "t", [&](const RpcRet&, const Value&) { order.push_back("reply"); },
                   RpcRig::msg("ReqGetAccountRoles"));
    const uint32_t seq = rig.sent().back().head.seq;
    rig.answer("RspGetAccountRoles", seq);
    rig.answer("NtfNewDay", 0, Value::record({{"today_zero", Value(86400)}}));
    // Both messages are there before this single pass, so the order seen is the order of arrival.
    // Handling pushes while reading and calling back replies afterwards would give "push" before
    // "reply".
    rig.step();
    EXPECT_EQ(order, (std::vector<std::string>{"reply", "push"}));
}

TEST(NetRpc, AnErrorResultCallsBackWithTheCodeAndAnEmptyBody) {
    RpcRig rig;
    rig.connect();
    Outcome o;
    rig.rpc().Call("t", "t", record(o), RpcRig::msg("ReqGetAccountRoles"));
    rig.answerLast(Value::newTable(), 3005);
    rig.step();
    ASSERT_EQ(o.calls, 1);
    EXPECT_EQ(o.retcode, 3005);
    // On an error code the callback still gets a table, so code that looks up fields in msg finds
    // an empty record and not a value of another kind.
    ASSERT_TRUE(o.msg.isTable());
    EXPECT_EQ(o.msg.size(), 0u);
}

TEST(NetRpc, AnExpiredRequestIsGivenUpAndFreesTheLine) {
    RpcRig rig;
    rig.connect();
    Outcome lost, next;
    rig.clock.setHighRes(1000.7);  // created at second 1000
    rig.rpc().Call("t", "lost", record(lost), RpcRig::msg("ReqGetAccountRoles"));
    // The second request is created much later, so its own limit lies at 6000 + 9999 = 15999 and
    // it outlives the first one's expiry near 10999.
    rig.clock.setHighRes(6000);
    rig.rpc().Call("t", "next", record(next), RpcRig::msg("ReqHeroLevelUp"));
    rig.clock.setHighRes(10998.5);
    rig.step();
    EXPECT_EQ(rig.rpc().inFlightSize(), 1u) << "not yet: the floored clock reads t + 9998";
    // The value 10998.95 itself still floors to 10998. The step moves the clock on, which carries
    // it over 10999 = 1000 + 9999, the first second at which the request counts as expired.
    rig.clock.setHighRes(10998.95);
    rig.step();  // the clock now reads t + 9999
    EXPECT_EQ(rig.rpc().inFlightSize(), 0u);
    EXPECT_TRUE(rig.rpc().lineFree()) << "an expired request must not block the line for good";
    EXPECT_TRUE(rig.ui.waitingOpen()) << "a time-out leaves the panel to its own prompt";
    rig.step();
    EXPECT_EQ(rig.sentNames(), (std::vector<std::string>{"ReqGetAccountRoles", "ReqHeroLevelUp"}));

    // A late reply for the given-up request is dropped; the live one completes.
    rig.answer("RspGetAccountRoles", 1);
    // Answers the request sent last, ReqHeroLevelUp, while the reply queued just before it bears
    // number 1 of the expired request. Both arrive in one pass, so dropping the stale one must not
    // disturb the live one.
    rig.answerLast();
    rig.step();
    EXPECT_EQ(lost.calls, 0);
    EXPECT_EQ(next.calls, 1);
}

TEST(NetRpc, QueuedRequestsExpireButCachedOnesNever) {
    RpcRig rig;
    Outcome cached;
    // With Hold the dial neither succeeds nor fails, so the request made below has no connection
    // to go out on and stays in the reconnect cache.
    rig.nextMode = PortState::Connect::Hold;
    rig.rpc().DialGameSvr(NetZone{.host = "127.0.0.1", .port = 4000});
    rig.rpc().Call("t", "cached", record(cached), RpcRig::msg("ReqGetAccountRoles"));
    rig.clock.advance(3 * NetRpc::mtimeout);
    rig.step();
    EXPECT_EQ(rig.rpc().cacheSize(), 1u) << "the reconnect cache is not scanned for time-outs";
    rig.port().mode = PortState::Connect::Accept;
    rig.step();
    EXPECT_EQ(rig.sentNames(), std::vector<std::string>{"ReqGetAccountRoles"});
    rig.answerLast();
    rig.step();
    EXPECT_EQ(cached.calls, 1);
}

TEST(NetRpc, AFailedSendReconnectsAtOnceAndSendsAgain) {
    RpcRig rig;
    rig.connect();
    Outcome o;
    rig.port().sendError = true;
    // The pointer to the first port is kept because rig.port() is used for the current connection,
    // and the reconnect below puts a second port in its place.
    PortState* first = &rig.port();
    rig.rpc().Call("t", "t", record(o), RpcRig::msg("ReqGetAccountRoles"));
    rig.step();
    EXPECT_TRUE(first->closedByOwner) << "the broken connection is closed in the next pass, not after 9999 s";
    ASSERT_EQ(rig.ports.size(), 2u) << "and the saved address is dialled again";
    // The step before closed the broken connection and dialled; this one lets the new connection
    // come up and sends the kept request again. It still has number 1, so its reply can be matched
    // as usual.
    rig.step();
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent().back().head.seq, 1u) << "the same request, under its own number";
    EXPECT_TRUE(rig.ui.waitingOpen());
    rig.answerLast();
    rig.step();
    EXPECT_EQ(o.calls, 1);
}

TEST(NetRpc, InvalidRequestsAreDroppedLoggedAndReleaseThePanel) {
    struct Case {
        const char* name;
        Value msg;
        const char* logged;
    };
    Value noTag = Value::newTable();
    Value numberTag = Value::record({{"msgtype__", Value(5)}});
    const std::vector<Case> cases = {
        {"no name tag", noTag, "invalid rpc pb arg:t.t, nil"},
        {"a name tag that is not a text", numberTag, "invalid rpc pb arg:t.t, 5"},
        {"a name without a message id", msgpack::newmsg("ReqNoSuchThing"),
         "ReqNoSuchThing has no message id"},
        {"a message that does not encode", msgpack::newmsg("ReqAllyBossAction"),
         "rpc pb arg pack failed:t.t, ProtoGame.ReqAllyBossAction"},
    };
    // Each case gets its own rig, so a log line, an open panel or an occupied line left by one
    // case cannot make another pass or fail.
    for (const Case& c : cases) {
        RpcRig rig;
        rig.connect();
        Outcome o;
        rig.rpc().Call("t", "t", record(o), c.msg);
        // Several passes are run so that a request wrongly left in a queue would have had time to
        // go out before sent() is checked.
        rig.step(3);
        EXPECT_TRUE(rig.sent().empty()) << c.name;
        EXPECT_EQ(o.calls, 0) << c.name;
        EXPECT_FALSE(rig.ui.waitingOpen())
            << c.name << ": nothing will answer, so the screen must not stay blocked";
        bool found = false;
        for (const auto& l : rig.logLines) found = found || l.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": expected a log line with " << c.logged;
        EXPECT_TRUE(rig.rpc().lineFree()) << c.name;
    }
}

TEST(NetRpc, RequestsWithoutAConnectionDialAndGoOutInCreationOrder) {
    RpcRig rig;
    rig.connect();
    rig.rpc().Call("t", "queued", {}, RpcRig::msg("ReqGetAccountRoles"));
    rig.rpc().Call("t", "queued2", {}, RpcRig::msg("ReqHeroLevelUp"));
    rig.rpc().Close();  // the line is free again, the second waits in the send queue
    // Without a connection this Call dials, giving the second port, and is cached. The next Call
    // finds the dial under way and joins the cache without opening a third port.
    rig.rpc().Call("t", "c1", {}, RpcRig::msg("ReqHeroReset"));
    rig.rpc().Call("t", "c2", {}, RpcRig::msg("ReqHeroDecompose"));
    ASSERT_EQ(rig.ports.size(), 2u) << "a request without a connection dials the saved address";
    EXPECT_EQ(rig.rpc().cacheSize(), 2u);
    rig.step();
    // The send queue first, then the cache in creation order, one at a time.
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(rig.sent().empty());
        order.push_back(rig.sentNames().back());
        // One pass reads the reply and frees the line, the other sends the next request, so each
        // turn of the loop finds exactly one new name at the back.
        rig.answerLast();
        rig.step(2);
    }
    // ReqGetAccountRoles is missing here because it was already on the line when Close was called:
    // closing frees the line but does not send that request again.
    EXPECT_EQ(order, (std::vector<std::string>{"ReqHeroLevelUp", "ReqHeroReset", "ReqHeroDecompose"}));
}

TEST(NetRpc, AFailedConnectionToastsOnlyWithAnEmptyCache) {
    {
        RpcRig rig;
        rig.nextMode = PortState::Connect::Fail;
        rig.rpc().DialGameSvr(NetZone{.host = "127.0.0.1", .port = 4000});
        rig.step();
        EXPECT_EQ(rig.ui.toasts(), std::vector<std::string>{"服务器连接失败"});
        EXPECT_EQ(rig.rpc().connection(), nullptr);
    }
    {
        RpcRig rig;
        rig.nextMode = PortState::Connect::Fail;
        Outcome o;
        rig.rpc().Call("t", "t", record(o), RpcRig::msg("ReqGetAccountRoles"));
        rig.step();
        EXPECT_TRUE(rig.ui.toasts().empty());
        EXPECT_EQ(rig.rpc().cacheSize(), 0u) << "the cached request is given up";
        EXPECT_EQ(o.calls, 0);
        EXPECT_FALSE(rig.ui.waitingOpen());
        // This differs from a failed send, after which the saved address is dialled again: here
        // the connection never came up, so the cached request is given up after one attempt.
        EXPECT_EQ(rig.ports.size(), 1u) << "no retry for a request whose send never failed";
    }
}

TEST(NetRpc, CloseFreesTheLineAndLeavesNoTimerPending) {
    RpcRig rig;
    rig.connect();
    rig.rpc().Call("t", "t", {}, RpcRig::msg("ReqGetAccountRoles"));
    rig.rpc().setKeepAliveHandle(rig.scheduler.scheduleOnce([](float) {}, 60));
    // The handle is copied before Close, since Close sets the stored one to 0 and the test could
    // then no longer ask the scheduler about this timer.
    const eng::ScheduleId ka = rig.rpc().keepAliveHandle();
    rig.rpc().Close();
    EXPECT_FALSE(rig.scheduler.isScheduled(ka));
    EXPECT_EQ(rig.rpc().keepAliveHandle(), 0u);
    EXPECT_TRUE(rig.rpc().lineFree());
    EXPECT_FALSE(rig.rpc().IsConnected());
    EXPECT_EQ(rig.rpc().inFlightSize(), 1u) << "the queues are left as they are";

    // Without a connection Close still cancels the timer.
    rig.rpc().setKeepAliveHandle(rig.scheduler.scheduleOnce([](float) {}, 60));
    const eng::ScheduleId ka2 = rig.rpc().keepAliveHandle();
    rig.rpc().Close();
    EXPECT_FALSE(rig.scheduler.isScheduled(ka2));
}

TEST(NetRpc, AThrowingCallbackIsReportedAndTheLoopGoesOn) {
    RpcRig rig;
    rig.connect();
    Outcome after;
    rig.rpc().Call(
        "t", "t", [](const RpcRet&, const Value&) { throw std::runtime_error("boom"); },
        RpcRig::msg("ReqGetAccountRoles"));
    rig.rpc().Call("t", "t", record(after), RpcRig::msg("ReqHeroLevelUp"));
    rig.answerLast();
    // The first pass reads the reply and runs the throwing callback; the second sends the queued
    // request. If the exception left the line occupied, answerLast below would have no new request
    // to answer.
    rig.step(2);
    ASSERT_EQ(rig.errors.size(), 1u);
    EXPECT_NE(rig.errors[0].find("boom"), std::string::npos);
    rig.answerLast();
    rig.step();
    EXPECT_EQ(after.calls, 1);
}

}  // namespace
}  // namespace zq
