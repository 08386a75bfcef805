/*
 * Turns a set of options into a dialog on the running scene. The show functions call build to load
 * the layout and bind its children, then fill in texts and images, hook the buttons to a way out,
 * and finish with attach. Attach adds the node to the scene, and the node's Enter and Exit events
 * do and undo the registrations. The node's event handler owns the Dialog record, while buttons,
 * registries, close functions and the open_ list reach it weakly, so removing the node ends the
 * dialog whoever does it.
 */
#include "game/ui/ConfirmDialogs.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/handleMgr.h"
#include "game/ui/KeyMgr.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TextureGuards.h"

namespace zq {

namespace {

// The show functions test only whether an option has a value, so an empty title passed on as it is
// would blank the layout's own text.
std::optional<std::string> given(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// An unknown key gives an empty path rather than an error.
std::string namedImage(std::string_view key) {
    const std::optional<PicPath> pic = getResPathInfo(key);
    return pic ? pic->path : std::string();
}

std::string priceText(double price) {
    // Whole prices print without decimals: 30.0 gives "30", while 4.5 takes the other branch. The
    // bound keeps the cast within int64_t; infinity fails it, and NaN already fails the comparison
    // with its floor.
    if (price == std::floor(price) && std::fabs(price) < 1e15)
        return fmt::format("{}", static_cast<int64_t>(price));
    return fmt::format("{}", price);
}

}  // namespace

// Fields not copied here keep the option defaults, so both buttons close the dialog automatically
// and no price is shown.
ConfirmTipsOptions toOptions(ConfirmTipsParams params) {
    ConfirmTipsOptions o;
    o.strTitle = given(std::move(params.strTitle));
    o.strContent = given(std::move(params.strContent));
    o.strCancel = given(std::move(params.strCancel));
    o.strConfirm = given(std::move(params.strConfirm));
    // Tested first because DialogCallback wraps a function of nothing in a lambda, and would then
    // count as set even with an empty function inside.
    if (params.cancelCallback) o.cancelCallback = std::move(params.cancelCallback);
    if (params.confirmCallback) o.confirmCallback = std::move(params.confirmCallback);
    return o;
}

ConfirmTips4Options toOptions(ConfirmTips4Params params) {
    ConfirmTips4Options o;
    o.strTitle = given(std::move(params.strTitle));
    o.strContent = given(std::move(params.strContent));
    o.strConfirm = given(std::move(params.strConfirm));
    if (params.confirmCallback) o.confirmCallback = std::move(params.confirmCallback);
    // Unlike the two-button record, this one carries its own flags, so they replace the defaults.
    o.isShow_btnCancel = params.isShow_btnCancel;
    o.isAutuoCloseClickConfirm = params.isAutuoCloseClickConfirm;
    return o;
}

// ---------------------------------------------------------------------------------------------------------
// One dialog
// ---------------------------------------------------------------------------------------------------------

// Lives as long as its node (the node's event handler holds it); everything else holds it weakly.
struct ConfirmDialogs::Dialog : std::enable_shared_from_this<Dialog> {
    // Weak because the node's handler holds this record; a lasting strong pointer back would be a
    // cycle that frees neither. Until the scene takes the node, `unattached` is what keeps it
    // alive.
    eng::WeakNode node;
    eng::NodePtr unattached;  // the built tree until the scene owns it
    BoundChildren fields;
    int handle = 0;
    std::string kind;
    std::string name;
    // Kept so that the Exit handler can take this same listener off the node.
    std::shared_ptr<eng::TouchListener> swallow;
    // Set once and never cleared; every later close or path returns at once.
    bool closed = false;
    // True between Enter and Exit, so that registering and unregistering happen in pairs.
    bool registered = false;

    template <class T>
    T* get(std::string_view child) const {
        // Null when the child is missing or is of another type, so a layout may leave a part out;
        // most callers test for it.
        return dynamic_cast<T*>(fields.get(child));
    }

    DialogClose closer() {
        // The weak capture lets a callback store this function for as long as it likes, for
        // instance until a server reply, without keeping the dialog alive. It closes with an empty
        // callback, so the caller's own callback is not run a second time.
        return [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->close({});
        };
    }

    void close(const DialogCallback& callback) {
        if (closed) return;
        // Removing the node can destroy the handler that owns this record, so a reference is held
        // until the callback has returned.
        auto keep = shared_from_this();
        eng::NodePtr n = node.lock();
        playCloseAnim(
            fields.get("layerBg"), [] {}, 1);
        // Removal follows at once and does not hang on the animation, whose callback here is
        // empty. On a registered dialog it leads to the Exit handler, which undoes the
        // registrations.
        if (n) n->removeFromParent(true);
        // Set before the callback runs, so the close function the callback receives does nothing.
        // Exit has set it already for a registered dialog; this covers one that never entered.
        closed = true;
        if (callback) callback(closer());
    }

    // A path: with auto-close, close then call back; otherwise call back with the close function.
    void path(const DialogCallback& callback, bool autoClose) {
        if (closed) return;
        if (autoClose) {
            close(callback);
            return;
        }
        // The dialog stays open here, so a second tap calls the callback again until someone uses
        // the close function.
        if (callback) callback(closer());
    }
};

ConfirmDialogs::ConfirmDialogs(Env env)
    : env_(std::move(env)), open_(std::make_shared<std::vector<std::weak_ptr<Dialog>>>()) {}

ConfirmDialogs::~ConfirmDialogs() {
    // The stacks and the handle pool outlive this object; the dialogs still on a scene leave it now, so
    // that no handler reaches past it.
    for (const std::weak_ptr<Dialog>& weak : *open_) {
        std::shared_ptr<Dialog> d = weak.lock();
        if (!d) continue;
        if (eng::NodePtr n = d->node.lock()) {
            // Marked first, so a close function still held elsewhere finds the dialog closed.
            d->closed = true;
            // The node is removed while its handler is still set, because the Exit branch takes
            // the registrations off. Only then is the handler cleared, which drops its reference
            // to env_ and to the record.
            n->removeFromParent(true);
            n->setNodeEventHandler({});
        }
    }
}

std::vector<std::string> ConfirmDialogs::openNames() const {
    std::vector<std::string> names;
    // open_ can still list dialogs that have left, since expired entries are dropped only in
    // attach; the registered flag filters them.
    for (const std::weak_ptr<Dialog>& weak : *open_)
        if (auto d = weak.lock(); d && d->registered) names.push_back(d->name);
    return names;
}

eng::Node* ConfirmDialogs::newest(std::string_view kind) const {
    // Entries are appended as dialogs open, so walking backwards meets the newest first.
    for (auto it = open_->rbegin(); it != open_->rend(); ++it)
        if (auto d = it->lock(); d && d->registered && d->kind == kind) return d->node.lock().get();
    return nullptr;
}

std::shared_ptr<ConfirmDialogs::Dialog> ConfirmDialogs::build(std::string_view layout,
                                                              const std::string& kind) {
    PanelContext& ctx = env_.ctx;
    eng::Node* scene = env_.scene ? env_.scene() : nullptr;
    // Checked before the layout is loaded. The null result makes the show function return an empty
    // name.
    if (!scene) {
        ctx.log.warn(fmt::format("{}: no running scene, the dialog is not shown", kind));
        return nullptr;
    }
    eng::LayoutLoad load = createWidget(ctx.layouts, layout, 1, ctx.director.getVisibleSize());
    if (!load) {
        ctx.error(fmt::format("{}: its layout cannot be loaded ({})", kind, load.error));
        return nullptr;
    }
    auto d = std::make_shared<Dialog>();
    d->node = load.root;
    // The node member is weak and `load` ends with this function, so this pointer alone carries
    // the tree to attach.
    d->unattached = load.root;
    // Fills the table that Dialog::get searches, so it must run before any text or button is
    // looked up.
    iterChild(d->fields, *load.root, ctx.bindEnv());
    return d;
}

void ConfirmDialogs::attach(const std::shared_ptr<Dialog>& d, const std::string& kind,
                            std::function<void()> onReturn) {
    eng::NodePtr node = d->node.lock();
    // The number is taken before the handler is set, because Enter registers the dialog under the
    // name built from it.
    d->handle = env_.handles.get();
    d->kind = kind;
    d->name = kind + std::to_string(d->handle);

    // The handler refers to this object's env_ and does not copy it, which is why the destructor
    // must take the remaining dialogs off the scene.
    Env& env = env_;
    std::weak_ptr<Dialog> weak = d;
    // Capturing `d` by value is what keeps the record alive as long as the node has this handler.
    node->setNodeEventHandler([d, &env, onReturn](eng::Node& n, eng::NodeEvent e) {
        if (e == eng::NodeEvent::Enter && !d->registered) {
            eng::NodePtr self = n.shared_from_this();
            d->registered = true;
            env.pop.push(d->name, self, 0);
            env.all.push(d->name, self, onReturn);
            // Drawn above the tutorial's overlay, it answers the back key while a step is on screen too: a
            // request layer's dialog (a lost connection) must never wait behind a step.
            env.keys.reg(onReturn, d->name, /*overTutorial=*/true);
        } else if (e == eng::NodeEvent::Exit && d->registered) {
            // Cleared before the removals below, so an Exit arriving while they run would not undo
            // them twice.
            d->registered = false;
            if (d->swallow) n.removeEventListener(d->swallow.get());
            d->swallow.reset();
            env.pop.pop(d->name, &n);
            env.all.pop(d->name, &n);
            env.keys.del(d->name);
            // Freed after the name has left all three registries, so the number cannot be given
            // out again while a dialog is still registered under it.
            env.handles.del(d->handle);
            // A dialog that left with its scene is closed too: a late close does nothing.
            d->closed = true;
        }
    });
    // Nothing under the dialog takes a touch while it is open; its own buttons lie above this listener.
    d->swallow = eng::TouchListener::create();
    d->swallow->setSwallowTouches(true);
    d->swallow->onTouchBegan = [](const eng::Touch&) { return true; };
    node->addEventListener(d->swallow);

    // Drops the records of dialogs already gone, so the list does not grow with every dialog
    // shown.
    std::erase_if(*open_, [](const std::weak_ptr<Dialog>& w) { return w.expired(); });
    open_->push_back(weak);
    // Adding the node to the running scene brings the Enter event, so the name, the handler and
    // the listener all have to be ready by now.
    env_.scene()->addChild(node, kZOrder);
    // The scene owns the node from here; keeping this pointer would close the cycle from node to
    // handler to record and back.
    d->unattached.reset();
    // The dialog holds its own open shield and back-key raise: while it grows in, neither a tap on its
    // buttons nor the back key answers it, so one hurried gesture cannot tap through and back out at once.
    playOpenAnim(d->fields.get("layerBg"), 1, {}, node.get(), env_.ctx.returnKey);
}

// ---------------------------------------------------------------------------------------------------------
// showConfirmTips
// ---------------------------------------------------------------------------------------------------------

std::string ConfirmDialogs::showConfirmTips(ConfirmTipsOptions options) {
    std::shared_ptr<Dialog> d = build("confirm", kTipsName);
    if (!d) return {};
    PanelContext& ctx = env_.ctx;
    // Shared because the button handlers need the callbacks and flags after this function has
    // returned; `o` is only a shorthand for reading them here.
    auto opts = std::make_shared<ConfirmTipsOptions>(std::move(options));
    const ConfirmTipsOptions& o = *opts;

    if (o.strTitle)
        if (auto* t = d->get<eng::Text>("lblTitle")) t->setString(*o.strTitle);
    if (auto* t = d->get<eng::Text>("lblCancel")) t->setString(o.strCancel ? *o.strCancel : ctx.lan("取消"));
    if (auto* t = d->get<eng::Text>("lblConfirm"))
        t->setString(o.strConfirm ? *o.strConfirm : ctx.lan("确定"));

    auto* btnConfirm = d->get<eng::Widget>("btnConfirm");
    auto* btnCancel = d->get<eng::Widget>("btnCancel");
    loadTextureNormal(btnConfirm, o.strConfirmImgName ? *o.strConfirmImgName : namedImage("Btn02Green"),
                      kLoadFrame);
    loadTextureNormal(btnCancel, o.strCancelImgName ? *o.strCancelImgName : namedImage("Btn02Purple"),
                      kLoadFrame);

    // Both parts are needed: an amount of 30 without an image name shows neither icon nor price,
    // and the buttons keep their usual height.
    const bool priced = o.numCurrency > 0 && o.strCurrencyImgName;
    auto* icon = d->get<eng::Widget>("imgCurrencyIcon");
    auto* price = d->get<eng::Text>("lblPrice");
    if (icon) icon->setVisible(priced);
    if (price) price->setVisible(priced);
    if (priced) {
        loadTexture(icon, *o.strCurrencyImgName, o.currencyImgLoadType);
        if (price) price->setString(priceText(o.numCurrency));
    }
    // With a price the buttons sit at y 75 instead of 105.
    const float y = priced ? kButtonsYWithPrice : kButtonsY;
    for (eng::Widget* b : {btnConfirm, btnCancel})
        if (b) b->setPositionY(y);

    if (auto* content = d->get<eng::Text>("lblContent")) {
        if (o.isRithTextFormat) {
            // The plain label is hidden but still serves as the pattern: the rich text takes its
            // position, anchor and z-order, and goes under the same parent.
            content->setVisible(false);
            if (eng::Node* parent = content->getParent()) {
                parent->removeChildByName("_richText");
                auto rich = RichTextEx::create(ctx.ui, RichTextEx::Record{.size = {kContentWidth, 0}});
                rich->setName("_richText");
                rich->setPosition(content->getPosition());
                rich->setAnchorPoint(content->getAnchorPoint());
                rich->setHorizontalAlignment(eng::TextHAlignment::Center);
                parent->addChild(rich, content->getLocalZOrder());
                std::vector<RichRun> runs = o.richTextFormatData;  // addMany writes the defaults in
                rich->addMany(runs, true);
            }
        } else {
            content->setVisible(true);
            if (o.strContent) content->setString(*o.strContent);
            content->setTextAreaSize({kContentWidth, 0});
        }
    }

    std::weak_ptr<Dialog> weak = d;
    // Holds the options strongly but the dialog weakly. This function also goes to the panel list
    // and the back-key stack, and a strong capture would let them keep the record alive after its
    // node.
    auto cancelPath = [weak, opts] {
        if (auto self = weak.lock()) self->path(opts->cancelCallback, opts->isAutuoCloseClickCancel);
    };
    auto confirmPath = [weak, opts] {
        if (auto self = weak.lock()) self->path(opts->confirmCallback, opts->isAutuoCloseClickConfirm);
    };
    auto closeOnly = [weak] {
        if (auto self = weak.lock()) self->close({});
    };
    const TouchEnv touchEnv = ctx.touchEnv();
    const auto on = [&](std::string_view child, std::function<void()> fn) {
        touch(
            d->get<eng::Widget>(child),
            [fn = std::move(fn)](eng::Widget&, eng::TouchEventType, bool doaction) {
                // Other touch events reach this handler too; only those flagged with doaction run
                // the way out.
                if (doaction) fn();
            },
            {}, touchEnv);
    };
    on("shadow", closeOnly);
    on("btnClose", closeOnly);
    on("btnCancel", cancelPath);
    on("btnConfirm", confirmPath);

    // Comes last, so the dialog is complete when it enters the scene. It also sets the name
    // returned below.
    attach(d, kTipsName, cancelPath);
    return d->name;
}

// ---------------------------------------------------------------------------------------------------------
// showConfirmTips4
// ---------------------------------------------------------------------------------------------------------

std::string ConfirmDialogs::showConfirmTips4(ConfirmTips4Options options) {
    std::shared_ptr<Dialog> d = build("confirm4", kTips4Name);
    if (!d) return {};
    PanelContext& ctx = env_.ctx;
    auto opts = std::make_shared<ConfirmTips4Options>(std::move(options));
    const ConfirmTips4Options& o = *opts;

    if (o.strTitle)
        if (auto* t = d->get<eng::Text>("lblTitle")) t->setString(*o.strTitle);
    if (o.strContent)
        if (auto* t = d->get<eng::Text>("lblContent")) t->setString(*o.strContent);
    if (auto* t = d->get<eng::Text>("lblConfirm")) t->setString(o.strConfirm ? *o.strConfirm : ctx.lan("是"));
    loadTextureNormal(d->get<eng::Widget>("btnConfirm"),
                      o.strConfirmImgName ? *o.strConfirmImgName : namedImage("Btn01Purple"), kLoadFrame);
    // Hiding the button removes just that way out; the backdrop and the back key still run the
    // confirm path.
    if (auto* close = d->get<eng::Widget>("btnClose")) close->setVisible(o.isShow_btnCancel);

    std::weak_ptr<Dialog> weak = d;
    auto confirmPath = [weak, opts] {
        if (auto self = weak.lock()) self->path(opts->confirmCallback, opts->isAutuoCloseClickConfirm);
    };
    const TouchEnv touchEnv = ctx.touchEnv();
    // All three controls share one path, so with auto-close off a tap on the backdrop also leaves
    // the dialog open and calls the callback.
    for (std::string_view child : {"shadow", "btnClose", "btnConfirm"})
        touch(
            d->get<eng::Widget>(child),
            [confirmPath](eng::Widget&, eng::TouchEventType, bool doaction) {
                if (doaction) confirmPath();
            },
            {}, touchEnv);

    attach(d, kTips4Name, confirmPath);
    // Done after attach because the name does not exist before it.
    if (eng::NodePtr node = d->node.lock()) node->setName(d->name);
    return d->name;
}

// ---------------------------------------------------------------------------------------------------------
// By name
// ---------------------------------------------------------------------------------------------------------

bool ConfirmDialogs::openByName(std::string_view name, const Value& params) {
    // Accepts strings and numbers, so a title of 30 becomes text; a field of another type counts
    // as absent. An empty string is passed on as a value here, unlike in toOptions.
    const auto text = [&](std::string_view key) -> std::optional<std::string> {
        const Value v = params.get(key);
        if (v.isString()) return v.asString();
        if (v.isNumber()) return tostring(v);
        return std::nullopt;
    };
    if (name == kTipsName) {
        ConfirmTipsOptions o;
        o.strTitle = text("strTitle");
        o.strContent = text("strContent");
        o.strCancel = text("strCancel");
        o.strConfirm = text("strConfirm");
        o.strCancelImgName = text("strCancelImgName");
        o.strConfirmImgName = text("strConfirmImgName");
        o.strCurrencyImgName = text("strCurrencyImgName");
        o.currencyImgLoadType = static_cast<int>(params.getInt("currencyImgLoadType"));
        o.numCurrency = params.getNumber("numCurrency");
        // A missing flag reads as true, the same default as in the options struct.
        o.isAutuoCloseClickConfirm = params.getBool("isAutuoCloseClickConfirm", true);
        o.isAutuoCloseClickCancel = params.getBool("isAutuoCloseClickCancel", true);
        showConfirmTips(std::move(o));
        // True means the name was known; it is returned even when no scene or layout let the
        // dialog appear.
        return true;
    }
    if (name == kTips4Name) {
        ConfirmTips4Options o;
        o.strTitle = text("strTitle");
        o.strContent = text("strContent");
        o.strConfirm = text("strConfirm");
        o.strConfirmImgName = text("strConfirmImgName");
        o.isAutuoCloseClickConfirm = params.getBool("isAutuoCloseClickConfirm", true);
        o.isShow_btnCancel = params.getBool("isShow_btnCancel", true);
        showConfirmTips4(std::move(o));
        return true;
    }
    return false;
}

}  // namespace zq
