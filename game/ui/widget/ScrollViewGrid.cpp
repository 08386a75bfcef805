/*
 * Lays out a scroll view's entries in wrapping rows or columns, reusing hidden nodes from a pool.
 * refresh() clears the records and sends entries through build, buildStep and onOne, which measure
 * each new entry at a running cursor and store its place in a record; refreshEnd() then settles
 * size and direction. Load mode 0 builds the whole range, mode 1 a first part with the rest
 * following by timer or scrolling, mode 2 a window that scrolling moves. Entry indices are
 * 1-based, and init() must run first. Callbacks may re-enter, so many methods hold a reference to
 * themselves and builds are numbered.
 */
#include "game/ui/widget/ScrollViewGrid.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Actions.h"
#include "game/core/ListFuncs.h"

namespace zq {

namespace {

// kTrailing and kLeading name a side of the view for isOverStepArea; kForward and kBackward name a
// scroll direction. The values overlap, so don't swap them: scrolling forward frees entries on the
// leading side and adds them on the trailing one.
constexpr int kTrailing = -1;
constexpr int kLeading = 1;
constexpr int kForward = 1;
constexpr int kBackward = -1;
constexpr std::string_view kSvNode = "svNode";

}  // namespace

// Silences the view's listener for a scope (nested scopes count).
class ScrollViewGrid::Silence {
public:
    // A counter rather than a flag, so that when refreshEnd() runs inside clear(), leaving the
    // inner scope does not switch the listener back on for the rest of the outer one.
    explicit Silence(ScrollViewGrid& s) : s_(s) { ++s_.silent_; }
    ~Silence() { --s_.silent_; }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    ScrollViewGrid& s_;
};

ScrollViewGrid& ScrollViewGrid::extend(eng::ScrollView& view) {
    return attachComponent<ScrollViewGrid>(view);
}

// The pending timer would otherwise stay scheduled after the component is gone.
ScrollViewGrid::~ScrollViewGrid() {
    if (once_ && continuation_ != 0) once_->cancel(continuation_);
}

// ---------------------------------------------------------------------------------------------------------
// Slots and records
// ---------------------------------------------------------------------------------------------------------

ScrollViewGrid::ItemInfo* ScrollViewGrid::info(int i) {
    // Null covers both an index out of range and an entry never placed. The pointer goes into
    // itemInfo_, so a resize of that vector ends its validity; onOne looks the record up again
    // after storing one.
    if (i < 1 || static_cast<size_t>(i) > itemInfo_.size() || !itemInfo_[static_cast<size_t>(i) - 1])
        return nullptr;
    return &*itemInfo_[static_cast<size_t>(i) - 1];
}

const ScrollViewGrid::ItemInfo* ScrollViewGrid::info(int i) const {
    return const_cast<ScrollViewGrid*>(this)->info(i);
}

// Needs i >= 1. Grows the list with empty slots when required: slot(5) on three entries leaves 4
// and 5 empty. The reference is good only until itemList_ changes size.
eng::NodePtr& ScrollViewGrid::slot(int i) {
    if (static_cast<size_t>(i) > itemList_.size()) itemList_.resize(static_cast<size_t>(i));
    return itemList_[static_cast<size_t>(i) - 1];
}

eng::NodePtr ScrollViewGrid::slotItem(int i) const {
    if (i < 1 || static_cast<size_t>(i) > itemList_.size()) return nullptr;
    return itemList_[static_cast<size_t>(i) - 1];
}

std::optional<eng::Vec2> ScrollViewGrid::recordPos(int i) const {
    const ItemInfo* r = info(i);
    return r ? std::optional<eng::Vec2>(r->pos) : std::nullopt;
}

size_t ScrollViewGrid::loadedCount() const {
    return static_cast<size_t>(
        std::count_if(itemList_.begin(), itemList_.end(), [](const auto& n) { return n != nullptr; }));
}

// Three states count as building: a sliced pass still running, a mode 1 continuation on the timer,
// and a continuation whose timer fired while the pass was running and that now waits for its end
// step.
bool ScrollViewGrid::isBuilding() const {
    return (pass_ && !pass_->isStop()) || continuation_ != 0 || continuationWaiting_;
}

// ---------------------------------------------------------------------------------------------------------
// init and settings
// ---------------------------------------------------------------------------------------------------------

void ScrollViewGrid::init(const WidgetEnv& env, Settings settings) {
    eng::ScrollView* v = view();
    if (!v) return;
    env_ = env;
    if (env_.director && !once_) once_ = std::make_unique<EngineOnceScheduler>(env_.director->getScheduler());
    if (!settings.create || !settings.set)
        env_.log.error("grid scroll view " + v->getName() +
                       ": no create or set callback; nothing will be built");
    // A layer left by an earlier init() or already in the view under this name is taken over, so
    // repeated calls do not stack layers.
    if (eng::Node* existing = v->getChildByName(kSvNode)) {
        svNode_ = existing->shared_from_this();
    } else {
        svNode_ = eng::Layout::create(v->contextPtr());
        v->addChild(svNode_, 0, std::string(kSvNode));
    }
    v->setScrollBarEnabled(false);
    settings_ = std::move(settings);
    setParams(settings_.pos);
    // Noted here because refresh() sets the view's own direction to None while modes 1 and 2
    // build, and refreshEnd() has to put it back.
    dir_ = v->getDirection() == eng::ScrollDirection::Horizontal ? 2 : 1;
    // Each init() returns to mode 0, so setLoadMode() has to be called after it.
    loadMode_ = 0;
    totlecnt_ = 0;
    // The listener holds a weak reference: the view's callback must not keep the component alive,
    // and an event arriving after its end is ignored.
    std::weak_ptr<eng::Node> weak = shared_from_this();
    v->addEventListener([weak](eng::ScrollView& sender, eng::ScrollViewEvent event) {
        if (auto self = std::static_pointer_cast<ScrollViewGrid>(weak.lock()))
            self->recScrollEvent(sender, event);
    });
    // Comes last because it needs svNode_ and the paddings that setParams has just stored.
    clear();
}

// Entries that already have a record keep their coordinates; new spacing applies to entries
// measured from now on and to the next size calculation.
void ScrollViewGrid::setParams(const PosParams& ps) {
    pos_ = ps;
}

// 0 builds all requested entries. 1 builds until well past the trailing edge and places the rest
// later. 2 keeps a window of loaded entries and recycles behind it. Any other value counts as 0.
void ScrollViewGrid::setLoadMode(int mode) {
    loadMode_ = mode == 1 || mode == 2 ? mode : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Reset, clear
// ---------------------------------------------------------------------------------------------------------

void ScrollViewGrid::initPosParam() {
    curX_ = pos_.left;
    curY_ = pos_.top;
    tempX_ = tempY_ = 0;
    rowCount_ = 0;
    curSize_ = {};
    scrollPos_ = {};
    first_ = last_ = 0;
    addSize_.reset();
    itemInfo_.clear();
}

void ScrollViewGrid::initData() {
    itemList_.clear();
    itemPool_.clear();
    bgList_.clear();
    bgPool_.clear();
    initPosParam();
    setScrollSize();
}

// Drops the nodes without calling the hide callback, unlike removeAll(). Stopping a pass can run
// its end step, and with it the caller's callback, so this happens before the state is reset;
// anything that step laid out is then wiped as well.
void ScrollViewGrid::clear() {
    if (!view() || !svNode_) return;
    auto keep = shared_from_this();
    Silence quiet(*this);
    setInnerToFirst();
    stopDelay();
    initPosParam();
    initData();
    svNode_->removeAllChildren(true);
}

// Like clear(), but the old layer is swapped for a fresh one, so the cost of destroying many nodes
// is spread over frames while the view can be filled again straight away.
void ScrollViewGrid::delayClear() {
    eng::ScrollView* v = view();
    if (!v || !svNode_) return;
    auto keep = shared_from_this();
    Silence quiet(*this);
    setInnerToFirst();
    stopDelay();
    initPosParam();
    initData();
    eng::NodePtr old = svNode_;
    v->removeChild(old.get(), false);
    destroyLater(old);
    svNode_ = eng::Layout::create(v->contextPtr());
    v->addChild(svNode_, 0, std::string(kSvNode));
    setSvNodePos();
}

void ScrollViewGrid::destroyLater(eng::NodePtr node) {
    // Detached at once; its children go one a frame, the node with the last of them.
    std::erase_if(removals_, [](const auto& r) { return r->isStop(); });
    // Without a scheduler nothing holds the node here, and it goes when the caller's reference
    // does.
    if (!once_ || !env_.director) return;
    const int64_t count = static_cast<int64_t>(node->getChildrenCount());
    // The list entry keeps the iteration running, and both lambdas own the node until it is empty.
    // Finished iterations are swept out at the next call.
    removals_.push_back(DelayIter::create(
        *once_, env_.director->getClock(), count,
        [node](int64_t) {
            if (!node->getChildren().empty()) node->removeChild(node->getChildren().back().get(), true);
            return false;
        },
        [node] { node->removeAllChildren(true); }, 0, 0));
}

// Gathers the items first so that the hide callback hears of each loaded entry that has a record.
// This must precede initPosParam(), since gathering looks up rows in the records.
void ScrollViewGrid::removeAll() {
    if (!view() || !svNode_) return;
    auto keep = shared_from_this();
    stopDelay();
    gatherAllItem();
    setInnerToFirst();
    initPosParam();
    initData();
    svNode_->removeAllChildren(true);
}

void ScrollViewGrid::stopDelay() {
    auto keep = shared_from_this();
    // Cleared before the pass is stopped: the pass's end step looks at this flag and would
    // otherwise run the very continuation being cancelled.
    continuationWaiting_ = false;
    if (continuation_ != 0) {
        if (once_) once_->cancel(continuation_);
        continuation_ = 0;
    }
    // Stopping runs the pass's end step at once when it had not run.
    if (auto pass = std::move(pass_)) pass->stop();
}

void ScrollViewGrid::setInnerToFirst() {
    eng::ScrollView* v = view();
    if (!v) return;
    // Running actions and the glide are stopped first, or they would go on moving the container
    // away from the start. The container's y counts from the bottom, so the top is view height
    // minus inner height: 600 - 1500 = -900.
    v->getInnerContainer()->stopAllActions();
    v->stopAutoScroll();
    v->setInnerContainerPosition({0, v->getContentSize().height - v->getInnerContainerSize().height});
}

// ---------------------------------------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------------------------------------

void ScrollViewGrid::setInnerSize(eng::Size size) {
    eng::ScrollView* v = view();
    if (!v) return;
    const eng::Size viewSize = v->getContentSize();
    const eng::Size s{std::max(size.width, viewSize.width), std::max(size.height, viewSize.height)};
    const eng::Vec2 old = v->getInnerContainerPosition();
    const float oldHeight = v->getInnerContainerSize().height;
    v->setInnerContainerSize(s);
    if (v->getDirection() == eng::ScrollDirection::Horizontal) {
        v->setInnerContainerPosition(old);
    } else {
        // The top of the content stays where it was on screen.
        v->setInnerContainerPosition({0, old.y - (s.height - oldHeight)});
    }
    setSvNodePos();
}

void ScrollViewGrid::addInnerSize(eng::Size size) {
    eng::ScrollView* v = view();
    if (!v || !svNode_) return;
    const eng::Size in = v->getInnerContainerSize();
    setInnerSize({in.width + size.width, in.height + size.height});
    svNode_->setPosition(svNode_->getPosition() + eng::Vec2{size.width, size.height});
}

// Turns the cursor into the content size. After a full row the cursor already includes a gap for a
// row that does not exist, and a temp of 0 marks that case, so the gap is taken off again. Three
// rows of 100 with TB 10 and top and bottom 5: curY_ is 335, and 335 + 5 - 10 = 330. The negative
// temp left behind does not disturb getNextPos, which takes the larger of it and the item's
// extent.
void ScrollViewGrid::setScrollSize() {
    if (tempX_ == 0) tempX_ = -pos_.LR;
    if (tempY_ == 0) tempY_ = -pos_.TB;
    float width = curX_ + pos_.right + tempX_;
    float height = curY_ + pos_.bottom + tempY_;
    if (addSize_) {
        if (vertical()) {
            height += addSize_->add;
        } else {
            width += addSize_->add;
        }
    }
    setInnerSize({width, height});
}

// Entries have negative y, so the layer's origin sits at the top of the inner container. With
// isCenter, content shorter than the container is moved to the middle: height 600 and extent 400
// give y = 500, leaving 100 free above and below.
void ScrollViewGrid::setSvNodePos() {
    eng::ScrollView* v = view();
    if (!v || !svNode_) return;
    const eng::Size in = v->getInnerContainerSize();
    if (settings_.isCenter) {
        const float extentW = curX_ + pos_.right + (tempX_ == 0 ? -pos_.LR : tempX_);
        const float extentH = curY_ + pos_.bottom + (tempY_ == 0 ? -pos_.TB : tempY_);
        if (vertical() && extentH < in.height) {
            svNode_->setPosition(0, in.height - (in.height - extentH) / 2);
            return;
        }
        if (!vertical() && extentW < in.width) {
            svNode_->setPosition((in.width - extentW) / 2, in.height);
            return;
        }
    }
    svNode_->setPosition(0, in.height);
}

// Estimates the content size as if each entry had size "one". The last entry of a line needs no
// gap, hence the added LR: width 320, paddings 10, LR 10 and entries of 90 give (320 - 20 + 10) /
// 100, so 3 columns, and 7 entries need 3 rows. At least one row and one column are counted, even
// for an empty list.
eng::Size ScrollViewGrid::getSizeByCount(int count, eng::Size one) const {
    eng::ScrollView* v = view();
    const eng::Size s = v ? v->getContentSize() : eng::Size{};
    const PosParams& p = pos_;
    if (vertical()) {
        const float across = one.width + p.LR;
        int columns =
            across > 0 ? static_cast<int>(std::floor((s.width - p.left - p.right + p.LR) / across)) : 1;
        columns = std::max(columns, 1);
        const int rows = std::max((count + columns - 1) / columns, 1);
        return {s.width, p.top + static_cast<float>(rows) * one.height + static_cast<float>(rows - 1) * p.TB +
                             p.bottom};
    }
    const float along = one.height + p.TB;
    int rows = along > 0 ? static_cast<int>(std::floor((s.height - p.top - p.bottom + p.TB) / along)) : 1;
    rows = std::max(rows, 1);
    const int columns = std::max((count + rows - 1) / rows, 1);
    return {
        p.left + static_cast<float>(columns) * one.width + static_cast<float>(columns - 1) * p.LR + p.right,
        s.height};
}

// Whole entries of oneSize that fit in one view, at least one each way. With 3 across and 4 down
// the result is 12. It uses the view's size, not the inner container's.
int ScrollViewGrid::getCountBySize() const {
    eng::ScrollView* v = view();
    if (!v) return 1;
    const eng::Size s = v->getContentSize();
    const eng::Size one = settings_.oneSize;
    const PosParams& p = pos_;
    auto fit = [](float room, float unit) {
        return unit > 0 ? std::max(static_cast<int>(std::floor(room / unit)), 1) : 1;
    };
    return fit(s.width - p.left - p.right + p.LR, one.width + p.LR) *
           fit(s.height - p.top - p.bottom + p.TB, one.height + p.TB);
}

// ---------------------------------------------------------------------------------------------------------
// Placing
// ---------------------------------------------------------------------------------------------------------

ScrollViewGrid::Placed ScrollViewGrid::getOrCreateItem(int i) {
    Placed out;
    if (eng::NodePtr loaded = slotItem(i)) {
        out.item = loaded;
    } else if (!itemPool_.empty()) {
        out.item = itemPool_.back();
        itemPool_.pop_back();
    } else if (settings_.create) {
        out.item = settings_.create(i);
        if (out.item) {
            // A node the callback attached elsewhere is moved without cleanup, so its actions and
            // callbacks survive the change of parent.
            if (out.item->getParent() != svNode_.get()) {
                if (out.item->getParent()) out.item->removeFromParent(false);
                svNode_->addChild(out.item, kItemZ);
            }
            out.created = true;
        }
    }
    if (!out.item) return out;
    out.item->setVisible(true);
    slot(i) = out.item;
    return out;
}

// Same order as for items: the row's own, the pool, then the callback. Rows count from 1. The
// top-left anchor is set once at creation and stays with the node through the pool.
eng::NodePtr ScrollViewGrid::getOrCreateBgItem(int row) {
    if (static_cast<size_t>(row) <= bgList_.size() && bgList_[static_cast<size_t>(row) - 1])
        return bgList_[static_cast<size_t>(row) - 1];
    eng::NodePtr bg;
    if (!bgPool_.empty()) {
        bg = bgPool_.back();
        bgPool_.pop_back();
    } else if (settings_.createBg) {
        bg = settings_.createBg(row);
        if (bg) {
            bg->setAnchorPoint({0, 1});
            if (bg->getParent() != svNode_.get()) {
                if (bg->getParent()) bg->removeFromParent(false);
                svNode_->addChild(bg);
            }
        }
    }
    if (!bg) return nullptr;
    if (static_cast<size_t>(row) > bgList_.size()) bgList_.resize(static_cast<size_t>(row));
    bgList_[static_cast<size_t>(row) - 1] = bg;
    return bg;
}

// Converts the top-left cursor, y down, into a node position, y up, for whatever anchor the item
// has. Cursor (10, 20), size 100 x 50 and a centred anchor give (60, -45).
eng::Vec2 ScrollViewGrid::getItemPosByInfo(const eng::Node& item, float curX, float curY, eng::Size size) {
    const eng::Vec2 a = item.getAnchorPoint();
    return {curX + a.x * size.width, -curY - (1 - a.y) * size.height};
}

// Moves the cursor past an item of this size and tells whether that item began a row (a column
// when horizontal). It wraps when another item of the same size would not fit: inner width 320,
// left 10, LR 10 and width 90 move curX_ through 110 and 210 to 310, and 310 + 90 > 320 wraps
// after the third. The next row starts below the tallest item of this one.
bool ScrollViewGrid::getNextPos(eng::Size size) {
    eng::ScrollView* v = view();
    const eng::Size in = v ? v->getInnerContainerSize() : eng::Size{};
    bool beginsRow = false;
    if (vertical()) {
        beginsRow = curX_ == pos_.left;
        curX_ += size.width + pos_.LR;
        tempY_ = std::max(tempY_, size.height);
        if (curX_ + size.width > in.width) {
            curX_ = pos_.left;
            curY_ += tempY_ + pos_.TB;
            tempY_ = 0;
        }
    } else {
        beginsRow = curY_ == pos_.top;
        curY_ += size.height + pos_.TB;
        tempX_ = std::max(tempX_, size.width);
        if (curY_ + size.height > in.height) {
            curY_ = pos_.top;
            curX_ += tempX_ + pos_.LR;
            tempX_ = 0;
        }
    }
    return beginsRow;
}

std::pair<eng::Vec2, std::optional<eng::Vec2>> ScrollViewGrid::setItemPos(eng::Node& item, bool isNewLine) {
    const eng::Size c = item.getContentSize();
    // Measured with the item's scale, which the set callback may have changed after onOne reset it
    // to 1.
    const eng::Size size{c.width * item.getScaleX(), c.height * item.getScaleY()};
    curSize_ = size;
    // The set callback asked for a new line: the current row is closed early and the item goes to
    // the start of the next.
    if (isNewLine) {
        if (vertical()) {
            curX_ = pos_.left;
            curY_ += tempY_ + pos_.TB;
            tempY_ = 0;
        } else {
            curY_ = pos_.top;
            curX_ += tempX_ + pos_.LR;
            tempX_ = 0;
        }
    }
    const eng::Vec2 pos = getItemPosByInfo(item, curX_, curY_, size);
    std::optional<eng::Vec2> bgPos;
    // The first item of a row raises the row number and is the one whose record carries a
    // background position, so each row gets one background.
    if (getNextPos(size)) {
        ++rowCount_;
        if (settings_.createBg) bgPos = eng::Vec2{curX_ + pos_.bgOff.x, -curY_ + pos_.bgOff.y};
    }
    return {pos, bgPos};
}

ScrollViewGrid::Placed ScrollViewGrid::onOne(int i, bool isSet, bool isAction) {
    Placed placed = getOrCreateItem(i);
    if (!placed.item) return placed;
    eng::Node& item = *placed.item;
    // A reused node may still be moving or half scaled in from its last use. This comes before the
    // set callback, so whatever scale that gives the item is kept for measuring.
    item.stopAllActions();
    item.setScale(1);
    bool isNewLine = false;
    if ((placed.created || isSet) && settings_.set) isNewLine = settings_.set(item, i);
    // An entry with a record keeps its place and leaves the cursor alone; a new one is measured
    // after set has run, since its content decides its size. New entries must therefore arrive in
    // index order.
    if (!info(i)) {
        // The cursor is saved as it stands before the item moves it. relayoutFrom restores these
        // values to lay out again from this entry.
        ItemInfo record{.curX = curX_,
                        .curY = curY_,
                        .tempX = tempX_,
                        .tempY = tempY_,
                        .rowBefore = rowCount_,
                        .pos = {},
                        .row = 0,
                        .index = i,
                        .bgPos = std::nullopt};
        auto [pos, bgPos] = setItemPos(item, isNewLine);
        record.pos = pos;
        record.row = rowCount_;
        record.index = i;
        record.bgPos = bgPos;
        if (static_cast<size_t>(i) > itemInfo_.size()) itemInfo_.resize(static_cast<size_t>(i));
        itemInfo_[static_cast<size_t>(i) - 1] = record;
    }
    refOnePos(i, isAction);
    const ItemInfo* r = info(i);
    if (r && r->bgPos) {
        if (eng::NodePtr bg = getOrCreateBgItem(r->row)) {
            bg->setVisible(true);
            bg->setPosition(*r->bgPos);
            refOneBgPos(i);
        }
    }
    return placed;
}

// Brings a known entry back to its recorded place without measuring it again, so the new-line
// answer of set is ignored here. An entry without a record goes through onOne, which lays it out
// at the cursor.
void ScrollViewGrid::placeFromRecord(int i) {
    const ItemInfo* r = info(i);
    if (!r) {
        onOne(i, true, false);
        return;
    }
    Placed placed = getOrCreateItem(i);
    if (!placed.item) return;
    placed.item->setPosition(r->pos);
    if (settings_.set) settings_.set(*placed.item, i);
    refOnePos(i, false);
    if (r->bgPos) {
        if (eng::NodePtr bg = getOrCreateBgItem(r->row)) {
            bg->setVisible(true);
            bg->setPosition(*r->bgPos);
            refOneBgPos(i);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Positions and the expanded row
// ---------------------------------------------------------------------------------------------------------

eng::Vec2 ScrollViewGrid::shifted(const ItemInfo& r, eng::Vec2 p) const {
    if (addSize_ && r.row > addSize_->row) {
        if (vertical()) {
            p.y -= addSize_->add;
        } else {
            p.x += addSize_->add;
        }
    }
    return p;
}

void ScrollViewGrid::refOnePos(int i, bool isAction) {
    const ItemInfo* r = info(i);
    eng::NodePtr item = slotItem(i);
    if (!r || !item) return;
    const eng::Vec2 target = shifted(*r, r->pos);
    if (item->getPosition() == target) return;
    item->stopAllActions();
    // Stopping the actions may cut off a scale-in begun by buildStep, which would leave the item
    // small.
    item->setScale(1);
    if (isAction) {
        item->runAction(eng::MoveTo::create(0.2f, target));
    } else {
        item->setPosition(target);
    }
}

void ScrollViewGrid::refOneBgPos(int i, bool isAction) {
    const ItemInfo* r = info(i);
    if (!r || !r->bgPos || r->row < 1 || static_cast<size_t>(r->row) > bgList_.size()) return;
    eng::NodePtr bg = bgList_[static_cast<size_t>(r->row) - 1];
    if (!bg) return;
    const eng::Vec2 target = shifted(*r, *r->bgPos);
    if (bg->getPosition() == target) return;
    bg->stopAllActions();
    if (isAction) {
        bg->runAction(eng::MoveTo::create(0.2f, target));
    } else {
        bg->setPosition(target);
    }
}

// Moves just the loaded entries to their current targets; others get the shift when they are
// placed. Before the first refresh first_ is 0 and the loop does nothing.
void ScrollViewGrid::refreshPos(bool isAction) {
    int lastRow = 0;
    for (int i = first_; i >= 1 && i <= last_; ++i) {
        refOnePos(i, isAction);
        const ItemInfo* r = info(i);
        if (settings_.createBg && r && r->row != lastRow) {
            refOneBgPos(i, isAction);
            lastRow = r->row;
        }
    }
}

// Records the extra size for the entry's whole row, replacing any earlier expanded row; no value
// collapses it. Nothing moves yet: refreshPos() moves the loaded entries and setScrollSize() takes
// the size into account.
void ScrollViewGrid::setItemAddSize(int i, std::optional<float> add) {
    if (!add) {
        addSize_.reset();
        return;
    }
    const ItemInfo* r = info(i);
    if (!r) {
        env_.log.debug("grid scroll view: entry " + std::to_string(i) + " has no place yet; no expanded row");
        return;
    }
    addSize_ = AddSize{.row = r->row, .add = *add};
}

// ---------------------------------------------------------------------------------------------------------
// Recycling
// ---------------------------------------------------------------------------------------------------------

bool ScrollViewGrid::isOverStepArea(const eng::Node& item, int side, float n) const {
    eng::ScrollView* v = view();
    if (!v) return false;
    const eng::Vec2 at = item.convertToWorldSpace({0, 0});
    const eng::Vec2 origin = v->convertToWorldSpace({0, 0});
    const eng::Size s = v->getContentSize();
    const eng::Size one = settings_.oneSize;
    if (vertical()) {
        return side == kTrailing ? at.y < origin.y - n * one.height
                                 : at.y > origin.y + s.height + n * one.height;
    }
    return side == kTrailing ? at.x > origin.x + s.width + n * one.width : at.x < origin.x - n * one.width;
}

// The node is hidden but stays a child of the layer, ready for reuse. An empty or unknown row is
// skipped, so calling this for several items of one row does no harm.
void ScrollViewGrid::recycleBg(int row) {
    if (row < 1 || static_cast<size_t>(row) > bgList_.size()) return;
    eng::NodePtr& bg = bgList_[static_cast<size_t>(row) - 1];
    if (!bg) return;
    bg->setVisible(false);
    bgPool_.push_back(bg);
    bg.reset();
}

void ScrollViewGrid::recycleItem(int i, bool tellHide) {
    eng::NodePtr item = slotItem(i);
    if (!item) return;
    // Told while the item is still visible and in its slot, so the callback can look at it under
    // its old index.
    if (tellHide && settings_.hide) settings_.hide(*item, i);
    item->setVisible(false);
    item->stopAllActions();
    item->setScale(1);
    itemPool_.push_back(item);
    slot(i).reset();
}

// Needs the record to find the row. The row's background goes along with the item, even if other
// items of the row are still loaded.
void ScrollViewGrid::gatherItemByIndex(int i) {
    const ItemInfo* r = info(i);
    if (!r) return;
    const int row = r->row;
    recycleItem(i, true);
    recycleBg(row);
}

void ScrollViewGrid::gatherAllItem() {
    for (int i = 1; i <= getMax(); ++i) gatherItemByIndex(i);
}

// Frees entries from the end that scrolling leaves behind and stops at the first that is less than
// two sizes outside. The hide callback is not called on this path.
void ScrollViewGrid::gatherItem(int direction) {
    const int side = direction == kForward ? kLeading : kTrailing;
    // One loaded entry always stays, so the supply after it has a place to go on from.
    while (first_ < last_) {
        const int end = direction == kForward ? first_ : last_;
        const ItemInfo* r = info(end);
        eng::NodePtr item = slotItem(end);
        if (!r || !item || !isOverStepArea(*item, side, 2)) return;
        const int row = r->row;
        item->setVisible(false);
        itemPool_.push_back(item);
        slot(end).reset();
        if (settings_.createBg) recycleBg(row);
        if (direction == kForward) {
            ++first_;
        } else {
            --last_;
        }
    }
}

// Extends the loaded range until the outermost entry lies beyond "line" sizes, so one entry past
// that limit stays loaded. Going backward, entries return from their records; going forward, new
// ones are measured at the cursor.
void ScrollViewGrid::supplyItem(int direction, float line) {
    if (direction == kForward) {
        // Never past the list's end.
        const int bound = listLen_;
        while (last_ < bound) {
            eng::NodePtr item = slotItem(last_);
            if (item && isOverStepArea(*item, kTrailing, line)) return;
            ++last_;
            placeFromRecord(last_);
        }
        return;
    }
    while (first_ > 1) {
        eng::NodePtr item = slotItem(first_);
        if (item && isOverStepArea(*item, kLeading, line)) return;
        --first_;
        placeFromRecord(first_);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Refresh
// ---------------------------------------------------------------------------------------------------------

void ScrollViewGrid::refresh(int count, RefreshParams params) {
    eng::ScrollView* v = view();
    if (!v || !svNode_) return;
    auto keep = shared_from_this();
    count = std::max(count, 0);
    stopDelay();
    // Gathered before the records go, because the rows are read from them. The nodes land in the
    // pool, and the build below takes them from there before creating new ones.
    gatherAllItem();
    initPosParam();
    listLen_ = count;
    {
        Silence quiet(*this);
        if (loadMode_ == 1) {
            // Takes away the scroll direction while the first entries are placed; refreshEnd()
            // restores it.
            v->setDirection(eng::ScrollDirection::None);
            totlecnt_ = count;
        } else if (loadMode_ == 2) {
            v->setDirection(eng::ScrollDirection::None);
        }
        // A provisional size from oneSize, needed before building because getNextPos wraps at the
        // inner width or height. Modes 0 and 1 replace it with the measured size at the end.
        setInnerSize(getSizeByCount(count, settings_.oneSize));
    }
    first_ = 1;
    // Mode 2 ignores the start index, as its window always begins at entry 1. For an empty list
    // the range is 1 to 0: nothing is placed, but the end step still runs.
    const int start = loadMode_ == 2 ? 1 : std::max(params.startIndex.value_or(1), 1);
    const int end = std::min(params.endIndex.value_or(count), count);
    // build() raises the number by one. If it was 4 and is 6 afterwards, a callback started
    // another build, and scheduling a continuation here would interfere with that one.
    const int before = buildGen_;
    build(start, end, params.isSet, params.isDelay, params.isAction, params.endCallBack);
    // A refresh that the end step started has the view now.
    if (buildGen_ != before + 1) return;
    if (loadMode_ == 1 && once_) {
        std::weak_ptr<eng::Node> weak = shared_from_this();
        // The same end callback is handed on, so in mode 1 it runs after the first part and again
        // after the rest has been placed.
        continuation_ = once_->scheduleOnce(kContinueSeconds, [weak, endCallBack = params.endCallBack] {
            auto self = std::static_pointer_cast<ScrollViewGrid>(weak.lock());
            if (!self) return;
            self->continuation_ = 0;
            self->passEnd_ = endCallBack;
            // A sliced first pass still running: the rest waits for its end step.
            if (self->pass_ && !self->pass_->isStop()) {
                self->continuationWaiting_ = true;
                return;
            }
            self->runContinuation();
        });
    }
}

// Returns true to end the pass. Mode 1 stops at the first entry more than 6 sizes past the
// trailing edge, mode 2 at more than 4: with entries of 100 without gaps, in one column in a view
// of 600 scrolled to its top, mode 2 stops at entry 11. Newly created items of a sliced pass grow
// in from a scale of 0.2; pooled ones appear at full size.
bool ScrollViewGrid::buildStep(int i, bool isSet, bool isDelay, bool isAction) {
    Placed placed = onOne(i, isSet, isAction);
    last_ = i;
    if (!placed.item) return false;
    if (isDelay && placed.created) {
        placed.item->setScale(0.2f);
        placed.item->runAction(eng::ScaleTo::create(0.2f, 1));
    }
    if (loadMode_ == 1) return isOverStepArea(*placed.item, kTrailing, 6);
    if (loadMode_ == 2) return isOverStepArea(*placed.item, kTrailing, 4);
    return false;
}

void ScrollViewGrid::build(int start, int end, bool isSet, bool isDelay, bool isAction,
                           std::function<void()> endCallBack) {
    const int gen = ++buildGen_;
    std::weak_ptr<eng::Node> weak = shared_from_this();
    auto endStep = [weak, endCallBack] {
        auto self = std::static_pointer_cast<ScrollViewGrid>(weak.lock());
        if (!self) return;
        self->refreshEnd();
        if (endCallBack) endCallBack();
        // Checked after the callback: a refresh or clear made there goes through stopDelay(),
        // which resets the flag, so no outdated continuation follows.
        if (self->continuationWaiting_) {
            self->continuationWaiting_ = false;
            self->runContinuation();
        }
    };
    const int count = std::max(end - start + 1, 0);
    if (isDelay && once_ && env_.director) {
        std::unique_ptr<DelayIter> pass = DelayIter::create(
            *once_, env_.director->getClock(), count,
            [weak, start, isSet, isAction](int64_t k) {
                // k = 1 stands for the entry at start. A component that has gone ends the pass.
                auto self = std::static_pointer_cast<ScrollViewGrid>(weak.lock());
                return !self || self->buildStep(start + static_cast<int>(k) - 1, isSet, true, isAction);
            },
            endStep, kSliceSeconds, 0);
        // If another build began while this pass was being created, pass_ belongs to that one and
        // must not be overwritten.
        if (gen == buildGen_) pass_ = std::move(pass);
        return;
    }
    // Without slicing everything happens inside this call, end step included, so the caller's
    // callback runs before build() returns.
    for (int i = start; i <= end; ++i)
        if (buildStep(i, isSet, false, isAction)) break;
    endStep();
}

void ScrollViewGrid::runContinuation() {
    auto keep = shared_from_this();
    // Moved out first, so a callback that starts a new refresh cannot have its own end callback
    // cleared or mixed up with this one.
    const std::function<void()> endCallBack = std::move(passEnd_);
    passEnd_ = nullptr;
    for (int i = last_ + 1; i <= listLen_; ++i) {
        onOne(i, true, false);
        last_ = i;
    }
    refreshEnd();
    if (endCallBack) endCallBack();
}

void ScrollViewGrid::refreshEnd() {
    eng::ScrollView* v = view();
    if (!v) return;
    // Size and direction changes move the container, and those events must not reach the scroll
    // handlers as if the user had scrolled.
    Silence quiet(*this);
    switch (loadMode_) {
        case 1:
            v->setDirection(dirEnum());
            setScrollSize();
            break;
        // The size stays at the estimate: the cursor has only reached the last loaded entry, so
        // measuring now would cut off the rest of the list.
        case 2:
            v->setDirection(dirEnum());
            break;
        default:
            setScrollSize();
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Scroll events
// ---------------------------------------------------------------------------------------------------------

void ScrollViewGrid::recScrollEvent(eng::ScrollView& v, eng::ScrollViewEvent event) {
    // A silenced event reaches neither the caller's scroll callback nor the loading below.
    if (silent_ > 0) return;
    auto keep = shared_from_this();
    if (settings_.scroll) settings_.scroll(v, event);
    if (loadMode_ == 1) onScrollEvent1(event);
    if (loadMode_ == 2) onScrollEvent2(event);
}

// Mode 1 places further entries as the end of the content comes near, and does nothing once the
// last one is placed. A stored position of 0 counts as no earlier position. In a vertical list y
// rises towards 0 at the bottom: with entries of 100, loading starts when y passes -100 on the way
// up.
void ScrollViewGrid::onScrollEvent1(eng::ScrollViewEvent event) {
    eng::ScrollView* v = view();
    if (event != eng::ScrollViewEvent::ContainerMoved || !v || last_ == totlecnt_) return;
    const eng::Vec2 p = v->getInnerContainerPosition();
    if (vertical()) {
        if (scrollPos_.y != 0 && p.y > scrollPos_.y && std::fabs(p.y) < settings_.oneSize.height) {
            while (last_ < totlecnt_) {
                Placed placed = onOne(last_ + 1, true, false);
                ++last_;
                if (placed.item && isOverStepArea(*placed.item, kTrailing, 1)) break;
            }
            refreshEnd();
        }
    } else if (scrollPos_.x != 0 && p.x < scrollPos_.x) {
        eng::NodePtr lastItem = slotItem(last_);
        if (lastItem && isOverStepArea(*lastItem, kTrailing, 2)) return;
        supplyItem(kForward, 6);
        refreshEnd();
    }
    // Read again instead of using p, because refreshEnd() may have shifted the container when the
    // content grew.
    scrollPos_ = v->getInnerContainerPosition();
}

void ScrollViewGrid::onScrollEvent2(eng::ScrollViewEvent event) {
    eng::ScrollView* v = view();
    if (!v) return;
    // Finger drags report Scrolling; the glide after a fling only moves the container, and must fill the
    // window as well.
    const bool scrolling = event == eng::ScrollViewEvent::Scrolling ||
                           (event == eng::ScrollViewEvent::ContainerMoved && v->isAutoScrolling());
    if (!scrolling) return;
    const eng::Vec2 p = v->getInnerContainerPosition();
    if (vertical() ? scrollPos_.y != 0 : scrollPos_.x != 0) {
        const bool forward = vertical() ? p.y > scrollPos_.y : p.x < scrollPos_.x;
        const int direction = forward ? kForward : kBackward;
        // Entries are freed before new ones are supplied, so the nodes just pooled can serve the
        // other end without creating more.
        gatherItem(direction);
        supplyItem(direction);
    }
    scrollPos_ = p;
}

// ---------------------------------------------------------------------------------------------------------
// Slots by screens: get, set, delete, insert, remove
// ---------------------------------------------------------------------------------------------------------

eng::Node* ScrollViewGrid::getItem(int i) const {
    return slotItem(i).get();
}

// Changes just the slot: the node is not attached to the layer or positioned, and the entry's
// record stays as it is.
void ScrollViewGrid::setItem(int i, eng::NodePtr item) {
    if (i < 1) return;
    slot(i) = std::move(item);
}

void ScrollViewGrid::delItem(int i) {
    if (i < 1 || i > getMax()) return;
    gatherItemByIndex(i);
    itemList_.erase(itemList_.begin() + (i - 1));
}

// Pooled nodes remain children of the layer with their old tags, so visibility separates them from
// entries in use.
eng::Node* ScrollViewGrid::getItemByTag(int tag) const {
    if (!svNode_) return nullptr;
    eng::Node* n = svNode_->getChildByTag(tag);
    return n && n->isVisible() ? n : nullptr;
}

// Returns the layer's children, which include hidden pooled nodes and row backgrounds, not just
// loaded entries.
std::vector<eng::Node*> ScrollViewGrid::getAllItem() const {
    std::vector<eng::Node*> out;
    if (!svNode_) return out;
    for (const eng::NodePtr& c : svNode_->getChildren()) out.push_back(c.get());
    return out;
}

// A loaded entry gives its present position, including an expanded row's shift or an unfinished
// move; otherwise the unshifted record is used, and the zero point when neither exists.
eng::Vec2 ScrollViewGrid::getLastPos() const {
    if (eng::NodePtr item = slotItem(last_)) return item->getPosition();
    if (const ItemInfo* r = info(last_)) return r->pos;
    return {};
}

void ScrollViewGrid::allItemStopAction() {
    for (int i = std::max(first_, 1); i <= last_; ++i)
        if (eng::NodePtr item = slotItem(i)) item->stopAllActions();
}

// Lays out entries from index to end again, keeping those before. When index has no record, as
// when appending right after the last entry, the cursor already stands in the right place. Old
// records must be dropped, because onOne leaves an entry with a record where it was.
void ScrollViewGrid::relayoutFrom(int index, int end, bool isDelay, bool isAction) {
    // The cursor as it stood before the first entry that moves; its record and every later one go.
    if (const ItemInfo* r = info(index)) {
        curX_ = r->curX;
        curY_ = r->curY;
        tempX_ = r->tempX;
        tempY_ = r->tempY;
        rowCount_ = r->rowBefore;
        for (int row = r->row; static_cast<size_t>(row) <= bgList_.size(); ++row) recycleBg(row);
    }
    if (static_cast<size_t>(index) <= itemInfo_.size()) itemInfo_.resize(static_cast<size_t>(index) - 1);
    if (first_ < 1) first_ = 1;
    // Loaded items beyond what the re-layout reaches have no place any more: to the pool with them.
    auto dropBeyond = [this, end] {
        for (int i = last_ + 1; i <= std::max(end, getMax()); ++i)
            if (!info(i)) recycleItem(i, true);
    };
    std::function<void()> after = dropBeyond;
    build(index, end, true, isDelay, isAction, after);
}

void ScrollViewGrid::insert(const Value& addList, std::optional<int> index, Value* data, bool isDelay,
                            bool isAction) {
    const int n = static_cast<int>(addList.isTable() ? addList.len() : 0);
    if (n <= 0 || !svNode_) return;
    auto keep = shared_from_this();
    // Stopped before any index changes, or a running pass would go on placing entries under their
    // old numbers.
    stopDelay();
    const int at = std::clamp(index.value_or(getMax() + 1), 1, getMax() + 1);
    if (data) shiftAfter(*data, addList, at);
    // Empty slots push the loaded nodes to their new indices: inserting 2 at position 3 of 5 turns
    // old entries 3 to 5 into 5 to 7. Their nodes are then moved, not created again.
    itemList_.insert(itemList_.begin() + (at - 1), static_cast<size_t>(n), nullptr);
    listLen_ += n;
    if (loadMode_ == 1) totlecnt_ += n;
    if (at > last_ + 1) return;  // beyond the loaded entries: placed when they are reached
    // Mode 0 lays out the whole list. The other modes cover the loaded range plus the new entries:
    // last_ 8 with 2 added out of 20 ends at 10, or sooner if buildStep stops.
    const int end = loadMode_ == 0 ? std::max(getMax(), listLen_) : std::min(last_ + n, listLen_);
    relayoutFrom(at, end, isDelay, isAction);
}

void ScrollViewGrid::remove(const std::vector<int64_t>& indexList, Value* data) {
    if (indexList.empty() || !svNode_) return;
    auto keep = shared_from_this();
    stopDelay();
    if (data) arrayRemove(*data, indexList);
    // The set sorts the indices and drops duplicates, so counts are right and the first element is
    // where the layout changes.
    std::set<int> removed;
    for (int64_t i : indexList)
        if (i >= 1 && i <= getMax()) removed.insert(static_cast<int>(i));
    if (removed.empty()) return;
    // Done while the slots still have their old order, so the hide callback gets the old indices.
    for (int i : removed) gatherItemByIndex(i);
    const int from = *removed.begin();
    int belowLast = 0;
    // Only removed entries within the loaded range pull last_ back: with last_ 8 and 2, 5 and 12
    // removed, it becomes 6.
    for (int i : removed) belowLast += i <= last_;
    // The cursor before the first removed entry is in its record; take it before the records go.
    std::optional<ItemInfo> cursor;
    if (const ItemInfo* r = info(from)) cursor = *r;
    std::vector<eng::NodePtr> kept;
    kept.reserve(itemList_.size());
    for (int i = 1; i <= getMax(); ++i)
        if (!removed.count(i)) kept.push_back(itemList_[static_cast<size_t>(i) - 1]);
    itemList_ = std::move(kept);
    listLen_ = std::max(listLen_ - static_cast<int>(removed.size()), 0);
    if (loadMode_ == 1) totlecnt_ = std::max(totlecnt_ - static_cast<int>(removed.size()), 0);
    last_ = std::max(last_ - belowLast, 0);
    // The change lies past the loaded entries or has no known cursor, so nothing is laid out now;
    // records from there on are dropped because their indices no longer match.
    if (from > last_ + 1 || !cursor) {
        if (static_cast<size_t>(from) <= itemInfo_.size()) itemInfo_.resize(static_cast<size_t>(from) - 1);
        return;
    }
    // Put the first removed entry's record back on its old index so relayoutFrom finds the cursor.
    itemInfo_[static_cast<size_t>(from) - 1] = cursor;
    const int end = loadMode_ == 0 ? getMax() : last_;
    const int lastBefore = last_;
    // The build counts last_ up again from here, so that afterwards it shows how far the new
    // layout reached and relayoutFrom can pool what lies beyond.
    last_ = from - 1;
    relayoutFrom(from, std::max(end, lastBefore), false, false);
}

// ---------------------------------------------------------------------------------------------------------
// setArrowState
// ---------------------------------------------------------------------------------------------------------

void setArrowState(const eng::ScrollView& view, eng::ScrollViewEvent event, eng::Node* arrow1,
                   eng::Node* arrow2) {
    const eng::Size in = view.getInnerContainerSize();
    const eng::Size s = view.getContentSize();
    if (in.width <= s.width && in.height <= s.height) {
        if (arrow1) arrow1->setVisible(false);
        if (arrow2) arrow2->setVisible(false);
        return;
    }
    if (arrow1) arrow1->setVisible(true);
    if (arrow2) arrow2->setVisible(true);
    const int e = static_cast<int>(event);
    if (arrow1 && (e == 0 || e == 2)) arrow1->setVisible(false);
    if (arrow2 && (e == 1 || e == 3)) arrow2->setVisible(false);
}

}  // namespace zq
