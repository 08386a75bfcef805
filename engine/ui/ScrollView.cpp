/*
 * Keeps a clipped view's scroll offset in the position of one inner container and funnels its
 * position changes through setPositionInternal, which sends the bounce and moved events. Touches,
 * the view's own or intercepted from a child, go through handlePress, handleMove and
 * handleRelease; a release may start an automatic scroll, whose state sits in auto_ and is
 * advanced by update. Jumps and timed scrolls end in the same moveContainer step. The list built
 * on top keeps its own ordered item vector beside the container's children, marks itself dirty on
 * a change and places the items before the next scroll step.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"

namespace eng {

namespace {

// The container class, so a cloned view can find its cloned container among its children.
class InnerContainer final : public Layout {
public:
    using Layout::Layout;

protected:
    NodePtr createClone() const override {
        auto c = std::make_shared<InnerContainer>(contextPtr());
        copyLayoutProperties(*c);
        return c;
    }
};

constexpr float kBounceBackSeconds = 1.0f;
// The glide distance is the release speed times this, so 500 points per second aims 350 points
// away.
constexpr float kInertiaMovementFactor = 0.7f;
// While braking, time runs 1 / 0.05 = 20 times faster and the distance past the braking point
// shrinks to 5 percent.
constexpr float kBrakingFactor = 0.05f;
constexpr size_t kGatheredMoves = 5;
constexpr double kMoveSpeedWindow = 0.1;

// Maps 0 to 0 and 1 to 1 with most of the way covered early: t = 0.5 gives 1 - 0.5^5, about 0.97.
float quintEaseOut(float t) {
    float u = t - 1;
    return u * u * u * u * u + 1;
}

bool nearZero(Vec2 v) { return std::fabs(v.x) < 1e-4f && std::fabs(v.y) < 1e-4f; }

}  // namespace

// ---- Construction ------------------------------------------------------------------------------------------

ScrollView::ScrollView(UiContextPtr ctx) : Layout(std::move(ctx)) { setClippingEnabled(true); }

// The container is made here and not in the constructor, which lets createClone build a view that
// has none yet.
std::shared_ptr<ScrollView> ScrollView::create(UiContextPtr ctx) {
    auto v = std::make_shared<ScrollView>(std::move(ctx));
    v->getInnerContainer();
    v->setTouchEnabled(true);
    return v;
}

// Finds or makes the container on first use, which is why inner_ is mutable. A container already
// among the view's children is adopted before a new one is made, so a clone does not end up with
// two.
Layout* ScrollView::getInnerContainer() const {
    if (!inner_) {
        // The Node:: qualifier matters: the view's own getChildren calls back into this method and
        // would recurse without end while inner_ is null.
        for (auto& c : Node::getChildren())
            if (auto l = std::dynamic_pointer_cast<InnerContainer>(c)) {
                inner_ = l;
                return inner_.get();
            }
        auto self = const_cast<ScrollView*>(this);
        inner_ = std::make_shared<InnerContainer>(contextPtr());
        inner_->setContentSize(getContentSize());
        // The view's own addChild forwards to the container, so the qualified call is needed to
        // attach the container to the view itself.
        self->Node::addChild(inner_);
    }
    return inner_.get();
}

// Interval 0 runs this every frame. The call to update is virtual, so a list gets its layout pass
// through the same schedule.
void ScrollView::onEnter() {
    schedule([this](float dt) { update(dt); }, {.interval = 0, .delay = 0});
}

// ---- Geometry ----------------------------------------------------------------------------------------------

Size ScrollView::getInnerContainerSize() const { return getInnerContainer()->getContentSize(); }
Vec2 ScrollView::getInnerContainerPosition() const { return getInnerContainer()->getPosition(); }

// Resets the offset to the top-left as well as the size. With a view 300 high, content of 1000
// gives y = -700, while content of 200 is raised to 300 and gives y = 0.
void ScrollView::setInnerContainerSize(Size s) {
    Size view = getContentSize();
    Size size{std::max(s.width, view.width), std::max(s.height, view.height)};
    getInnerContainer()->setContentSize(size);
    setPositionInternal({0, view.height - size.height});
}

void ScrollView::setInnerContainerPosition(Vec2 p) { setPositionInternal(p); }

// The container's present size is passed through again to raise it to the new view size where
// needed. This also returns the offset to the top-left, and a container larger than the new view
// keeps its size.
void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    setInnerContainerSize(getInnerContainer()->getContentSize());
}

// Both parts are zero or negative as long as the container is at least as big as the view, which
// setInnerContainerSize ensures. The valid range on an axis is then from this value to 0.
Vec2 ScrollView::minPosition() const {
    Size view = getContentSize(), in = getInnerContainerSize();
    return {view.width - in.width, view.height - in.height};
}

// The sign tells which end was passed. With a lowest y of -700, y = 20 gives -20 (past the bottom)
// and y = -730 gives 30 (past the top).
Vec2 ScrollView::outOfBoundary(Vec2 p) const {
    Vec2 lo = minPosition();
    Vec2 r;
    if (p.x > 0) r.x = -p.x;
    else if (p.x < lo.x) r.x = lo.x - p.x;
    if (p.y > 0) r.y = -p.y;
    else if (p.y < lo.y) r.y = lo.y - p.y;
    return r;
}

Vec2 ScrollView::flatten(Vec2 v) const {
    switch (direction_) {
        case ScrollDirection::Vertical: return {0, v.y};
        case ScrollDirection::Horizontal: return {v.x, 0};
        case ScrollDirection::Both: return v;
        case ScrollDirection::None: return {};
    }
    return {};
}

// ---- Children ----------------------------------------------------------------------------------------------

bool ScrollView::addChild(NodePtr child) { return getInnerContainer()->addChild(std::move(child)); }
bool ScrollView::addChild(NodePtr child, int z) { return getInnerContainer()->addChild(std::move(child), z); }
bool ScrollView::addChild(NodePtr child, int z, int tag) { return getInnerContainer()->addChild(std::move(child), z, tag); }
bool ScrollView::addChild(NodePtr child, int z, std::string name) {
    return getInnerContainer()->addChild(std::move(child), z, std::move(name));
}
void ScrollView::removeChild(Node* child, bool cleanup) { getInnerContainer()->removeChild(child, cleanup); }
void ScrollView::removeAllChildren(bool cleanup) { getInnerContainer()->removeAllChildren(cleanup); }
Node* ScrollView::getChildByName(std::string_view name) const { return getInnerContainer()->getChildByName(name); }
Node* ScrollView::getChildByTag(int tag) const { return getInnerContainer()->getChildByTag(tag); }
const std::vector<NodePtr>& ScrollView::getChildren() const { return getInnerContainer()->getChildren(); }

// ---- Events and moves --------------------------------------------------------------------------------------

void ScrollView::dispatch(ScrollViewEvent e) {
    // The callback is copied first, so a listener that replaces or removes itself does not destroy
    // the function while it runs.
    if (auto cb = event_) cb(*this, e);
}

void ScrollView::setPositionInternal(Vec2 p) {
    Layout* in = getInnerContainer();
    // An unchanged position sends no events, not even the moved one.
    if (p == in->getPosition()) return;
    // A listener may drop the last outside reference to the view; this one keeps it alive until
    // the remaining events are sent.
    auto keep = shared_from_this();
    in->setPosition(p);
    if (bounce_) {
        // Computed once from the requested position, so a listener that moves the container does
        // not alter which bounce events follow.
        Vec2 out = outOfBoundary(p);
        if (out.y > 0) dispatch(ScrollViewEvent::BounceTop);
        if (out.y < 0) dispatch(ScrollViewEvent::BounceBottom);
        if (out.x < 0) dispatch(ScrollViewEvent::BounceLeft);
        if (out.x > 0) dispatch(ScrollViewEvent::BounceRight);
    }
    dispatch(ScrollViewEvent::ContainerMoved);
}

// canBounceBack is false while a finger holds the content or a scroll is still under way, so the
// spring back does not fight that motion.
void ScrollView::moveContainer(Vec2 delta, bool canBounceBack) {
    setPositionInternal(getInnerContainerPosition() + flatten(delta));
    if (bounce_ && canBounceBack) startBounceBackIfNeeded();
}

void ScrollView::scrollChildren(Vec2 delta) {
    Vec2 move = flatten(delta);
    Vec2 pos = getInnerContainerPosition();
    if (bounce_) {
        // Past an end the content follows the finger at half speed.
        Vec2 out = outOfBoundary(pos);
        // Tested on the position before the move, so the move that crosses the end still counts in
        // full and the halving starts with the next one.
        if (out.x != 0) move.x *= 0.5f;
        if (out.y != 0) move.y *= 0.5f;
    } else {
        // Trims the move to stop at the end: from y = -10 a move of 25 would reach 15, the
        // correction is -15, and 10 remains. At the end already, the move becomes 0 and neither
        // the scrolling nor the reached-end event is sent.
        move = move + outOfBoundary(pos + move);
    }
    Vec2 lo = minPosition();
    Vec2 to = pos + move;
    // These flags are settled before the container moves, because listeners called during the move
    // may change its position or size. With bounce on, they hold again for each further move past
    // the same end.
    bool toTop = move.y < 0 && to.y <= lo.y;
    bool toBottom = move.y > 0 && to.y >= 0;
    bool toLeft = move.x > 0 && to.x >= 0;
    bool toRight = move.x < 0 && to.x <= lo.x;
    auto keep = shared_from_this();
    moveContainer(move, false);
    if (move.x != 0 || move.y != 0) dispatch(ScrollViewEvent::Scrolling);
    if (toBottom) dispatch(ScrollViewEvent::ScrollToBottom);
    if (toTop) dispatch(ScrollViewEvent::ScrollToTop);
    if (toLeft) dispatch(ScrollViewEvent::ScrollToLeft);
    if (toRight) dispatch(ScrollViewEvent::ScrollToRight);
}

// The correction from outOfBoundary is used directly as the scroll distance. The result tells
// handleRelease that a spring back has begun, so no glide may replace it.
bool ScrollView::startBounceBackIfNeeded() {
    if (!bounce_) return false;
    Vec2 out = flatten(outOfBoundary(getInnerContainerPosition()));
    if (nearZero(out)) return false;
    startAutoScroll(out, kBounceBackSeconds, true);
    return true;
}

// ---- Automatic scrolling -----------------------------------------------------------------------------------

void ScrollView::startAutoScroll(Vec2 delta, float seconds, bool attenuated) {
    Vec2 d = flatten(delta);
    Vec2 pos = getInnerContainerPosition();
    // Replaces the whole state, so a scroll in progress is dropped without an ended event.
    // Progress is later computed from start and delta, not added up frame by frame.
    auto_ = AutoScroll{.active = true, .start = pos, .delta = d, .total = seconds, .elapsed = 0,
                       .attenuate = attenuated, .braking = false, .outside = false, .brakeStart = {}};
    Vec2 now = outOfBoundary(pos);
    if (!nearZero(now)) {
        // Marks a start past an end as known, so update does not take it for a fresh crossing and
        // brake. A spring back from y = 20 has delta -20 and lands inside, so the product below is
        // 0 and it runs at normal speed.
        auto_.outside = true;
        Vec2 after = outOfBoundary(pos + d);
        // Heading farther out on the side it is already past: brake from the start.
        if (now.x * after.x > 0 || now.y * after.y > 0) {
            auto_.braking = true;
            auto_.brakeStart = pos;
        }
    }
}

void ScrollView::startAutoScrollTo(Vec2 position, float seconds, bool attenuated) {
    // Also keeps a zero or negative duration out of the timed path.
    if (seconds <= 0) {
        jumpTo(position);
        return;
    }
    startAutoScroll(position - getInnerContainerPosition(), seconds, attenuated);
}

void ScrollView::stopAutoScroll() { auto_.active = false; }

// Advances one frame: detect a crossing, advance the time, work out the absolute target, then move
// by the difference from the current position. A crossing is seen in the frame after it happened,
// since the test reads the position left by the last step.
void ScrollView::update(float dt) {
    if (!auto_.active) return;
    auto keep = shared_from_this();
    bool brake = auto_.braking;
    if (!brake) {
        if (!nearZero(outOfBoundary(getInnerContainerPosition()))) {
            if (!auto_.outside) {
                // It has just run past an end: brake from here.
                auto_.outside = true;
                auto_.braking = brake = true;
                auto_.brakeStart = getInnerContainerPosition();
            }
        } else {
            // Back inside, so a later crossing counts as new and brakes.
            auto_.outside = false;
        }
    }
    float factor = brake ? kBrakingFactor : 1.0f;
    // Braking counts a 0.016 s frame as 0.32 s, so the rest of the scroll ends quickly.
    auto_.elapsed += dt / factor;
    float t = auto_.total > 0 ? std::min(1.0f, auto_.elapsed / auto_.total) : 1.0f;
    if (auto_.attenuate) t = quintEaseOut(t);
    Vec2 target = auto_.start + auto_.delta * t;
    // With easing this holds before the full time is up: 1 - t^5 style easing comes within 0.0001
    // once about 84 percent of the time has passed, so a 1 s spring back ends after roughly 0.84
    // s. The next line then snaps to the exact end.
    bool reachedEnd = std::fabs(t - 1) <= 1e-4f;
    if (reachedEnd) target = auto_.start + auto_.delta;
    if (bounce_) {
        // Must follow the snap above, so that the last step is scaled down too and does not leap
        // to the unbraked target.
        if (brake) target = auto_.brakeStart + (target - auto_.brakeStart) * factor;
    } else {
        Vec2 out = outOfBoundary(target);
        // With bounce off, the first target past an end is pulled back to that end and finishes
        // the scroll early.
        if (!nearZero(out)) {
            target = target + out;
            reachedEnd = true;
        }
    }
    // The scroll is marked inactive before the event, so a listener sees isAutoScrolling() as
    // false. The event goes out before the last move, so the position it reads is still that of
    // the previous step.
    if (reachedEnd) {
        auto_.active = false;
        dispatch(ScrollViewEvent::AutoscrollEnded);
    }
    // Passing reachedEnd lets a glide that braked to a stop past an end spring back, while earlier
    // frames do not start one.
    moveContainer(target - getInnerContainerPosition(), reachedEnd);
}

// The move is flattened to the scroll direction, so a jump along a locked axis still stops an
// automatic scroll but shifts nothing.
void ScrollView::jumpTo(Vec2 position) {
    stopAutoScroll();
    Vec2 p = getInnerContainerPosition();
    moveContainer(position - p, true);
}

// An axis without a value keeps its current position. The two formulas run opposite ways because
// the top is the lowest y but the left end is x = 0: with lowest values of -700 and -400, 25
// percent gives y = -525 and x = -100.
Vec2 ScrollView::percentPosition(std::optional<float> vertical, std::optional<float> horizontal) const {
    Vec2 lo = minPosition();
    Vec2 p = getInnerContainerPosition();
    if (vertical) p.y = lo.y - lo.y * std::clamp(*vertical, 0.0f, 100.0f) / 100;
    if (horizontal) p.x = lo.x * std::clamp(*horizontal, 0.0f, 100.0f) / 100;
    return p;
}

void ScrollView::jumpToTop() { jumpTo({getInnerContainerPosition().x, minPosition().y}); }
void ScrollView::jumpToBottom() { jumpTo({getInnerContainerPosition().x, 0}); }
void ScrollView::jumpToLeft() { jumpTo({0, getInnerContainerPosition().y}); }
void ScrollView::jumpToRight() { jumpTo({minPosition().x, getInnerContainerPosition().y}); }
void ScrollView::jumpToTopLeft() { jumpTo({0, minPosition().y}); }
void ScrollView::jumpToPercentVertical(float p) { jumpTo(percentPosition(p, std::nullopt)); }
void ScrollView::jumpToPercentHorizontal(float p) { jumpTo(percentPosition(std::nullopt, p)); }
// The vector holds the horizontal percentage in x and the vertical one in y, while percentPosition
// takes the vertical first.
void ScrollView::jumpToPercentBothDirection(Vec2 p) { jumpTo(percentPosition(p.y, p.x)); }

void ScrollView::scrollToTop(float s, bool a) { startAutoScrollTo({getInnerContainerPosition().x, minPosition().y}, s, a); }
void ScrollView::scrollToBottom(float s, bool a) { startAutoScrollTo({getInnerContainerPosition().x, 0}, s, a); }
void ScrollView::scrollToLeft(float s, bool a) { startAutoScrollTo({0, getInnerContainerPosition().y}, s, a); }
void ScrollView::scrollToRight(float s, bool a) { startAutoScrollTo({minPosition().x, getInnerContainerPosition().y}, s, a); }
void ScrollView::scrollToPercentVertical(float p, float s, bool a) { startAutoScrollTo(percentPosition(p, std::nullopt), s, a); }
void ScrollView::scrollToPercentHorizontal(float p, float s, bool a) { startAutoScrollTo(percentPosition(std::nullopt, p), s, a); }
void ScrollView::scrollToPercentBothDirection(Vec2 p, float s, bool a) { startAutoScrollTo(percentPosition(p.y, p.x), s, a); }

// ---- Touch -------------------------------------------------------------------------------------------------

double ScrollView::now() const { return getDirector() ? getDirector()->getTotalTime() : 0; }

// A press halts a glide under the finger and discards the moves of the previous drag, which would
// otherwise count toward the next release speed.
void ScrollView::handlePress(const Touch&) {
    stopAutoScroll();
    pressed_ = true;
    moves_.clear();
    lastMoveTime_ = now();
}

// Stores the finger's full delta, not the halved or trimmed move, with the time since the previous
// one. Old entries fall off the front, so the release speed reflects the end of the drag.
void ScrollView::gatherMove(Vec2 delta) {
    double t = now();
    moves_.emplace_back(delta, t - lastMoveTime_);
    lastMoveTime_ = t;
    while (moves_.size() > kGatheredMoves) moves_.pop_front();
}

void ScrollView::handleMove(const Touch& t) {
    if (direction_ == ScrollDirection::None) return;
    // Both points are converted before subtracting, so the delta is in the view's own units even
    // when the view or a parent is scaled.
    Vec2 delta = convertToNodeSpace(t.getLocation()) - convertToNodeSpace(t.getPreviousLocation());
    scrollChildren(delta);
    gatherMove(delta);
}

void ScrollView::handleRelease(const Touch& t) {
    // One touch can end here twice, through a child and through the view's own listener; the
    // second end does nothing.
    if (!pressed_) return;
    pressed_ = false;
    auto keep = shared_from_this();
    Vec2 last = convertToNodeSpace(t.getLocation()) - convertToNodeSpace(t.getPreviousLocation());
    // Records the pause before release as well: a finger that rests 0.1 s before lifting pushes
    // the total to the limit below and gives no glide.
    gatherMove(last);
    if (startBounceBackIfNeeded() || !inertia_ || direction_ == ScrollDirection::None) return;
    double total = 0;
    Vec2 moved;
    for (auto& [d, dt] : moves_) total += dt, moved += d;
    // Moves that all came within one frame, or a drag that had slowed to a stop, give no glide.
    if (total <= 0 || total >= kMoveSpeedWindow) return;
    // The average speed over the gathered moves: 40 points in 0.08 s give 500 points per second.
    Vec2 v = flatten(moved / static_cast<float>(total));
    if (nearZero(v)) return;
    // The fourth root makes the duration grow slowly with speed: 500 gives 100^(1/4), about 3.2 s,
    // and a speed 16 times higher only doubles that.
    float seconds = std::sqrt(std::sqrt(v.length() / 5));
    startAutoScroll(v * kInertiaMovementFactor, seconds, true);
}

bool ScrollView::onTouchBegan(const Touch& t) {
    bool taken = Widget::onTouchBegan(t);
    // When a child has already passed its press on, handlePress has run for this touch and is not
    // repeated.
    if (taken && !intercepting_) handlePress(t);
    return taken;
}

void ScrollView::onTouchMoved(const Touch& t) {
    Widget::onTouchMoved(t);
    if (!intercepting_) handleMove(t);
}

void ScrollView::onTouchEnded(const Touch& t) {
    Widget::onTouchEnded(t);
    if (!intercepting_) handleRelease(t);
    intercepting_ = false;
}

void ScrollView::onTouchCancelled(const Touch& t) {
    Widget::onTouchCancelled(t);
    if (!intercepting_) handleRelease(t);
    intercepting_ = false;
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    if (!isTouchEnabled()) {
        Layout::interceptTouchEvent(type, sender, t);
        return;
    }
    if (direction_ == ScrollDirection::None) return;
    switch (type) {
        case TouchEventType::Began:
            intercepting_ = true;
            handlePress(t);
            break;
        case TouchEventType::Moved:
            // The distance is measured from the press point, but the content moves just by the
            // latest delta, so it does not leap when the view takes over. Moving back within the
            // offset pauses the drag.
            if (t.getLocation().distance(t.getStartLocation()) > focusCancel_) {
                sender.setHighlighted(false);
                handleMove(t);
            }
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            handleRelease(t);
            // A child that does not swallow lets the view's own listener see this touch end and clear it.
            if (sender.isSwallowTouches()) intercepting_ = false;
            break;
    }
}

// ---- Clone -------------------------------------------------------------------------------------------------

void ScrollView::copyScrollProperties(ScrollView& to) const {
    copyLayoutProperties(to);
    to.direction_ = direction_;
    to.bounce_ = bounce_;
    to.inertia_ = inertia_;
    to.scrollBar_ = scrollBar_;
    to.focusCancel_ = focusCancel_;
    // The clone calls a copy of the same listener, which can tell the views apart by the sender.
    // Motion state is not copied, so a clone starts at rest.
    to.event_ = event_;
}

NodePtr ScrollView::createClone() const {
    // No container of its own: the cloned one arrives with the children and is adopted on first use.
    auto v = std::make_shared<ScrollView>();
    copyScrollProperties(*v);
    return v;
}

// ---- ListView ----------------------------------------------------------------------------------------------

std::shared_ptr<ListView> ListView::create(UiContextPtr ctx) {
    auto v = std::make_shared<ListView>(std::move(ctx));
    v->getInnerContainer();
    v->setTouchEnabled(true);
    return v;
}

// Fills items_ from the container's children once, for a clone whose children arrive after it is
// built. A list made normally starts as adopted with no items. Methods that use items_ must call
// this first.
void ListView::adoptItems() const {
    if (adopted_) return;
    adopted_ = true;
    items_ = getInnerContainer()->getChildren();
}

const std::vector<NodePtr>& ListView::getItems() const {
    adoptItems();
    return items_;
}

void ListView::pushBackCustomItem(NodePtr item) { insertCustomItem(std::move(item), getItems().size()); }

void ListView::insertCustomItem(NodePtr item, size_t index) {
    // A null item, or one that already has a parent, is silently ignored.
    if (!item || item->getParent()) return;
    // Must come before addChild: a clone that adopted afterwards would pick up the new item from
    // the children and then insert it a second time.
    adoptItems();
    // An index past the end appends: 10 in a list of 3 becomes 3.
    index = std::min(index, items_.size());
    getInnerContainer()->addChild(item);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    dirty_ = true;
}

void ListView::removeItem(size_t index) {
    adoptItems();
    if (index >= items_.size()) return;
    // Holds a reference, so the node outlives its erasure from items_ and the raw pointer passed
    // to removeChild stays valid.
    NodePtr item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(item.get());
    dirty_ = true;
}

void ListView::removeLastItem() {
    if (!getItems().empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    adoptItems();
    items_.clear();
    getInnerContainer()->removeAllChildren();
    dirty_ = true;
}

Node* ListView::getItem(size_t index) const {
    const auto& items = getItems();
    return index < items.size() ? items[index].get() : nullptr;
}

long ListView::getIndex(const Node* item) const {
    const auto& items = getItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item) return static_cast<long>(i);
    return -1;
}

void ListView::pushBackDefaultItem() {
    // A fresh clone is added each time, so the model itself stays out of the list; without a model
    // nothing happens.
    if (model_) pushBackCustomItem(model_->clone());
}

void ListView::insertDefaultItem(size_t index) {
    if (model_) insertCustomItem(model_->clone(), index);
}

void ListView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    dirty_ = true;
}

void ListView::update(float dt) {
    // Layout runs first, so the scroll step works with the new container size and ends.
    if (dirty_) doLayout();
    ScrollView::update(dt);
}

// Works in two passes: add up the lengths to size the container, then walk the items and place
// them. The positions depend on the final container size, which may be larger than the sum.
void ListView::doLayout() {
    // Cleared first, so a layout requested by a listener during the resize below is kept for the
    // next frame.
    dirty_ = false;
    const auto& items = getItems();
    auto boxOf = [](const Node& n) {
        Size s = n.getContentSize();
        // The absolute scale keeps the size positive for an item mirrored by a negative scale.
        return Size{s.width * std::fabs(n.getScaleX()), s.height * std::fabs(n.getScaleY())};
    };
    // Any direction other than Horizontal, including Both and None, stacks the items vertically.
    const bool vertical = getDirection() != ScrollDirection::Horizontal;
    float total = 0;
    for (auto& it : items) total += vertical ? boxOf(*it).height : boxOf(*it).width;
    // Margins lie between items: three of 50 with margin 10 make 170. The empty check keeps the
    // unsigned size() - 1 from wrapping.
    if (!items.empty()) total += margin_ * static_cast<float>(items.size() - 1);
    Size view = getContentSize();
    // This also puts the scroll offset back to the top-left, so a layout does not preserve the
    // place scrolled to.
    setInnerContainerSize(vertical ? Size{view.width, total} : Size{total, view.height});
    Size inner = getInnerContainerSize();

    // A vertical list fills downward from the container's top. In a container 300 high, a first
    // item 50 high with anchor 0.5 sits at y = 275, and with margin 10 the next such item is at
    // 215.
    float cursor = vertical ? inner.height : 0;
    for (auto& it : items) {
        Size b = boxOf(*it);
        Vec2 a = it->getAnchorPoint();
        Vec2 p;
        if (vertical) {
            cursor -= b.height;
            p.y = cursor + a.y * b.height;
            switch (gravity_) {
                case ListViewGravity::Left: p.x = a.x * b.width; break;
                case ListViewGravity::Right: p.x = inner.width - (1 - a.x) * b.width; break;
                // Also taken by gravities meant for the other axis. In a width of 200, an item 80
                // wide with anchor 0 gets x = 60 and spans 60 to 140.
                default: p.x = inner.width / 2 - (0.5f - a.x) * b.width; break;
            }
            cursor -= margin_;
        } else {
            p.x = cursor + a.x * b.width;
            switch (gravity_) {
                case ListViewGravity::Top: p.y = inner.height - (1 - a.y) * b.height; break;
                case ListViewGravity::Bottom: p.y = a.y * b.height; break;
                default: p.y = inner.height / 2 - (0.5f - a.y) * b.height; break;
            }
            cursor += b.width + margin_;
        }
        it->setPosition(p);
    }
}

NodePtr ListView::createClone() const {
    auto v = std::make_shared<ListView>();
    copyScrollProperties(*v);
    // The children are not there yet, so the item vector is left to be filled on first use.
    v->adopted_ = false;
    // The model is cloned too, so changing one list's model does not affect the other's.
    v->model_ = model_ ? model_->clone() : nullptr;
    v->margin_ = margin_;
    v->gravity_ = gravity_;
    v->dirty_ = true;
    return v;
}

}  // namespace eng
