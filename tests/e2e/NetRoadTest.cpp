// The road of a request against the stand-in server on loopback: login and keep-alive, one request on the
// line, pushes, the server closing the connection, the silent re-login, error toasts and the keep-alive
// chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "game/data/DataViews.h"
#include "tests/e2e/support/ClientStack.h"
#include "tests/e2e/support/StandinHarness.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

struct Road : ::testing::Test {
    StandinHarness harness;
    ClientStack client;

    void SetUp() override {
        ASSERT_TRUE(harness.start()) << harness.logTail();
        client.saveLogin(harness.host(), harness.port());
    }
    void logIn() { ASSERT_TRUE(client.logIn()) << harness.logTail(); }
    standin::Server& server() { return harness.server(); }

    // Keeps the order in which the server recorded the requests, so a caller can compare a whole
    // sequence on one connection and not just counts.
    std::vector<std::string> namesOn(int connection) {
        std::vector<std::string> out;
        for (const auto& r : server().requests())
            if (r.connection == connection) out.push_back(r.name);
        return out;
    }
    size_t requests(const std::string& name) { return server().requests(name).size(); }
};

// The login callback must come last on this road: the connection, then the login's answer, then
// the first keep-alive, and only then the caller.
TEST_F(Road, TheCallerIsToldAfterTheLoginAndTheFirstKeepAlive) {
    bool told = false;
    int64_t userIdWhenTold = 0;
    std::vector<size_t> seenWhenTold;
    client.loginApi().linkServer(harness.host(), harness.port(), [&](bool connected) {
        ASSERT_TRUE(connected);
        client.loginApi().startLogin(
            1, 1001, "standin-1001", std::nullopt, [&](const zq::RpcRet& ret, const zq::Value&) {
                EXPECT_EQ(ret.retcode, zq::WCODE::OK);
                told = true;
                userIdWhenTold = zq::getUserId(client.store);
                // Counted inside the callback, because a count read after the pump could include
                // requests sent later and would not prove the order.
                seenWhenTold = {requests("ReqUserLogin"), requests("ReqClientKeepAlive")};
            });
    });
    ASSERT_TRUE(client.pumpUntil([&] { return told; })) << harness.logTail();
    EXPECT_EQ(seenWhenTold, (std::vector<size_t>{1, 1}))
        << "the keep-alive was answered before the caller heard";
    EXPECT_GT(userIdWhenTold, 0);
    // Action 0 opens a keep-alive chain and later links carry 1. The default of -1 makes a missing
    // field fail the check.
    EXPECT_EQ(server().requests("ReqClientKeepAlive")[0].fields.value("action", -1), 0);
    EXPECT_NE(client.store.peek("user", "time_sub_float"), nullptr);
    EXPECT_EQ(server().requests("ReqUserLogin")[0].fields["login_key"], "<redacted>") << "the key was sent";
    EXPECT_TRUE(client.errors.empty());
    // The login key must not turn up in any line the client logs.
    for (const auto& line : client.logLines) EXPECT_EQ(line.find("standin-1001"), std::string::npos) << line;
}

// startLogin takes two callbacks here: a refusal reaches the last one, while the one for a
// finished login stays silent.
TEST_F(Road, ARefusedLoginKeyTellsNobodyAndSendsNoKeepAlive) {
    bool told = false;
    std::optional<int64_t> answer;
    client.loginApi().linkServer(harness.host(), harness.port(), [&](bool) {
        client.loginApi().startLogin(
            1, 1001, "not-the-key", std::nullopt, [&](const zq::RpcRet&, const zq::Value&) { told = true; },
            [&](const zq::RpcRet& ret) { answer = ret.retcode; });
    });
    ASSERT_TRUE(client.pumpUntil([&] { return answer.has_value(); })) << harness.logTail();
    // Two more seconds give a stray callback or keep-alive time to appear before the checks that
    // there is none.
    client.advance(2);
    // This is the retcode of the answer, not the 1001 passed to startLogin above.
    EXPECT_EQ(*answer, 1001);
    EXPECT_FALSE(told);
    EXPECT_EQ(requests("ReqClientKeepAlive"), 0u);
    EXPECT_EQ(client.ui.toasts().size(), 1u) << "the refusal's own toast";
}

TEST_F(Road, OnlyOneRequestIsOnTheLine) {
    logIn();
    server().delayReply(200ms, "ReqHeroLevelUp");
    std::vector<std::string> replies;
    // Builds a callback that adds its own name to the list, so the list shows the order of the
    // replies.
    auto note = [&](const char* name) {
        return [&replies, name](const zq::RpcRet&, const zq::Value&) { replies.push_back(name); };
    };
    client.req().CallRpc("hero", "_hero", note("levelUp"), zq::msgpack::newmsg("ReqHeroLevelUp"));
    client.req().CallRpc("hero", "_hero", note("reset"), zq::msgpack::newmsg("ReqHeroReset"));
    ASSERT_TRUE(server().waitForRequests("ReqHeroLevelUp", 1, 2s));
    // The 120 ms start once the server has the first request and end well inside its 200 ms delay,
    // so the line is still occupied when the second request is looked for.
    const auto until = std::chrono::steady_clock::now() + 120ms;
    while (std::chrono::steady_clock::now() < until) client.step();
    EXPECT_EQ(requests("ReqHeroReset"), 0u) << "the second waits for the delayed first reply";
    ASSERT_TRUE(client.pumpUntil([&] { return replies.size() == 2; })) << harness.logTail();
    EXPECT_EQ(replies, (std::vector<std::string>{"levelUp", "reset"}));
}

TEST_F(Road, APushWithSeqZeroIsRoutedByName) {
    logIn();
    std::vector<int64_t> got;
    // Set before the push goes out: no request is waiting for this message, so the handler under
    // its name is the way to see it.
    client.net().noticeApi.setHandler("NtfNewDay", [&](const zq::RpcRet& ret, const zq::Value& d) {
        EXPECT_EQ(ret.retcode, zq::WCODE::OK);
        got.push_back(d.getInt("today_zero"));
    });
    ASSERT_TRUE(server().push("NtfNewDay", {{"today_zero", 86400}, {"today_ends", 172800}}))
        << harness.logTail();
    ASSERT_TRUE(client.pumpUntil([&] { return !got.empty(); })) << harness.logTail();
    EXPECT_EQ(got, std::vector<int64_t>{86400});
}

TEST_F(Road, AfterTheServerClosesTheQueueIsResentBehindTheNextLogin) {
    logIn();
    // Remembered before the close, to tell the old connection from the one made after the dialog.
    const int first = server().connections().at(0).id;
    server().dropReply("ReqHeroLevelUp");  // stays on the line, unanswered
    // With the first reply dropped, this request holds the line and the next two stay in the
    // client's queue, which gives one request in flight and two unsent at the close.
    client.req().CallRpc("hero", "a", {}, zq::msgpack::newmsg("ReqHeroLevelUp"));
    client.req().CallRpc("hero", "b", {}, zq::msgpack::newmsg("ReqHeroReset"));
    client.req().CallRpc("hero", "c", {}, zq::msgpack::newmsg("ReqHeroDecompose"));
    ASSERT_TRUE(server().waitForRequests("ReqHeroLevelUp", 1, 2s));
    server().closeConnection();
    ASSERT_TRUE(client.pumpUntil([&] { return !client.ui.pendingConfirmTips4().empty(); }))
        << harness.logTail();
    const zq::ConfirmTips4Params& dlg = client.ui.pendingConfirmTips4()[0];
    EXPECT_EQ(dlg.strContent, client.lookup->lan("重连失败，需要重新登录"));
    EXPECT_FALSE(dlg.isShow_btnCancel);
    client.advance(3);
    // The three are the login, its keep-alive and ReqHeroLevelUp. The two queued requests would
    // make it five.
    EXPECT_EQ(server().requests().size(), 3u) << "nothing is sent until the dialog is confirmed";

    ASSERT_TRUE(client.ui.pressConfirm4());
    ASSERT_TRUE(client.pumpUntil([&] { return client.afterReconnect == 1; })) << harness.logTail();
    int second = 0;
    // The highest id is taken as the new connection, and the check below fails if that is still
    // the old one.
    for (const auto& c : server().connections()) second = std::max(second, c.id);
    ASSERT_NE(second, first);
    EXPECT_EQ(namesOn(second), (std::vector<std::string>{"ReqHeroReset", "ReqHeroDecompose", "ReqUserLogin",
                                                         "ReqClientKeepAlive"}))
        << "queued requests first, in order, then the login and its first keep-alive";
    EXPECT_EQ(requests("ReqHeroLevelUp"), 1u) << "the request that was on the line is not repeated";
}

TEST_F(Road, NeedLoginAnswersLeadToOneSilentReLogin) {
    logIn();
    client.rpc().Close();  // a connection without a game login, as after a drop
    int called = 0;
    auto keepAlive = [&] {
        zq::Value m = zq::msgpack::newmsg("ReqClientKeepAlive");
        m.set("action", zq::Value(1));
        client.req().CallRpc(
            "data", "KeepAlive", [&](const zq::RpcRet&, const zq::Value&) { ++called; }, m);
    };
    // Two calls in a row bring two need-login answers, which must share one re-login and not start
    // one each.
    keepAlive();
    keepAlive();
    // Four in all: one from the first login, the two refused here and one from the re-login.
    ASSERT_TRUE(client.pumpUntil([&] { return requests("ReqClientKeepAlive") == 4; })) << harness.logTail();
    // Leaves time for a second re-login to show before the logins are counted.
    client.advance(1);
    EXPECT_EQ(requests("ReqUserLogin"), 2u) << "the first login and exactly one re-login";
    const auto kas = server().requests("ReqClientKeepAlive");
    EXPECT_EQ(kas[1].result, 99997u);
    EXPECT_EQ(kas[2].result, 99997u);
    EXPECT_EQ(kas[3].result, 0u);
    EXPECT_EQ(kas[3].fields.value("action", -1), 0) << "the re-login starts a new chain";
    EXPECT_EQ(called, 0) << "a need-login answer never reaches the callback";
    EXPECT_TRUE(client.ui.toasts().empty());
}

TEST_F(Road, ErrorResultsShowTheToastTheirRowChooses) {
    logIn();
    // The toast for 101003 names item 1003, so the test supplies the name it expects to read in
    // "Not enough Iron".
    client.itemNames[1003] = "Iron";
    server().injectResult(3001, "ReqHeroLevelUp");
    server().injectResult(101003, "ReqHeroReset");
    server().injectResult(150, "ReqHeroDecompose");
    std::vector<int64_t> codes;
    auto note = [&](const zq::RpcRet& ret, const zq::Value& msg) {
        codes.push_back(ret.retcode);
        // An error still reaches the callback, with its code and an empty message, and the queue
        // moves on to the next request.
        EXPECT_EQ(msg.size(), 0u);
    };
    client.req().CallRpc("hero", "a", note, zq::msgpack::newmsg("ReqHeroLevelUp"));
    client.req().CallRpc("hero", "b", note, zq::msgpack::newmsg("ReqHeroReset"));
    client.req().CallRpc("hero", "c", note, zq::msgpack::newmsg("ReqHeroDecompose"));
    ASSERT_TRUE(client.pumpUntil([&] { return codes.size() == 3; })) << harness.logTail();
    EXPECT_EQ(codes, (std::vector<int64_t>{3001, 101003, 150}));
    const auto* row3001 = client.cfg->get_t_kd_cfg_code_return_by(3001);
    ASSERT_NE(row3001, nullptr);
    EXPECT_EQ(client.ui.toasts(),
              (std::vector<std::string>{client.lookup->lan(row3001->Info), "Not enough Iron"}))
        << "150 reads the missing row 100 and shows nothing";
}

TEST_F(Road, ANinetySecondIntervalArmsTheNextKeepAliveAfterSixty) {
    logIn();
    const double t0 = client.now();
    // A handle of 0 means no timer, so the login must already have armed one.
    ASSERT_NE(client.rpc().keepAliveHandle(), 0u);
    client.advance(59.7);
    EXPECT_EQ(requests("ReqClientKeepAlive"), 1u) << "not before 60 s";
    // 59.7 + 0.6 = 60.3 s, just past the mark; the pump then covers the request's way to the
    // server.
    client.advance(0.6);
    ASSERT_TRUE(client.pumpUntil([&] { return requests("ReqClientKeepAlive") == 2; })) << harness.logTail();
    EXPECT_EQ(server().requests("ReqClientKeepAlive")[1].fields.value("action", -1), 1);
    EXPECT_LT(client.now() - t0, 62.0);
}

TEST_F(Road, CloseLeavesNoTimerPending) {
    logIn();
    // Kept before Close, which resets the handle to 0; without the old id the scheduler could not
    // be asked about that timer.
    const eng::ScheduleId armed = client.rpc().keepAliveHandle();
    ASSERT_TRUE(client.scheduler.isScheduled(armed));
    client.rpc().Close();
    EXPECT_FALSE(client.scheduler.isScheduled(armed));
    EXPECT_EQ(client.rpc().keepAliveHandle(), 0u);
    // Well past the 60 s at which the armed timer would have fired, so the count stays at the
    // login's one keep-alive.
    client.advance(100);
    EXPECT_EQ(requests("ReqClientKeepAlive"), 1u);
    EXPECT_TRUE(client.pumpUntil([&] { return server().connections().empty(); }, 2s))
        << "the socket was closed";
}

}  // namespace
}  // namespace e2e
