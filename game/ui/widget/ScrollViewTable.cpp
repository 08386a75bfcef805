/*
 * Shows a long run of cells in a scroll view while attaching just those near the visible part. A
 * reload sums the cell sizes into positions_, sizes the inner container from that total, attaches
 * cells until the view is full and starts a per-frame timer. On frames where the container moved,
 * the timer finds the visible index range by binary search, moves cells outside it to the free
 * list and inserts the ones that are absent. positions_ must match the current cell count for any
 * of this to work, so size or count changes need a reload before they are laid out.
 */
#include "game/ui/widget/ScrollViewTable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Actions.h"

namespace zq {

ScrollViewTable& ScrollViewTable::extend(eng::ScrollView& view) {
    return attachComponent<ScrollViewTable>(view);
}

// Can be called again on the same view: lists and offsets start over and the reload at the end
// builds the cells. Without a config an empty one is used, which leaves the cell count at 0.
void ScrollViewTable::init(Params params) {
    eng::ScrollView* v = view();
    if (!v) return;
    v->setScrollBarEnabled(false);
    dir_ = v->getDirection() == eng::ScrollDirection::Horizontal ? 2 : 1;
    params_ = std::move(params);
    config_ = params_.TableViewConfig ? params_.TableViewConfig : std::make_shared<TableViewConfig>();
    cellsUsed_.clear();
    cellTable_.clear();
    cellsFreed_.clear();
    lastOffestX_ = lastOffestY_ = 0;
    updateInterval_ = updateTimer_ = 0;
    reloadData();
}

void ScrollViewTable::updateTableViewConfig(TableViewConfigPtr cfg) {
    if (cfg) config_ = std::move(cfg);
}

// The first source that answers wins: the screen's size rule, then the common size if both sides
// are set, then the per-cell record. With none of them the size is zero, so the cell takes no room
// along the scroll direction.
eng::Size ScrollViewTable::cellSize(int index) {
    if (params_.tableCellSizeForIndex) return params_.tableCellSizeForIndex(*this, index);
    const TableViewConfig& c = *config_;
    if (c.CELL_WIDTH && c.CELL_HEIGHT) return {*c.CELL_WIDTH, *c.CELL_HEIGHT};
    if (const CellSize* s = c.cellData(index)) return {s->width, s->height};
    return {};
}

// A screen's own maker returns early: refreshcell is not called and cellIndexMin and cellIndexMax
// are not widened, and playLoadAnim does nothing while those two are unset. The default path
// reuses a freed cell of type 1 before making a new one.
ScrollViewTable::CellPtr ScrollViewTable::makeCell(int index) {
    if (params_.tableCellAtIndex) return params_.tableCellAtIndex(*this, index);
    CellPtr cell = dequeueCell(1);
    if (!cell) cell = Cell::create();
    if (params_.refreshcell) params_.refreshcell(*cell, index);
    cellIndexMin = cellIndexMin ? std::min(*cellIndexMin, index) : index;
    cellIndexMax = cellIndexMax ? std::max(*cellIndexMax, index) : index;
    return cell;
}

// Running sum of the sizes along the scroll direction, with one entry more than there are cells.
// Heights 100, 50 and 70 give {0, 100, 150, 220}: cell 2 spans positions_[1] to positions_[2], and
// the last entry is the total.
void ScrollViewTable::updateCellPositions() {
    const int n = cellCount();
    positions_.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    float p = 0;
    for (int i = 1; i <= n; ++i) {
        positions_[static_cast<size_t>(i) - 1] = p;
        const eng::Size s = cellSize(i);
        p += vertical() ? s.height : s.width;
    }
    positions_.back() = p;
}

// Reads the total from positions_, so updateCellPositions has to run first. With no cells the
// container keeps its former size.
void ScrollViewTable::updateContentSize() {
    eng::ScrollView* v = view();
    if (!v || cellCount() <= 0) return;
    const float total = positions_.back();
    // The engine raises each side to the view's and shows the start of the content.
    if (vertical()) {
        v->setInnerContainerSize({config_->TABLE_VIEW_WIDTH.value_or(0), total});
    } else {
        v->setInnerContainerSize({total, config_->TABLE_VIEW_HEIGHT.value_or(0)});
    }
}

// Leaves cellsUsed_ and cellTable_ to the caller, which must drop the cell from both.
void ScrollViewTable::detach(const CellPtr& cell) {
    // Kept with its listeners and children for the next cell that comes into view.
    if (eng::ScrollView* v = view()) v->removeChild(cell.get(), false);
    cellsFreed_.push_back(cell);
}

ScrollViewTable::CellPtr ScrollViewTable::dequeueCell(int cellType) {
    for (auto it = cellsFreed_.rbegin(); it != cellsFreed_.rend(); ++it) {
        if ((*it)->getCellType() != cellType) continue;
        CellPtr cell = *it;
        // A reverse iterator's base is one past the element it shows, so the base of the next one
        // is this very element. The pointer is copied first because the erase drops the list's own
        // reference.
        cellsFreed_.erase(std::next(it).base());
        return cell;
    }
    return nullptr;
}

ScrollViewTable::Cell* ScrollViewTable::cellAtIndex(int index) const {
    auto it = cellTable_.find(index);
    return it == cellTable_.end() ? nullptr : it->second;
}

std::vector<int> ScrollViewTable::usedIndexes() const {
    std::vector<int> out;
    for (const CellPtr& c : cellsUsed_) out.push_back(c->cellIndex);
    std::sort(out.begin(), out.end());
    return out;
}

// Does not check whether the index is already attached; refresh looks in cellTable_ first and
// initShowCell runs on an emptied table. positions_ must already cover the index.
ScrollViewTable::Cell* ScrollViewTable::insertCell(int index) {
    eng::ScrollView* v = view();
    if (!v || index < 1 || index > cellCount()) return nullptr;
    CellPtr cell = makeCell(index);
    if (!cell) return nullptr;
    // A screen's maker may hand back a cell that still sits in the free list or under a parent.
    // Both ties are cut first, or the same cell could be dequeued again while it is shown.
    auto freed = std::find(cellsFreed_.begin(), cellsFreed_.end(), cell);
    if (freed != cellsFreed_.end()) cellsFreed_.erase(freed);
    if (cell->getParent()) cell->removeFromParent(false);
    v->addChild(cell);
    cellsUsed_.push_back(cell);
    cell->cellIndex = index;
    cellTable_[index] = cell.get();
    const eng::Size s = cellSize(index);
    cell->setContentSize(s);
    cell->setAnchorPoint({0, 0});
    if (vertical()) {
        // Cells run from the top down; a short content hugs the top.
        const float length = std::max(positions_.back(), v->getContentSize().height);
        // y grows upward and the anchor is the bottom left corner, so the trailing edge is
        // subtracted. With positions {0, 100, 150, 220} in a view 500 high, cell 1 sits at 400 and
        // cell 2 at 350; in a view 200 high the length is 220 and cell 3 sits at 0.
        cell->setPosition(0, length - positions_[static_cast<size_t>(index)]);
    } else {
        cell->setPosition(positions_[static_cast<size_t>(index) - 1], 0);
    }
    return cell.get();
}

// Attaches from cell 1 until the summed lengths reach the table's side: cells of 100 against 250
// stop after the third. A side of 0 still attaches one cell, since the test comes after the
// insert.
void ScrollViewTable::initShowCell() {
    const float limit = (vertical() ? config_->TABLE_VIEW_HEIGHT : config_->TABLE_VIEW_WIDTH).value_or(0);
    float sum = 0;
    for (int i = 1; i <= cellCount(); ++i) {
        insertCell(i);
        sum += positions_[static_cast<size_t>(i)] - positions_[static_cast<size_t>(i) - 1];
        if (sum >= limit) break;
    }
}

// The free list is emptied before the used cells are detached into it, so the new cells are built
// from the ones just taken off. Positions come before the content size and both before the first
// inserts, as each step reads the one before.
void ScrollViewTable::reloadData() {
    eng::ScrollView* v = view();
    if (!v) return;
    auto keep = shared_from_this();
    // The callbacks run below may drop the last outside reference to this component.
    cellsFreed_.clear();
    for (const CellPtr& cell : std::vector<CellPtr>(cellsUsed_)) detach(cell);
    cellsUsed_.clear();
    cellTable_.clear();
    updateCellPositions();
    updateContentSize();
    lastOffestX_ = lastOffestY_ = 0;
    v->stopAutoScroll();
    // The old timer goes before a new one starts, otherwise refresh would run twice a frame. An
    // empty table is left without a timer.
    if (update_ != 0) unschedule(update_);
    update_ = 0;
    if (cellCount() <= 0) return;
    initShowCell();
    update_ = schedule([this](float dt) { refresh(dt); }, {.interval = 0, .delay = 0});
}

void ScrollViewTable::reloadDataByLoadMode(std::optional<int> loadMode) {
    eng::ScrollView* v = view();
    if (!v) return;
    if (!loadMode) {
        v->setTouchEnabled(true);
        reloadData();
        return;
    }
    // makeCell widens this range during the reload, so it is cleared before. The animation comes
    // last because it looks up attached cells.
    cellIndexMin.reset();
    cellIndexMax.reset();
    reloadData();
    v->setTouchEnabled(true);
    playLoadAnim(*loadMode);
}

std::optional<std::pair<int, int>> ScrollViewTable::visibleRange() const {
    eng::ScrollView* v = view();
    const int n = cellCount();
    // After a config with another cell count arrives, positions_ is stale until the reload, and
    // the indexes below could run past its end.
    if (!v || n <= 0 || positions_.size() != static_cast<size_t>(n) + 1) return std::nullopt;
    const eng::Size viewSize = v->getContentSize();
    const eng::Vec2 p = v->getInnerContainerPosition();
    const float total = positions_.back();
    float s = 0, length = 0;
    if (vertical()) {
        if (total <= viewSize.height) return std::pair{1, n};
        // s is how far the view's leading edge has moved into the content. With content 1000 and
        // view 400, a container at y -600 shows the top (s = 0), and at -350 it gives s = 250.
        s = p.y + v->getInnerContainerSize().height - viewSize.height;
        length = config_->TABLE_VIEW_HEIGHT.value_or(0);
    } else {
        s = -p.x;
        length = config_->TABLE_VIEW_WIDTH.value_or(0);
    }
    // t(i) = positions_[i - 1], b(i) = positions_[i]; both grow with i, so each test holds from some cell on.
    auto firstFrom = [&](int from, auto holds) {
        int lo = from, hi = n + 1;  // the first i in [from, n] that holds, or n + 1
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (holds(mid)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    };
    auto t = [&](int i) { return positions_[static_cast<size_t>(i) - 1]; };
    auto b = [&](int i) { return positions_[static_cast<size_t>(i)]; };
    int start = 0;
    if (s >= 0) {
        // Finds the first cell that ends beyond s. With cells of 100, s = 250 and length 400, cell
        // 3 ends at 300 and starts the range, and cell 7 is the first to reach 650 and ends it.
        start = firstFrom(1, [&](int i) { return t(i) >= s || b(i) > s; });
        if (start > n) return std::nullopt;
    } else {
        // The content is pulled past its start. Once the gap is longer than the table itself, no
        // cell is in sight.
        if (length < std::fabs(s)) return std::nullopt;
        start = 1;
    }
    int end = firstFrom(start, [&](int i) { return b(i) >= s + length; });
    // Pulled past its end, the content has no cell reaching s + length, and the search gives n +
    // 1.
    if (end > n) end = n;
    return std::pair{start, end};
}

void ScrollViewTable::refresh(float dt) {
    eng::ScrollView* v = view();
    if (!v || cellCount() <= 0) return;
    const eng::Vec2 p = v->getInnerContainerPosition();
    if (vertical()) {
        if (p.y == lastOffestY_) return;
        lastOffestY_ = p.y;
    } else {
        if (p.x == lastOffestX_) return;
        lastOffestX_ = p.x;
    }
    updateTimer_ += dt;
    if (updateTimer_ < updateInterval_) return;
    updateTimer_ = 0;
    auto keep = shared_from_this();
    std::sort(cellsUsed_.begin(), cellsUsed_.end(),
              [](const CellPtr& a, const CellPtr& b) { return a->cellIndex < b->cellIndex; });
    const std::optional<std::pair<int, int>> range = visibleRange();
    std::vector<CellPtr> leaving;
    for (const CellPtr& cell : cellsUsed_)
        if (!range || cell->cellIndex < range->first || cell->cellIndex > range->second)
            leaving.push_back(cell);
    // Cells that leave are detached before new ones are inserted, so dequeueCell can hand them
    // straight back in the same frame. They were collected in a list of their own because erasing
    // while walking cellsUsed_ would break the loop.
    for (const CellPtr& cell : leaving) {
        cellsUsed_.erase(std::find(cellsUsed_.begin(), cellsUsed_.end(), cell));
        cellTable_.erase(cell->cellIndex);
        detach(cell);
    }
    if (!range) return;
    for (int i = range->first; i <= range->second; ++i)
        if (!cellTable_.count(i)) insertCell(i);
}

void ScrollViewTable::playLoadAnim(int loadMode) {
    eng::ScrollView* v = view();
    if (!v || !cellIndexMin || !cellIndexMax || (loadMode != 1 && loadMode != 2)) return;
    constexpr float t1 = 0.13f, t2 = 0.13f;
    const int num = config_->itemsPerCell();
    struct One {
        eng::WeakNode item;
        int tag;
    };
    std::vector<One> items;
    for (int index = *cellIndexMin; index <= *cellIndexMax; ++index) {
        Cell* cell = cellAtIndex(index);
        if (!cell || !cell->getChildByName("item1")) continue;
        // Tags number the items across cells: with 3 items per cell, item 1 of cell 2 has tag 4.
        // Counted from tag 1 it starts after 0.13 * 3 = 0.39 s, so the items appear one after
        // another.
        for (int i = 1; i <= num; ++i)
            if (eng::Node* item = cell->getChildByName("item" + std::to_string(i)))
                items.push_back(One{item->shared_from_this(), i + (index - 1) * num});
    }
    if (items.empty()) return;
    const int tagMin = items.front().tag;
    std::weak_ptr<eng::Node> weakView = v->shared_from_this();
    auto touch = [weakView](bool on) {
        return eng::CallFunc::create([weakView, on] {
            if (auto w = std::dynamic_pointer_cast<eng::Widget>(weakView.lock())) w->setTouchEnabled(on);
        });
    };
    for (size_t j = 0; j < items.size(); ++j) {
        eng::NodePtr item = items[j].item.lock();
        const float delay = t1 * static_cast<float>(items[j].tag - tagMin);
        // Each item turns touch off again when its turn comes, and the last one, which has the
        // longest delay, turns it on at its end.
        std::vector<eng::FiniteTimeActionPtr> steps = {eng::Delay::create(delay), touch(false)};
        if (loadMode == 1) {
            const eng::Vec2 former{item->getScaleX(), item->getScaleY()};
            item->setScale(0);
            steps.push_back(eng::ScaleTo::create(t2, former.x, former.y));
        } else {
            // Moved right by 720 and brought back by the same amount, so the item ends where the
            // layout had it. The fade outlasts the move, so this step takes 0.5 s.
            item->setPositionX(item->getPositionX() + 720);
            item->setOpacity(0);
            steps.push_back(
                eng::Spawn::create(eng::MoveBy::create(t2, {-720, 0}), eng::FadeIn::create(0.5f)));
        }
        // The last item (item NUM of the last cell when the cells are whole) gives touch back.
        if (j + 1 == items.size()) steps.push_back(touch(true));
        item->runAction(eng::Sequence::create(std::move(steps)));
    }
}

}  // namespace zq
