// Getting the connection and the login back: the server-close dialog and its reconnect, and the silent
// re-login on a need-login answer.

#include <gtest/gtest.h>

#include "RpcFixture.h"

namespace zq {
namespace {

using testing::RpcRig;

// Counts exact matches anywhere in the list, since checking only the last name would miss an extra
// login sent earlier.
int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Three requests are caught by the drop in different states: one already sent, one still waiting
// behind it, and one made after the connection is gone. The first is not sent again after the
// reconnect; the other two are, ahead of the login.
TEST(NetRecovery, TheServerClosingShowsTheDialogAndItsConfirmationLogsInAgain) {
    RpcRig rig;
    rig.connect();
    rig.userId = 77;
    rig.rpc().Call("t", "inflight", {}, RpcRig::msg("ReqGetAccountRoles"));
    rig.rpc().Call("t", "queued", {}, RpcRig::msg("ReqHeroLevelUp"));
    rig.port().peerClosed = true;
    rig.step();
    ASSERT_EQ(rig.ui.pendingConfirmTips4().size(), 1u);
    const ConfirmTips4Params& dlg = rig.ui.pendingConfirmTips4()[0];
    EXPECT_EQ(dlg.strTitle, "通知");
    EXPECT_EQ(dlg.strContent, "重连失败，需要重新登录");
    EXPECT_EQ(dlg.strConfirm, "是");
    EXPECT_FALSE(dlg.isShow_btnCancel);
    // The connection is dropped as soon as the close is noticed, before the player answers the
    // dialog.
    EXPECT_EQ(rig.rpc().connection(), nullptr);
    rig.rpc().Call("t", "cached", {},
                   RpcRig::msg("ReqHeroReset"));  // made while no connection: dials on demand
    rig.rpc().Close();
    rig.step(5);
    // The two ports are the first connection and the dial made for the cached call. After Close()
    // five more steps open no third one: the next dial waits for the player.
    EXPECT_EQ(rig.ports.size(), 2u);

    // The reconnect dials the saved login server and logs in after the waiting requests.
    rig.login.serverip = "10.1.1.1";
    // The saved address changes only after the drop, so the zone checks below prove that it is
    // read when the dialog is confirmed and not remembered from the first connection.
    rig.login.server_port = 4200;
    ASSERT_TRUE(rig.ui.pressConfirm4());
    EXPECT_EQ(rig.rpc().zone().host, "10.1.1.1");
    EXPECT_EQ(rig.rpc().zone().port, 4200);
    rig.step();
    std::vector<std::string> order;
    // Each round answers the newest request and steps so that the next one can go out. This relies
    // on requests being sent one at a time; two in one round would hide a name from `order`.
    for (int i = 0; i < 4; ++i) {
        order.push_back(rig.sentNames().back());
        if (order.back() == "ReqUserLogin") {
            EXPECT_EQ(rig.sent().back().body.getString("login_key"), "key-1001");
            EXPECT_EQ(rig.sent().back().body.getInt("server"), 3);
            rig.answerLast();
        } else if (order.back() == "ReqClientKeepAlive") {
            // Must be set before the answer, because the offset checked below is server time minus
            // wall clock: a wall clock of 1'700'000'000 would give a time_sub of 1000.
            rig.serverNow = 1'700'001'000.0;
            rig.answerLast(Value::record({{"keep_avlie", Value(90)}}));
        } else {
            rig.answerLast();
        }
        rig.step(2);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ReqHeroLevelUp", "ReqHeroReset", "ReqUserLogin",
                                               "ReqClientKeepAlive"}))
        << "the send queue, then the cache, then the login and its first keep-alive";
    EXPECT_EQ(rig.afterReconnect, 1);
    // The stored offset is read as a whole number while the wall clock may have a fraction, hence
    // the tolerance of one second.
    EXPECT_NEAR(static_cast<double>(rig.userValues["time_sub"].asInt()),
                1'700'001'000.0 - rig.clock.wallSeconds(), 1.0)
        << "the clock offsets come from the reconnect's keep-alive";
}

// All three requests are refused. The first refusal starts the login, which goes out behind the
// two requests already waiting; their refusals arrive while it is pending and must not start
// another. Hence one ReqUserLogin, and in last place.
TEST(NetRecovery, ANeedLoginAnswerStartsOneSilentReLogin) {
    RpcRig rig;
    rig.connect();
    int called = 0;
    auto cb = [&](const RpcRet&, const Value&) { ++called; };
    rig.req().CallRpc("t", "a", cb, RpcRig::msg("ReqGetAccountRoles"));
    rig.req().CallRpc("t", "b", cb, RpcRig::msg("ReqHeroLevelUp"));
    rig.req().CallRpc("t", "c", cb, RpcRig::msg("ReqHeroReset"));
    for (int i = 0; i < 3; ++i) {
        rig.answerLast(Value::newTable(), WCODE::ERR_LOGIN_NEED_LOGIN);
        rig.step(2);
    }
    const auto names = rig.sentNames();
    EXPECT_EQ(count(names, "ReqUserLogin"), 1) << "one re-login in flight at a time";
    EXPECT_EQ(names.back(), "ReqUserLogin");
    EXPECT_EQ(called, 0) << "need-login answers never reach the callbacks";
    EXPECT_TRUE(rig.ui.toasts().empty());
    EXPECT_EQ(rig.sent().back().body.getString("login_key"), "key-1001");
    // The login body is built from the saved login values, without asking the player for anything.
    EXPECT_EQ(rig.sent().back().body.getInt("account"), 1001);

    // Once that login is answered, a later need-login starts a new one.
    rig.answerLast();
    rig.step();
    rig.req().CallRpc("t", "d", cb, RpcRig::msg("ReqHeroReset"));
    rig.answerLast(Value::newTable(), WCODE::ERR_LOGIN_NEED_LOGIN);
    rig.step(2);
    EXPECT_EQ(count(rig.sentNames(), "ReqUserLogin"), 2);
}

// The login's own refusal is the one case that must not lead to another login, as that would
// repeat for as long as the server refuses. The confirm dialog is shown instead.
TEST(NetRecovery, ANeedLoginAnswerToTheLoginAsksThePlayerInstead) {
    RpcRig rig;
    rig.connect();
    rig.req().CallRpc("t", "a", {}, RpcRig::msg("ReqGetAccountRoles"));
    rig.answerLast(Value::newTable(), WCODE::ERR_LOGIN_NEED_LOGIN);
    rig.step(2);
    // Stops the test here if no login went out; otherwise the next refusal would answer some other
    // request.
    ASSERT_EQ(rig.sentNames().back(), "ReqUserLogin");
    rig.answerLast(Value::newTable(), WCODE::ERR_LOGIN_NEED_LOGIN);
    rig.step(3);
    EXPECT_EQ(count(rig.sentNames(), "ReqUserLogin"), 1) << "no loop of logins";
    EXPECT_EQ(rig.ui.pendingConfirmTips4().size(), 1u);
}

// The server id and the account are optionals, so "not saved" differs from 0. Apart from the first
// case, each set lacks one value and has a usable host and port, so what holds the login back is
// the missing credential and not the address.
TEST(NetRecovery, WithoutSavedCredentialsNothingIsGuessed) {
    struct Case {
        const char* name;
        LoginValues values;
    };
    const std::vector<Case> cases = {
        {"nothing saved", LoginValues{}},
        {"no account", LoginValues{.serverip = "h",
                                   .server_port = 1,
                                   .server_id = 3,
                                   .account_id = std::nullopt,
                                   .login_key = "k",
                                   .googlefcm = std::nullopt}},
        {"no server", LoginValues{.serverip = "h",
                                  .server_port = 1,
                                  .server_id = std::nullopt,
                                  .account_id = 1001,
                                  .login_key = "k",
                                  .googlefcm = std::nullopt}},
        {"no login key", LoginValues{.serverip = "h",
                                     .server_port = 1,
                                     .server_id = 3,
                                     .account_id = 1001,
                                     .login_key = "",
                                     .googlefcm = std::nullopt}},
    };
    for (const Case& c : cases) {
        RpcRig rig;
        // Replaces the rig's default login values before anything is sent.
        rig.login = c.values;
        rig.connect();
        rig.req().CallRpc("t", "a", {}, RpcRig::msg("ReqGetAccountRoles"));
        rig.answerLast(Value::newTable(), WCODE::ERR_LOGIN_NEED_LOGIN);
        rig.step(3);
        EXPECT_EQ(count(rig.sentNames(), "ReqUserLogin"), 0)
            << c.name << ": no login to account 0 or a default server";
        EXPECT_EQ(rig.backToLogin, 1) << c.name << ": back to the login scene";

        // Calls the reconnect directly, without the dialog. The counter adds up within a case: 1
        // from the refused request, 2 after this call.
        rig.net->recovery.reconnect();
        EXPECT_EQ(rig.backToLogin, 2) << c.name << ": the reconnect does not guess either";
    }
}

}  // namespace
}  // namespace zq
