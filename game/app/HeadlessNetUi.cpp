/*
 * Drives the waiting panel if one is attached and turns each screen request into a log line.
 */
#include "game/app/HeadlessNetUi.h"

#include "game/net/NetworkTips.h"

namespace zq {

void HeadlessNetUi::openWaiting() {
    if (panel_) panel_->open();
    log_.debug("open networkTips");
}

void HeadlessNetUi::closeWaiting() {
    if (panel_) panel_->close();
    log_.debug("close networkTips");
}

void HeadlessNetUi::showToast(const std::string& text, int type) {
    // Type 2 is logged as a top toast; any other value, the default 1 included, as a plain one.
    log_.info((type == 2 ? "top toast: " : "toast: ") + text);
}

void HeadlessNetUi::showConfirmTips(ConfirmTipsParams params) {
    log_.info("dialog: " + params.strTitle + " / " + params.strContent);
}

void HeadlessNetUi::showConfirmTips4(ConfirmTips4Params params) {
    log_.info("dialog: " + params.strTitle + " / " + params.strContent);
}

}  // namespace zq
