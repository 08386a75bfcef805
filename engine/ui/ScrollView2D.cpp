#include "engine/ui/ScrollView2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kDecelerationRate = 0.95f;
constexpr float kDecelerationStop = 1.0f;
constexpr float kBounceSeconds = 0.15f;
constexpr float kOvershootFactor = 0.35f;  // how far past an end a glide may run, as a share of the view
}  // namespace

// ---- Construction ------------------------------------------------------------------------------------------

ScrollView2D::ScrollView2D() = default;

std::shared_ptr<ScrollView2D> ScrollView2D::create(Size viewSize, NodePtr container) {
    auto v = std::make_shared<ScrollView2D>();
    v->setViewSize(viewSize);
    v->setContainer(std::move(container));
    v->setTouchEnabled(true);
    return v;
}

void ScrollView2D::setContainer(NodePtr container) {
    if (!container) container = Node::create();
    if (container_) Node::removeChild(container_.get());
    adoptFirstChild_ = false;
    container_ = container;
    Node::addChild(container_);
}

Node* ScrollView2D::getContainer() const {
    if (!container_) {
        auto self = const_cast<ScrollView2D*>(this);
        if (adoptFirstChild_ && !Node::getChildren().empty()) container_ = Node::getChildren().front();
        else self->setContainer(nullptr);
        adoptFirstChild_ = false;
    }
    return container_.get();
}

void ScrollView2D::onEnter() {
    schedule([this](float dt) { update(dt); }, {.interval = 0, .delay = 0});
}

// ---- Offsets -----------------------------------------------------------------------------------------------

Vec2 ScrollView2D::maxContainerOffset() const {
    const Node* c = getContainer();
    Size s = c->getContentSize();
    Vec2 a = c->getAnchorPoint();
    return {a.x * s.width * c->getScaleX(), a.y * s.height * c->getScaleY()};
}

Vec2 ScrollView2D::minContainerOffset() const {
    const Node* c = getContainer();
    Size s = c->getContentSize();
    Vec2 a = c->getAnchorPoint();
    Size v = getViewSize();
    return {v.width - (1 - a.x) * s.width * c->getScaleX(), v.height - (1 - a.y) * s.height * c->getScaleY()};
}

Vec2 ScrollView2D::clampOffset(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Content smaller than the view rests with its left end at the view's left and its top at the view's
    // top: across, the maximum wins; down, the minimum.
    o.x = std::min(hi.x, std::max(lo.x, o.x));
    o.y = std::max(lo.y, std::min(hi.y, o.y));
    return o;
}

Vec2 ScrollView2D::getContentOffset() const { return getContainer()->getPosition(); }

void ScrollView2D::applyOffset(Vec2 offset) {
    auto keep = shared_from_this();
    getContainer()->setPosition(offset);
    onScrolled();
    if (auto cb = didScroll_) cb(*this);
}

void ScrollView2D::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceSeconds);
        return;
    }
    offsetAnim_.active = false;
    if (!bounce_) offset = clampOffset(offset);
    applyOffset(offset);
}

void ScrollView2D::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    decelerating_ = false;
    offsetAnim_ = Anim{.active = true, .from = 0, .to = 0, .fromV = getContentOffset(), .toV = offset, .total = seconds, .elapsed = 0};
}

void ScrollView2D::relocateContainer(bool animated) {
    Vec2 old = getContentOffset();
    Vec2 to = old;
    if (direction_ == ScrollDirection::Both || direction_ == ScrollDirection::Horizontal)
        to.x = clampOffset(to).x;
    if (direction_ == ScrollDirection::Both || direction_ == ScrollDirection::Vertical)
        to.y = clampOffset(to).y;
    if (to == old) return;
    if (bounceCb_) {
        // The first end is the top of the content (offset below the minimum) or its left end (offset above
        // the maximum); the end is judged along the scrolling direction.
        bool vertical = direction_ != ScrollDirection::Horizontal;
        bool first = vertical ? old.y < to.y : old.x > to.x;
        bool moved = vertical ? old.y != to.y : old.x != to.x;
        auto cb = bounceCb_;
        if (moved) cb(*this, first ? BounceEnd::First : BounceEnd::Last);
    }
    setContentOffset(to, animated);
}

// ---- Zoom --------------------------------------------------------------------------------------------------

float ScrollView2D::getZoomScale() const { return getContainer()->getScaleX(); }

void ScrollView2D::zoomAbout(float s, Vec2 centre) {
    Node* c = getContainer();
    s = std::max(minScale_, std::min(maxScale_, s));
    if (c->getScaleX() == s && c->getScaleY() == s) return;
    auto keep = shared_from_this();
    // The content point under the centre stays under it.
    Vec2 pos = c->getPosition();
    Vec2 inContent = (centre - pos) / c->getScaleX();
    c->setScale(s);
    Vec2 after = pos + inContent * s;
    if (auto cb = didZoom_) cb(*this);
    setContentOffset(c->getPosition() + (centre - after));
}

void ScrollView2D::setZoomScale(float s, bool animated) {
    if (animated) {
        setZoomScaleInDuration(s, kBounceSeconds);
        return;
    }
    zoomAnim_.active = false;
    Size v = getViewSize();
    zoomAbout(s, {v.width / 2, v.height / 2});
}

void ScrollView2D::setZoomScaleInDuration(float s, float seconds) {
    if (seconds <= 0) {
        setZoomScale(s);
        return;
    }
    zoomAnim_ = Anim{.active = true, .from = getZoomScale(), .to = s, .fromV = {}, .toV = {}, .total = seconds, .elapsed = 0};
}

// ---- Frames ------------------------------------------------------------------------------------------------

void ScrollView2D::update(float dt) {
    auto keep = shared_from_this();
    if (zoomAnim_.active) {
        zoomAnim_.elapsed += dt;
        float t = std::min(1.0f, zoomAnim_.elapsed / zoomAnim_.total);
        if (t >= 1) zoomAnim_.active = false;
        Size v = getViewSize();
        zoomAbout(zoomAnim_.from + (zoomAnim_.to - zoomAnim_.from) * t, {v.width / 2, v.height / 2});
    }
    if (offsetAnim_.active) {
        if (dragging_) {
            offsetAnim_.active = false;
        } else {
            offsetAnim_.elapsed += dt;
            float t = std::min(1.0f, offsetAnim_.elapsed / offsetAnim_.total);
            if (t >= 1) offsetAnim_.active = false;
            applyOffset(offsetAnim_.fromV + (offsetAnim_.toV - offsetAnim_.fromV) * t);
        }
    }
    if (decelerating_) {
        if (dragging_) {
            decelerating_ = false;
            return;
        }
        // Frame-based, as the finger's last move is: each frame the glide keeps 95% of the previous step.
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        if (bounce_) {
            Size v = getViewSize();
            Vec2 extra{v.width * kOvershootFactor, v.height * kOvershootFactor};
            lo = lo - extra;
            hi = hi + extra;
        }
        Vec2 next = getContentOffset() + scrollDistance_;
        scrollDistance_ = scrollDistance_ * kDecelerationRate;
        setContentOffset(next);
        Vec2 now = getContentOffset();
        bool vertical = direction_ == ScrollDirection::Both || direction_ == ScrollDirection::Vertical;
        bool horizontal = direction_ == ScrollDirection::Both || direction_ == ScrollDirection::Horizontal;
        if ((std::fabs(scrollDistance_.x) <= kDecelerationStop && std::fabs(scrollDistance_.y) <= kDecelerationStop) ||
            (vertical && (now.y >= hi.y || now.y <= lo.y)) || (horizontal && (now.x >= hi.x || now.x <= lo.x))) {
            decelerating_ = false;
            relocateContainer(true);
        }
    }
}

// ---- Touch -------------------------------------------------------------------------------------------------

void ScrollView2D::setTouchEnabled(bool on) {
    if (on == isTouchEnabled()) return;
    if (!on) {
        removeEventListener(listener_.get());
        listener_.reset();
        dragging_ = touchMoved_ = false;
        touches_.clear();
        fingers_.clear();
        return;
    }
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(swallow_);
    std::weak_ptr<Node> weak = weak_from_this();
    auto self = [weak]() { return std::static_pointer_cast<ScrollView2D>(weak.lock()); };
    listener_->onTouchBegan = [self](const Touch& t) {
        auto v = self();
        return v && v->onTouchBegan(t);
    };
    listener_->onTouchMoved = [self](const Touch& t) {
        if (auto v = self()) v->onTouchMoved(t);
    };
    listener_->onTouchEnded = [self](const Touch& t) {
        if (auto v = self()) v->onTouchEnded(t);
    };
    listener_->onTouchCancelled = [self](const Touch& t) {
        if (auto v = self()) v->onTouchCancelled(t);
    };
    addEventListener(listener_);
}

void ScrollView2D::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

Vec2 ScrollView2D::touchPointInView(const Touch& t) const { return convertToNodeSpace(t.getLocation()); }

bool ScrollView2D::onTouchBegan(const Touch& t) {
    if (!isVisibleInTree()) return false;
    Vec2 p = touchPointInView(t);
    Size v = getViewSize();
    if (touches_.size() >= 2 || touchMoved_ || p.x < 0 || p.y < 0 || p.x > v.width || p.y > v.height) return false;
    if (std::find(touches_.begin(), touches_.end(), t.id) != touches_.end()) return false;
    touches_.push_back(t.id);
    fingers_.push_back(t.getLocation());
    if (touches_.size() == 1) {
        touchPoint_ = p;
        touchMoved_ = false;
        dragging_ = true;
        decelerating_ = false;
        scrollDistance_ = {};
        touchLength_ = 0;
    } else {
        // The second finger turns the drag into a pinch.
        touchLength_ = fingers_[0].distance(fingers_[1]);
        pinchScale_ = getZoomScale();
        dragging_ = false;
    }
    return true;
}

void ScrollView2D::onTouchMoved(const Touch& t) {
    auto it = std::find(touches_.begin(), touches_.end(), t.id);
    if (it == touches_.end()) return;
    fingers_[static_cast<size_t>(it - touches_.begin())] = t.getLocation();
    auto keep = shared_from_this();
    if (touches_.size() == 1 && dragging_) {
        Vec2 p = touchPointInView(t);
        Vec2 move = p - touchPoint_;
        float along = direction_ == ScrollDirection::Vertical ? move.y
                      : direction_ == ScrollDirection::Horizontal ? move.x : move.length();
        if (!touchMoved_ && std::fabs(along) < moveThreshold_) return;
        if (!touchMoved_) move = {};  // the first move past the threshold only starts the drag
        touchPoint_ = p;
        touchMoved_ = true;
        if (direction_ == ScrollDirection::Vertical) move.x = 0;
        else if (direction_ == ScrollDirection::Horizontal) move.y = 0;
        else if (direction_ == ScrollDirection::None) move = {};
        scrollDistance_ = move;
        setContentOffset(getContentOffset() + move);
    } else if (touches_.size() == 2 && !dragging_ && touchLength_ > 0) {
        float len = fingers_[0].distance(fingers_[1]);
        zoomAbout(pinchScale_ * len / touchLength_, convertToNodeSpace((fingers_[0] + fingers_[1]) / 2));
    }
}

void ScrollView2D::onTouchEnded(const Touch& t) {
    auto it = std::find(touches_.begin(), touches_.end(), t.id);
    if (it == touches_.end()) return;
    auto keep = shared_from_this();
    if (touches_.size() == 1 && touchMoved_) decelerating_ = true;
    fingers_.erase(fingers_.begin() + (it - touches_.begin()));
    touches_.erase(it);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ScrollView2D::onTouchCancelled(const Touch& t) {
    auto it = std::find(touches_.begin(), touches_.end(), t.id);
    if (it == touches_.end()) return;
    auto keep = shared_from_this();
    fingers_.erase(fingers_.begin() + (it - touches_.begin()));
    touches_.erase(it);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
        relocateContainer(true);
    }
}

// ---- Clone -------------------------------------------------------------------------------------------------

void ScrollView2D::copyScrollProperties(ScrollView2D& to) const {
    copyNodeProperties(to);
    to.direction_ = direction_;
    to.minScale_ = minScale_;
    to.maxScale_ = maxScale_;
    to.bounce_ = bounce_;
    to.clipping_ = clipping_;
    to.swallow_ = swallow_;
    to.moveThreshold_ = moveThreshold_;
    to.didScroll_ = didScroll_;
    to.didZoom_ = didZoom_;
    to.bounceCb_ = bounceCb_;
    // The cloned container arrives as the first child.
    to.adoptFirstChild_ = true;
    to.setTouchEnabled(isTouchEnabled());
}

NodePtr ScrollView2D::createClone() const {
    auto v = std::make_shared<ScrollView2D>();
    copyScrollProperties(*v);
    return v;
}

}  // namespace eng
