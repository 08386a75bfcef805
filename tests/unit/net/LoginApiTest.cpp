// The login and keep-alive requests over the scripted server: what goes on the wire, when the caller is
// told, how the keep-alive chain is armed, and the server-clock offsets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RpcFixture.h"

namespace zq {
namespace {

using testing::RpcRig;

// A negative interval leaves the field out altogether, while 0 is sent as a present zero; the
// interval test needs both. The key has to be spelled as the schema spells it.
Value keepAliveReply(int interval, int64_t now) {
    Value r = Value::record({{"server_time", Value::record({{"now", Value(now)}})}});
    if (interval >= 0) r.set("keep_avlie", Value(interval));
    return r;
}

// Logs in; the fake store gets the user id the reply would carry.
// A device as the login reads it: not Android, without a bridge or device information and English, unless
// a test sets its answers; its funnel events are kept.
struct FakePlatform final : LoginPlatform {
    // Each answer is read from its field at the time of the call, so a test can change the fields
    // up to the login that reads them.
    bool isAndroid() const override { return android; }
    std::optional<int> platformLogin() const override { return login; }
    Value deviceInfo() const override { return device; }
    int deviceLanguage() const override { return language; }
    void recordEvent(const std::string& key) override { events.push_back(key); }
    bool android = false;
    std::optional<int> login;
    Value device;
    int language = 0;
    std::vector<std::string> events;
};

// The constructor takes a rig through a whole login up to the answered first keep-alive. After it
// the caller has been told once, one keep-alive has been sent, time_sub is 500, and a timer is
// pending if the interval is above zero.
struct LoggedIn {
    RpcRig rig;
    int told = 0;
    Value toldWith;
    explicit LoggedIn(int interval = 90) {
        rig.connect();
        // The callback captures this, so the object has to stay where it was built; the tests
        // construct it in place and never move it.
        rig.loginApi().startLogin(3, 1001, "key-1001", std::nullopt,
                                  [this](const RpcRet& ret, const Value& msg) {
                                      ++told;
                                      EXPECT_EQ(ret.retcode, WCODE::OK);
                                      toldWith = msg;
                                  });
        // The user id must be in place before the login's answer is handled. Without one the login
        // ends there and no keep-alive follows.
        rig.userId = 77;
        rig.answerLast(Value::record({{"born_time", Value(123)}}));
        rig.step(2);
        EXPECT_EQ(rig.sentNames().back(), "ReqClientKeepAlive");
        EXPECT_EQ(told, 0) << "the caller waits for the first keep-alive";
        rig.serverNow = 1'700'000'500.0;
        // The rig's wall clock starts around 1'700'000'000, so this server time lies 500 seconds
        // ahead and gives the offset that later tests compare with.
        rig.answerLast(keepAliveReply(interval, 1'700'000'500));
        rig.step();
    }
    // Counts over everything the rig has sent, including the login's own first keep-alive, so the
    // count starts at 1 once the constructor is done.
    int keepAlivesSent() {
        int n = 0;
        for (const auto& name : rig.sentNames()) n += name == "ReqClientKeepAlive";
        return n;
    }
};

TEST(LoginApi, TheLoginCarriesEveryFieldAndTheLoginKey) {
    struct Case {
        const char* name;
        bool android;
        std::optional<int> platformLogin;
        Value device;
        int platform;
        std::string market;  // empty: the device record is sent empty
    };
    // Expected platform numbers by row: 2 off Android, 1 on Android when the bridge answers 1, and
    // 3 on Android when it answers 2.
    const std::vector<Case> cases = {
        {"a desktop without device information", false, std::nullopt, Value(), 2, ""},
        {"the ordinary phone build", true, 1,
         Value::record({{"platform", Value("android")}, {"device_id", Value("d1")}}), 1, "google"},
        {"the other account service", true, 2,
         Value::record({{"platform", Value("huawei")}, {"carrier", Value("c")}}), 3, "huawei"},
    };
    for (const Case& c : cases) {
        RpcRig rig;
        rig.connect();
        // The platform is read at each login, so it can be swapped on a built stack.
        FakePlatform platform;
        platform.android = c.android;
        platform.login = c.platformLogin;
        platform.device = c.device;
        platform.language = 1;
        // A second LoginApi is built over the rig's own request and connection objects so that it
        // can take the fake platform. It gets a pointer, and platform is declared first so that it
        // outlives the object using it.
        LoginApi api(rig.req(), rig.rpc(), rig.clock, nullptr, &platform);
        api.startLogin(3, 1001, "key-1001", std::string("tok"), {});
        ASSERT_EQ(rig.sentNames().back(), "ReqUserLogin") << c.name;
        const Value body = rig.sent().back().body;
        // The fallback of -1 keeps a missing client_ip from passing as the zero that has to be
        // sent.
        EXPECT_EQ(body.getInt("client_ip", -1), 0) << c.name;
        EXPECT_EQ(body.getInt("server"), 3) << c.name;
        EXPECT_EQ(body.getInt("account"), 1001) << c.name;
        EXPECT_EQ(body.getString("push_code"), "tok") << c.name;
        EXPECT_EQ(body.getInt("platform"), c.platform) << c.name;
        EXPECT_EQ(body.getInt("language"), 1) << c.name;
        EXPECT_EQ(body.getString("login_key"), "key-1001") << c.name;
        const Value device = body.getTable("device");
        if (c.market.empty()) {
            EXPECT_EQ(device.size(), 0u) << c.name;
        } else {
            EXPECT_EQ(device.getString("market"), c.market) << c.name;
            EXPECT_EQ(device.getString("platform"), c.device.getString("platform")) << c.name;
        }
        // The login key belongs in the request body, as checked above, but in no line of the log.
        for (const auto& line : rig.logLines)
            EXPECT_EQ(line.find("key-1001"), std::string::npos) << "the key is logged";
    }
    // makeDevice renames what it is given: device_id becomes sn, deviceType becomes name and
    // carrier becomes carriers, while app_version keeps its name. The input names no platform, and
    // market still comes out as google.
    const Value mapped = LoginApi::makeDevice(Value::record({{"device_id", Value("sn1")},
                                                             {"deviceType", Value("t")},
                                                             {"carrier", Value("op")},
                                                             {"app_version", Value("1.2")}}));
    EXPECT_EQ(mapped.getString("sn"), "sn1");
    EXPECT_EQ(mapped.getString("name"), "t");
    EXPECT_EQ(mapped.getString("carriers"), "op");
    EXPECT_EQ(mapped.getString("app_version"), "1.2");
    EXPECT_EQ(mapped.getString("market"), "google");
    EXPECT_EQ(LoginApi::makeDevice(Value()).size(), 0u) << "no device information: an empty record";
}

TEST(LoginApi, TheCallerIsToldWithTheLoginReplyAfterTheFirstKeepAlive) {
    LoggedIn s;
    EXPECT_EQ(s.told, 1);
    EXPECT_EQ(s.toldWith.getInt("born_time"), 123) << "the login's own reply, not the keep-alive's";
    const auto sent = s.rig.sent();
    // Action 0 marks the first keep-alive after a login; the ones a timer sends carry 1, as the
    // interval test checks.
    EXPECT_EQ(sent.back().body.getInt("action", -1), 0) << "the first keep-alive of a login";
    EXPECT_EQ(s.rig.userValues["time_sub"].asInt(), 500);
    // The two offsets have different bases. time_sub is whole seconds against the wall clock,
    // while time_sub_float is measured against the high-resolution clock, so the expected value is
    // built from highResSeconds().
    EXPECT_NEAR(s.rig.userValues["time_sub_float"].asNumber(), 1'700'000'500.0 - s.rig.clock.highResSeconds(),
                1e-6);
}

TEST(LoginApi, AFirstKeepAliveRefusedWithTheLineUpIsHeardAsTheLoginsAnswer) {
    RpcRig rig;
    rig.connect();
    int told = 0;
    std::vector<int64_t> answers;
    // There are two callbacks. The first runs once the login and its first keep-alive have both
    // succeeded; the second hears the login's result and then a refusal of that keep-alive.
    rig.loginApi().startLogin(
        3, 1001, "key-1001", std::nullopt, [&](const RpcRet&, const Value&) { ++told; },
        [&](const RpcRet& ret) { answers.push_back(ret.retcode); });
    rig.userId = 77;
    rig.answerLast(Value::record({{"born_time", Value(123)}}));
    rig.step(2);
    ASSERT_EQ(rig.sentNames().back(), "ReqClientKeepAlive");
    EXPECT_EQ(answers, std::vector<int64_t>{WCODE::OK}) << "the login itself was answered";
    rig.answerLast(Value::newTable(), 5);
    rig.step(2);
    ASSERT_EQ(answers.size(), 2u) << "the caller heard nothing of the refused keep-alive";
    EXPECT_EQ(answers[1], 5);
    EXPECT_EQ(told, 0) << "no entry after a refused first keep-alive";
    // A handle of 0 means that no keep-alive timer is pending.
    EXPECT_EQ(rig.rpc().keepAliveHandle(), 0u) << "the chain stops";

    // A later keep-alive refused tells the login's caller nothing more.
    LoggedIn s;
    s.rig.loginApi().KeepAlive();
    s.rig.answerLast(Value::newTable(), 5);
    s.rig.step(2);
    EXPECT_EQ(s.told, 1);
}

TEST(LoginApi, AnImplausibleServerTimeLeavesTheClockOffsetsAsTheyWere) {
    constexpr double kWall = 1'700'000'000.0;  // the rig's wall clock, give or take the steps taken
    // A hundred years of 365.25 days come to 3'155'760'000 seconds. The far-future case adds
    // another 365 days to stay clear of the limit while the rig's clock moves on.
    constexpr double kCentury = 100.0 * 365.25 * 86'400;
    struct Case {
        const char* name;
        int64_t now;
        bool taken;
    };
    // Accepted times start at 946'684'800 inclusive, so the second before it is refused. The
    // earliest accepted time gives a negative offset of about -753'315'200, which is valid: the
    // server may be behind the local clock.
    const std::vector<Case> cases = {
        {"INT64_MIN", INT64_MIN, false},
        {"INT64_MAX", INT64_MAX, false},
        {"-1", -1, false},
        {"0", 0, false},
        {"a second before 2000", 946'684'799, false},
        {"101 years ahead", static_cast<int64_t>(kWall + kCentury) + 365 * 86'400, false},
        {"2000-01-01 itself", 946'684'800, true},
        {"a sane time", 1'700'000'900, true},
    };
    // A server time can arrive in a keep-alive's reply or in the login's own reply, and both ways
    // have to apply the same limits.
    enum class Via { KeepAlive, Login };
    for (const Via via : {Via::KeepAlive, Via::Login}) {
        for (const Case& c : cases) {
            const std::string name = std::string(via == Via::Login ? "login: " : "keep-alive: ") + c.name;
            // Each case starts from a new login with an offset of 500, so a value kept from before
            // can be told from one that was taken.
            LoggedIn s;
            const Value sub = s.rig.userValues["time_sub"];
            const Value subFloat = s.rig.userValues["time_sub_float"];
            ASSERT_EQ(sub.asInt(), 500) << name;
            // Warnings are counted from here, so the check for one warning covers the tested reply
            // alone and not the login before it.
            const size_t warned = s.rig.warnings.size();
            int told = 0;
            if (via == Via::KeepAlive) {
                s.rig.loginApi().KeepAlive();
                s.rig.answerLast(keepAliveReply(90, c.now));
            } else {
                s.rig.loginApi().startLogin(3, 1001, "key-1001", std::nullopt,
                                            [&](const RpcRet&, const Value&) { ++told; });
                s.rig.answerLast(Value::record({{"server_time", Value::record({{"now", Value(c.now)}})}}));
                s.rig.step(2);
                ASSERT_EQ(s.rig.sentNames().back(), "ReqClientKeepAlive") << name;
                // A time in this reply would overwrite the offset set by the login and hide the
                // result under test. The interval is still needed, since without it no next
                // keep-alive would be armed.
                s.rig.answerLast(Value::record({{"keep_avlie", Value(90)}}));  // no time of its own
            }
            s.rig.step();
            const Value nowSub = s.rig.userValues["time_sub"];
            const Value nowSubFloat = s.rig.userValues["time_sub_float"];
            if (c.taken) {
                // time_sub holds whole seconds, so the wall clock is floored and one second of
                // tolerance covers the steps taken: 1'700'000'900 gives about 900.
                EXPECT_NEAR(static_cast<double>(nowSub.asInt()),
                            static_cast<double>(c.now) - std::floor(s.rig.clock.wallSeconds()), 1.0)
                    << name;
                EXPECT_NEAR(nowSubFloat.asNumber(), static_cast<double>(c.now) - s.rig.clock.highResSeconds(),
                            1e-3)
                    << name;
                EXPECT_EQ(s.rig.warnings.size(), warned) << name;
            } else {
                EXPECT_EQ(nowSub.asInt(), sub.asInt()) << name << ": time_sub kept";
                EXPECT_EQ(nowSubFloat.asNumber(), subFloat.asNumber()) << name << ": time_sub_float kept";
                ASSERT_EQ(s.rig.warnings.size(), warned + 1) << name << ": one warning";
                EXPECT_NE(s.rig.warnings.back().find("server time"), std::string::npos) << name;
            }
            if (via == Via::Login) {
                EXPECT_EQ(told, 1) << name << ": the login goes on whatever the time";
            }
            EXPECT_NE(s.rig.rpc().keepAliveHandle(), 0u) << name << ": the keep-alive chain goes on";
        }
    }
}

// For a positive interval the delay is the interval minus 30 seconds, but at least 1 second: 90
// gives 60, 31 gives 1, and 5 would give -25 and is raised to 1. Zero or a missing interval arms
// nothing.
TEST(LoginApi, TheNextKeepAliveIsArmedFromTheInterval) {
    struct Case {
        const char* name;
        int interval;  // -1: the reply has none
        std::optional<double> after;
    };
    const std::vector<Case> cases = {
        {"90 s arms after 60 s", 90, 60},
        {"31 s arms after 1 s", 31, 1},
        {"30 s is not sent with no delay but after 1 s", 30, 1},
        {"5 s also waits 1 s", 5, 1},
        {"0 arms nothing", 0, std::nullopt},
        {"no interval arms nothing", -1, std::nullopt},
    };
    for (const Case& c : cases) {
        LoggedIn s(c.interval);
        EXPECT_EQ(s.told, 1) << c.name << ": the continuation runs whatever the interval";
        EXPECT_EQ(s.rig.userValues.count("time_sub"), 1u) << c.name;
        if (!c.after) {
            EXPECT_EQ(s.rig.rpc().keepAliveHandle(), 0u) << c.name;
            // 200 seconds is far beyond the longest delay in the table, so a timer armed by
            // mistake would have fired and raised the count.
            s.rig.stepSeconds(200);
            EXPECT_EQ(s.keepAlivesSent(), 1) << c.name;
            continue;
        }
        // The two steps bracket the due time by 0.2 seconds on each side, so a timer that is early
        // or late by more than that fails the case.
        s.rig.stepSeconds(*c.after - 0.2);
        EXPECT_EQ(s.keepAlivesSent(), 1) << c.name << ": too early";
        s.rig.stepSeconds(0.4);
        EXPECT_EQ(s.keepAlivesSent(), 2) << c.name;
        EXPECT_EQ(s.rig.sent().back().body.getInt("action", -1), 1) << c.name;
    }
}

TEST(LoginApi, AtMostOneKeepAliveTimerIsPending) {
    LoggedIn s;
    // The push-token keep-alive while a timer is pending replaces it.
    s.rig.loginApi().KeepAlive(false, {}, std::string("fcm"));
    EXPECT_EQ(s.rig.sent().back().body.getString("push_code"), "fcm");
    s.rig.answerLast(keepAliveReply(90, 1'700'000'600));
    // The reply is handled in the next step, so this size still includes the old timer. Cancelling
    // one and arming one leaves it unchanged; without the cancel it would grow by one.
    const size_t before = s.rig.scheduler.size();
    s.rig.step();
    EXPECT_EQ(s.rig.scheduler.size(), before) << "the old timer was cancelled when the new one was armed";
    s.rig.stepSeconds(61);
    // The three are the login's, the push-token one and one from the timer. A second live timer
    // would have sent a fourth.
    EXPECT_EQ(s.keepAlivesSent(), 3) << "one chain goes on: one keep-alive per interval";

    // A new login cancels the pending timer before its first keep-alive.
    s.rig.answerLast(keepAliveReply(90, 1'700'000'700));
    s.rig.step();
    // The id itself is kept because the handle may change during the new login; asking the
    // scheduler about this id shows what became of the old timer.
    const eng::ScheduleId pending = s.rig.rpc().keepAliveHandle();
    ASSERT_NE(pending, 0u);
    s.rig.loginApi().startLogin(3, 1001, "key-1001", std::nullopt, [](const RpcRet&, const Value&) {});
    s.rig.answerLast();
    s.rig.step();
    EXPECT_FALSE(s.rig.scheduler.isScheduled(pending));
    EXPECT_EQ(s.rig.sent().back().body.getInt("action", -1), 0);

    s.rig.answerLast(keepAliveReply(90, 1'700'000'800));
    s.rig.step();
    const eng::ScheduleId armed = s.rig.rpc().keepAliveHandle();
    ASSERT_TRUE(s.rig.scheduler.isScheduled(armed));
    s.rig.rpc().Close();
    EXPECT_FALSE(s.rig.scheduler.isScheduled(armed)) << "Close leaves no keep-alive timer pending";
}

// The login can end in three places: at a refused reply, at an accepted reply that leaves no user
// id in the store, and later when a timer fires after the id has gone.
TEST(LoginApi, AFailedLoginOrNoUserIdEndsTheLoginThere) {
    {
        RpcRig rig;
        rig.connect();
        int told = 0;
        rig.loginApi().startLogin(3, 1001, "bad", std::nullopt, [&](const RpcRet&, const Value&) { ++told; });
        rig.answerLast(Value::newTable(), 1001);
        rig.step(3);
        EXPECT_EQ(rig.sentNames(), std::vector<std::string>{"ReqUserLogin"})
            << "no keep-alive after a refused login";
        EXPECT_EQ(told, 0);
    }
    {
        RpcRig rig;
        rig.connect();
        int told = 0;
        rig.loginApi().startLogin(3, 1001, "key", std::nullopt, [&](const RpcRet&, const Value&) { ++told; });
        rig.answerLast();  // the store still holds no user id
        rig.step(3);
        EXPECT_EQ(rig.sentNames(), std::vector<std::string>{"ReqUserLogin"});
        EXPECT_EQ(told, 0);
    }
    {
        LoggedIn s;
        // The timer from the constructor is still pending, and the user id is looked up when it
        // fires. The count therefore stays at the login's single keep-alive.
        s.rig.userId = 0;  // the soft restart emptied the store
        s.rig.stepSeconds(61);
        EXPECT_EQ(s.keepAlivesSent(), 1) << "a timer that fires with no user stored sends nothing";
    }
}

TEST(LoginApi, LinkServerDialsTheGivenAddressAndReportsTheFunnelEvent) {
    RpcRig rig;
    FakePlatform platform;
    LoginApi api(rig.req(), rig.rpc(), rig.clock, nullptr, &platform);
    std::vector<bool> results;
    api.linkServer("10.0.0.1", 4100, [&](bool ok) { results.push_back(ok); });
    // The address, the port and the event are checked before any step runs, so linkServer has to
    // set them during the call itself. The result callback needs the step that follows.
    EXPECT_EQ(rig.rpc().zone().host, "10.0.0.1");
    EXPECT_EQ(rig.rpc().zone().port, 4100);
    EXPECT_EQ(platform.events, std::vector<std::string>{"gameserver_conn_begin"});
    rig.step();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(rig.rpc().IsLogin()) << "the client counts as logged in once the connection is up";
}

}  // namespace
}  // namespace zq
