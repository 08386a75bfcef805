/*
 * Drives a login as a small state machine: start checks the arguments, hands the login values to
 * saveLogin and dials, the connect callback starts the login, and the answered keep-alive ends in
 * Done. Failures go through fail, which stops the dial watch and reports to the same done
 * callback. The watch runs on the scheduler and matters only while the state is Dialling.
 */
#include "game/net/DesktopLogin.h"

#include <fmt/format.h>

#include "game/net/NetRpc.h"
#include "game/net/api/LoginApi.h"

namespace zq {

DesktopLogin::Args DesktopLogin::fromLaunchOptions(const LaunchOptions& options) {
    Args a;
    a.host = options.serverHost;
    a.port = options.serverPort;
    a.account = options.account;
    a.loginKey = options.loginKey;
    return a;
}

DesktopLogin::DesktopLogin(NetRpc& rpc, LoginApi& login, std::function<void(const LoginValues&)> saveLogin,
                           LogHook log)
    : rpc_(rpc),
      login_(login),
      saveLogin_(std::move(saveLogin)),
      log_(std::move(log)),
      self_(std::make_shared<DesktopLogin*>(this)) {}

DesktopLogin::~DesktopLogin() {
    // The repeating check captures this directly, without the weak pointer, so it must be removed
    // before the object goes.
    if (watch_) rpc_.scheduler().unschedule(watch_);
}

void DesktopLogin::fail(const std::string& why) {
    if (watch_) rpc_.scheduler().unschedule(watch_);
    watch_ = 0;
    state_ = State::Failed;
    log_.info("desktop login failed: " + why);
    if (done_) done_(false, Value::newTable());
}

void DesktopLogin::start(Args args, Done done) {
    args_ = std::move(args);
    done_ = std::move(done);
    if (args_.host.empty() || args_.port <= 0) return fail("no game server given (--server host:port)");
    // Tests whether an account was given, not its value, so account 0 passes.
    if (!args_.account) return fail("no account given (--account)");
    if (args_.loginKey.empty()) return fail("no login key given (--login-key)");

    if (saveLogin_)
        saveLogin_(LoginValues{.serverip = args_.host,
                               .server_port = args_.port,
                               .server_id = args_.serverId,
                               .account_id = args_.account,
                               .login_key = args_.loginKey,
                               .googlefcm = args_.pushCode});
    state_ = State::Dialling;
    log_.info(fmt::format("desktop login: dialling {}:{}", args_.host, args_.port));
    // self_ is owned by this object alone, so once the object is destroyed lock() returns null and
    // a late network callback does nothing.
    std::weak_ptr<DesktopLogin*> weak = self_;
    login_.linkServer(args_.host, args_.port, [weak](bool connected) {
        auto self = weak.lock();
        if (!self || !connected) return;
        DesktopLogin& d = **self;
        if (d.watch_) d.rpc_.scheduler().unschedule(d.watch_);
        d.watch_ = 0;
        d.state_ = State::LoggingIn;
        d.log_.info(fmt::format("desktop login: connected, logging in as account {} on server {}",
                                *d.args_.account, d.args_.serverId));
        d.login_.startLogin(
            d.args_.serverId, *d.args_.account, d.args_.loginKey, d.args_.pushCode,
            [weak](const RpcRet&, const Value& reply) {
                auto s = weak.lock();
                if (!s) return;
                DesktopLogin& dl = **s;
                dl.state_ = State::Done;
                dl.log_.info("desktop login: first keep-alive answered, entering the game");
                if (dl.done_) dl.done_(true, reply);
            },
            [weak](const RpcRet& ret) {
                auto s = weak.lock();
                if (!s) return;
                // Anything but OK ends in fail. OK leaves the state at LoggingIn, and only the
                // keep-alive callback above moves it to Done.
                if (ret.retcode != WCODE::OK) {
                    (*s)->fail(fmt::format("the server refused the login with result {}", ret.retcode));
                    return;
                }
                (*s)->log_.info("desktop login: logged in, sending the first keep-alive");
            });
    });
    // Comes after linkServer, since the check treats a missing connection while Dialling as a
    // failure. If the connect callback has already run, the state is LoggingIn and no watch is
    // scheduled.
    watchDial();
}

void DesktopLogin::watchDial() {
    // A failed attempt drops the connection without telling the dialler; the loop's pace is enough to see it.
    auto check = [this] {
        if (state_ == State::Dialling && rpc_.connection() == nullptr)
            fail("could not connect to the game server");
    };
    // The first check is immediate, so a dial that left no connection fails at once; the state
    // test below then keeps a watch from being scheduled after that failure.
    check();
    if (state_ != State::Dialling) return;
    watch_ = rpc_.scheduler().scheduleRepeat([check](float) { check(); },
                                             static_cast<float>(NetRpc::mtick_rpc), this);
}

}  // namespace zq
