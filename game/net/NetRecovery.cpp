/*
 * Gets a lost connection or login back, using login values read from the host each time they are
 * needed. A closed connection leads to a dialog whose confirmation runs reconnect, which dials and
 * then logs in; a need-login answer to an ordinary request logs in over the existing connection.
 * Both paths share reloginInFlight_. The callbacks hold only a weak reference to self_, so one
 * that runs after destruction finds nothing to lock and returns.
 */
#include "game/net/NetRecovery.h"

#include <fmt/format.h>

#include "game/net/api/LoginApi.h"

namespace zq {

NetRecovery::NetRecovery(NetRpc& rpc, LoginApi& login, NetUi& ui, RecoveryHost* host,
                         const TextLookup* lookup, LogHook log)
    : rpc_(rpc),
      login_(login),
      ui_(ui),
      host_(host),
      lookup_(lookup),
      log_(std::move(log)),
      self_(std::make_shared<NetRecovery*>(this)) {
    rpc_.setRecovery(this);
}

NetRecovery::~NetRecovery() {
    // NetRpc checks this pointer before calling it, so once it is cleared its events pass without
    // recovery.
    rpc_.setRecovery(nullptr);
}

void NetRecovery::showReconnectPrompt() {
    std::weak_ptr<NetRecovery*> weak = self_;
    ConfirmTips4Params p;
    p.strTitle = lan("通知");
    p.strContent = lan("重连失败，需要重新登录");
    p.strConfirm = lan("是");
    p.isShow_btnCancel = false;
    p.confirmCallback = [weak] {
        if (auto self = weak.lock()) (*self)->reconnect();
    };
    ui_.showConfirmTips4(std::move(p));
}

void NetRecovery::onServerClosed() {
    // The login that was in flight went with the connection.
    reloginInFlight_ = false;
    showReconnectPrompt();
}

void NetRecovery::reconnect() {
    const LoginValues v = values();
    // The address is checked apart from canLogin, which does not cover it: a dial needs it, while
    // the silent login in OnNeedLoginError does not.
    if (!v.canLogin() || v.serverip.empty()) {
        log_.info("reconnect: no saved login, back to the login scene");
        if (host_) host_->backToLogin();
        return;
    }
    reloginInFlight_ = false;
    std::weak_ptr<NetRecovery*> weak = self_;
    login_.linkServer(v.serverip, v.server_port, [weak](bool connected) {
        auto self = weak.lock();
        if (!self || !connected) return;
        NetRecovery& r = **self;
        // Read again because the saved values can change while the dial is under way.
        const LoginValues now = r.values();
        if (!now.canLogin()) {
            if (r.host_) r.host_->backToLogin();
            return;
        }
        r.reloginInFlight_ = true;
        r.login_.startLogin(
            *now.server_id, *now.account_id, now.login_key, now.googlefcm,
            [weak](const RpcRet&, const Value&) {
                auto s = weak.lock();
                if (!s) return;
                (*s)->login_.updateClockOffsets();
                if ((*s)->host_) (*s)->host_->afterReconnect();
            },
            [weak](const RpcRet&) {
                if (auto s = weak.lock()) (*s)->reloginInFlight_ = false;
            });
    });
}

void NetRecovery::OnNeedLoginError(const std::string& request) {
    // Tested before reloginInFlight_, which can be set while a login is out; in the other order
    // the refusal would only be logged and no dialog would show.
    if (request == "ReqUserLogin") {
        // The login itself was refused as not logged in: another silent login would only repeat that.
        log_.info("the login was answered with need-login: asking the player to reconnect");
        reloginInFlight_ = false;
        showReconnectPrompt();
        return;
    }
    // Of two refused requests in a row, the first starts the login and the second stops here.
    if (reloginInFlight_) {
        log_.debug(fmt::format("need-login answer to {} while a re-login is under way", request));
        return;
    }
    const LoginValues v = values();
    if (!v.canLogin()) {
        log_.info("need-login answer without a saved login: back to the login scene");
        if (host_) host_->backToLogin();
        return;
    }
    log_.info(fmt::format("need-login answer to {}: logging in again", request));
    reloginInFlight_ = true;
    std::weak_ptr<NetRecovery*> weak = self_;
    login_.startLogin(
        *v.server_id, *v.account_id, v.login_key, v.googlefcm,
        [weak](const RpcRet&, const Value&) {
            if (auto self = weak.lock(); self && (*self)->host_)
                (*self)->host_->afterSilentLogin();
        },
        [weak](const RpcRet&) {
            if (auto self = weak.lock()) (*self)->reloginInFlight_ = false;
        });
}

}  // namespace zq
