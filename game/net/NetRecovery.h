#pragma once
// The two ways the client gets its connection and login back.
//
// - The server or the network ends the connection: the one-button dialog "重连失败，需要重新登录" shows; its
//   confirmation dials the saved login server again, logs in with the saved credentials and, once the
//   first keep-alive is answered, refreshes the clock offsets and runs the game's after-reconnect steps.
// - A reply says the server no longer knows the login (ERR_LOGIN_NEED_LOGIN): a silent re-login with the
//   saved credentials; the answered request is neither repeated nor called back.
//
// One re-login is in flight at a time: further need-login answers meanwhile are only logged, and a
// need-login answer to the login itself shows the dialog instead. Without saved credentials (server,
// account and login key) neither path guesses any: the game goes back to its login scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"
#include "game/net/NetRpc.h"

namespace zq {

class LoginApi;

// The login values the login flow keeps.
struct LoginValues {
    std::string serverip;
    int server_port = 0;
    std::optional<int64_t> server_id;
    std::optional<int64_t> account_id;
    std::string login_key;
    std::optional<std::string> googlefcm;

    // Enough to log in again without asking the player.
    bool canLogin() const { return server_id && account_id && !login_key.empty(); }
};

struct RecoveryHooks {
    std::function<LoginValues()> loginValues;
    // Back to the login scene (the game wires its soft restart).
    std::function<void()> backToLogin;
    // After a reconnect's first keep-alive: the tutorial resume, the chat manager and the refetch requests.
    std::function<void()> afterReconnect;
    // After a silent re-login's reply has been stored: the tutorial resume.
    std::function<void()> afterSilentLogin = {};
};

class NetRecovery final : public NetRpcRecovery {
public:
    using Lan = std::function<std::string(std::string_view)>;

    // Registers itself with the request client; both must outlive it.
    NetRecovery(NetRpc& rpc, LoginApi& login, NetUi& ui, RecoveryHooks hooks, Lan lan = {}, LogHook log = {});
    ~NetRecovery() override;
    NetRecovery(const NetRecovery&) = delete;
    NetRecovery& operator=(const NetRecovery&) = delete;

    void OnNeedLoginError(const std::string& request) override;
    void onServerClosed() override;

    // The dialog's confirmation: dial the saved login server, then log in.
    void reconnect();
    bool reloginInFlight() const { return reloginInFlight_; }

private:
    void showReconnectPrompt();
    std::string lan(std::string_view text) const { return lan_ ? lan_(text) : std::string(text); }
    LoginValues values() const { return hooks_.loginValues ? hooks_.loginValues() : LoginValues{}; }

    NetRpc& rpc_;
    LoginApi& login_;
    NetUi& ui_;
    RecoveryHooks hooks_;
    Lan lan_;
    LogHook log_;
    bool reloginInFlight_ = false;
    std::shared_ptr<NetRecovery*> self_;
};

}  // namespace zq
