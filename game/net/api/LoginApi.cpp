/*
 * Logs the player in and keeps the session alive through a chain of requests and timers. An OK
 * login reply cancels the pending keep-alive timer and sends a first keep-alive; the OK answer to
 * that refreshes the clock offsets, arms a timer for the next one and then tells the login's
 * caller. Each timer sends an ordinary keep-alive whose reply arms the following timer. The user
 * id must be in the store before the first keep-alive, as KeepAlive sends nothing without it.
 */
#include "game/net/api/LoginApi.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SafeMath.h"
#include "game/core/ServerClock.h"
#include "game/net/GameReq.h"

namespace zq {

namespace {
constexpr double kKeepAliveLead = 30;  // the next keep-alive goes this long before the server's interval ends
constexpr double kKeepAliveMinDelay = 1;
}  // namespace

// self_ holds this object's address, not ownership of it: once the api is destroyed, weak copies
// fail to lock, which is how late replies and timers notice.
LoginApi::LoginApi(gameReq& req, NetRpc& rpc, const eng::Clock& clock, LoginStore* store,
                   LoginPlatform* platform, LogHook log)
    : req_(req),
      rpc_(rpc),
      clock_(clock),
      store_(store),
      platform_(platform),
      log_(std::move(log)),
      self_(std::make_shared<LoginApi*>(this)) {}

LoginApi::~LoginApi() = default;

// The event marks the start of an attempt: it is recorded right after the dial call, whatever the
// connection's outcome.
void LoginApi::linkServer(const std::string& ip, int port, std::function<void(bool)> onSuccess) {
    rpc_.DialGameSvr(NetZone{.host = ip, .port = port, .net = "tcp"}, std::move(onSuccess));
    if (platform_) platform_->recordEvent("gameserver_conn_begin");
}

// Information that is not a table gives an empty record, without even a market. For device_id
// "abc" and platform "huawei" the result holds sn "abc", platform "huawei" and market "huawei".
Value LoginApi::makeDevice(const Value& info) {
    Value device = Value::newTable();
    if (!info.isTable()) return device;
    // Each pair is the wire key first, then the key in the native information; a missing or nil
    // source leaves the wire key out.
    static constexpr std::pair<const char*, const char*> kFields[] = {
        {"sn", "device_id"},      {"name", "deviceType"},       {"resolution", "resolution"},
        {"platform", "platform"}, {"os_version", "os_version"}, {"country", "country"},
        {"language", "language"}, {"carriers", "carrier"},      {"app_version", "app_version"},
    };
    for (const auto& [wire, source] : kFields)
        if (const Value* v = info.find(source); v && !v->isNil()) device.set(wire, *v);
    // A missing platform, or one that is not a string, counts as google.
    const Value* platform = info.find("platform");
    const bool huawei = platform && platform->isString() && platform->str() == "huawei";
    device.set("market", Value(huawei ? "huawei" : "google"));
    return device;
}

Value LoginApi::makeLoginMsg(int64_t serverid, int64_t account, const std::string& login_key,
                             const std::optional<std::string>& push_code) const {
    Value msg = msgpack::newmsg("ReqUserLogin");
    msg.set("client_ip", Value(0));
    msg.set("server", Value(serverid));
    msg.set("account", Value(account));
    if (push_code) msg.set("push_code", Value(*push_code));
    // The code is 2 off Android or without a platform, 3 on Android when platformLogin gives 2,
    // and 1 for other Android logins; an empty optional compares unequal to 2 and so gives 1.
    int platform = 2;
    if (platform_ && platform_->isAndroid()) {
        const std::optional<int> login = platform_->platformLogin();
        platform = login == 2 ? 3 : 1;
    }
    msg.set("platform", Value(platform));
    msg.set("device", makeDevice(platform_ ? platform_->deviceInfo() : Value()));
    msg.set("language", Value(platform_ ? platform_->deviceLanguage() : 0));
    msg.set("login_key", Value(login_key));
    return msg;
}

void LoginApi::startLogin(int64_t serverid, int64_t account, const std::string& login_key,
                          std::optional<std::string> push_code, RpcCallback onSuccess,
                          std::function<void(const RpcRet&)> onAnswer) {
    std::weak_ptr<LoginApi*> weak = self_;
    auto handler = [weak, onSuccess = std::move(onSuccess), onAnswer = std::move(onAnswer)](
                       const RpcRet& ret, const Value& msg) {
        // Runs before the lifetime check, so the caller hears the result even when the api is
        // already gone.
        if (onAnswer) onAnswer(ret);
        auto self = weak.lock();
        if (!self || ret.retcode != WCODE::OK || !onSuccess) return;
        LoginApi& api = **self;
        // Drops a timer left from an earlier login, which could otherwise fire while the first
        // keep-alive is under way.
        api.rpc_.cancelKeepAlive();
        // A first keep-alive refused while the line stays up would otherwise leave the caller waiting for
        // ever: it hears that result as the login's answer.
        api.KeepAlive(
            true, [onSuccess, ret, msg] { onSuccess(ret, msg); }, std::nullopt, onAnswer);
    };
    log_.info(fmt::format("logging in to server {} as account {}", serverid, account));
    req_.CallRpc("data", "login", std::move(handler), makeLoginMsg(serverid, account, login_key, push_code));
}

// With no store or a user id of 0 it returns at once and runs neither callback. Action 0 marks the
// first keep-alive of a login, 1 the later ones.
void LoginApi::KeepAlive(bool isFirst, std::function<void()> firstSuccessCallback,
                         std::optional<std::string> googleFcm,
                         std::function<void(const RpcRet&)> firstFailCallback) {
    if (!store_ || store_->getUserId() == 0) return;
    Value msg = msgpack::newmsg("ReqClientKeepAlive");
    msg.set("action", Value(isFirst ? 0 : 1));
    if (googleFcm) msg.set("push_code", Value(*googleFcm));
    std::weak_ptr<LoginApi*> weak = self_;
    req_.CallRpc(
        "data", "KeepAlive",
        [weak, isFirst, cb = std::move(firstSuccessCallback), failed = std::move(firstFailCallback)](
            const RpcRet& ret, const Value& reply) {
            if (isFirst && ret.retcode != WCODE::OK && failed) failed(ret);
            if (auto self = weak.lock()) (*self)->onKeepAliveReply(ret, reply, isFirst, cb);
        },
        std::move(msg));
}

// An interval of 300 gives 270 seconds; 20 would give -10 and is raised to 1.
double LoginApi::nextKeepAliveDelay(int64_t keep_avlie) {
    return std::max(static_cast<double>(keep_avlie) - kKeepAliveLead, kKeepAliveMinDelay);
}

void LoginApi::updateClockOffsets() {
    const std::optional<double> now = store_ ? store_->serverNow() : std::nullopt;
    if (!now) return;
    const double wall = clock_.wallSeconds();
    // A broken or hostile server must not throw every countdown off: its time is taken only when sane.
    if (!plausibleServerTime(*now, wall)) {
        log_.warn(
            fmt::format("server time {:.0f} refused (not between 2000-01-01 and 100 years past the "
                        "local clock {:.0f}): the clock offsets stay as they were",
                        *now, std::floor(wall)));
        return;
    }
    // The two offsets belong to different clocks and must be added back to their own. With server
    // time 1700000100, wall time 1700000090.7 and a high-resolution clock at 50.25, time_sub is 10
    // and time_sub_float is 1700000049.75.
    store_->setUser("time_sub", Value(eng::toInt64Sat(*now - std::floor(wall))));
    store_->setUser("time_sub_float", Value(*now - clock_.highResSeconds()));
}

// A result other than OK changes no offset and arms no timer, so the chain ends there. The server
// time is taken from the store, not from msg.
void LoginApi::onKeepAliveReply(const RpcRet& ret, const Value& msg, bool isFirst,
                                const std::function<void()>& firstSuccessCallback) {
    if (ret.retcode != WCODE::OK) return;
    updateClockOffsets();
    // A missing or non-positive interval arms no new timer, yet a first keep-alive still reports
    // success.
    const int64_t interval = msg.getInt("keep_avlie", 0);
    if (interval > 0) {
        // Cancelling before the new handle is set keeps at most one timer pending when several
        // replies arrive.
        rpc_.cancelKeepAlive();
        std::weak_ptr<LoginApi*> weak = self_;
        const double delay = nextKeepAliveDelay(interval);
        rpc_.setKeepAliveHandle(rpc_.scheduler().scheduleOnce(
            [weak](float) {
                if (auto self = weak.lock()) (*self)->KeepAlive();
            },
            static_cast<float>(delay)));
    }
    // Comes last so that the caller enters the game with the offsets handled and the next timer
    // armed.
    if (isFirst && firstSuccessCallback) firstSuccessCallback();
}

}  // namespace zq
