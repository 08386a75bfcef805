#pragma once
// What the request client needs of the screens: the waiting panel, toasts and the two confirm dialogs.
// The game wires these to its panel manager and toolkit (GameNetUi); the network tests use RecordingNetUi.
//
// Sections
//   Dialog parameters   ConfirmTipsParams (two buttons), ConfirmTips4Params (one button)
//   Hooks               NetUi
//   PendingDialogs      the dialogs nobody has answered yet, and their buttons
//   Recording           RecordingNetUi: keeps every call and lets a test press the dialogs' buttons
//
// Every text handed over is already localised. The calls return at once; dialog callbacks run later, when
// the player answers, and may outlive the code that opened the dialog.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Dialog parameters
// ---------------------------------------------------------------------------------------------------------

// The two-button dialog: confirm closes it and calls confirmCallback; cancel and the back key close it and
// call cancelCallback; its close button and a tap on the shade close it with no callback.
struct ConfirmTipsParams {
    std::string strTitle;
    std::string strContent;
    std::string strConfirm;
    std::string strCancel;
    std::function<void()> confirmCallback;
    std::function<void()> cancelCallback;
};

// The one-button modal dialog: the button, its close button, the shade and the back key all close it and
// then call confirmCallback.
struct ConfirmTips4Params {
    std::string strTitle;
    std::string strContent;
    std::string strConfirm = "是";
    std::function<void()> confirmCallback;
    bool isShow_btnCancel = true;
    bool isAutuoCloseClickConfirm = true;
};

// ---------------------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------------------

class NetUi {
public:
    virtual ~NetUi() = default;
    // Opens panel "networkTips"; nothing when it is shown already.
    virtual void openWaiting() = 0;
    // Closes panel "networkTips"; nothing when it is not shown.
    virtual void closeWaiting() = 0;
    // type 1: the centre toast, which replaces a centre toast on screen; type 2: the top toast.
    virtual void showToast(const std::string& text, int type = 1) = 0;
    virtual void showConfirmTips(ConfirmTipsParams params) = 0;
    virtual void showConfirmTips4(ConfirmTips4Params params) = 0;
};

// ---------------------------------------------------------------------------------------------------------
// PendingDialogs
// ---------------------------------------------------------------------------------------------------------

// Oldest first. With a cap, a dialog beyond it drops the oldest of its kind unanswered (its callbacks never
// run, as when the player never looks).
class PendingDialogs {
public:
    explicit PendingDialogs(size_t cap = 0) : cap_(cap) {}
    void add(ConfirmTipsParams params);
    void add(ConfirmTips4Params params);
    const std::vector<ConfirmTipsParams>& tips() const { return tips_; }
    const std::vector<ConfirmTips4Params>& tips4() const { return tips4_; }
    // Answer the oldest pending dialog of that kind; false when none is pending.
    bool pressConfirm();   // two-button dialog: confirm
    bool pressCancel();    // two-button dialog: cancel (or the back key)
    bool pressClose();     // two-button dialog: close button or shade, no callback
    bool pressConfirm4();  // one-button dialog: any way of closing it

private:
    size_t cap_;
    std::vector<ConfirmTipsParams> tips_;
    std::vector<ConfirmTips4Params> tips4_;
};

// ---------------------------------------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------------------------------------

// Records each call as one line ("open networkTips", "close networkTips", "toast <text>", "confirmTips
// <content>", "confirmTips4 <content>"). Dialogs stay pending until a test answers them.
class RecordingNetUi final : public NetUi {
public:
    explicit RecordingNetUi(LogHook log = {}) : log_(std::move(log)) {}

    void openWaiting() override;
    void closeWaiting() override;
    void showToast(const std::string& text, int type = 1) override;
    void showConfirmTips(ConfirmTipsParams params) override;
    void showConfirmTips4(ConfirmTips4Params params) override;

    const std::vector<std::string>& calls() const { return calls_; }
    std::vector<std::string> toasts() const;
    void clear() { calls_.clear(); }
    // Whether the waiting panel is open, as far as these calls tell.
    bool waitingOpen() const { return waitingOpen_; }

    // The dialogs not answered yet, oldest first.
    const std::vector<ConfirmTipsParams>& pendingConfirmTips() const { return dialogs_.tips(); }
    const std::vector<ConfirmTips4Params>& pendingConfirmTips4() const { return dialogs_.tips4(); }
    bool pressConfirm() { return dialogs_.pressConfirm(); }
    bool pressCancel() { return dialogs_.pressCancel(); }
    bool pressClose() { return dialogs_.pressClose(); }
    bool pressConfirm4() { return dialogs_.pressConfirm4(); }

private:
    LogHook log_;
    std::vector<std::string> calls_;
    PendingDialogs dialogs_;
    bool waitingOpen_ = false;
};

}  // namespace zq
