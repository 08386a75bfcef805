/*
 * Keeps a tree of nodes in which a parent shares ownership of its children and a child points back
 * without owning. Geometry setters mark the local matrix dirty; it is rebuilt on the next read and
 * multiplied up the parent chain for world coordinates. Entering a running tree gives a node its
 * director and hooks its timers, actions and animators into that director's managers; leaving
 * undoes this in the opposite direction. Because events and callbacks can run game code that
 * changes the tree, the walks that fire events go over copies of the child lists and check the
 * parent again before each step.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Animator.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace eng {

namespace {
// Stamps are never reused, so a new node at a freed node's address never looks unchanged.
std::atomic<uint64_t> nodeChangeStamps{0};
}  // namespace

// Adding 1 to the fetched value makes the first stamp 1, so 0 is never handed out. Relaxed order
// is enough, since stamps need only be distinct and guard no other data.
Node::Node() : changeStamp_(nodeChangeStamps.fetch_add(1, std::memory_order_relaxed) + 1) {}

void Node::markChanged() {
    changeStamp_ = nodeChangeStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

Node::~Node() {
    // Someone else may still own a child, and its back pointer would dangle once this node is
    // gone.
    for (auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
    // Normally a node leaves the running scene before it dies; this covers a tree dropped while running.
    if (director_) {
        for (auto& t : timers_)
            if (t.scheduled) director_->getScheduler().unschedule(t.scheduled);
        // The scheduler's pause was set under this node's address, so it is lifted before the
        // address can be used again.
        if (paused_) director_->getScheduler().resumeTarget(this);
        if (actionSlot_ != SIZE_MAX) director_->getActionManager().remove(this);
        if (animatorSlot_ != SIZE_MAX) director_->getAnimatorManager().remove(this);
    }
    // Animators and listeners are shared and can outlive the node, so their pointers to it are
    // cleared here.
    for (auto& a : animators_) a->detached();
    for (auto& l : listeners_) l->node_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Hierarchy
// ---------------------------------------------------------------------------------------------------------

bool Node::addChild(NodePtr child) {
    // The order is read before the call because the pointer is moved from in the same argument
    // list as z would be evaluated.
    int z = child ? child->localZ_ : 0;
    return addChild(std::move(child), z);
}

bool Node::addChild(NodePtr child, int localZOrder, int tag) {
    // The tag is set before the node is added, so handlers that run while it enters the tree
    // already see it.
    if (child) child->tag_ = tag;
    return addChild(std::move(child), localZOrder);
}

bool Node::addChild(NodePtr child, int localZOrder, std::string name) {
    if (child) child->name_ = std::move(name);
    return addChild(std::move(child), localZOrder);
}

// Adds a parentless node and returns false for null, for a node that has a parent, and for this
// node or one of its ancestors, which would close a loop. In a running parent the child gets both
// enter events before this returns; otherwise they wait until the tree enters.
bool Node::addChild(NodePtr child, int localZOrder) {
    if (!child || child->parent_ || child.get() == this) return false;
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == child.get()) return false;
    child->localZ_ = localZOrder;
    // The arrival number keeps siblings of equal z order in the order they were added, also after
    // later changes of z order.
    child->arrival_ = nextArrival_++;
    child->parent_ = this;
    Node* raw = child.get();
    insertChild(std::move(child));
    markChanged();
    // Percent values need a parent's size, so they can first be resolved here, and before the
    // enter events so that handlers see the final geometry.
    if (raw->percent_) raw->doLayout();
    if (running_) {
        raw->enterTree(director_);
        raw->enterTransitionDidFinishTree();
    }
    return true;
}

// Keeps children_ sorted by z order, then by arrival. With (z 0, arrival 1) and (z 5, arrival 0)
// present, a new child with z 0 and arrival 2 goes between them.
void Node::insertChild(NodePtr child) {
    auto pos =
        std::upper_bound(children_.begin(), children_.end(), child, [](const NodePtr& a, const NodePtr& b) {
            return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
        });
    children_.insert(pos, std::move(child));
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // This reference keeps the child alive through the handlers below, which may drop the other
    // owners.
    NodePtr keep = sharedChild(child);
    if (!keep) return;
    if (child->running_) {
        // The exit events run while the child is still linked, so its handlers can still reach the
        // parent and siblings.
        child->exitTransitionDidStartTree();
        child->exitTree();
    }
    if (cleanup) child->cleanupTree();
    // A handler may already have removed the child or put it under another parent. That is why it
    // is looked up again, and why its parent pointer is cleared just when it still names this
    // node.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    markChanged();
    if (child->parent_ == this) child->parent_ = nullptr;
}

void Node::removeFromParent(bool cleanup) {
    // If the parent held the last reference, this node is destroyed by the time the call returns,
    // so its members must not be touched afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The copy is needed because each removal erases from children_. A child that a handler has
    // already taken out is skipped by the parent check in removeChild.
    auto kids = children_;
    for (auto& c : kids) removeChild(c.get(), cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}
void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

// Turns a raw pointer into a shared one by finding it among the direct children; null when it is
// not one of them.
NodePtr Node::sharedChild(Node* child) const {
    for (auto& c : children_)
        if (c.get() == child) return c;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

// Searches depth first: the whole subtree of one child comes before the next sibling, so a deep
// match under the first child wins over a direct second child of that name.
Node* Node::findChildByName(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->findChildByName(name)) return found;
    }
    return nullptr;
}

// Follows direct children one name at a time and skips empty parts and ".", so "./a//b" leads to
// the same node as "a/b". An empty path gives this node itself, and a missing part ends the walk
// with null.
Node* Node::getChildByPath(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") at = at->getChildByName(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(at);
}

ChildLookup Node::requireChild(std::string_view nameOrPath) const {
    // A slash asks for an exact path from here, while a bare name is searched for in the whole
    // subtree.
    Node* found = nameOrPath.find('/') != std::string_view::npos ? getChildByPath(nameOrPath)
                                                                 : findChildByName(nameOrPath);
    if (found) return {found, {}};
    // An unnamed node is reported by its kind, so the message still says where the lookup failed.
    std::string parent = name_.empty() ? std::string(kind()) : name_;
    return {nullptr, "node \"" + parent + "\" has no child \"" + std::string(nameOrPath) + "\""};
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    if (!parent_) {
        localZ_ = z;
        return;
    }
    // The shared pointer keeps the node alive between the erase and the insert. The order has to
    // change in between, as the sorted insert compares by it.
    NodePtr self = parent_->sharedChild(this);
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    localZ_ = z;
    parent_->insertChild(std::move(self));
    markChanged();
    parent_->markChanged();
}

// ---------------------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------------------

// A setter that leaves a value as it was changes nothing: layouts set positions and sizes again and again.
void Node::setPosition(Vec2 p) {
    if (p.x == position_.x && p.y == position_.y) return;
    position_ = p;
    markTransformDirty();
}
void Node::setPositionZ(float z) {
    if (z == positionZ_) return;
    positionZ_ = z;
    markTransformDirty();
}
void Node::setPosition3D(Vec3 p) {
    if (p.x == position_.x && p.y == position_.y && p.z == positionZ_) return;
    position_ = {p.x, p.y};
    positionZ_ = p.z;
    markTransformDirty();
}
void Node::setAnchorPoint(Vec2 a) {
    if (a.x == anchor_.x && a.y == anchor_.y) return;
    anchor_ = a;
    markTransformDirty();
}
void Node::setContentSize(Size s) {
    if (s == size_) return;
    size_ = s;
    markTransformDirty();
}
void Node::setScaleX(float s) {
    if (s == scaleX_) return;
    scaleX_ = s;
    markTransformDirty();
}
void Node::setScaleY(float s) {
    if (s == scaleY_) return;
    scaleY_ = s;
    markTransformDirty();
}
void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}
void Node::setSkewX(float deg) {
    if (deg == skewX_) return;
    skewX_ = deg;
    markTransformDirty();
}
void Node::setSkewY(float deg) {
    if (deg == skewY_) return;
    skewY_ = deg;
    markTransformDirty();
}
void Node::setRotation(float deg) {
    if (deg == rotation_.z) return;
    rotation_.z = deg;
    markTransformDirty();
}
void Node::setRotation3D(Vec3 deg) {
    if (deg == rotation_) return;
    rotation_ = deg;
    markTransformDirty();
}

const Mat4& Node::getNodeToParentTransform() const {
    // The short form covers a turn about z with scale and anchor; tilts and skews take the general
    // product below.
    if (!transformDirty_) return local_;
    Vec2 ap = getAnchorPointInPoints();
    bool plain2D = rotation_.x == 0 && rotation_.y == 0 && skewX_ == 0 && skewY_ == 0;
    if (plain2D) {
        // The common case written out: translate * rotate(clockwise) * scale * translate(-anchor).
        float rad = -degToRad(rotation_.z);
        float c = rotation_.z == 0 ? 1 : std::cos(rad), s = rotation_.z == 0 ? 0 : std::sin(rad);
        Mat4 m;
        m.at(0, 0) = c * scaleX_;
        m.at(1, 0) = s * scaleX_;
        m.at(0, 1) = -s * scaleY_;
        m.at(1, 1) = c * scaleY_;
        // The offset is chosen so that the anchor lands on the position. With rotation 90, scale
        // 1, anchor (10, 20) and position (100, 100), c is 0 and s is -1, the offset becomes (80,
        // 110), and (10, 20) maps to (100, 100).
        m.at(0, 3) = position_.x - (m.at(0, 0) * ap.x + m.at(0, 1) * ap.y);
        m.at(1, 3) = position_.y - (m.at(1, 0) * ap.x + m.at(1, 1) * ap.y);
        m.at(2, 3) = positionZ_;
        local_ = m;
    } else {
        // Built from the outside in, so a point goes through the factors from right to left:
        // anchor shift, scale, skew, turns about x, y and z, then position. Swapping factors
        // changes the picture. Just the z angle is negated, which makes positive z rotation
        // clockwise.
        Mat4 m = Mat4::translation(position_.x, position_.y, positionZ_);
        if (rotation_.z != 0) m = m * Mat4::rotationZ(-degToRad(rotation_.z));
        if (rotation_.y != 0) m = m * Mat4::rotationY(degToRad(rotation_.y));
        if (rotation_.x != 0) m = m * Mat4::rotationX(degToRad(rotation_.x));
        if (skewX_ != 0 || skewY_ != 0) {
            Mat4 sk;
            // Skew x moves a point sideways in proportion to its height: at 45 degrees the tangent
            // is 1 and (0, 10) goes to (10, 10).
            sk.at(0, 1) = std::tan(degToRad(skewX_));
            sk.at(1, 0) = std::tan(degToRad(skewY_));
            m = m * sk;
        }
        m = m * Mat4::scaling(scaleX_, scaleY_, 1) * Mat4::translation(-ap.x, -ap.y, 0);
        local_ = m;
    }
    transformDirty_ = false;
    return local_;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, ending with the root. The local matrices are cached
    // but this product is not, so the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    // The screen looks straight down z: a screen point is a line along z, and the point of the node it
    // shows is where that line meets the node's plane. For a node that is not tilted this is the plain
    // inverse; for a tilted one (a board turned about the horizontal axis) it keeps taps on what they hit.
    const Mat4 toNode = getWorldToNodeTransform();
    const Vec3 onScreen = toNode.transformPoint(Vec3{world.x, world.y, 0});
    const Vec3 alongZ = toNode.transformPoint(Vec3{world.x, world.y, 1}) - onScreen;
    // No step along the line is needed when the point is already on the node's plane, and none is
    // possible when the line runs parallel to it, where the division below would blow up.
    if (std::fabs(alongZ.z) < 1e-6f || std::fabs(onScreen.z) < 1e-6f) return {onScreen.x, onScreen.y};
    // Solves onScreen.z + k * alongZ.z = 0. An untilted node at z 5 gives -5 and 1, so k is 5;
    // alongZ has no x or y part there, and the point stays where it was.
    const float k = -onScreen.z / alongZ.z;
    return {onScreen.x + alongZ.x * k, onScreen.y + alongZ.y * k};
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().transformPoint(local);
}

// Gives the upright box around the four moved corners. Taking minimum and maximum keeps the size
// positive under mirroring: width 100 with scale x -1 at the origin yields x from -100 to 0.
static Rect transformRect(const Mat4& m, Size size) {
    Vec2 corners[4] = {m.transformPoint(Vec2{0, 0}), m.transformPoint(Vec2{size.width, 0}),
                       m.transformPoint(Vec2{0, size.height}),
                       m.transformPoint(Vec2{size.width, size.height})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Node::getBoundingBox() const {
    return transformRect(getNodeToParentTransform(), size_);
}
Rect Node::getBoundingBoxInWorld() const {
    return transformRect(getNodeToWorldTransform(), size_);
}

void Node::setPercentLayout(const PercentLayout& p) {
    percent_ = std::make_unique<PercentLayout>(p);
    // Without a parent there is no size to take fractions of; the values are kept and addChild
    // applies them.
    if (parent_) doLayout();
}

// Values are fractions of the parent's size: x 0.5 in a parent 960 wide gives 480. A value that is
// not set leaves that coordinate or side alone.
void Node::doLayout() {
    if (percent_ && parent_) {
        Size ps = parent_->size_;
        Vec2 pos = position_;
        if (percent_->x) pos.x = *percent_->x * ps.width;
        if (percent_->y) pos.y = *percent_->y * ps.height;
        if (pos != position_) setPosition(pos);
        Size s = size_;
        if (percent_->width) s.width = *percent_->width * ps.width;
        if (percent_->height) s.height = *percent_->height * ps.height;
        if (!(s == size_)) setContentSize(s);
    }
    // Children come after the node's own size is settled, because their fractions are taken from
    // it. Nodes without percent values still pass the call down.
    for (auto& c : children_) c->doLayout();
}

// ---------------------------------------------------------------------------------------------------------
// Appearance
// ---------------------------------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Multiplies in the opacity of the ancestors up to the first one that does not cascade, which also
// cuts off those above it. The value stays a float until the end so rounding happens once: 128
// under a cascading 128 gives 64.25, shown as 64.
uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = o * p->opacity_ / 255.0f;
    return static_cast<uint8_t>(std::lround(o));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255.0f;
        g = g * p->color_.g / 255.0f;
        b = b * p->color_.b / 255.0f;
    }
    return {static_cast<uint8_t>(std::lround(r)), static_cast<uint8_t>(std::lround(g)),
            static_cast<uint8_t>(std::lround(b))};
}

void Node::setGreyTree(bool grey, std::span<const std::string> ignore) {
    // A name on the ignore list shields the whole subtree below that node, not just the node.
    if (std::find(ignore.begin(), ignore.end(), name_) != ignore.end()) return;
    setGrey(grey);
    for (auto& c : children_) c->setGreyTree(grey, ignore);
}

void Node::setCameraMask(uint16_t mask, bool applyChildren) {
    if (mask != cameraMask_) markChanged();
    cameraMask_ = mask;
    // Children are visited even when this node's mask was already right, since theirs may differ.
    if (applyChildren)
        for (auto& c : children_) c->setCameraMask(mask, true);
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------------------

void Node::fire(NodeEvent e) {
    switch (e) {
        case NodeEvent::Enter:
            onEnter();
            break;
        case NodeEvent::EnterTransitionDidFinish:
            onEnterTransitionDidFinish();
            break;
        case NodeEvent::ExitTransitionDidStart:
            onExitTransitionDidStart();
            break;
        case NodeEvent::Exit:
            onExit();
            break;
        case NodeEvent::Cleanup:
            onCleanup();
            break;
    }
    // The virtual hook has run by now, so the handler sees what the hook did.
    if (eventHandler_) {
        auto handler = eventHandler_;  // the handler may replace itself
        handler(*this, e);
    }
}

void Node::enterTree(Director* director) {
    if (running_) return;
    // Director and running flag come first because startTimer and the two sync calls do nothing
    // useful without them.
    director_ = director;
    running_ = true;
    if (paused_ && director_) director_->getScheduler().pauseTarget(this);
    for (auto& t : timers_) startTimer(t);
    syncActionRegistration();
    syncAnimatorRegistration();
    fire(NodeEvent::Enter);
    // A handler may change the children, hence the copy. A child added during the Enter event has
    // already entered through addChild, and its second enterTree returns at once; one that was
    // removed fails the parent check. The running check ends the descent if a handler took this
    // node out.
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && running_) c->enterTree(director_);
}

void Node::enterTransitionDidFinishTree() {
    if (!running_) return;
    fire(NodeEvent::EnterTransitionDidFinish);
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->enterTransitionDidFinishTree();
}

void Node::exitTransitionDidStartTree() {
    if (!running_) return;
    fire(NodeEvent::ExitTransitionDidStart);
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->exitTransitionDidStartTree();
}

void Node::exitTree() {
    if (!running_) return;
    // Timer records are erased, not suspended, so a node that is added again has to schedule them
    // anew. Actions and animators stay in their lists and are registered again by enterTree,
    // unless cleanupTree has cleared them.
    unscheduleAll();
    fire(NodeEvent::Exit);
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->exitTree();
    // The sync calls below read this flag to decide that the node must be unlisted, and they still
    // need the director, which is therefore cleared last.
    running_ = false;
    syncActionRegistration();
    syncAnimatorRegistration();
    // A node leaving while it steps its own actions is still listed (the step defers the change, and the
    // director is forgotten below): unlist it now, or the list would keep it after it dies.
    if (actionSlot_ != SIZE_MAX && director_) director_->getActionManager().remove(this);
    // Lifts the scheduler's pause but leaves paused_ set, so enterTree applies it again if the
    // node comes back.
    if (paused_ && director_) director_->getScheduler().resumeTarget(this);
    director_ = nullptr;
}

// Strips a subtree of its actions, timers, animators and listeners, whether or not it is running.
// The Cleanup event comes after that, so its handlers find the node already emptied.
void Node::cleanupTree() {
    stopAllActions();
    unscheduleAll();
    for (auto& a : animators_) a->detached();
    animators_.clear();
    syncAnimatorRegistration();
    for (auto& l : listeners_) l->node_ = nullptr;
    listeners_.clear();
    fire(NodeEvent::Cleanup);
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->cleanupTree();
}

// ---------------------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------------------

Node::TimerId Node::schedule(ScheduleCallback callback, ScheduleSpec spec) {
    if (!callback) return 0;
    // Drop the records of counted timers that have run out.
    if (director_)
        std::erase_if(timers_, [this](const Timer& t) {
            return t.scheduled && !director_->getScheduler().isScheduled(t.scheduled);
        });
    // Pausing goes by target, so the timer has to carry this node for pause() and resume() to
    // reach it.
    spec.target = this;
    // The callback is shared between this record and the function given to the scheduler, so it
    // stays alive while it runs even if it unschedules itself and the record is erased.
    Timer t{.id = nextTimer_++,
            .callback = std::make_shared<ScheduleCallback>(std::move(callback)),
            .spec = spec};
    startTimer(t);
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

void Node::startTimer(Timer& t) {
    // Outside a running tree the record just waits with no scheduler handle, and enterTree starts
    // it.
    if (!running_ || !director_ || t.scheduled) return;
    t.scheduled = director_->getScheduler().schedule([cb = t.callback](float dt) { (*cb)(dt); }, t.spec);
}

bool Node::unschedule(TimerId id) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) return false;
    // A timer still waiting for the node to enter counts as live. The answer is false for an
    // unknown id and for a counted timer that has run out, though the latter's record is erased
    // all the same.
    bool live = !it->scheduled || (director_ && director_->getScheduler().unschedule(it->scheduled));
    timers_.erase(it);
    return live;
}

bool Node::isScheduled(TimerId id) const {
    for (auto& t : timers_)
        if (t.id == id)
            return !t.scheduled || (director_ && director_->getScheduler().isScheduled(t.scheduled));
    return false;
}

void Node::unscheduleAll() {
    if (director_)
        for (auto& t : timers_)
            if (t.scheduled) director_->getScheduler().unschedule(t.scheduled);
    timers_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Actions
// ---------------------------------------------------------------------------------------------------------

Action* Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // Clears the mark left by an earlier run, as a marked action would be skipped by the step and
    // swept out.
    raw->removed_ = false;
    actions_.push_back(std::move(action));
    raw->startWithTarget(this);
    syncActionRegistration();
    return raw;
}

void Node::stepActions(float dt) {
    // A running action changes the node as it goes, whether or not through a setter that says so.
    if (!actions_.empty()) markChanged();
    steppingActions_ = true;
    // The count is fixed up front, so an action started during the step waits for the next one. If
    // the first of three stops the second and runs a new one, the loop skips the second, ends at
    // index 2, and the sweep below leaves three.
    size_t n = actions_.size();
    for (size_t i = 0; i < n; ++i) {
        // The vector may grow while an action runs game code; the objects stay put.
        Action* a = actions_[i].get();
        if (a->removed_) continue;
        a->step(dt);
        if (!a->removed_ && a->isDone()) {
            // Marked before stop(), so a stop request made from inside it finds the action already
            // removed and does not stop it twice.
            a->removed_ = true;
            a->stop();
        }
    }
    // The flag has to drop before the sync, which returns early while it is set.
    steppingActions_ = false;
    std::erase_if(actions_, [](const ActionPtr& a) { return a->removed_; });
    syncActionRegistration();
}

void Node::stopAllActions() {
    for (auto& a : actions_) {
        if (a->removed_) continue;
        a->removed_ = true;
        a->stop();
    }
    // During a step the list must keep its entries because the loop goes by index; the marked ones
    // are erased when the step ends.
    if (!steppingActions_) actions_.clear();
    syncActionRegistration();
}

void Node::stopAction(Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [action](const ActionPtr& a) { return a.get() == action; });
    if (it == actions_.end() || (*it)->removed_) return;
    // Keeps the action alive during stop(). The erase below searches by value instead of using the
    // iterator, which stop() may have invalidated by changing the list.
    ActionPtr keep = *it;
    keep->removed_ = true;
    keep->stop();
    if (!steppingActions_) std::erase(actions_, keep);
    syncActionRegistration();
}

void Node::stopActionByTag(int tag) {
    for (auto& a : actions_)
        if (!a->removed_ && a->getTag() == tag) {
            stopAction(a.get());
            // Returning at once matters, as the erase has invalidated the loop's iterators.
            return;
        }
}

void Node::stopAllActionsByTag(int tag) {
    // Hits are collected first because stopAction erases from the list. The raw pointers are
    // merely compared there, so one whose action has gone in the meantime is not followed.
    std::vector<Action*> hits;
    for (auto& a : actions_)
        if (!a->removed_ && a->getTag() == tag) hits.push_back(a.get());
    for (Action* a : hits) stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
    for (auto& a : actions_)
        if (!a->removed_ && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](const ActionPtr& a) { return !a->removed_; }));
}

// Holds the timers, actions and animators of this node alone, not of its children. Outside a
// running tree just the flag is set, and enterTree acts on it.
void Node::pause() {
    if (paused_) return;
    paused_ = true;
    if (running_ && director_) director_->getScheduler().pauseTarget(this);
    syncActionRegistration();
    syncAnimatorRegistration();
}

void Node::resume() {
    if (!paused_) return;
    paused_ = false;
    if (running_ && director_) director_->getScheduler().resumeTarget(this);
    syncActionRegistration();
    syncAnimatorRegistration();
}

// Brings the manager's list in line with the node's state: listed while it runs unpaused with at
// least one action. A slot of SIZE_MAX means not listed, so repeated calls do no harm. During a
// step the change is put off until stepActions calls this again.
void Node::syncActionRegistration() {
    if (steppingActions_) return;
    bool want = running_ && !paused_ && director_ && !actions_.empty();
    if (want && actionSlot_ == SIZE_MAX)
        director_->getActionManager().add(this);
    else if (!want && actionSlot_ != SIZE_MAX && director_)
        director_->getActionManager().remove(this);
}

// ---------------------------------------------------------------------------------------------------------
// Animators and listeners
// ---------------------------------------------------------------------------------------------------------

void Node::addAnimator(std::shared_ptr<Animator> animator) {
    if (!animator) return;
    // An animator drives one node at a time. Adding it again to the same node takes it out first,
    // so it is never listed twice; the parameter keeps it alive meanwhile.
    if (Node* old = animator->getNode()) old->removeAnimator(animator.get());
    animator->attached(this);
    animators_.push_back(std::move(animator));
    syncAnimatorRegistration();
}

void Node::removeAnimator(const Animator* animator) {
    auto it = std::find_if(animators_.begin(), animators_.end(),
                           [animator](const std::shared_ptr<Animator>& a) { return a.get() == animator; });
    if (it == animators_.end()) return;
    (*it)->detached();
    animators_.erase(it);
    syncAnimatorRegistration();
}

void Node::syncAnimatorRegistration() {
    bool want = running_ && !paused_ && director_ && !animators_.empty();
    if (want && animatorSlot_ == SIZE_MAX)
        director_->getAnimatorManager().add(this);
    else if (!want && animatorSlot_ != SIZE_MAX && director_)
        director_->getAnimatorManager().remove(this);
}

void Node::addEventListener(std::shared_ptr<EventListener> listener) {
    if (!listener) return;
    // A listener belongs to one node, so it leaves its former one first, which also clears node_
    // and lets the next check pass.
    if (listener->node_ && listener->node_ != this) listener->node_->removeEventListener(listener.get());
    if (listener->node_ == this) return;
    listener->node_ = this;
    // Resets any fixed priority the listener had before it was tied to a node.
    listener->fixedPriority_ = 0;
    listeners_.push_back(std::move(listener));
}

void Node::removeEventListener(const EventListener* listener) {
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(),
                     [listener](const std::shared_ptr<EventListener>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    (*it)->node_ = nullptr;
    listeners_.erase(it);
}

// ---------------------------------------------------------------------------------------------------------
// Clone
// ---------------------------------------------------------------------------------------------------------

NodePtr Node::createClone() const {
    auto n = Node::create();
    copyNodeProperties(*n);
    return n;
}

// Copies the settings alone: parent, children, timers, actions, animators, listeners and the event
// handler stay behind. A new property of Node has to be added here to survive cloning.
void Node::copyNodeProperties(Node& to) const {
    to.name_ = name_;
    to.customProperty_ = customProperty_;
    to.tag_ = tag_;
    to.localZ_ = localZ_;
    to.globalZ_ = globalZ_;
    to.position_ = position_;
    to.positionZ_ = positionZ_;
    to.anchor_ = anchor_;
    to.size_ = size_;
    to.scaleX_ = scaleX_;
    to.scaleY_ = scaleY_;
    to.skewX_ = skewX_;
    to.skewY_ = skewY_;
    to.rotation_ = rotation_;
    // The fields are written past the setters, so the cached matrix has to be marked stale by
    // hand.
    to.transformDirty_ = true;
    if (percent_) to.percent_ = std::make_unique<PercentLayout>(*percent_);
    to.visible_ = visible_;
    to.opacity_ = opacity_;
    to.cascadeOpacity_ = cascadeOpacity_;
    to.color_ = color_;
    to.cascadeColor_ = cascadeColor_;
    to.grey_ = grey_;
    to.cameraMask_ = cameraMask_;
}

NodePtr Node::clone() const {
    NodePtr copy = createClone();
    // Children are visited in sorted order and get fresh arrival numbers in the copy, so those
    // with equal z order keep their sequence. The copy already has its size, which percent layouts
    // need when addChild resolves them.
    for (auto& c : children_) copy->addChild(c->clone(), c->localZ_);
    return copy;
}

}  // namespace eng
