#pragma once
// TouchBase and outAreaTouch: raw touches for whoever needs them instead of a button's taps.
//
// TouchBase is a plain node (no size) with a single-touch listener of its own, bound to the node: ranked by
// the node's drawing order, silent while the node is off the stage, gone with the node. The listener makes
// no hit test, so the handlers see every touch that reaches the node; onBegan decides whether to claim it
// (a node without onBegan claims every touch), and only a claimed touch sends its moved, ended and
// cancelled events. The listener does not swallow unless setSwallowTouches(true) is called, and a listener
// made again by setTouchUse(true) starts without swallowing. Handlers are fields, set from outside on a bare
// instance or by a subclass in its constructor.
//
// outAreaTouch is the scene's tap-outside layer ("touchOutsideLayer"): callbacks registered for a control
// run on the next touch that begins outside the visible control (a registration without a control runs on
// any touch), and every registration is dropped by that touch, whether it fired or not. The layer never
// claims a touch, so the touch goes on to whatever is below; its touch is off while it has nothing
// registered.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

namespace zq {

class TouchBase : public eng::Node {
public:
    using BeganFn = std::function<bool(TouchBase& node, const eng::Touch& touch)>;
    using TouchFn = std::function<void(TouchBase& node, const eng::Touch& touch)>;

    static std::shared_ptr<TouchBase> create();
    // Touch on (addTouch).
    TouchBase();
    std::string_view kind() const override { return "TouchBase"; }

    BeganFn onBegan;
    TouchFn onMoved;
    TouchFn onEnded;
    TouchFn onCancelled;

    // A new listener, not swallowing, bound to the node (replacing the one it had).
    void addTouch();
    // true: a listener when there is none (not swallowing); false: every listener bound to the node goes,
    // its own included.
    void setTouchUse(bool isUse);
    // Nothing while touch is off.
    void setSwallowTouches(bool isSwallow);
    eng::TouchListener* getListener() const { return listener_.get(); }
    // What an owner calls when it is done with the node: touch off, as setTouchUse(false). The node does not
    // run it on leaving the stage by itself (a cached screen keeps its touch layers).
    void exitTouch() { setTouchUse(false); }

private:
    std::shared_ptr<eng::TouchListener> listener_;
};

class outAreaTouch : public TouchBase {
public:
    using Callback = std::function<void(eng::Node* control, const eng::Touch& touch)>;
    struct Entry {
        eng::WeakNode control;
        bool hasControl = false;
        Callback callback;
    };

    static std::shared_ptr<outAreaTouch> create();
    // Swallowing off, the list empty, touch off.
    outAreaTouch();
    std::string_view kind() const override { return "outAreaTouch"; }

    // Appends the pair and turns touch on; returns the new length (the entry's index, from 1). A null
    // control fires on any touch.
    size_t addOutAreaListener(eng::Node* control, Callback callback);
    // Removes the entry at that index (from 1) and returns it; later entries move down one place.
    std::optional<Entry> removeByIndex(size_t index);
    // Empties the list and turns touch off.
    void clearAllListener();
    // The check of a touch that begins (see the top of the file); always false: the layer claims nothing.
    bool checkAll(const eng::Touch& touch);
    size_t size() const { return callBack_.size(); }

private:
    std::vector<Entry> callBack_;
};

}  // namespace zq
