#pragma once
// A road into the game without the login screen, for the tests that only need a logged-in client: dial the
// server given, log in with the account and login key given, complete the first keep-alive, and tell the
// caller. The client program goes through the login screen, whose desktop bridge answers with these values.
// Each step is logged at info level, so the whole road can be followed from a shell. The login key is
// never logged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Scheduler.h"
#include "game/core/CommandLine.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/NetRecovery.h"

namespace zq {

class LoginApi;
class NetRpc;

class DesktopLogin {
public:
    enum class State { Idle, Dialling, LoggingIn, Done, Failed };

    struct Args {
        std::string host;
        int port = 0;
        int64_t serverId = 1;
        std::optional<int64_t> account;
        std::string loginKey;
        std::optional<std::string> pushCode;
    };
    // From --server, --account and --login-key.
    static Args fromLaunchOptions(const LaunchOptions& options);

    // ok with the login reply once the first keep-alive is answered; not ok (and an empty reply) when the
    // road cannot go on: missing options, no connection, a refused login.
    using Done = std::function<void(bool ok, const Value& loginReply)>;

    // All must outlive this object. `saveLogin` keeps the login values, so the recovery paths can log in
    // again with them.
    DesktopLogin(NetRpc& rpc, LoginApi& login, std::function<void(const LoginValues&)> saveLogin,
                 LogHook log);
    ~DesktopLogin();
    DesktopLogin(const DesktopLogin&) = delete;
    DesktopLogin& operator=(const DesktopLogin&) = delete;

    void start(Args args, Done done);
    State state() const { return state_; }

private:
    void fail(const std::string& why);
    void watchDial();

    NetRpc& rpc_;
    LoginApi& login_;
    std::function<void(const LoginValues&)> saveLogin_;
    LogHook log_;
    Args args_;
    Done done_;
    State state_ = State::Idle;
    eng::ScheduleId watch_ = 0;
    std::shared_ptr<DesktopLogin*> self_;
};

}  // namespace zq
