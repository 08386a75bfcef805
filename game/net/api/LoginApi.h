#pragma once
// LoginApi: connect to the game server, log the player in, keep the login alive.
//
// Sections
//   Neighbours   LoginStore (the player data it reads and writes), LoginPlatform (what the device says)
//   Requests     linkServer, startLogin, KeepAlive
//
// The caller of startLogin hears of a successful login only once the first keep-alive has been answered,
// so the server-clock offsets are fresh when the game is entered. The keep-alive is a chain of one-shot
// timers with at most one pending; its handle lives in the request client, whose Close cancels it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/NetRpc.h"

namespace zq {

class gameReq;

// ---------------------------------------------------------------------------------------------------------
// Neighbours
// ---------------------------------------------------------------------------------------------------------

// The player data store sits above the request client; the game implements this over it.
class LoginStore {
public:
    virtual ~LoginStore() = default;
    virtual int64_t getUserId() const = 0;                    // 0 while none is stored
    virtual std::optional<double> serverNow() const = 0;      // field "server_time", index "now"
    virtual void setUser(std::string_view name, Value value) = 0;  // `set` of field "user" (notifies)
};

// What the device says; the game implements this over the native bridge.
class LoginPlatform {
public:
    virtual ~LoginPlatform() = default;
    virtual bool isAndroid() const = 0;
    // What the native bridge answered when it was set up: 2 for the other account service on Android.
    virtual std::optional<int> platformLogin() const = 0;
    // The device information the native login reported, or nil (before it, and off Android).
    virtual Value deviceInfo() const = 0;
    // The device's language code as the platform numbers it (0 English, 1 Chinese).
    virtual int deviceLanguage() const = 0;
    // Reports a start-up funnel event once per installation.
    virtual void recordEvent(const std::string& key) = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------------------------

class LoginApi {
public:
    // Without a store no user id is stored and nothing is written; without a platform the device is not
    // Android, reports nothing and speaks English. Both must outlive the api.
    LoginApi(gameReq& req, NetRpc& rpc, const eng::Clock& clock, LoginStore* store, LoginPlatform* platform,
             LogHook log = {});
    ~LoginApi();
    LoginApi(const LoginApi&) = delete;
    LoginApi& operator=(const LoginApi&) = delete;

    // Dials the game server. onSuccess(true) once this connection is up and handed off; a failed attempt
    // never calls it.
    void linkServer(const std::string& ip, int port, std::function<void(bool connected)> onSuccess);

    // Sends "ReqUserLogin" with the login key the account login gave. On an OK reply (and with onSuccess)
    // it replaces the keep-alive chain by a first keep-alive and calls onSuccess with the login's own reply
    // once that keep-alive is answered. onAnswer, when given, hears the login's result as soon as it comes
    // (every result but ERR_LOGIN_NEED_LOGIN, which the request client handles), and once more the result
    // of a first keep-alive that is not OK, after which onSuccess never runs.
    void startLogin(int64_t serverid, int64_t account, const std::string& login_key,
                    std::optional<std::string> push_code, RpcCallback onSuccess,
                    std::function<void(const RpcRet&)> onAnswer = {});

    // Sends one "ReqClientKeepAlive" (nothing while no user id is stored); its OK reply updates the clock
    // offsets, arms the next keep-alive and, for a first one, runs firstSuccessCallback; a first one
    // answered with any other result runs firstFailCallback with it.
    void KeepAlive(bool isFirst = false, std::function<void()> firstSuccessCallback = {},
                   std::optional<std::string> googleFcm = std::nullopt,
                   std::function<void(const RpcRet&)> firstFailCallback = {});

    // time_sub and time_sub_float of the player from the stored server time; nothing when none is stored.
    // A server time that is not plausible (plausibleServerTime) leaves both as they were, with a warning.
    void updateClockOffsets();

    // The login request as it goes on the wire (tags included).
    Value makeLoginMsg(int64_t serverid, int64_t account, const std::string& login_key,
                       const std::optional<std::string>& push_code) const;
    // The wire device record from the native device information (empty without it).
    static Value makeDevice(const Value& info);
    // Seconds until the next keep-alive for the interval the server gave: the interval less 30 s, and at
    // least 1 s so that a short interval cannot flood the server.
    static double nextKeepAliveDelay(int64_t keep_avlie);

private:
    void onKeepAliveReply(const RpcRet& ret, const Value& msg, bool isFirst,
                          const std::function<void()>& firstSuccessCallback);

    gameReq& req_;
    NetRpc& rpc_;
    const eng::Clock& clock_;
    LoginStore* store_;
    LoginPlatform* platform_;
    LogHook log_;
    // Reply and timer callbacks hold this weakly and do nothing once the api is gone.
    std::shared_ptr<LoginApi*> self_;
};

}  // namespace zq
