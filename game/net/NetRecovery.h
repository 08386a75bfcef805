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

#include "game/core/Lang.h"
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

// What the recovery paths ask of the game; the game's wiring implements it.
class RecoveryHost {
public:
    virtual ~RecoveryHost() = default;
    // The login values the login flow saved.
    virtual LoginValues loginValues() const = 0;
    // Back to the login scene (the game's soft restart).
    virtual void backToLogin() = 0;
    // A reconnect's first keep-alive was answered: the game resumes the tutorial, creates its chat manager
    // and sends its refetch requests.
    virtual void afterReconnect() = 0;
    // A silent re-login's reply has been stored: the game resumes the tutorial.
    virtual void afterSilentLogin() = 0;
};

class NetRecovery final : public NetRpcRecovery {
public:
    // Registers itself with the request client; both must outlive it, and so must the host. Without a host
    // no login values are saved and nothing follows a recovery.
    NetRecovery(NetRpc& rpc, LoginApi& login, NetUi& ui, RecoveryHost* host,
                const TextLookup* lookup = nullptr, LogHook log = {});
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
    std::string lan(std::string_view text) const { return lookup_ ? lookup_->lan(text) : std::string(text); }
    LoginValues values() const { return host_ ? host_->loginValues() : LoginValues{}; }

    NetRpc& rpc_;
    LoginApi& login_;
    NetUi& ui_;
    RecoveryHost* host_;
    const TextLookup* lookup_;  // none: texts shown as written
    LogHook log_;
    bool reloginInFlight_ = false;
    std::shared_ptr<NetRecovery*> self_;
};

}  // namespace zq
