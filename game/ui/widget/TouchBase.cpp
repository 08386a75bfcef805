/*
 * Routes one touch listener on a node to replaceable callbacks, and builds on it a one-shot check
 * for touches outside registered nodes. Registering an entry in outAreaTouch switches the listener
 * on; the next touch reaches checkAll through onBegan, which walks the entries, then empties the
 * list and switches the listener off. Listening again takes a new registration.
 */
#include "game/ui/widget/TouchBase.h"

#include "game/ui/UiCommon.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// TouchBase
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<TouchBase> TouchBase::create() {
    return std::make_shared<TouchBase>();
}

TouchBase::TouchBase() {
    addTouch();
}

void TouchBase::addTouch() {
    // Drops the earlier listener first; otherwise a second call would leave two attached, both
    // running the same callbacks.
    if (listener_) removeEventListener(listener_.get());
    auto listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    // The listener belongs to the node and goes with it, so it may reach the node by address.
    listener->onTouchBegan = [this](const eng::Touch& t) {
        // Holds the node through the callback, which may release the last outside reference to it.
        // Without an onBegan the touch is accepted.
        auto keep = shared_from_this();
        return onBegan ? onBegan(*this, t) : true;
    };
    listener->onTouchMoved = [this](const eng::Touch& t) {
        auto keep = shared_from_this();
        if (onMoved) onMoved(*this, t);
    };
    listener->onTouchEnded = [this](const eng::Touch& t) {
        auto keep = shared_from_this();
        if (onEnded) onEnded(*this, t);
    };
    listener->onTouchCancelled = [this](const eng::Touch& t) {
        auto keep = shared_from_this();
        if (onCancelled) onCancelled(*this, t);
    };
    listener_ = listener;
    addEventListener(listener);
}

void TouchBase::setTouchUse(bool isUse) {
    if (isUse) {
        if (!listener_) addTouch();
        return;
    }
    // Takes every listener off the node, not just listener_. Turning touch on again builds a new
    // one with swallowing off, so an earlier setSwallowTouches(true) has to be repeated.
    removeAllEventListeners();
    listener_.reset();
}

void TouchBase::setSwallowTouches(bool isSwallow) {
    if (listener_) listener_->setSwallowTouches(isSwallow);
}

// ---------------------------------------------------------------------------------------------------------
// outAreaTouch
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<outAreaTouch> outAreaTouch::create() {
    return std::make_shared<outAreaTouch>();
}

outAreaTouch::outAreaTouch() {
    TouchBase::setSwallowTouches(false);
    onBegan = [](TouchBase& self, const eng::Touch& t) {
        return static_cast<outAreaTouch&>(self).checkAll(t);
    };
    // The base constructor has already attached a listener; this removes it, so nothing is heard
    // before the first registration.
    clearAllListener();
}

size_t outAreaTouch::addOutAreaListener(eng::Node* control, Callback callback) {
    // hasControl separates an entry registered without a node, called for any touch, from one
    // whose node has since gone: the weak reference is empty in both.
    Entry e{.control = {}, .hasControl = control != nullptr, .callback = std::move(callback)};
    if (control) e.control = control->shared_from_this();
    callBack_.push_back(std::move(e));
    setTouchUse(true);
    return callBack_.size();
}

// Indexes count from 1 and later ones shift down: with three entries, removing 1 turns 3 into 2.
// Removing the last entry leaves the listener on.
std::optional<outAreaTouch::Entry> outAreaTouch::removeByIndex(size_t index) {
    if (index < 1 || index > callBack_.size()) return std::nullopt;
    Entry e = std::move(callBack_[index - 1]);
    callBack_.erase(callBack_.begin() + static_cast<std::ptrdiff_t>(index - 1));
    return e;
}

void outAreaTouch::clearAllListener() {
    callBack_.clear();
    setTouchUse(false);
}

bool outAreaTouch::checkAll(const eng::Touch& touch) {
    auto keep = shared_from_this();
    const eng::Vec2 location = touch.getLocation();
    // By position, re-reading the length each time: a callback may register (the new entry meets this
    // same touch) or remove entries without breaking the walk.
    for (size_t i = 0; i < callBack_.size(); ++i) {
        // Copied, since a callback that adds or removes entries can move or destroy the stored one
        // while it runs.
        const Entry e = callBack_[i];
        if (!e.callback) continue;
        if (!e.hasControl) {
            e.callback(nullptr, touch);
            continue;
        }
        eng::NodePtr control = e.control.lock();
        // A control that has gone since it was registered has nothing to be outside of.
        if (!control) continue;
        if (control->isVisible() && !isPointInNode(location, control.get())) e.callback(control.get(), touch);
    }
    // Runs even if no callback fired, so a touch inside a control uses up its entry as well.
    clearAllListener();
    return false;
}

}  // namespace zq
