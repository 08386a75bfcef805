/*
 * Carries a touch from the listener through the hit test to the widget's look and callbacks, and
 * holds the widget's enabled state, sizing and cloning. Each touch stage updates the highlight,
 * tells the parent widgets through interceptTouchEvent and runs the widget's own callback.
 * highlighted_ links the stages: a parent that clears it during a drag turns the release into a
 * cancel instead of a click.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Director.h"

namespace eng {

Widget::~Widget() = default;

// ---- Touch -------------------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (on) {
        listener_ = TouchListener::create();
        listener_->setSwallowTouches(swallow_);
        // The node owns the listener; the weak pointer keeps the closures from owning the node.
        std::weak_ptr<Node> weak = weak_from_this();
        // The widget must already be owned by a shared_ptr here. In a constructor weak_from_this
        // is empty, so self() would give null and the touches would be dropped.
        auto self = [weak]() { return std::static_pointer_cast<Widget>(weak.lock()); };
        listener_->onTouchBegan = [self](const Touch& t) {
            auto w = self();
            return w && w->onTouchBegan(t);
        };
        listener_->onTouchMoved = [self](const Touch& t) {
            if (auto w = self()) w->onTouchMoved(t);
        };
        listener_->onTouchEnded = [self](const Touch& t) {
            if (auto w = self()) w->onTouchEnded(t);
        };
        listener_->onTouchCancelled = [self](const Touch& t) {
            if (auto w = self()) w->onTouchCancelled(t);
        };
        addEventListener(listener_);
    } else if (listener_) {
        removeEventListener(listener_.get());
        listener_.reset();
        highlighted_ = false;
        markChanged();
    }
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

// Plain nodes on the way up are passed over, not treated as the end. A disabled panel thus blocks
// the widgets inside it without changing their own enabled_.
bool Widget::ancestorsEnabled() const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p); w && !w->isEnabled()) return false;
    return true;
}

bool Widget::onTouchBegan(const Touch& t) {
    if (!isVisibleInTree() || !enabled_ || !ancestorsEnabled()) return false;
    Vec2 p = t.getLocation();
    // The point must also lie in the box of each clipping ancestor, so a row scrolled out of its
    // list cannot be pressed.
    if (!hitTest(p, &t) || !isClippingParentContainsPoint(p, &t)) return false;
    auto keep = shared_from_this();  // a callback may remove the widget
    touchBegan_ = p;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::Began, t);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(const Touch& t) {
    auto keep = shared_from_this();
    touchMoved_ = t.getLocation();
    // The highlight follows the finger out of the box and back in. It is set before the parent is
    // told, so a parent can clear it for this move, but the next move inside sets it again.
    setHighlighted(hitTest(touchMoved_, &t));
    propagateTouchEvent(TouchEventType::Moved, t);
    moveEvent();
}

void Widget::onTouchEnded(const Touch& t) {
    auto keep = shared_from_this();
    touchEnded_ = t.getLocation();
    propagateTouchEvent(TouchEventType::Ended, t);
    // Released inside: still highlighted (no scrolling parent took the drag) and over the widget now.
    bool inside = highlighted_ && hitTest(touchEnded_, &t);
    setHighlighted(false);
    if (inside) releaseUpEvent();
    else cancelUpEvent();
}

void Widget::onTouchCancelled(const Touch& t) {
    auto keep = shared_from_this();
    touchEnded_ = t.getLocation();
    propagateTouchEvent(TouchEventType::Canceled, t);
    setHighlighted(false);
    cancelUpEvent();
}

// Passes the event up with the original sender: for a button in a layout in a layout, the outer
// one still gets the button. The chain ends at a widget with propagate_ off or at a parent that is
// not a Widget.
void Widget::interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    if (!propagate_) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, t);
}

void Widget::propagateTouchEvent(TouchEventType type, const Touch& t) {
    if (!propagate_) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, *this, t);
}

void Widget::pushDownEvent() {
    if (touchCallback_) touchCallback_(*this, TouchEventType::Began);
}
void Widget::moveEvent() {
    if (touchCallback_) touchCallback_(*this, TouchEventType::Moved);
}
void Widget::releaseUpEvent() {
    // Copies: the callback may replace itself.
    if (auto cb = touchCallback_) cb(*this, TouchEventType::Ended);
    // Read only after the Ended callback has returned, so a click callback installed there is the
    // one that runs.
    if (auto click = clickCallback_) click(*this);
}
void Widget::cancelUpEvent() {
    if (auto cb = touchCallback_) cb(*this, TouchEventType::Canceled);
}

// ---- State -------------------------------------------------------------------------------------------------

void Widget::setEnabled(bool on) {
    markChanged();
    enabled_ = on;
    setBright(on);
}

void Widget::setBright(bool on) {
    markChanged();
    bright_ = on;
    if (on) {
        // Without this reset setBrightStyle would return early when the style was already Normal,
        // and the disabled look would stay.
        brightStyle_ = BrightStyle::None;
        setBrightStyle(BrightStyle::Normal);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle s) {
    markChanged();
    if (brightStyle_ == s) return;
    brightStyle_ = s;
    if (s == BrightStyle::Normal) onPressStateChangedToNormal();
    else if (s == BrightStyle::Highlight) onPressStateChangedToPressed();
}

void Widget::setHighlighted(bool on) {
    markChanged();
    if (on == highlighted_) return;
    highlighted_ = on;
    // A widget that is not bright but still enabled takes touches: it keeps the disabled look
    // while highlighted_ changes as usual, so a release inside still clicks.
    if (!bright_) onPressStateChangedToDisabled();
    else if (on) setBrightStyle(BrightStyle::Highlight);
    else setBrightStyle(BrightStyle::Normal);
}

// ---- Hit test ----------------------------------------------------------------------------------------------

std::optional<Vec2> castThroughCamera(const Node& node, const Camera& camera, Vec2 viewPoint) {
    // Two points at opposite depths give the line of sight under the touch. In node space the
    // touched point is where that line crosses z = 0.
    Vec3 nearW = camera.unproject({viewPoint.x, viewPoint.y, -1});
    Vec3 farW = camera.unproject({viewPoint.x, viewPoint.y, 1});
    Mat4 toNode = node.getWorldToNodeTransform();
    Vec3 a = toNode.transformPoint(nearW), b = toNode.transformPoint(farW);
    float dz = b.z - a.z;
    if (std::fabs(dz) < 1e-9f) return std::nullopt;
    // With a.z = 10 and b.z = -30, dz is -40 and k is 0.25, a quarter of the way from a to b. A
    // line parallel to the plane has been turned away above, before the division.
    float k = -a.z / dz;
    return Vec2{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}

namespace {

const Camera* findCamera(const Node& root, uint16_t mask) {
    if (auto* c = dynamic_cast<const Camera*>(&root); c && (cameraMask(c->getCameraFlag()) & mask)) return c;
    for (auto& ch : root.getChildren())
        if (const Camera* c = findCamera(*ch, mask)) return c;
    return nullptr;
}

// The point in the node's own space: through the camera that draws it when that is not the default one.
std::optional<Vec2> localPoint(const Node& n, Vec2 world, const Touch* touch) {
    uint16_t mask = n.getCameraMask();
    if (touch && mask != cameraMask(CameraFlag::Default) && n.getDirector()) {
        if (Scene* scene = n.getDirector()->getRunningScene())
            if (const Camera* cam = findCamera(*scene, mask)) return castThroughCamera(n, *cam, touch->getLocationInView());
    }
    // Also the fallback when there is no touch, no director, no running scene or no camera
    // matching the mask.
    return n.convertToNodeSpace(world);
}

bool insideBox(const Node& n, Vec2 world, const Touch* touch) {
    auto p = localPoint(n, world, touch);
    if (!p) return false;
    Size s = n.getContentSize();
    // The edges count as inside: a width of 100 accepts both x = 0 and x = 100.
    return p->x >= 0 && p->x <= s.width && p->y >= 0 && p->y <= s.height;
}

}  // namespace

bool Widget::hitTest(Vec2 world, const Touch* touch) const { return insideBox(*this, world, touch); }

bool Widget::isClippingParentContainsPoint(Vec2 world, const Touch* touch) const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* c = dynamic_cast<ChildClipper*>(p); c && c->clipsChildren() && !insideBox(*p, world, touch)) return false;
    return true;
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

// ---- Size --------------------------------------------------------------------------------------------------

void Widget::setContentSize(Size s) {
    markChanged();
    // While the size is ignored, a known natural size replaces the one asked for: 200 x 50 on a 64
    // x 64 picture gives 64 x 64.
    if (ignoreSize_)
        if (auto n = naturalSize()) s = *n;
    Node::setContentSize(s);
}

void Widget::setSizePercent(Vec2 f) {
    // Starts from the current percentages, so setting the size keeps the position, and the other
    // way round below.
    PercentLayout p = getPercentLayout() ? *getPercentLayout() : PercentLayout{};
    p.width = f.x;
    p.height = f.y;
    setPercentLayout(p);
}

void Widget::setPositionPercent(Vec2 f) {
    PercentLayout p = getPercentLayout() ? *getPercentLayout() : PercentLayout{};
    p.x = f.x;
    p.y = f.y;
    setPercentLayout(p);
}

// ---- Clone -------------------------------------------------------------------------------------------------

void Widget::copyWidgetProperties(Widget& to) const {
    copyNodeProperties(to);
    to.ctx_ = ctx_;
    to.swallow_ = swallow_;
    to.propagate_ = propagate_;
    to.enabled_ = enabled_;
    to.bright_ = bright_;
    to.ignoreSize_ = ignoreSize_;
    to.touchCallback_ = touchCallback_;
    to.clickCallback_ = clickCallback_;
    // Goes through the setter because the clone needs a listener of its own, with closures that
    // lead to it. swallow_ must be copied before, as the new listener takes it over.
    to.setTouchEnabled(touchEnabled_);
}

NodePtr Widget::createClone() const {
    auto w = Widget::create();
    copyWidgetProperties(*w);
    return w;
}

}  // namespace eng
