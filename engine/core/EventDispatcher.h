#pragma once
// Event dispatch: one-by-one touch listeners and key listeners, and the injection API that the window
// backend and the tests drive.
//
// Index
// - Touch, TouchPhase         one finger: id, start / previous / current point (world and view)
// - EventListener             base: enabled flag, owner node or fixed priority
// - TouchListener             began (claims by returning true) / moved / ended / cancelled, swallowing
// - KeyCode, KeyListener      key press and release (back key, Escape, F1 to F3)
// - EventDispatcher           registration, order, injection
//
// Order. A touch or key event visits, in this order: fixed-priority listeners with a priority below 0
// (lowest first), then node listeners from the front-most node backwards (reverse draw order: global z,
// then tree order where children below z 0 come before their parent), then fixed-priority listeners
// above 0. Node listeners are visited only while the node is running and visible through all its
// ancestors; a disabled listener is skipped.
//
// Touches. Began goes along the order; a listener claims the touch by returning true (a listener without
// a began handler claims every touch). A claiming listener that swallows ends the walk: listeners behind it
// never see the touch. Moved, ended and cancelled go only to the listeners that claimed the touch, in the
// order they claimed it. At most maxTouches() fingers are down at once; a further began is ignored along
// with its later events. A began for an id already down cancels the earlier touch first.
//
// Keys. Every key event reaches every listener along the order; keys do not swallow.
//
// Callbacks run under the protected call; they may add or remove listeners and nodes freely: a listener
// or node that is gone by the time its turn comes is skipped.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Math.h"

namespace eng {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;          // world point in design units, origin lower-left, y up
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 locationInView;    // the same point with origin top-left, y down

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getLocationInView() const { return locationInView; }
    Vec2 getDelta() const { return location - previousLocation; }
};

class EventListener {
public:
    virtual ~EventListener() = default;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The node that owns the listener (scene-graph priority), or null for a fixed-priority listener.
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    // Set by Node and EventDispatcher on registration.
    Node* node_ = nullptr;
    int fixedPriority_ = 0;

private:
    bool enabled_ = true;
};

class TouchListener : public EventListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    bool isSwallowTouches() const { return swallow_; }
    void setSwallowTouches(bool on) { swallow_ = on; }

private:
    bool swallow_ = false;
};

enum class KeyCode {
    Unknown,
    Back,    // the phone's back key
    Escape,
    F1,
    F2,
    F3,
    Enter,
    Space,
};

class KeyListener : public EventListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // ---- Registration ----------------------------------------------------------------------------------
    // Scene-graph priority: the node owns the listener (Node::addEventListener).
    void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node);
    // Fixed priority (not 0): the dispatcher owns the listener until removeEventListener.
    void addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority);
    // Removes a listener of either kind.
    void removeEventListener(const EventListener* listener);
    void removeAllFixedListeners() { fixed_.clear(); }

    // ---- Injection -------------------------------------------------------------------------------------
    // Points are world points in design units (origin lower-left).
    void injectTouchBegan(int id, Vec2 location);
    void injectTouchMoved(int id, Vec2 location);
    void injectTouchEnded(int id, Vec2 location);
    void injectTouchCancelled(int id, Vec2 location);
    // A full tap: began, then ended at the same point.
    void injectTap(Vec2 location, int id = 0);
    void injectKey(KeyCode code, bool pressed = false);
    // Cancels every finger that is down (scene switch, app to background).
    void cancelAllTouches();

    size_t maxTouches() const { return maxTouches_; }
    void setMaxTouches(size_t n) { maxTouches_ = n == 0 ? 1 : n; }
    size_t activeTouchCount() const { return active_.size(); }
    // While disabled, injected events are dropped (fingers already down still end).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // ---- Set by the Director ---------------------------------------------------------------------------
    void setScene(Node* scene) { scene_ = scene; }
    void setViewHeight(float h) { viewHeight_ = h; }
    void setErrorHook(ErrorHook hook) { errorHook_ = std::move(hook); }

    // The visiting order for the running scene now (front-most first), for tests and tools.
    std::vector<std::shared_ptr<EventListener>> listenersInOrder() const;

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<std::weak_ptr<TouchListener>> claimed;
    };
    struct Fixed {
        std::shared_ptr<EventListener> listener;
        int priority;
        size_t seq;
    };

    void dispatchToClaimed(int id, Vec2 location, TouchPhase phase);
    static bool usable(const EventListener& l);

    Node* scene_ = nullptr;
    float viewHeight_ = 0;
    std::vector<Fixed> fixed_;
    size_t fixedSeq_ = 0;
    std::vector<ActiveTouch> active_;
    size_t maxTouches_ = 5;
    bool enabled_ = true;
    ErrorHook errorHook_;
};

}  // namespace eng
