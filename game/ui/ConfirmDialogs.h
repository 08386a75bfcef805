#pragma once
// The shared confirm dialogs: showConfirmTips (title, body, cancel and confirm, optionally a price) and
// showConfirmTips4 (title, body, one button). They are not registered panels: every call builds a fresh
// dialog from its layout ("confirm", "confirm4"), puts it on the running scene at z-order 1000 (above the
// panels, below the scene mask) and registers it by hand, under its kind and a handle number
// ("showConfirmTips3"), on the popup stack (canClose 0: it hides the popups under it and no later popup
// hides it), the all-panel list and the back-key stack. Several may be open; the back key answers the
// newest. While the open animation runs the dialog's own shield takes every touch and the back-key guard
// is raised, so nothing answers it before it is in place. Leaving the scene, however it happens, takes
// every registration off, lowers that raise and frees the handle.
//
// Ways out:
//   showConfirmTips    confirm button: confirm path; cancel button, back key, goToPanel: cancel path;
//                      close button and backdrop: closed with no callback
//   showConfirmTips4   every way out runs the confirm path
// A path with its auto-close flag on closes the dialog, then calls its callback with a close function
// that does nothing any more; with the flag off the callback gets the close function and the dialog stays
// until it is called. A dialog closes once: later closes (a double tap, a late server reply) do nothing.
//
// Texts are shown as given, plain (callers localise them); an absent text keeps the layout's own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/net/NetUi.h"
#include "game/ui/RichTextRuns.h"

namespace zq {

class allPanelMgr;
class popPanelMgr;
class keyMgr;
class handleMgr;
struct PanelContext;

// Called with no argument it closes its dialog; nothing once the dialog is closed.
using DialogClose = std::function<void()>;

// A dialog callback; written as a function of nothing or of the close function.
class DialogCallback {
public:
    DialogCallback() = default;
    template <class F>
    requires(std::is_invocable_v<F&> || std::is_invocable_v<F&, const DialogClose&>)
        DialogCallback(F f) {  // NOLINT: implicit, so callers pass lambdas as they are
        if constexpr (std::is_invocable_v<F&, const DialogClose&>)
            fn_ = std::move(f);
        else
            fn_ = [f = std::move(f)](const DialogClose&) mutable { f(); };
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const DialogClose& close) const {
        if (fn_) fn_(close);
    }

private:
    std::function<void(const DialogClose&)> fn_;
};

struct ConfirmTipsOptions {
    std::optional<std::string> strTitle = std::nullopt;
    std::optional<std::string> strContent = std::nullopt;
    std::optional<std::string> strCancel = std::nullopt;   // default lan("取消")
    std::optional<std::string> strConfirm = std::nullopt;  // default lan("确定")
    DialogCallback cancelCallback = {};
    DialogCallback confirmCallback = {};
    std::optional<std::string> strCancelImgName = std::nullopt;   // a sprite frame; default "Btn02Purple"
    std::optional<std::string> strConfirmImgName = std::nullopt;  // a sprite frame; default "Btn02Green"
    bool isRithTextFormat = false;
    std::vector<RichRun> richTextFormatData = {};
    std::optional<std::string> strCurrencyImgName = std::nullopt;
    int currencyImgLoadType = 0;
    double numCurrency = 0;  // shown with the icon when above 0 and the icon is named
    bool isAutuoCloseClickConfirm = true;
    bool isAutuoCloseClickCancel = true;
};

struct ConfirmTips4Options {
    std::optional<std::string> strTitle = std::nullopt;
    std::optional<std::string> strContent = std::nullopt;
    std::optional<std::string> strConfirm = std::nullopt;  // default lan("是")
    DialogCallback confirmCallback = {};
    std::optional<std::string> strConfirmImgName = std::nullopt;  // a sprite frame; default "Btn01Purple"
    bool isAutuoCloseClickConfirm = true;
    bool isShow_btnCancel = true;
};

// The request layer's dialog records as options: an empty text is an absent one.
ConfirmTipsOptions toOptions(ConfirmTipsParams params);
ConfirmTips4Options toOptions(ConfirmTips4Params params);

class ConfirmDialogs {
public:
    inline static const std::string kTipsName = "showConfirmTips";
    inline static const std::string kTips4Name = "showConfirmTips4";
    static constexpr int kZOrder = 1000;
    static constexpr float kButtonsYWithPrice = 75;
    static constexpr float kButtonsY = 105;
    static constexpr float kContentWidth = 443;

    struct Env {
        PanelContext& ctx;
        allPanelMgr& all;
        popPanelMgr& pop;
        keyMgr& keys;
        handleMgr& handles;
        std::function<eng::Node*()> scene;  // the running scene; nothing is shown without one
    };
    explicit ConfirmDialogs(Env env);
    ~ConfirmDialogs();
    ConfirmDialogs(const ConfirmDialogs&) = delete;
    ConfirmDialogs& operator=(const ConfirmDialogs&) = delete;

    // The registry name of the new dialog, "" when nothing could be shown (no scene or no layout, logged).
    std::string showConfirmTips(ConfirmTipsOptions options);
    std::string showConfirmTips4(ConfirmTips4Options options);

    // For the screen driver's --open: "showConfirmTips" or "showConfirmTips4" with the options' texts,
    // images, flags and price as fields of `params` (no callbacks). False for any other name.
    bool openByName(std::string_view name, const Value& params);

    // The dialogs on screen, oldest first.
    std::vector<std::string> openNames() const;
    // The newest dialog on screen of that registry name; null when none.
    eng::Node* newest(std::string_view kind) const;

private:
    struct Dialog;
    std::shared_ptr<Dialog> build(std::string_view layout, const std::string& kind);
    void attach(const std::shared_ptr<Dialog>& dialog, const std::string& kind,
                std::function<void()> onReturn);

    Env env_;
    std::shared_ptr<std::vector<std::weak_ptr<Dialog>>> open_;
};

}  // namespace zq
