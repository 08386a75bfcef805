/*
 * Shows a long row or column of cells while keeping only those in view attached, unless the load
 * mode is All. reloadData asks the callbacks for the count and sizes, builds the running edges in
 * positions_ and sets the offset; onScrolled turns the visible span into an index range, frees the
 * cells outside it and has updateCellAtIndex fetch the missing ones from the producer. A cell in
 * use is in used_ and byIndex_, a freed one waits in freed_ for dequeueCell, and no cell may be in
 * both groups.
 */
#include "engine/ui/ScrollView2D.h"

#include <algorithm>

namespace eng {

namespace {
// Freed cells kept for reuse beyond the ones in use; a producer that never dequeues cannot make the free
// list grow without end.
constexpr size_t kExtraFreeCells = 8;

void stopRunningWork(Node& node) {
    node.stopAllActions();
    node.unscheduleAll();
    for (const NodePtr& child : node.getChildren()) stopRunningWork(*child);
}
}  // namespace

// ---- TableViewCell
// -----------------------------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableViewCell::create(int cellKind) {
    auto c = std::make_shared<TableViewCell>();
    c->cellKind_ = cellKind;
    return c;
}

NodePtr TableViewCell::createClone() const {
    auto c = std::make_shared<TableViewCell>();
    copyNodeProperties(*c);
    c->cellKind_ = cellKind_;
    return c;
}

// ---- TableView
// ---------------------------------------------------------------------------------------------

TableView::TableView() {
    setDirection(ScrollDirection::Vertical);
}

std::shared_ptr<TableView> TableView::create(Size viewSize) {
    auto t = std::make_shared<TableView>();
    t->setViewSize(viewSize);
    t->setContainer(nullptr);
    t->setTouchEnabled(true);
    return t;
}

Size TableView::cellSize(size_t idx) {
    return size_ ? size_(*this, idx) : Size{};
}

// positions_ is rebuilt here, not while scrolling, so a changed count or cell size takes effect
// with the next call.
void TableView::reloadData(ReloadOffset keepOffset) {
    // Holds the table through the callbacks, which may drop the last outside reference to it.
    auto keep = shared_from_this();
    Vec2 old = getContentOffset();
    while (!used_.empty()) moveCellOutOfSight(used_.back().get());
    // Cells that came with a clone are not tracked; they go too.
    Node* c = getContainer();
    // Gathered first, because removeChild changes the list being walked.
    std::vector<Node*> strays;
    for (auto& ch : c->getChildren())
        if (dynamic_cast<TableViewCell*>(ch.get())) strays.push_back(ch.get());
    for (Node* s : strays) c->removeChild(s);

    cellCount_ = count_ ? count_(*this) : 0;
    const bool vertical = getDirection() != ScrollDirection::Horizontal;
    // One entry more than there are cells, so positions_[i + 1] is the far edge of cell i: heights
    // 30, 50 and 20 give 0, 30, 80, 100.
    positions_.assign(cellCount_ + 1, 0);
    float along = 0;
    for (size_t i = 0; i < cellCount_; ++i) {
        positions_[i] = along;
        Size s = cellSize(i);
        along += vertical ? s.height : s.width;
    }
    positions_[cellCount_] = along;
    Size view = getViewSize();
    c->setContentSize(vertical ? Size{view.width, along} : Size{along, view.height});

    Vec2 offset;
    if (keepOffset == ReloadOffset::Keep) {
        offset = clampOffset(old);
    } else if (vertical) {
        // Top-down, cell 0 lies at the top of the container, which the smallest offset brings into
        // view; bottom-up it lies at y 0 and needs the largest.
        offset = {0, fill_ == TableFillOrder::TopDown ? minContainerOffset().y : maxContainerOffset().y};
        offset = clampOffset(offset);
    } else {
        offset = clampOffset({maxContainerOffset().x, 0});
    }
    if (cellCount_ == 0) {
        c->setPosition(offset);
        return;
    }
    if (mode_ == TableLoadMode::All)
        for (size_t i = 0; i < cellCount_; ++i) updateCellAtIndex(i);
    setContentOffset(offset);
}

// Needs at least one cell, which onScrolled checks: with none the clamp's upper bound would be -1.
// With edges 0, 30, 80, 100 a v of 30 gives cell 1, -5 gives 0 and 100 gives 2.
long TableView::searchIndex(float v) const {
    // The cell k with positions[k] <= v < positions[k + 1], clamped to the cells there are.
    auto it = std::upper_bound(positions_.begin(), positions_.end() - 1, v);
    long k = static_cast<long>(it - positions_.begin()) - 1;
    return std::clamp(k, 0L, static_cast<long>(cellCount_) - 1);
}

Vec2 TableView::offsetFromIndex(size_t idx) const {
    if (idx >= cellCount_) return {};
    if (getDirection() == ScrollDirection::Horizontal) return {positions_[idx], 0};
    if (fill_ == TableFillOrder::BottomUp) return {0, positions_[idx]};
    // Cells are placed by their bottom-left corner and y grows upwards, so top-down uses the far
    // edge: in a height of 100, cell 0 of height 30 sits at 70.
    return {0, getContainer()->getContentSize().height - positions_[idx + 1]};
}

void TableView::onScrolled() {
    // filling_ keeps a producer that scrolls the table from starting a second fill inside this
    // one.
    if (cellCount_ == 0 || mode_ == TableLoadMode::All || filling_) return;
    filling_ = true;
    const Node* c = getContainer();
    float sx = c->getScaleX() != 0 ? c->getScaleX() : 1, sy = c->getScaleY() != 0 ? c->getScaleY() : 1;
    Vec2 o = getContentOffset();
    Size view = getViewSize();
    // The view's extent along the direction, in the container's own units, measured from where cell 0 is.
    float lo, hi;
    if (getDirection() == ScrollDirection::Horizontal) {
        lo = -o.x / sx;
        hi = lo + view.width / sx;
    } else if (fill_ == TableFillOrder::BottomUp) {
        lo = -o.y / sy;
        hi = lo + view.height / sy;
    } else {
        // Turns the span round to run from the top: content 100, view 40 and offset -60 at scale 1
        // give bottom 60, lo 0 and hi 40, which takes in cells 0 and 1 of heights 30 and 50.
        float height = c->getContentSize().height;
        float bottom = -o.y / sy;
        lo = height - (bottom + view.height / sy);
        hi = height - bottom;
    }
    long start = searchIndex(lo);
    // A cell that only touches the far edge is not in view.
    auto it = std::lower_bound(positions_.begin(), positions_.end() - 1, hi);
    long end =
        std::clamp(static_cast<long>(it - positions_.begin()) - 1, start, static_cast<long>(cellCount_) - 1);

    std::vector<TableViewCell*> out;
    for (auto& cell : used_)
        if (cell->getIdx() < start || cell->getIdx() > end) out.push_back(cell.get());
    // Freed before the loop below asks for new cells, so the producer can dequeue them at once.
    for (TableViewCell* cell : out) moveCellOutOfSight(cell);
    for (long i = start; i <= end; ++i)
        if (!byIndex_.count(static_cast<size_t>(i))) updateCellAtIndex(static_cast<size_t>(i));
    filling_ = false;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    auto it =
        std::find_if(used_.begin(), used_.end(), [&](const TableViewCellPtr& p) { return p.get() == cell; });
    if (it == used_.end()) return;
    TableViewCellPtr keep = *it;
    used_.erase(it);
    if (auto b = byIndex_.find(static_cast<size_t>(cell->getIdx())); b != byIndex_.end() && b->second == cell)
        byIndex_.erase(b);
    cell->reset();
    if (cell->getParent() == getContainer()) {
        // Detached without the clean-up: a freed cell comes back with the same buttons, and their touch
        // listeners must come back with them. What a clean-up would stop is stopped here.
        getContainer()->removeChild(cell, false);
        stopRunningWork(*cell);
    }
    freed_.push_back(std::move(keep));
    // With a peak of 5 the cap is 13; past it the cells freed longest ago go first.
    size_t cap = peakUsed_ + kExtraFreeCells;
    if (freed_.size() > cap)
        freed_.erase(freed_.begin(), freed_.begin() + static_cast<std::ptrdiff_t>(freed_.size() - cap));
}

void TableView::placeCell(size_t idx, const TableViewCellPtr& cell) {
    cell->setAnchorPoint({0, 0});
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(static_cast<long>(idx));
    Node* c = getContainer();
    if (cell->getParent() != c) {
        if (cell->getParent()) cell->removeFromParent(false);
        c->addChild(cell);
    }
    used_.push_back(cell);
    byIndex_[idx] = cell.get();
    peakUsed_ = std::max(peakUsed_, used_.size());
}

void TableView::updateCellAtIndex(size_t idx) {
    if (idx >= cellCount_ || !producer_) return;
    auto keep = shared_from_this();
    // The old cell is freed first, so the producer can dequeue and refill it for the same index.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCellPtr cell = producer_(*this, idx);
    if (!cell) return;
    // A producer that hands back a cell already in use at another index moves it here.
    if (cell->getIdx() >= 0 && cellAtIndex(static_cast<size_t>(cell->getIdx())) == cell.get())
        moveCellOutOfSight(cell.get());
    // The producer may return a freed cell without dequeuing it; left in freed_, it could be
    // handed out again while in use.
    auto f = std::find(freed_.begin(), freed_.end(), cell);
    if (f != freed_.end()) freed_.erase(f);
    placeCell(idx, cell);
}

TableViewCell* TableView::cellAtIndex(size_t idx) const {
    auto it = byIndex_.find(idx);
    return it == byIndex_.end() ? nullptr : it->second;
}

TableViewCellPtr TableView::dequeueCell(int cellKind) {
    auto it = std::find_if(freed_.begin(), freed_.end(),
                           [&](const TableViewCellPtr& c) { return c->getCellKind() == cellKind; });
    if (it == freed_.end()) return nullptr;
    TableViewCellPtr c = *it;
    freed_.erase(it);
    return c;
}

std::vector<TableViewCell*> TableView::cellsInUse() const {
    std::vector<TableViewCell*> out;
    for (auto& c : used_) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->getIdx() < b->getIdx(); });
    return out;
}

// Copies the callbacks and modes but no cell bookkeeping: the clone tracks no cells until its own
// reloadData.
NodePtr TableView::createClone() const {
    auto t = std::make_shared<TableView>();
    copyScrollProperties(*t);
    t->count_ = count_;
    t->size_ = size_;
    t->producer_ = producer_;
    t->fill_ = fill_;
    t->mode_ = mode_;
    return t;
}

}  // namespace eng
