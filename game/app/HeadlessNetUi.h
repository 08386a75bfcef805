#pragma once
// The request client's screens until the panel manager exists: the waiting panel runs its behaviour on the
// scheduler (networkTips), toasts and dialogs become info lines. Nobody answers a dialog here, so its
// callbacks are dropped; the game goes on as if the player had not looked yet.

#include <memory>
#include <string>

#include "game/core/LogHook.h"
#include "game/net/NetUi.h"

namespace zq {

class networkTips;

class HeadlessNetUi final : public NetUi {
public:
    explicit HeadlessNetUi(LogHook log = {}) : log_(std::move(log)) {}

    // The waiting panel that open and close drive; none: they only log at debug level.
    void attach(networkTips* panel) { panel_ = panel; }

    void openWaiting() override;
    void closeWaiting() override;
    void showToast(const std::string& text, int type = 1) override;
    void showConfirmTips(ConfirmTipsParams params) override;
    void showConfirmTips4(ConfirmTips4Params params) override;

private:
    LogHook log_;
    networkTips* panel_ = nullptr;
};

}  // namespace zq
