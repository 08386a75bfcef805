/*
 * Keeps the dialogs waiting for an answer and records UI calls as text lines. RecordingNetUi
 * writes each call to calls_ and hands dialogs to PendingDialogs, which holds the two kinds in
 * separate lists. A press method takes the oldest dialog of its kind off the list and then runs
 * the matching callback, if one is set.
 */
#include "game/net/NetUi.h"

namespace zq {

void RecordingNetUi::openWaiting() {
    // Recorded even when the panel is already open, so repeated calls stay visible in the list.
    calls_.emplace_back("open networkTips");
    waitingOpen_ = true;
}

void RecordingNetUi::closeWaiting() {
    calls_.emplace_back("close networkTips");
    waitingOpen_ = false;
}

void RecordingNetUi::showToast(const std::string& text, int type) {
    calls_.push_back("toast " + text);
    // The type shows only in the log; the recorded line is the same for both.
    log_.info((type == 2 ? "top toast: " : "toast: ") + text);
}

void RecordingNetUi::showConfirmTips(ConfirmTipsParams params) {
    calls_.push_back("confirmTips " + params.strContent);
    log_.info("dialog: " + params.strTitle + " / " + params.strContent);
    // Moved last, because the lines above still read its texts.
    dialogs_.add(std::move(params));
}

void RecordingNetUi::showConfirmTips4(ConfirmTips4Params params) {
    calls_.push_back("confirmTips4 " + params.strContent);
    log_.info("dialog: " + params.strTitle + " / " + params.strContent);
    dialogs_.add(std::move(params));
}

std::vector<std::string> RecordingNetUi::toasts() const {
    std::vector<std::string> out;
    for (const std::string& c : calls_)
        if (c.rfind("toast ", 0) == 0) out.push_back(c.substr(6));
    return out;
}

namespace {
// Takes the dialog off the list before its callback runs, since the callback may open another one.
template <class P>
std::optional<P> takeOldest(std::vector<P>& list) {
    if (list.empty()) return std::nullopt;
    P p = std::move(list.front());
    list.erase(list.begin());
    return p;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// PendingDialogs
// ---------------------------------------------------------------------------------------------------------

void PendingDialogs::add(ConfirmTipsParams params) {
    // A cap of 0 means no limit. With a cap of 2 and A and B pending, adding C drops A and leaves
    // B and C.
    if (cap_ && tips_.size() >= cap_) tips_.erase(tips_.begin());
    tips_.push_back(std::move(params));
}

void PendingDialogs::add(ConfirmTips4Params params) {
    if (cap_ && tips4_.size() >= cap_) tips4_.erase(tips4_.begin());
    tips4_.push_back(std::move(params));
}

bool PendingDialogs::pressConfirm() {
    auto p = takeOldest(tips_);
    if (!p) return false;
    if (p->confirmCallback) p->confirmCallback();
    return true;
}

bool PendingDialogs::pressCancel() {
    auto p = takeOldest(tips_);
    if (!p) return false;
    if (p->cancelCallback) p->cancelCallback();
    return true;
}

bool PendingDialogs::pressClose() {
    // The dialog is destroyed here with both callbacks unrun, yet it counts as answered.
    return takeOldest(tips_).has_value();
}

bool PendingDialogs::pressConfirm4() {
    auto p = takeOldest(tips4_);
    if (!p) return false;
    if (p->confirmCallback) p->confirmCallback();
    return true;
}

}  // namespace zq
