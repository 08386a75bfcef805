/*
 * Passes the network layer's screen requests to the panel, toast and dialog managers, logging
 * toasts and dialogs on the way.
 */
#include "game/app/GameNetUi.h"

#include "game/ui/ConfirmDialogs.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TipsMgr.h"

namespace zq {

void GameNetUi::openWaiting() {
    panels_.open(kWaitingPanel);
}

void GameNetUi::closeWaiting() {
    panels_.close(kWaitingPanel);
}

void GameNetUi::showToast(const std::string& text, int type) {
    log_.info((type == 2 ? "top toast: " : "toast: ") + text);
    // Drops the oldest toast before adding one at the limit: with 32 kept, the 33rd pushes out the
    // first.
    if (toasts_.size() >= kKeptToasts) toasts_.pop_front();
    toasts_.push_back(text);
    tips_.open(text, type);
}

void GameNetUi::showConfirmTips(ConfirmTipsParams params) {
    // Logged first, because the next line moves the params away.
    log_.info("dialog: " + params.strTitle + " / " + params.strContent);
    dialogs_.showConfirmTips(toOptions(std::move(params)));
}

void GameNetUi::showConfirmTips4(ConfirmTips4Params params) {
    log_.info("dialog: " + params.strTitle + " / " + params.strContent);
    dialogs_.showConfirmTips4(toOptions(std::move(params)));
}

}  // namespace zq
