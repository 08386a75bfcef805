#pragma once
// Widget: the base of the UI controls. A node that can take touches through one listener of its own and
// report them to one replaceable callback.
//
// Index
// - Context        the services the widget measures and looks pictures up with (UiContext.h)
// - Touch          enabled, swallow, propagation to the parent widget, the callback, the click callback
// - State          enabled, bright, highlighted
// - Hit test       the content box in node space; through the widget's camera when it is drawn by one
// - Size           ignore-content-adapt, percentage size and position
//
// Touch rules (the same for every widget):
// - A touch is taken when it begins on the widget's box, the widget and every widget above it are enabled,
//   and every clipping ancestor contains the point; the widget is then highlighted and reports Began.
// - Each move re-tests the point: the widget stays highlighted while the finger is over it, and reports
//   Moved. A scrolling parent that takes the drag over clears the highlight.
// - The release reports Ended (and the click) when the widget is still highlighted, else Canceled; a
//   touch the system cancels reports Canceled.
// - Every event is also offered to the parent widget (interceptTouchEvent) before the callback runs, so a
//   scroll view scrolls when a drag starts on one of its buttons.
// - Press, move and release points are kept (getTouchBeganPosition ...), in world coordinates.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/UiContext.h"

namespace eng {

class Camera;

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };
enum class BrightStyle { None, Normal, Highlight };

// A node that may clip its children to its content box (clipping layouts, scroll views); touches outside
// the box do not reach the children.
class ChildClipper {
public:
    virtual ~ChildClipper() = default;
    virtual bool clipsChildren() const = 0;
};

class Widget : public Node, public ChildClipper {
public:
    static std::shared_ptr<Widget> create(UiContextPtr ctx = nullptr) { return std::make_shared<Widget>(std::move(ctx)); }
    explicit Widget(UiContextPtr ctx = nullptr) : ctx_(std::move(ctx)) {}
    ~Widget() override;
    std::string_view kind() const override { return "Widget"; }

    // ---- Context ---------------------------------------------------------------------------------------
    const UiContext& context() const { return ctx_ ? *ctx_ : defaultUiContext(); }
    const UiContextPtr& contextPtr() const { return ctx_; }
    void setUiContext(UiContextPtr ctx) { ctx_ = std::move(ctx); }

    // ---- Touch -----------------------------------------------------------------------------------------
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Swallowing (the default) hides a taken touch from everything behind the widget.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }

    using TouchCallback = std::function<void(Widget& sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget& sender)>;
    // One of each; installing again replaces the earlier one, an empty function removes it.
    void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
    void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }
    bool hasTouchEventListener() const { return static_cast<bool>(touchCallback_); }

    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // ---- State -----------------------------------------------------------------------------------------
    // A disabled widget takes no touch and shows its bright-off look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setBright(bool on);
    bool isBright() const { return bright_; }
    void setBrightStyle(BrightStyle s);
    BrightStyle getBrightStyle() const { return brightStyle_; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }

    // ---- Hit test --------------------------------------------------------------------------------------
    // Whether a world point lies on the content box (edges included). With a touch and a camera mask other
    // than the default one, the touch's view point is cast through the camera that draws the widget.
    virtual bool hitTest(Vec2 world, const Touch* touch = nullptr) const;
    // Every clipping ancestor (clipping layouts, scroll views) contains the point.
    bool isClippingParentContainsPoint(Vec2 world, const Touch* touch = nullptr) const;
    // Whether this widget clips its children (layouts with clipping on, scroll views).
    bool clipsChildren() const override { return false; }
    Widget* getWidgetParent() const;

    // ---- Size ------------------------------------------------------------------------------------------
    // Ignoring (the default of picture and text widgets) lets the widget take the size of what it shows.
    virtual void ignoreContentAdaptWithSize(bool ignore) { ignoreSize_ = ignore; }
    // While content adapt is ignored, a size set from outside gives way to the widget's natural size (its
    // picture's or its text's) when that is known.
    void setContentSize(Size s) override;
    virtual std::optional<Size> naturalSize() const { return std::nullopt; }
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    // Fractions of the parent's size, applied now and by every layout pass (Node::doLayout).
    void setSizePercent(Vec2 fraction);
    void setPositionPercent(Vec2 fraction);

    // ---- Touch handling (the listener's entry points; scroll containers and tests may call them) --------
    virtual bool onTouchBegan(const Touch& t);
    virtual void onTouchMoved(const Touch& t);
    virtual void onTouchEnded(const Touch& t);
    virtual void onTouchCancelled(const Touch& t);
    // A child widget's touch event, offered before the child's own callback. The default passes it on to
    // this widget's parent widget when propagation is on.
    virtual void interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t);

protected:
    // Hooks for the looks of subclasses.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // Reports of a finished touch; subclasses add their own events after the base's.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();

    NodePtr createClone() const override;
    void copyWidgetProperties(Widget& to) const;
    void propagateTouchEvent(TouchEventType type, const Touch& t);

    bool ignoreSize_ = false;

private:
    bool ancestorsEnabled() const;

    UiContextPtr ctx_;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    BrightStyle brightStyle_ = BrightStyle::None;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::shared_ptr<TouchListener> listener_;
};

using WidgetPtr = std::shared_ptr<Widget>;

// Where a view point, cast through a camera, meets the node's own plane (z = 0 in node space).
std::optional<Vec2> castThroughCamera(const Node& node, const Camera& camera, Vec2 viewPoint);

}  // namespace eng
