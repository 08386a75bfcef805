#pragma once
// The request client's screens in a Game: the waiting panel opens and closes through the panel manager and
// toasts show through the toast manager (the latest few are kept, so a screen test can read them); dialogs
// are info lines until the toolkit's own come, and stay pending (the last few of each kind) so a screen
// test, or a player of the screen driver, can answer them.

#include <deque>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"
#include "game/net/NetUi.h"

namespace zq {

class pnlMgr;
class tipsMgr;

class GameNetUi final : public NetUi {
public:
    static constexpr size_t kKeptDialogs = 8;
    static constexpr size_t kKeptToasts = 32;
    static constexpr std::string_view kWaitingPanel = "networkTips";

    // The manager must outlive this object.
    GameNetUi(pnlMgr& panels, tipsMgr& tips, LogHook log)
        : panels_(panels), tips_(tips), log_(std::move(log)), dialogs_(kKeptDialogs) {}

    void openWaiting() override;
    void closeWaiting() override;
    void showToast(const std::string& text, int type = 1) override;
    void showConfirmTips(ConfirmTipsParams params) override;
    void showConfirmTips4(ConfirmTips4Params params) override;

    PendingDialogs& dialogs() { return dialogs_; }
    // The latest toasts, oldest first.
    const std::deque<std::string>& toasts() const { return toasts_; }

private:
    pnlMgr& panels_;
    tipsMgr& tips_;
    LogHook log_;
    PendingDialogs dialogs_;
    std::deque<std::string> toasts_;
};

}  // namespace zq
