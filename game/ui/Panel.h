#pragma once
// Panel: the base of every screen of the client, from the login screen to the smallest popup.
//
// Sections
//   PanelParams: what an open hands the panel   its keys, callbacks and parent node
//   Panel                     the base, in parts: Lifecycle, Identity, Children, Taps, Owned while on screen
//
// Writing a panel
// ---------------
// A panel is one class in its feature's folder (one .cpp; a header only when other code calls it), one
// layout res/layouts/<panel name>.json (or the row's csbName), one row in res/otherCfgData/popInfo.json,
// and one line in the folder's registration function (PanelFactory.h). Nothing else knows the class:
// other code opens it by name (ctx().panels->open("heroInfo", params)) and talks to it through its
// otherHandler keys.
//
//     class heroInfo final : public Panel {
//     public:
//         using Panel::Panel;
//         void init() override {                       // once per build: bind and wire, nothing else
//             lblName_ = bind<eng::Text>("lblName");   // needed: without it the panel does not open
//             onTap("btnClose", [this] { close(); });
//         }
//         void onEnter() override {                    // every open: read params, fill, register
//             lblName_->setString(params().getString("name"));
//             setHandler("heroInfo_refresh", [this](const Value&) { refresh(); return Value(); });
//             watch("user", "diamond", [this](const Value&, const Value&, KeyRef) { refresh(); });
//         }
//     private:
//         eng::Text* lblName_ = nullptr;
//     };
//
// Lifecycle, in the order the manager calls it (pnlMgr.h has the steps around them):
//   init()            once per built object, after the layout is loaded and bound; not again when a cached
//                     panel opens again (a `free` panel is built anew at every open)
//   onEnter()         each time the panel is attached: read params(), fill the screen, register
//   onStart()         right after onEnter in the same open (for a popup, once its open animation started)
//   playOpenAnimEnd() a popup whose open animation ran to its end (0.3 s later)
//   onReturn()        the back key while this panel is the newest entry, and goToPanel: by default it
//                     closes the panel. A panel that must not close on the back key overrides it with
//                     nothing; one that has none at all (battle, city_main, login) answers false from
//                     hasOnReturn(), and goToPanel cannot return past it
//   onEnd()           first step of every close: stop what onStart started. Also runs for a cached panel
//                     that a close-all releases, so it must cope with not being shown
//   onExit()          each time the panel is detached, after everything it registered has been dropped
//   btnEvent_bottomClose(), onRelease(), onReturnEx(): the bottom pages, the campaign page, the battle
//
// What the panel registers through the base is owned by the base and dropped when the panel leaves the
// screen, before onExit runs: otherHandler keys (setHandler), store subscriptions (watch, watchField),
// store redraws (refreshOnWrite), listen events (listen), bus listeners (addEventListener), schedules
// (schedule), timers (after), and any other handle given to keep(). Register them in onEnter or onStart:
// registering while the panel is off the screen is refused and reported, since nothing would ever drop it.
// A reply, or any callback that may come after the close, goes through whileShown(): once the panel has
// left the screen it reaches nothing. A panel that shows store fields redraws from them through
// refreshOnWrite, so the code that writes the store needs no key of the panel to call.
//
// Parameters: params() is the open's table of the panel's own keys; callback(key) gives a function the
// opener passed (results flowing back). With the row's isUseOldParams an open merges into the last ones.
// Children: bind() once in init for every named child the code uses, bindOptional() for one a layout may
// lack; child() is the quiet lookup.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ui/Widget.h"
#include "game/core/GEvent.h"
#include "game/core/OtherHandler.h"
#include "game/core/OwnerHandle.h"
#include "game/core/Value.h"
#include "game/data/dataMgr.h"
#include "game/data/handleMgr.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/NodeExt.h"
#include "game/ui/PanelContext.h"
#include "game/ui/PopInfo.h"
#include "game/ui/TouchFuncs.h"

namespace zq {

class PanelNode;

// ---------------------------------------------------------------------------------------------------------
// PanelParams: what an open hands the panel
// ---------------------------------------------------------------------------------------------------------

using PanelCallback = std::function<void(const Value&)>;

// What an open hands the panel: its own keys, the callbacks it reports back through, and the node to attach
// it to when its row names no parent. A Value converts to it, so open("x", Value::record({...})) reads.
struct PanelParams {
    Value values;
    std::map<std::string, PanelCallback, std::less<>> callbacks;
    eng::WeakNode nodeParent;

    PanelParams() = default;
    PanelParams(Value v) : values(std::move(v)) {}  // NOLINT(google-explicit-constructor)
};

// ---------------------------------------------------------------------------------------------------------
// Panel
// ---------------------------------------------------------------------------------------------------------

class Panel {
public:
    explicit Panel(PanelContext& ctx);
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // ---- Lifecycle (see the top of this file) ------------------------------------------------------------
    virtual void init() {}
    virtual void onEnter() {}
    virtual void onStart() {}
    virtual void playOpenAnimEnd() {}
    virtual bool hasOnReturn() const { return true; }
    virtual void onReturn() { close(); }
    virtual void onEnd() {}
    virtual void onExit() {}
    virtual void btnEvent_bottomClose() {}
    virtual void onRelease() {}
    virtual void onReturnEx() {}

    // ---- Identity ----------------------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    // The panel's own widget (named after the panel); the layout root is its child at z-order 5.
    eng::Widget& node() const;
    eng::NodePtr nodePtr() const;
    eng::Node* root() const { return root_.get(); }
    // Attached to a parent (the manager's "shown"); on screen once that parent runs.
    bool isShown() const;
    bool isOnScreen() const { return entered_; }
    const Value& params() const { return params_.values; }
    // A function the opener passed under `key`, or an empty one.
    PanelCallback callback(std::string_view key) const;
    // Closes this panel by name through the panel manager (the panel's own close buttons, nodeBack).
    void close();

    // ---- Children ----------------------------------------------------------------------------------------
    // A child the panel needs (a name at any depth, or a path "a/b/c" from the layout root). Bound in
    // init, a missing child or one of another kind keeps the panel from opening: the manager logs one error
    // naming the panel and the child and shows nothing, so a member bound here is never null on screen.
    // Bound after init, such a child is reported naming both and gives null.
    template <class T = eng::Node>
    T* bind(std::string_view nameOrPath) {
        return checkKind<T>(nameOrPath, lookup(nullptr, nameOrPath));
    }
    // The same among the children of a bar part (the row's top, bottom, leftTop or rightTop child).
    template <class T = eng::Node>
    T* bindIn(std::string_view part, std::string_view nameOrPath) {
        return checkKind<T>(nameOrPath, lookup(&part, nameOrPath));
    }
    // A child some layouts lack by design: null, unreported, when there is none (one of another kind is
    // still a fault of the layout, as for bind).
    template <class T = eng::Node>
    T* bindOptional(std::string_view nameOrPath) {
        eng::Node* n = child(nameOrPath);
        return n ? checkKind<T>(nameOrPath, n) : nullptr;
    }
    // Quiet: null when there is none.
    eng::Node* child(std::string_view nameOrPath) const;
    const BoundChildren& fields() const { return fields_; }
    // The fields of a bar part, or null when the row names no such part.
    const BoundChildren* partFields(std::string_view part) const;
    // The children bind() did not find, as "panel: child" lines. Any found by init keep the panel closed.
    const std::vector<std::string>& missingChildren() const { return missing_; }
    // The layout file the panel was built from ("layouts/<name>.json").
    const std::string& layoutFile() const { return layoutFile_; }

    // ---- Taps --------------------------------------------------------------------------------------------
    // A click on the widget (touch of the toolkit) runs fn; a null widget is skipped.
    void onTap(eng::Widget* widget, std::function<void()> fn, TouchParams params = {});
    // bind<eng::Widget>(name) and onTap on it.
    void onTap(std::string_view nameOrPath, std::function<void()> fn, TouchParams params = {});
    // fn runs only on a release over the widget: a touch that slid off and was cancelled near it does not
    // count, as it does for onTap.
    void onTouchEnded(eng::Widget* widget, std::function<void()> fn);

    // ---- Owned while on screen ----------------------------------------------------------------------------
    // Each is dropped when the panel leaves the screen; each answers false (and reports) when the panel is
    // off the screen.
    bool setHandler(std::string key, OtherHandlerFn fn);
    bool watch(std::string_view field, KeyRef index, IndexSubscriber fn);
    bool watchField(std::string_view field, FieldSubscriber fn);
    bool listen(std::string_view eventName, std::function<void()> fn);
    // One listener per event type on the bus; a second for the same type replaces the first.
    bool addEventListener(const GEventType& eventType, GEvent::Callback fn);
    void removeEventListener(const GEventType& eventType);
    // Named schedules on the global scheduler (NodeExt.h ScheduleMap): a name again replaces its entry.
    bool schedule(std::string name, std::function<void(float)> fn,
                  float interval = ScheduleMap::kDefaultInterval, int times = -1);
    void unschedule(std::string_view name);
    // Once, `delay` seconds ahead (0: the next frame), unless the panel has left the screen by then.
    bool after(float delay, std::function<void()> fn);
    // The redraw of a panel whose screen shows store fields: after any write to one of them, silent writes
    // included, redraw runs once on the next frame, however many entries of however many of the fields the
    // writes touched (one reply writes many), over the store as they left it. It reads the store's write
    // counts once a frame and subscribes to nothing. Writes the redraw makes itself ask for no other, so a
    // redraw that writes what it watches does not run every frame. The look goes when the panel leaves the
    // screen, so a write after the close reaches nothing.
    bool refreshOnWrite(std::initializer_list<std::string_view> fields, std::function<void()> redraw);
    // Drops the redraws the writes so far asked for: a reply handler that redraws in its own way (an
    // animation a plain redraw would cut short) calls it after the store took the reply.
    void skipPendingRefresh();
    // Any other registration: kept until the panel leaves the screen.
    bool keep(OwnerHandle handle);
    bool keep(Subscription subscription);
    // A callback that does nothing once the panel has left the screen (or is gone): replies, dialog
    // answers, deferred steps. Make it while the panel is on screen.
    template <class F>
    auto whileShown(F fn) const {
        return [token = std::weak_ptr<const void>(shownToken_), fn = std::move(fn)](auto&&... args) {
            if (!token.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }
    // How many registrations the panel holds now (0 whenever it is off the screen).
    size_t ownedCount() const;

protected:
    PanelContext& ctx() const { return ctx_; }

private:
    friend class pnlMgr;
    friend class PanelNode;

    void nodeEntered();
    void nodeExited();
    void dropOwned();
    struct StoreRefresh;
    // Static: a redraw may close and release the panel, while the store outlives every panel.
    static void takeWriteCounts(dataMgr& data, StoreRefresh& refresh);
    static void lookAtWrites(dataMgr& data, StoreRefresh& refresh);
    bool requireOnScreen(std::string_view what);
    eng::Node* lookup(const std::string_view* part, std::string_view nameOrPath);
    void reportMissing(std::string_view nameOrPath, std::string_view problem);
    template <class T>
    T* checkKind(std::string_view nameOrPath, eng::Node* n) {
        if (!n) return standIn<T>();
        T* typed = dynamic_cast<T*>(n);
        if (!typed) {
            reportMissing(nameOrPath,
                          std::string("is a ") + std::string(n->kind()) + ", not the kind asked for");
            return standIn<T>();
        }
        return typed;
    }
    // While init binds, a child it cannot have is a detached node of the kind asked for, so init runs to its
    // end on no null member; the manager then refuses the panel, and the stand-ins go with it.
    template <class T>
    T* standIn() {
        if constexpr (std::is_default_constructible_v<T>) {
            if (binding_) {
                auto node = std::make_shared<T>();
                T* raw = node.get();
                standIns_.push_back(std::move(node));
                return raw;
            }
        }
        return nullptr;
    }

    PanelContext& ctx_;
    std::string name_;
    std::string layoutFile_;
    std::shared_ptr<PanelNode> node_;
    eng::NodePtr root_;
    BoundChildren fields_;
    std::map<std::string, BoundChildren, std::less<>> parts_;
    std::vector<std::string> missing_;
    // While init binds: a missing child is only noted, and the manager's refusal names it.
    bool binding_ = false;
    std::vector<std::string> refusals_;
    std::vector<eng::NodePtr> standIns_;
    PanelParams params_;
    std::shared_ptr<eng::TouchListener> barrier_;  // the row's swallowTouches

    bool entered_ = false;
    std::shared_ptr<int> shownToken_;
    std::vector<OwnerHandle> handles_;
    std::vector<Subscription> subscriptions_;
    std::vector<eng::Node::TimerId> timers_;
    std::vector<std::shared_ptr<StoreRefresh>> refreshes_;
    GEventBinder events_;
    ScheduleMap schedules_;
};

}  // namespace zq
