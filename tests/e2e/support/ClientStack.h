// A headless client for the end-to-end tests: the design tables and texts from the resource folder, the
// player data store, and the request client with its neighbours over real loopback sockets. Time is
// virtual: every step moves the scheduler and the clock by 0.1 s and then yields a millisecond of real time,
// so the stand-in server's thread can answer.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "game/config/CfgLang.h"
#include "game/config/CfgMgr.h"
#include "game/data/dataIndexMgr.h"
#include "game/net/NetStack.h"
#include "game/net/NetUi.h"

namespace e2e {

class ClientStack {
public:
    ClientStack();
    ~ClientStack();

    // Virtual seconds per step.
    static constexpr double kStep = 0.1;
    void step();
    // Steps until done() holds; bounded by real time and by steps.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Steps until the virtual clock has moved by `seconds`.
    void advance(double seconds);

    // The stand-in's account, saved as the login flow would save it.
    void saveLogin(const std::string& host, int port, int64_t serverId = 1, int64_t account = 1001,
                   std::string loginKey = "standin-1001");
    // linkServer then startLogin with the saved login; true once the caller has been told.
    bool logIn();

    zq::NetStack& net() { return *net_; }
    zq::NetRpc& rpc() { return net_->netRpc; }
    zq::gameReq& req() { return net_->req; }
    zq::LoginApi& loginApi() { return net_->loginApi; }
    double now() const { return scheduler.now(); }
    bool logged(const std::string& part) const;

    zq::pbpack pb;
    zq::WPBCONST ids;
    std::unique_ptr<zq::msgpack> codec;
    eng::Scheduler scheduler;
    eng::ManualClock clock{1'700'000'000.0, 1000.0};
    std::unique_ptr<zq::CfgMgr> cfg;
    std::unique_ptr<zq::CfgLangSource> langSource;
    std::unique_ptr<zq::TextLookup> lookup;
    zq::handleMgr handles;
    zq::globalListenMgr listen{handles};
    zq::dataMgr store{handles};
    std::unique_ptr<zq::dataIndexMgr> data;
    zq::RecordingNetUi ui;
    zq::LoginValues login;
    std::map<int64_t, std::string> itemNames;  // the item table's names, for the toasts that name an item
    int backToLogin = 0;
    int afterReconnect = 0;
    std::vector<std::string> logLines;  // every level, as "<level> <line>"
    std::vector<std::string> errors;

private:
    // The store and the saved login as the login requests and the recovery read them.
    struct Host final : zq::LoginStore, zq::RecoveryHost, zq::NetRpcHost {
        explicit Host(ClientStack& stack) : c(stack) {}
        int64_t getUserId() const override;
        std::optional<double> serverNow() const override;
        void setUser(std::string_view name, zq::Value value) override;
        zq::LoginValues loginValues() const override { return c.login; }
        void backToLogin() override { ++c.backToLogin; }
        void afterReconnect() override { ++c.afterReconnect; }
        void afterSilentLogin() override {}
        uint32_t headerUid() const override { return static_cast<uint32_t>(getUserId()); }
        void reportError(const std::string& e) override { c.errors.push_back(e); }
        ClientStack& c;
    };
    Host host_{*this};
    std::unique_ptr<zq::NetStack> net_;
};

}  // namespace e2e
