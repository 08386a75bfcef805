#pragma once
// The request client's screens in a Game: the waiting panel opens and closes through the panel manager,
// toasts show through the toast manager (the latest few are kept, so a screen test can read them) and the
// dialogs are the toolkit's confirm dialogs.

#include <deque>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"
#include "game/net/NetUi.h"

namespace zq {

class ConfirmDialogs;
class pnlMgr;
class tipsMgr;

class GameNetUi final : public NetUi {
public:
    static constexpr size_t kKeptToasts = 32;
    static constexpr std::string_view kWaitingPanel = "networkTips";

    // The managers must outlive this object.
    GameNetUi(pnlMgr& panels, tipsMgr& tips, ConfirmDialogs& dialogs, LogHook log)
        : panels_(panels), tips_(tips), dialogs_(dialogs), log_(std::move(log)) {}

    void openWaiting() override;
    void closeWaiting() override;
    void showToast(const std::string& text, int type = 1) override;
    void showConfirmTips(ConfirmTipsParams params) override;
    void showConfirmTips4(ConfirmTips4Params params) override;

    // The latest toasts, oldest first.
    const std::deque<std::string>& toasts() const { return toasts_; }

private:
    pnlMgr& panels_;
    tipsMgr& tips_;
    ConfirmDialogs& dialogs_;
    LogHook log_;
    std::deque<std::string> toasts_;
};

}  // namespace zq
