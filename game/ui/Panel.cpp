/*
 * Ties a panel's life to that of its widget and keeps a record of what it registers. PanelNode
 * passes the widget's enter and exit events to nodeEntered and nodeExited; the first opens the
 * panel for registration, the second drops what was registered and then runs the exit hook. The
 * registration methods pass through requireOnScreen and store a handle, subscription or timer id
 * that dropOwned later releases. Child lookups try the bound fields before searching the layout,
 * and failures are gathered in reportMissing.
 */
#include "game/ui/Panel.h"

#include <fmt/format.h>

#include "game/ui/PnlMgr.h"

namespace zq {

// The panel's widget: its enter and exit events are the panel's. It points back at its panel while the
// panel lives; a widget that outlives it (held by someone else a moment longer) reaches nothing.
class PanelNode final : public eng::Widget {
public:
    PanelNode(Panel& owner, eng::UiContextPtr ctx) : eng::Widget(std::move(ctx)), owner_(&owner) {}
    std::string_view kind() const override { return "Panel"; }
    // From here on enter and exit events of the widget no longer reach the panel.
    void forget() { owner_ = nullptr; }

protected:
    void onEnter() override {
        if (owner_) owner_->nodeEntered();
    }
    void onExit() override {
        if (owner_) owner_->nodeExited();
    }

private:
    Panel* owner_;
};

Panel::Panel(PanelContext& ctx)
    : ctx_(ctx),
      node_(std::make_shared<PanelNode>(*this, ctx.ui)),
      events_(ctx.gevent),
      schedules_(ctx.director.getScheduler()) {}

Panel::~Panel() {
    // Must come first: removing the node below can raise its exit event, which would call onExit
    // on a panel whose derived part is already destroyed.
    node_->forget();
    // With the widget cut off, nodeExited no longer does this, so the destructor releases the
    // registrations itself.
    dropOwned();
    // Clean-up takes the listeners off the whole tree, so nothing of it can call into the panel again.
    node_->removeFromParent(true);
    // Also covers a panel that has no parent at this point, where the removal above has nothing to
    // detach.
    node_->cleanupTree();
}

eng::Widget& Panel::node() const {
    return *node_;
}

eng::NodePtr Panel::nodePtr() const {
    return node_;
}

// Tells whether the node has a parent, which is not the same as entered_: that flag follows the
// enter and exit events, and registration depends on it.
bool Panel::isShown() const {
    return node_->getParent() != nullptr;
}

// An unknown key gives an empty callback, so the caller has to test it before calling.
PanelCallback Panel::callback(std::string_view key) const {
    auto it = params_.callbacks.find(key);
    return it == params_.callbacks.end() ? PanelCallback() : it->second;
}

// Closing goes through the panel manager by name; the panel does not detach its own node. Without
// a manager nothing happens.
void Panel::close() {
    if (ctx_.panels) ctx_.panels->close(name_);
}

// ---------------------------------------------------------------------------------------------------------
// Children
// ---------------------------------------------------------------------------------------------------------

eng::Node* Panel::child(std::string_view nameOrPath) const {
    // A plain name is tried among the bound fields first and then searched for in the layout; a
    // path with a slash goes straight to the layout. A miss gives null without a report, which is
    // left to lookup.
    if (nameOrPath.find('/') == std::string_view::npos) {
        if (eng::Node* n = fields_.get(nameOrPath)) return n;
    }
    return root_ ? root_->requireChild(nameOrPath).node : nullptr;
}

const BoundChildren* Panel::partFields(std::string_view part) const {
    auto it = parts_.find(part);
    return it == parts_.end() ? nullptr : &it->second;
}

// A null part means the panel's own layout. Otherwise the search stays inside that bar part: its
// bound fields first for a plain name, then its node tree. Each miss is reported once here, and
// the caller gets null.
eng::Node* Panel::lookup(const std::string_view* part, std::string_view nameOrPath) {
    if (part) {
        const BoundChildren* fields = partFields(*part);
        eng::Node* partNode = fields_.get(*part);
        if (!fields || !partNode) {
            reportMissing(*part, "is not a bar part of this panel");
            return nullptr;
        }
        if (nameOrPath.find('/') == std::string_view::npos)
            if (eng::Node* n = fields->get(nameOrPath)) return n;
        if (eng::Node* n = partNode->requireChild(nameOrPath).node) return n;
        reportMissing(std::string(*part) + "/" + std::string(nameOrPath), "is missing from its layout");
        return nullptr;
    }
    if (eng::Node* n = child(nameOrPath)) return n;
    reportMissing(nameOrPath, "is missing from its layout");
    return nullptr;
}

void Panel::reportMissing(std::string_view nameOrPath, std::string_view problem) {
    // Recorded in either case; only the way of reporting differs. While binding_ is set, problems
    // collect in refusals_ instead of being logged one by one.
    missing_.push_back(fmt::format("{}: {}", name_, nameOrPath));
    if (binding_) {
        refusals_.push_back(fmt::format("child \"{}\" {}", nameOrPath, problem));
        return;
    }
    ctx_.error(fmt::format("panel \"{}\" ({}): child \"{}\" {}", name_,
                           layoutFile_.empty() ? std::string("no layout") : layoutFile_, nameOrPath,
                           problem));
}

// ---------------------------------------------------------------------------------------------------------
// Taps
// ---------------------------------------------------------------------------------------------------------

void Panel::onTap(eng::Widget* widget, std::function<void()> fn, TouchParams params) {
    // A null widget is accepted quietly, so the overload taking a name can pass on a failed bind,
    // which gives no tap handler.
    if (!widget) return;
    touch(
        widget,
        [fn = std::move(fn)](eng::Widget&, eng::TouchEventType, bool doaction) {
            if (doaction && fn) fn();
        },
        std::move(params), ctx_.touchEnv());
}

void Panel::onTap(std::string_view nameOrPath, std::function<void()> fn, TouchParams params) {
    onTap(bind<eng::Widget>(nameOrPath), std::move(fn), std::move(params));
}

void Panel::onTouchEnded(eng::Widget* widget, std::function<void()> fn) {
    if (!widget) return;
    touch(
        widget,
        [fn = std::move(fn)](eng::Widget&, eng::TouchEventType type, bool doaction) {
            // Runs fn for the Ended phase alone, and only when touch lets the action through.
            if (doaction && type == eng::TouchEventType::Ended && fn) fn();
        },
        TouchParams{.all = true}, ctx_.touchEnv());
}

// ---------------------------------------------------------------------------------------------------------
// Owned while on screen
// ---------------------------------------------------------------------------------------------------------

bool Panel::requireOnScreen(std::string_view what) {
    // The flag is set before onEnter runs, so registrations made inside that hook are accepted.
    // Without this gate a registration made off screen would have no exit to release it.
    if (entered_) return true;
    ctx_.error(
        fmt::format("panel \"{}\": {} registered while the panel is off the screen; register in onEnter "
                    "or onStart",
                    name_, what));
    return false;
}

bool Panel::setHandler(std::string key, OtherHandlerFn fn) {
    if (!requireOnScreen("otherHandler key " + key)) return false;
    // The returned handle is stored so that the handler's life ends with this showing.
    handles_.push_back(ctx_.otherHandler.set(std::move(key), std::move(fn)));
    return true;
}

bool Panel::watch(std::string_view field, KeyRef index, IndexSubscriber fn) {
    if (!requireOnScreen(fmt::format("store subscription {}/{}", field, index.toString()))) return false;
    subscriptions_.push_back(ctx_.data.regIndex(field, index, std::move(fn)));
    return true;
}

bool Panel::watchField(std::string_view field, FieldSubscriber fn) {
    if (!requireOnScreen(fmt::format("store subscription {}", field))) return false;
    subscriptions_.push_back(ctx_.data.reg(field, std::move(fn)));
    return true;
}

bool Panel::listen(std::string_view eventName, std::function<void()> fn) {
    if (!requireOnScreen(fmt::format("listen event {}", eventName))) return false;
    subscriptions_.push_back(ctx_.listen.addListenEvent(eventName, std::move(fn)));
    return true;
}

bool Panel::addEventListener(const GEventType& eventType, GEvent::Callback fn) {
    if (!requireOnScreen("bus listener " + eventType.toString())) return false;
    // The binder can refuse a listener; its message is logged with the panel's name and the caller
    // gets false.
    if (Status added = events_.add(eventType, std::move(fn)); !added) {
        ctx_.error(fmt::format("panel \"{}\": {}", name_, added.error().message));
        return false;
    }
    return true;
}

void Panel::removeEventListener(const GEventType& eventType) {
    events_.remove(eventType);
}

bool Panel::schedule(std::string name, std::function<void(float)> fn, float interval, int times) {
    if (!requireOnScreen("schedule " + name)) return false;
    // A name already in use is replaced, so calling this again restarts the interval and the
    // count.
    schedules_.schedule(std::move(name), std::move(fn), interval, times);
    return true;
}

void Panel::unschedule(std::string_view name) {
    schedules_.unschedule(name);
}

bool Panel::after(float delay, std::function<void()> fn) {
    // The id stays in timers_ after the timer has fired; ownedCount asks the node which ones are
    // still scheduled.
    if (!requireOnScreen("timer")) return false;
    // A node timer: the node's exit cancels it.
    timers_.push_back(node_->scheduleOnce([fn = std::move(fn)](float) { fn(); }, delay));
    return true;
}

// One registration of refreshOnWrite: the write counts of its fields as the last redraw (or the
// registration) left them, and the look at them once a frame, a node timer that the node's exit cancels.
struct Panel::StoreRefresh {
    std::function<void()> redraw;
    // Pairs of field name and the write count last taken for it.
    std::vector<std::pair<std::string, uint64_t>> seen;
    eng::Node::TimerId look = 0;
};

bool Panel::refreshOnWrite(std::initializer_list<std::string_view> fields, std::function<void()> redraw) {
    if (!requireOnScreen("store refresh")) return false;
    auto refresh = std::make_shared<StoreRefresh>();
    refresh->redraw = std::move(redraw);
    for (std::string_view field : fields) refresh->seen.emplace_back(std::string(field), 0);
    // Replaces the placeholder zeros with the current counts, so writes made before the
    // registration do not cause a redraw on the first look.
    takeWriteCounts(ctx_.data, *refresh);
    refreshes_.push_back(refresh);
    // The timer callback holds the registration weakly, leaving refreshes_ as its owner; once that
    // list is cleared, a late look finds nothing and does nothing.
    std::weak_ptr<StoreRefresh> weak = refresh;
    refresh->look = node_->schedule(
        [&data = ctx_.data, weak](float) {
            // The locked pointer keeps the registration alive through the redraw, even if the
            // redraw closes the panel and refreshes_ is cleared meanwhile.
            if (auto r = weak.lock()) lookAtWrites(data, *r);
        },
        {.interval = 0, .delay = 0, .times = 0});
    return true;
}

void Panel::takeWriteCounts(dataMgr& data, StoreRefresh& refresh) {
    for (auto& [field, seen] : refresh.seen) seen = data.writeCount(field);
}

void Panel::lookAtWrites(dataMgr& data, StoreRefresh& refresh) {
    bool written = false;
    // Compares for difference only, so several writes between two looks make one redraw. If the
    // count seen was 4 and two writes raise it to 6, redraw runs once and 6 becomes the seen
    // value; should the redraw write once itself, 7 is taken instead.
    for (const auto& [field, seen] : refresh.seen) written = written || data.writeCount(field) != seen;
    if (!written) return;
    // The counts are taken again after the redraw as well, even when it throws into the protected call
    // around the timer: what the redraw writes itself asks for no other.
    struct Retake {
        dataMgr& data;
        StoreRefresh& r;
        ~Retake() { takeWriteCounts(data, r); }
    } retake{data, refresh};
    if (refresh.redraw) refresh.redraw();
}

void Panel::skipPendingRefresh() {
    // Marks all writes up to now as seen in every registration, so the next look redraws only for
    // later ones.
    for (const auto& r : refreshes_) takeWriteCounts(ctx_.data, *r);
}

bool Panel::keep(OwnerHandle handle) {
    // A refused handle is not stored and ends with the parameter, so the caller cannot count on it
    // after a false answer.
    if (!requireOnScreen("handle")) return false;
    handles_.push_back(std::move(handle));
    return true;
}

bool Panel::keep(Subscription subscription) {
    if (!requireOnScreen("subscription")) return false;
    subscriptions_.push_back(std::move(subscription));
    return true;
}

// Counts what is still live, not what the lists hold. Two timers of which one has fired, one
// active handle and one refresh give 1 + 1 + 1 = 3.
size_t Panel::ownedCount() const {
    size_t timers = 0;
    for (eng::Node::TimerId id : timers_)
        if (node_->isScheduled(id)) ++timers;
    size_t handles = 0;
    for (const OwnerHandle& h : handles_)
        if (h.active()) ++handles;
    for (const auto& r : refreshes_)
        if (node_->isScheduled(r->look)) ++timers;
    size_t subscriptions = 0;
    for (const Subscription& s : subscriptions_)
        if (s.active()) ++subscriptions;
    return handles + subscriptions + timers + events_.size() + schedules_.size();
}

void Panel::nodeEntered() {
    entered_ = true;
    // A fresh token for each showing. dropOwned resets it, so code holding it weakly can tell that
    // the showing it started in has ended, even if the panel has been shown again since.
    shownToken_ = std::make_shared<int>(0);
    onEnter();
}

void Panel::nodeExited() {
    // Released before the hook, so onExit runs with the listeners, schedules and timers of this
    // showing already gone.
    dropOwned();
    onExit();
    entered_ = false;
}

// Runs at every exit and again from the destructor; a second call finds the lists empty and does
// no harm. Subscriptions and handles are popped from the back one at a time because clearing a
// vector does not promise an order of destruction.
void Panel::dropOwned() {
    shownToken_.reset();
    events_.removeAll();
    schedules_.unscheduleAll();
    for (eng::Node::TimerId id : timers_) node_->unschedule(id);
    timers_.clear();
    // The frame timer belongs to the node, not to the StoreRefresh, so it must be cancelled by id
    // before the list lets go of the ids.
    for (const auto& r : refreshes_) node_->unschedule(r->look);
    refreshes_.clear();
    // Newest first, as they were taken.
    while (!subscriptions_.empty()) subscriptions_.pop_back();
    while (!handles_.empty()) handles_.pop_back();
}

}  // namespace zq
