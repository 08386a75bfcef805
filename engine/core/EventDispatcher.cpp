/*
 * Routes injected touches and keys to listeners. A began or key event walks a fresh snapshot from
 * listenersInOrder, testing each listener with usable just before its call. A began also records
 * who claimed the finger in active_, and later phases go through dispatchToClaimed to those
 * listeners alone, without a new walk. Callbacks may change registrations and touches in
 * mid-dispatch, so the loops run over copies.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

namespace {

// Holds a raw node pointer, so it must not outlive the listenersInOrder call that builds it; no
// callbacks run in that time.
struct DrawItem {
    Node* node;
    float globalZ;
    size_t order;
};

// Draw order: children below local z 0, then the node, then the other children; invisible subtrees are
// not drawn and so take no events.
void collectDrawOrder(Node* node, std::vector<DrawItem>& out, size_t& order) {
    if (!node->isVisible()) return;
    const auto& kids = node->getChildren();
    size_t i = 0;
    // Stops at the first child with z 0 or more, so it relies on the children being sorted by
    // local z.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i].get(), out, order);
    if (!node->getEventListeners().empty()) out.push_back({node, node->getGlobalZOrder(), order});
    ++order;
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i].get(), out, order);
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node) {
    if (!listener || !node) return;
    // Dropping any earlier registration first keeps a listener from being visited twice; the
    // shared_ptr parameter keeps it alive meanwhile.
    removeEventListener(listener.get());
    node->addEventListener(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority) {
    // Priority 0 is refused because elsewhere a zero fixedPriority_ marks a listener as not
    // registered here.
    if (!listener || priority == 0) return;
    removeEventListener(listener.get());
    listener->fixedPriority_ = priority;
    fixed_.push_back({std::move(listener), priority, fixedSeq_++});
}

void EventDispatcher::removeEventListener(const EventListener* listener) {
    if (!listener) return;
    if (listener->node_) {
        listener->node_->removeEventListener(listener);
        return;
    }
    std::erase_if(fixed_, [listener](const Fixed& f) {
        if (f.listener.get() != listener) return false;
        f.listener->fixedPriority_ = 0;  // a touch it had claimed reaches it no more
        return true;
    });
}

// The returned shared_ptrs keep listeners alive while callbacks remove them. The stable sort
// leaves equal priorities in registration order.
std::vector<std::shared_ptr<EventListener>> EventDispatcher::listenersInOrder() const {
    std::vector<Fixed> fixed = fixed_;
    std::stable_sort(fixed.begin(), fixed.end(), [](const Fixed& a, const Fixed& b) { return a.priority < b.priority; });
    std::vector<std::shared_ptr<EventListener>> out;
    for (auto& f : fixed)
        if (f.priority < 0) out.push_back(f.listener);
    if (scene_ && scene_->isRunning()) {
        std::vector<DrawItem> items;
        size_t order = 0;
        collectDrawOrder(scene_, items, order);
        std::stable_sort(items.begin(), items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.globalZ < b.globalZ; });
        // Reversing the sorted items puts the front first: A and B at global z 0 and C at -1,
        // drawn C, A, B, are visited B, A, C. Listeners on one node keep their own order.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            for (auto& l : it->node->getEventListeners()) out.push_back(l);
    }
    for (auto& f : fixed)
        if (f.priority > 0) out.push_back(f.listener);
    return out;
}

bool EventDispatcher::usable(const EventListener& l) {
    if (!l.isEnabled()) return false;
    if (l.fixedPriority_ != 0 && !l.node_) return true;
    return l.node_ && l.node_->isRunning() && l.node_->isVisibleInTree();
}

void EventDispatcher::injectTouchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    auto same = std::find_if(active_.begin(), active_.end(), [id](const ActiveTouch& a) { return a.touch.id == id; });
    // This erases the old touch before the limit is tested, so reusing an id frees its own slot.
    if (same != active_.end()) dispatchToClaimed(id, same->touch.location, TouchPhase::Cancelled);
    if (active_.size() >= maxTouches_) return;

    ActiveTouch at;
    at.touch.id = id;
    at.touch.location = at.touch.previousLocation = at.touch.startLocation = location;
    // Flips y: with a view height of 1280, a world y of 200 becomes 1080.
    at.touch.locationInView = {location.x, viewHeight_ - location.y};
    for (auto& l : listenersInOrder()) {
        auto tl = std::dynamic_pointer_cast<TouchListener>(l);
        if (!tl || !usable(*tl)) continue;
        bool claimed = true;
        if (tl->onTouchBegan) {
            auto fn = tl->onTouchBegan;  // the callback may replace itself
            // A handler that fails does not claim the touch, whatever it had set before.
            if (!guardedCall(errorHook_, "touch", [&] { claimed = fn(at.touch); })) claimed = false;
        }
        if (!claimed) continue;
        at.claimed.push_back(tl);
        if (tl->isSwallowTouches()) break;
    }
    // Stored even when nobody claimed it, so the finger still counts towards maxTouches_ until it
    // ends or is cancelled.
    active_.push_back(std::move(at));
}

void EventDispatcher::injectTouchMoved(int id, Vec2 location) { dispatchToClaimed(id, location, TouchPhase::Moved); }
void EventDispatcher::injectTouchEnded(int id, Vec2 location) { dispatchToClaimed(id, location, TouchPhase::Ended); }
void EventDispatcher::injectTouchCancelled(int id, Vec2 location) {
    dispatchToClaimed(id, location, TouchPhase::Cancelled);
}

void EventDispatcher::injectTap(Vec2 location, int id) {
    injectTouchBegan(id, location);
    injectTouchEnded(id, location);
}

// Does not test enabled_, so a finger that is already down can still finish while dispatch is off.
// An unknown id, such as one refused at the limit, is ignored.
void EventDispatcher::dispatchToClaimed(int id, Vec2 location, TouchPhase phase) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const ActiveTouch& a) { return a.touch.id == id; });
    if (it == active_.end()) return;
    it->touch.previousLocation = it->touch.location;
    it->touch.location = location;
    it->touch.locationInView = {location.x, viewHeight_ - location.y};
    Touch touch = it->touch;
    auto claimed = it->claimed;
    // Erased before the callbacks run, so they may begin a new touch with the same id; the copies
    // above stay valid when active_ changes.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) active_.erase(it);
    for (auto& weak : claimed) {
        auto tl = weak.lock();
        if (!tl || !tl->isEnabled()) continue;
        // Unlike usable, this ignores visibility: a node hidden in mid-touch still gets its ended
        // or cancelled call as long as it is running.
        if (tl->node_ ? !tl->node_->isRunning() : tl->fixedPriority_ == 0) continue;
        std::function<void(const Touch&)> fn;
        switch (phase) {
            case TouchPhase::Moved: fn = tl->onTouchMoved; break;
            case TouchPhase::Ended: fn = tl->onTouchEnded; break;
            case TouchPhase::Cancelled: fn = tl->onTouchCancelled; break;
            case TouchPhase::Began: break;
        }
        if (fn) guardedCall(errorHook_, "touch", [&] { fn(touch); });
    }
}

void EventDispatcher::injectKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    for (auto& l : listenersInOrder()) {
        auto kl = std::dynamic_pointer_cast<KeyListener>(l);
        if (!kl || !usable(*kl)) continue;
        // Copied so that a handler can replace itself while it runs.
        auto fn = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (fn) guardedCall(errorHook_, "key", [&] { fn(code); });
    }
}

void EventDispatcher::cancelAllTouches() {
    // Takes the front afresh on each pass because callbacks may alter active_; the loop advances
    // because a cancel erases its entry.
    while (!active_.empty()) {
        const ActiveTouch& a = active_.front();
        dispatchToClaimed(a.touch.id, a.touch.location, TouchPhase::Cancelled);
    }
}

}  // namespace eng
