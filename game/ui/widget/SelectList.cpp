/*
 * Runs a looping or bounded picker in which items sit in a fixed table of slots, and moving the
 * selection shifts each item to a neighbouring slot. A touch layer turns finger movement into
 * drags, steps or jumps on the list. Drags change sign_, which is minus the selected id times rate
 * when at rest, and items are drawn between two slots from its fraction; steps are queued and
 * animated one by one. order_ says which item is at which position, so an item leaving one end is
 * refilled and reused at the other. Items stay hidden and touches are refused until setSelect
 * picks an id.
 */
#include "game/ui/widget/SelectList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Actions.h"
#include "engine/ui/Widget.h"
#include "game/core/Geometry.h"
#include "game/core/ListFuncs.h"
#include "game/ui/UiCommon.h"

namespace zq {

namespace {

constexpr int kSlotActionTag = 0x7112;   // an item's slot animation
constexpr int kChildActionTag = 0x7113;  // the scale animation of an item's named child
constexpr float kScrollStart = 15;       // points before a touch scrolls
constexpr float kDragAngle = 20;         // degrees: steeper is a drag in drag mode
constexpr float kType2Travel = 50;       // points before touch type 2 steps
constexpr float kType2Seconds = 0.2f;
constexpr double kNoIntervalSpeed = 900;  // a release with no time between its last events

int sgn(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

double degrees(double rad) {
    return rad * 180 / std::numbers::pi;
}

eng::Node* childOf(eng::Node& item, const std::string& name) {
    return name.empty() ? nullptr : item.findChildByName(name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// selectTouch
// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<selectTouch> selectTouch::create() {
    return std::make_shared<selectTouch>();
}

selectTouch::selectTouch() {
    onBegan = [](TouchBase& self, const eng::Touch& t) { return static_cast<selectTouch&>(self).began(t); };
    onMoved = [](TouchBase& self, const eng::Touch& t) { static_cast<selectTouch&>(self).moved(t); };
    onEnded = [](TouchBase& self, const eng::Touch& t) { static_cast<selectTouch&>(self).ended(t); };
    // A cancelled touch does nothing.
}

// Found through the parent, so the layer has to be a direct child of the list, as onInit makes it.
SelectList* selectTouch::list() const {
    return dynamic_cast<SelectList*>(getParent());
}

bool selectTouch::began(const eng::Touch& t) {
    // The items and widgets under the layer get the same touches.
    setSwallowTouches(false);
    SelectList* l = list();
    // curId is 0 until the first setSelect and again after Clear, and isMoving marks a running
    // step or settle. Both keep a new touch from starting.
    if (!l || !isPointInNode(t.getLocation(), this) || l->isMoving || l->curId == 0) return false;
    dragSign = 0;
    l->_canDrag = false;
    l->_isMoved = false;
    isType2Use = false;
    sub = 0;
    oldClock = l->now();
    clockSub = 0;
    canMove = false;
    start = last = t.getLocation();
    return true;
}

void selectTouch::moved(const eng::Touch& t) {
    SelectList* l = list();
    if (!l) return;
    auto keep = l->shared_from_this();
    const int dir = l->params_.dir;
    // 1.
    const eng::Vec2 D = t.getLocation() - start;
    const eng::Vec2 d = t.getLocation() - last;
    // Updated before any of the early returns below, so movement made while an animation runs is
    // not replayed afterwards as one large step.
    last = t.getLocation();
    // 2.
    if (!canMove) {
        // Once a touch passes the threshold on the list's axis, canMove stays set until the next
        // touch, so going back near the start does not freeze the scroll.
        const bool x = std::fabs(D.x) > kScrollStart, y = std::fabs(D.y) > kScrollStart;
        if (dir == 1)
            canMove = x;
        else if (dir == 2)
            canMove = y;
        else if (x || y) {
            canMove = true;
            // With both axes open to scrolling no direction is left for dragging out an item, so
            // drag mode goes off, and stays off after this touch.
            l->setDragModUse(false);
        }
    }
    // 3.
    if (l->isMoving) return;
    // 4.
    if (l->_dragMod) {
        if (!canMove && std::fabs(D.y) < kScrollStart) return;
        // Decided once per touch and then kept. For a horizontal list, a total move of (20, 10)
        // makes 26.6 degrees, which is over 20 and counts as a drag; (30, 10) makes 18.4 degrees
        // and scrolls.
        if (dragSign == 0) {
            bool isDrag = false;
            if (dir == 1) {
                if (D.y == 0)
                    isDrag = false;
                else
                    isDrag = D.x == 0 || degrees(std::atan(std::fabs(D.y) / std::fabs(D.x))) > kDragAngle;
            } else {
                if (D.x == 0)
                    isDrag = false;
                else
                    isDrag = D.y == 0 || degrees(std::atan(std::fabs(D.x) / std::fabs(D.y))) > kDragAngle;
            }
            dragSign = isDrag ? 1 : 2;
        }
        if (dragSign == 1) {
            l->_canDrag = true;
            return;
        }
    }
    // 5.
    float s = 0, S = 0;
    // A positive s always leads to lower ids. That is a move to the right, or a move down, which
    // is why y is negated. With both axes open the larger component is taken.
    if (dir == 1) {
        s = d.x;
        S = D.x;
    } else if (dir == 2) {
        s = -d.y;
        S = -D.y;
    } else {
        s = std::fabs(d.x) < std::fabs(d.y) ? -d.y : d.x;
        S = std::fabs(D.x) < std::fabs(D.y) ? -D.y : D.x;
    }
    // 6.
    sub = s;
    // Time between the last two events. ended adds the time from the last event to the release,
    // and release divides the last movement by the sum.
    const double now = l->now();
    clockSub = now - oldClock;
    oldClock = now;
    // 7.
    if (!canMove) return;
    if (l->params_.touchType == 2) {
        // One step per touch. The flag takes shift's answer, so a refused shift, for example at
        // the end of the list, leaves the touch free to try again on a later event.
        if (!isType2Use && std::fabs(S) > kType2Travel) isType2Use = l->shift(sgn(S), kType2Seconds);
        return;
    }
    const float rate = l->params_.rate;
    if (std::fabs(s) >= rate) {
        // A single event of a whole slot width or more jumps instead of drawing between slots.
        // With rate 100 and s = -250 the selection goes up by floor(2.5) = 2.
        if (!l->isInEndPoint(s))
            l->setSelect(l->curId - static_cast<int>(std::floor(std::fabs(s) / rate)) * sgn(s));
        return;
    }
    l->_isMoved = true;
    l->addSignValue(s);
}

void selectTouch::ended(const eng::Touch&) {
    SelectList* l = list();
    if (!l) return;
    auto keep = l->shared_from_this();
    // 1.
    if (l->_canDrag) {
        l->_canDrag = false;
        return;
    }
    l->release(sub, (l->now() - oldClock) + clockSub);
}

// ---------------------------------------------------------------------------------------------------------
// SelectList
// ---------------------------------------------------------------------------------------------------------

std::vector<SlotInfo> SelectList::defaultSlots() {
    // Symmetric around the fourth slot, which is the largest, fully opaque and in front. The outer
    // two have opacity 0, so an item can change ends without being seen.
    return {{.pos = {-150, 10}, .z = 0, .scale = 0.3f, .opacity = 0, .rotation = 60},
            {.pos = {10, 10}, .z = 1, .scale = 0.6f, .opacity = 100, .rotation = 45},
            {.pos = {145, 30}, .z = 2, .scale = 0.8f, .opacity = 175, .rotation = 20},
            {.pos = {280, 70}, .z = 3, .scale = 1.2f, .opacity = 255, .rotation = 0},
            {.pos = {465, 30}, .z = 2, .scale = 0.8f, .opacity = 175, .rotation = 20},
            {.pos = {600, 10}, .z = 1, .scale = 0.6f, .opacity = 100, .rotation = 45},
            {.pos = {750, 10}, .z = 0, .scale = 0.3f, .opacity = 0, .rotation = 60}};
}

std::shared_ptr<SelectList> SelectList::create(const WidgetEnv& env, Params params) {
    auto l = std::make_shared<SelectList>();
    if (!l->onInit(env, std::move(params))) return nullptr;
    return l;
}

SelectList::~SelectList() = default;

bool SelectList::onInit(const WidgetEnv& env, Params params) {
    if (params.size.width <= 0 || params.size.height <= 0 || params.rate <= 0 || !params.create ||
        !params.set || params.info.empty()) {
        env.log.error(
            "SelectList: size, a rate above 0, create, set and a slot table are required; not built");
        return false;
    }
    env_ = env;
    params_ = std::move(params);
    // The table was checked to hold a slot above; clamp needs its lower bound not to exceed the
    // upper one.
    params_.sel = std::clamp(params_.sel, 1, slotCount());
    setContentSize(params_.size);
    sign_ = -params_.rate;
    setDragModUse(params_.drag);
    setTouchEnabled(true);
    // A child already named "root" is taken over as the holder of the items, and likewise "_touch"
    // below if it has the right type.
    if (eng::Node* r = getChildByName("root")) {
        root_ = r->shared_from_this();
    } else {
        root_ = eng::Widget::create();
        root_->setName("root");
        root_->setPosition(0, 0);
        addChild(root_);
    }
    if (auto* t = dynamic_cast<selectTouch*>(getChildByName("_touch"))) {
        touch_ = std::static_pointer_cast<selectTouch>(t->shared_from_this());
    } else {
        touch_ = selectTouch::create();
        touch_->setName("_touch");
        touch_->setContentSize(params_.size);
        addChild(touch_, 20);
    }
    // dataInit empties the item lists, so it has to come before the items are made.
    dataInit();
    createAllItem();
    return true;
}

// Drops the list's references but takes no node off its parent; Clear does that first. With rate
// 100 and max 5, sign_ starts at -100 for id 1 and maxSign_ is -500.
void SelectList::dataInit() {
    curId = 0;
    items_.clear();
    filled_.clear();
    order_ = Value::list({});
    actQue.clear();
    _canDrag = false;
    sign_ = -params_.rate;
    maxSign_ = -params_.rate * static_cast<float>(params_.max);
}

void SelectList::createAllItem() {
    for (int pos = 1; pos <= slotCount(); ++pos) {
        eng::Node* item = getItemByPos(pos);
        if (!item) continue;
        setItem(pos, *item);
        item->setVisible(false);
    }
}

// Without a director the clock stands at 0, so the intervals measured from it are 0 and release
// falls back on kNoIntervalSpeed.
double SelectList::now() const {
    return env_.director ? env_.director->getClock().processorSeconds() : 0;
}

// ---- Ids and items ---------------------------------------------------------------------------------------

int SelectList::getLoopId(int id) const {
    const int max = params_.max;
    if (!params_.loop || max < 1) return id;
    // The remainder keeps the sign of id, so ids at or below 0 need lifting. With max 5, 6 gives
    // 1, 0 gives 5, -1 gives 4 and -7 gives 3.
    const int r = id % max;
    if (r > 0) return r;
    return r == 0 ? max : max + r;
}

// Takes the id before wrapping. An empty list has no valid id, even in loop mode.
bool SelectList::isIdOverstep(int id) const {
    if (params_.max < 1) return true;
    return !params_.loop && (id < 1 || id > params_.max);
}

// order_ holds 1-based numbers into items_. An entry emptied by setSelect gives null.
eng::Node* SelectList::getItemAt(int pos) const {
    if (pos < 1 || pos > order_.len()) return nullptr;
    const int64_t n = order_.getInt(pos);
    return n >= 1 && n <= static_cast<int64_t>(items_.size()) ? items_[static_cast<size_t>(n - 1)].get()
                                                              : nullptr;
}

eng::Node* SelectList::getItemByPos(int pos) {
    if (eng::Node* item = getItemAt(pos)) return item;
    // Positions are made strictly one after another, so callers walk up from 1. If create fails at
    // one position, the later ones give null too.
    if (pos < 1 || pos > order_.len() + 1) return nullptr;
    eng::NodePtr made = params_.create(getIdByPos(pos));
    if (!made) {
        env_.log.error("SelectList: create gave no item");
        return nullptr;
    }
    root_->addChild(made);
    // items_ and filled_ grow together because one number indexes both, and that number is what
    // order_ stores.
    items_.push_back(made);
    filled_.emplace_back();
    order_.push(Value(static_cast<int64_t>(items_.size())));
    return made.get();
}

int SelectList::posOf(const eng::Node* item) const {
    if (!item) return 0;
    for (int pos = 1; pos <= order_.len(); ++pos)
        if (getItemAt(pos) == item) return pos;
    return 0;
}

std::optional<int> SelectList::filledId(const eng::Node& item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item) return filled_[i];
    return std::nullopt;
}

// Moves numbers within order_ and touches no node. The callers count on 1 bringing the last item
// to the front, so 1 2 3 4 becomes 4 1 2 3, and on -1 doing the reverse.
void SelectList::rotate(int n) {
    shiftArray(order_, n);
}

void SelectList::showItem(eng::Node& item, bool on) {
    item.setVisible(on);
    if (auto* w = dynamic_cast<eng::Widget*>(&item)) w->setTouchEnabled(on);
}

// The id is noted before the callback runs, so filledId already gives the new one inside it.
void SelectList::fill(eng::Node& item, int id) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item) filled_[i] = id;
    params_.set(item, id);
}

// Takes an unwrapped id. One past the end hides the item and leaves its old content in place.
void SelectList::fillFor(eng::Node& item, int id) {
    if (isIdOverstep(id)) {
        showItem(item, false);
        return;
    }
    showItem(item, true);
    fill(item, getLoopId(id));
}

// A positive direction runs towards id 1, where sign_ is -rate, and a negative one towards
// maxSign_. A looping list has no ends.
bool SelectList::isInEndPoint(float direction) const {
    if (params_.loop) return false;
    if (direction < 0) return sign_ <= maxSign_;
    return sign_ >= -params_.rate;
}

// ---- Snaps and animations --------------------------------------------------------------------------------

void SelectList::setItem(int pos, eng::Node& item) {
    if (pos < 1 || pos > slotCount()) return;
    const SlotInfo& s = params_.info[static_cast<size_t>(pos - 1)];
    // An animation still running would overwrite the values set here on the next frame.
    item.stopAllActions();
    item.setScale(s.scale);
    item.setPosition(s.pos);
    item.setOpacity(static_cast<uint8_t>(std::clamp(s.opacity, 0.0f, 255.0f)));
    item.setRotation(s.rotation);
    item.setLocalZOrder(s.z);
    if (s.childScale)
        if (eng::Node* c = childOf(item, s.child)) c->setScale(*s.childScale);
}

void SelectList::setAllItem(bool fresh) {
    for (int pos = 1; pos <= slotCount(); ++pos) {
        eng::Node* item = getItemAt(pos);
        if (!item) continue;
        setItem(pos, *item);
        if (fresh) fill(*item, pos);
    }
}

// f runs from 0 at the first slot to 1 at the second: scales 0.8 and 1.2 at 0.25 give 0.9. The z
// order is not blended, so it stays as last set.
void SelectList::drawBetween(eng::Node& item, int from, int to, float f) {
    const SlotInfo& a = params_.info[static_cast<size_t>(from - 1)];
    const SlotInfo& b = params_.info[static_cast<size_t>(to - 1)];
    item.setScale(a.scale + (b.scale - a.scale) * f);
    item.setOpacity(static_cast<uint8_t>(std::clamp(a.opacity + (b.opacity - a.opacity) * f, 0.0f, 255.0f)));
    item.setRotation(a.rotation + (b.rotation - a.rotation) * f);
    if (a.childScale && b.childScale)
        if (eng::Node* c = childOf(item, a.child))
            c->setScale(*a.childScale + (*b.childScale - *a.childScale) * f);
    eng::Vec2 p;
    // Two slots with the same x have no line y(x), so y is blended directly; the slanted case
    // reads y off the line through both points.
    if (a.pos.x == b.pos.x) {
        p = {a.pos.x, a.pos.y + (b.pos.y - a.pos.y) * f};
    } else if (a.pos.y == b.pos.y) {
        p = {a.pos.x + (b.pos.x - a.pos.x) * f, a.pos.y};
    } else {
        p.x = a.pos.x + (b.pos.x - a.pos.x) * f;
        const auto line = getLinearFun({a.pos.x, a.pos.y}, {b.pos.x, b.pos.y});
        p.y = static_cast<float>(line(p.x));
    }
    item.setPosition(p);
}

void SelectList::setItemStuteBySign() {
    const int n = slotCount();
    // p is the drag position counted in ids. With rate 100, sign_ -470 and curId 5, p is 4.7 and d
    // is 0.3, so the item at slot k is drawn 30 percent of the way to slot k + 1.
    const float p = std::fabs(sign_) / params_.rate;
    const float d = static_cast<float>(curId) - p;
    if (d == 0) {
        for (int k = 1; k <= n; ++k)
            if (eng::Node* item = getItemAt(k)) setItem(k, *item);
        return;
    }
    if (d > 0) {
        for (int k = 1; k < n; ++k)
            if (eng::Node* item = getItemAt(k)) drawBetween(*item, k, k + 1, d);
        // There is no slot after the last one to move towards, so this item rests in place.
        if (eng::Node* item = getItemAt(n)) setItem(n, *item);
        return;
    }
    for (int k = 2; k <= n; ++k)
        if (eng::Node* item = getItemAt(k)) drawBetween(*item, k, k - 1, -d);
}

void SelectList::itemRunAction(eng::Node& item, int pos, float time, std::function<void()> end) {
    if (pos < 1 || pos > slotCount()) return;
    const SlotInfo& s = params_.info[static_cast<size_t>(pos - 1)];
    // 1.
    item.stopActionByTag(kSlotActionTag);
    // 2.
    if (end) {
        // Just one item of a move carries an end callback, so the whole move shares a single
        // per-frame progress entry.
        stopProgressEntry();
        if (params_.onRefreshProgress)
            updateHandler_ = schedule([this](float) { refreshProgress(); }, {.interval = 0, .delay = 0});
    }
    // 3.
    item.setLocalZOrder(s.z);
    // 4.
    std::weak_ptr<eng::Node> weak = weak_from_this();
    const bool ends = static_cast<bool>(end);
    auto action = eng::Sequence::create(
        eng::Spawn::create(
            eng::ScaleTo::create(time, s.scale), eng::MoveTo::create(time, s.pos),
            eng::FadeTo::create(time, static_cast<uint8_t>(std::clamp(s.opacity, 0.0f, 255.0f))),
            eng::RotateTo::create(time, s.rotation)),
        eng::CallFunc::create([this, weak, ends, end = std::move(end)] {
            // The lock keeps the list alive while end runs the screen's callbacks, and tells when
            // the list is already gone.
            auto keep = weak.lock();
            if (!keep || !ends) return;
            // Stopped before end is called, because end may start the next step, and that step
            // schedules an entry of its own which has to survive.
            stopProgressEntry();
            end();
            refreshProgress();
        }));
    action->setTag(kSlotActionTag);
    item.runAction(action);
    // 5.
    if (s.childScale) {
        if (eng::Node* c = childOf(item, s.child)) {
            c->stopActionByTag(kChildActionTag);
            auto scale = eng::ScaleTo::create(time, *s.childScale);
            scale->setTag(kChildActionTag);
            c->runAction(scale);
        }
    }
}

void SelectList::stopProgressEntry() {
    if (updateHandler_) unschedule(*updateHandler_);
    updateHandler_.reset();
}

void SelectList::allItemRun() {
    // 1.
    bool inPlace = true;
    for (int k = 1; k <= slotCount() && inPlace; ++k) {
        eng::Node* item = getItemAt(k);
        if (!item || !item->isVisible()) continue;
        const SlotInfo& s = params_.info[static_cast<size_t>(k - 1)];
        // Exact comparison works because setItem writes these same slot values. If each visible
        // item matches, nothing is animated and settled is not called.
        inPlace = item->getPosition() == s.pos && item->getScaleX() == s.scale &&
                  item->getOpacity() == static_cast<uint8_t>(std::clamp(s.opacity, 0.0f, 255.0f)) &&
                  item->getRotation() == s.rotation;
    }
    if (inPlace) return;
    // 2.
    isMoving = true;
    const int n = slotCount();
    for (int k = 1; k <= n; ++k) {
        eng::Node* item = getItemAt(k);
        if (!item) continue;
        if (k < n) {
            itemRunAction(*item, k, settleTime());
            continue;
        }
        // The item at the last slot carries the end for all. The drag has already reported its
        // selection through shiftListStep, so the pending report is dropped and sign_ goes back to
        // the exact place of curId.
        itemRunAction(*item, k, settleTime(), [this] {
            isMoving = false;
            shiftListSuc = false;
            sign_ = -static_cast<float>(curId) * params_.rate;
            settled();
        });
    }
}

// ---- Steps -----------------------------------------------------------------------------------------------

bool SelectList::moveOne(int direction, float time, std::function<void()> end) {
    // One animated step: the item at the far end is snapped to the other end and refilled, then
    // the rest glide over by one slot. A positive direction selects the lower id.
    const int n = slotCount();
    if (direction > 0) {
        if (!(curId > 1 || params_.loop)) return false;
        eng::Node* reused = getItemAt(n);
        if (!reused) return false;
        setItem(1, *reused);
        // Position k shows id curId - sel + k. With 7 slots, sel 4 and curId 10 the window is 7 to
        // 13; going to 9 needs 6 at the front, which is 10 - 4. In the other direction the new id
        // is 10 - 4 + 7 + 1 = 14.
        fillFor(*reused, curId - sel());
        isMoving = true;
        for (int k = n - 1; k >= 1; --k) {
            eng::Node* item = getItemAt(k);
            if (!item) continue;
            if (k == 1) {
                itemRunAction(*item, 2, time, [this, end] {
                    curId -= 1;
                    isMoving = false;
                    if (end) end();
                });
            } else {
                itemRunAction(*item, k + 1, time);
            }
        }
        // order_ turns at once while curId changes when the animation ends. isMoving covers the
        // time in which the two disagree, and shift and the touch handlers hold back meanwhile.
        rotate(1);
    } else if (direction < 0) {
        if (!(curId < params_.max || params_.loop)) return false;
        eng::Node* reused = getItemAt(1);
        if (!reused) return false;
        setItem(n, *reused);
        fillFor(*reused, curId - sel() + n + 1);
        isMoving = true;
        for (int k = 2; k <= n; ++k) {
            eng::Node* item = getItemAt(k);
            if (!item) continue;
            if (k == n) {
                itemRunAction(*item, n - 1, time, [this, end] {
                    curId += 1;
                    isMoving = false;
                    if (end) end();
                });
            } else {
                itemRunAction(*item, k - 1, time);
            }
        }
        rotate(-1);
    } else {
        return false;
    }
    if (n < 2) {
        // A single slot has no neighbour to carry the end.
        const int step = direction > 0 ? -1 : 1;
        runAction(eng::Sequence::create(eng::Delay::create(time), eng::CallFunc::create([this, step, end] {
                                            curId += step;
                                            isMoving = false;
                                            if (end) end();
                                        })));
    }
    // Marks that the selection has changed, so onSelectItem has something to report.
    shiftListSuc = true;
    return true;
}

// Steps n ids, downward for a positive n, within time seconds in total. False means nothing was
// started: a zero count, no time given, a move already running or no room left.
bool SelectList::shift(int n, std::optional<float> time) {
    // 1.
    if (n == 0 || isMoving || !time) return false;
    // 2.
    int k = std::abs(n);
    // Without looping the count is cut at the ends: from id 2, n = 3 leaves one step. The time is
    // shared out over the remaining steps, so that one step takes all of it.
    if (!params_.loop) k = std::min(k, n > 0 ? curId - 1 : params_.max - curId);
    if (k <= 0) return false;
    // 3.
    actQue.clear();
    for (int i = 0; i < k; ++i) actQue.pushBack({sgn(static_cast<float>(n)), *time / static_cast<float>(k)});
    // 4.
    onCancelItem();
    // 5.
    moveEndCallBack();
    return true;
}

// Runs the queue: each step's end calls back here for the next, and a step that cannot start is
// skipped. The selection is reported once the queue is empty, so the ids passed on the way are
// not.
void SelectList::moveEndCallBack() {
    while (const auto* next = actQue.getFront()) {
        // Copied out because popFront removes the entry that next points to.
        const auto [dir, t] = *next;
        actQue.popFront();
        std::weak_ptr<eng::Node> weak = weak_from_this();
        if (moveOne(dir, t, [this, weak] {
                if (weak.lock()) moveEndCallBack();
            }))
            return;
    }
    onSelectItem(getLoopId(curId));
    settled();
}

// With sel 4, an item at position 6 gives shift(-2), two ids up. An unknown item counts as the
// selected one, so nothing moves and the answer is false.
bool SelectList::moveToItem(const eng::Node* item, std::optional<float> time) {
    const int k = posOf(item);
    return shift(sel() - (k ? k : sel()), time);
}

bool SelectList::shiftList(int direction, bool isSet) {
    // 1.
    const int dir = direction > 0 ? 1 : -1;
    const int newId = curId - dir;
    if (params_.loop && (newId < 1 || newId > params_.max)) return false;
    shiftListStep(dir, newId, isSet);
    return true;
}

// The unanimated counterpart of moveOne, used while dragging: items and curId change at once and
// both callbacks fire here, cancel before the change and select after it. Unless isSet is given,
// placing the other items is left to the caller.
void SelectList::shiftListStep(int dir, int newId, bool isSet) {
    // 2.
    onCancelItem();
    // 3.
    const int n = slotCount();
    if (dir < 0) {
        if (eng::Node* reused = getItemAt(1)) {
            fillFor(*reused, curId - sel() + n + 1);
            setItem(n, *reused);
        }
        rotate(-1);
    } else {
        if (eng::Node* reused = getItemAt(n)) {
            fillFor(*reused, curId - sel());
            setItem(1, *reused);
        }
        rotate(1);
    }
    if (isSet) setAllItem(false);
    // 4.
    curId = newId;
    if (params_.onSelect)
        if (eng::Node* item = getSelectItem()) params_.onSelect(*item, getLoopId(curId));
    shiftListSuc = true;
}

void SelectList::addSignValue(float add) {
    dragUpdate(add, true);
}

// Adds a movement to sign_ and redraws. The movement is limited to one slot width, so the rounded
// id changes by at most one per call and a single shiftList is enough. The lower bound is never
// above -rate, which keeps the clamp valid for an empty list.
void SelectList::dragUpdate(float add, bool report) {
    // 1.
    if (isInEndPoint(add)) return;
    // 2.
    add = std::clamp(add, -params_.rate, params_.rate);
    // 3.
    sign_ = std::clamp(sign_ + add, std::min(maxSign_, -params_.rate), -params_.rate);
    // 4.
    const int cur = static_cast<int>(std::floor(std::fabs(sign_) / params_.rate + 0.5f));
    // The id changes halfway between slots. With rate 100, going from -440 to -460 rounds to 5 and
    // curId 4 steps up. An item drawn 0.6 of the way from slot k to k - 1 is then drawn 0.4 of the
    // way from k - 1 back to k, the same place, so the switch does not show.
    if (cur != curId) shiftList(curId - cur, false);
    // 5.
    setItemStuteBySign();
    if (report) refreshProgress();
}

void SelectList::release(float lastMove, double interval) {
    const int type = params_.touchType;
    if (type == 3) {
        allItemRun();
        return;
    }
    if (type != 1 || lastMove == 0) return;
    const double speed = interval == 0 ? kNoIntervalSpeed : std::fabs(lastMove) / interval;
    if (speed > kFlingStepSpeed) {
        // Up to three steps at 0.1 s each, so a longer fling takes more time at the same pace. If
        // shift refuses, the list settles on the current id below.
        const int count = std::min(3, static_cast<int>(std::floor(speed / kFlingStepSpeed)));
        if (shift(count * sgn(lastMove), 0.1f * static_cast<float>(count))) return;
    }
    allItemRun();
}

// ---- Jump and selection ----------------------------------------------------------------------------------

void SelectList::setSelect(int id) {
    // The callbacks called on the way may release the last outside reference to the list.
    auto keep = shared_from_this();
    // 1.
    if (id < 1) return;
    if (params_.max < 1) {
        // An empty list: nothing to select, every item hidden.
        isMoving = false;
        curId = 0;
        for (int pos = 1; pos <= slotCount(); ++pos)
            if (eng::Node* item = getItemByPos(pos)) item->stopAllActions(), showItem(*item, false);
        stopProgressEntry();
        return;
    }
    // Ids above the count select the last entry, while those below 1 were ignored.
    id = std::min(id, params_.max);
    // 2.
    isMoving = false;
    // Reports the old selection, so it has to come before curId is overwritten.
    onCancelItem();
    curId = id;
    // 3.
    for (int pos = 1; pos <= slotCount(); ++pos) {
        eng::Node* item = getItemByPos(pos);
        if (!item) continue;
        // A stopped animation never reaches its end callback, which is why isMoving was cleared by
        // hand above.
        item->stopAllActions();
        const int slotId = getIdByPos(pos);
        // For id 1 with sel 4, positions 1 to 3 stand for ids -2, -1 and 0. A bounded list hides
        // them; a looping one with 10 entries fills them with 8, 9 and 10.
        if (isIdOverstep(slotId)) {
            showItem(*item, false);
            continue;
        }
        fill(*item, getLoopId(slotId));
        showItem(*item, true);
        setItem(pos, *item);
    }
    // 4.
    while (order_.len() > slotCount()) {
        eng::Node* extra = getItemAt(static_cast<int>(order_.len()));
        order_.erase(order_.len());
        if (!extra) continue;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() != extra) continue;
            root_->removeChild(extra);
            // The entry is emptied rather than erased, since erasing would shift the numbers that
            // order_ keeps for the items after it.
            items_[i].reset();
        }
    }
    // 5.
    shiftListSuc = true;
    onSelectItem(id);
    // 6.
    stopProgressEntry();
}

// After a looping step curId may be 0 or max + 1, and callers pass the wrapped id to bring it back
// into range. sign_ follows it, so the next drag starts from this slot.
void SelectList::onSelectItem(int id) {
    curId = id;
    if (shiftListSuc && params_.onSelect) {
        // Cleared before the callback, so a call made from inside it does not report the same
        // change again.
        shiftListSuc = false;
        if (eng::Node* item = getSelectItem()) params_.onSelect(*item, getLoopId(curId));
    }
    sign_ = -static_cast<float>(curId) * params_.rate;
}

void SelectList::onCancelItem() {
    if (curId == 0 || !params_.onCancel) return;
    if (eng::Node* item = getSelectItem()) params_.onCancel(*item, getLoopId(curId));
}

// Moves the drag limit along with the count. curId and the items shown stay as they are until the
// next setSelect.
void SelectList::setMax(int count) {
    params_.max = count;
    maxSign_ = -params_.rate * static_cast<float>(count);
}

void SelectList::setTouchUse(bool on) {
    if (touch_) touch_->setTouchUse(on);
}

// Turning the mode off also ends a drag in progress.
void SelectList::setDragModUse(bool on) {
    _dragMod = on;
    if (!on) _canDrag = false;
}

void SelectList::refreshProgress() {
    if (!params_.onRefreshProgress) return;
    constexpr int kFollowed = 5;
    // Ids at the first and last slot. With 7 slots and sel 4, curId 9 shows 6 to 12, so id 5 has
    // gone by and 0 is reported; curId 1 shows -2 to 4, so it is still to come and 100 is
    // reported.
    const int first = curId - sel() + 1, last = curId - sel() + slotCount();
    if (kFollowed < first) {
        params_.onRefreshProgress(0);
        return;
    }
    if (kFollowed > last) {
        params_.onRefreshProgress(100);
        return;
    }
    // Slot of the followed id: with sel 4 and curId 4 it is 5. Its world x, held within the design
    // width, becomes a percentage.
    eng::Node* item = getItemAt(sel() + kFollowed - curId);
    if (!item || !item->getParent()) return;
    const float x =
        std::clamp(item->getParent()->convertToWorldSpace(item->getPosition()).x, 0.0f, kDesignWidth);
    params_.onRefreshProgress(x / kDesignWidth * 100);
}

// Nodes leave the root before dataInit drops the references to them. Afterwards touches are
// refused, and the next setSelect makes new items through getItemByPos.
void SelectList::Clear() {
    for (const eng::NodePtr& item : items_)
        if (item) root_->removeChild(item.get());
    stopProgressEntry();
    dataInit();
}

}  // namespace zq
