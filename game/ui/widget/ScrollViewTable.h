#pragma once
// ScrollViewTable: a UI scroll view of a layout made to act as a table: cells of one size or of per-cell
// sizes lie one after another along the scroll direction, only the cells that overlap the visible part are
// attached, cells that leave it go to a free list and come back for the cells that come into view. It reads
// the same TableViewConfig and fill callback as TableViewWithBar (every index here counts from 1, also for a
// screen's own cell maker and size rule) and plays the same scale-in (1) and slide-in (2) load animations
// over cells made of numbered item children.
//
// The visible range is found again in every frame in which the content moved, by binary search over the
// cells' leading edges, so a frame costs the same for any cell count. The per-frame update runs from a
// reloadData with cells until the next reloadData or until the view leaves the stage (entering again does
// not restart it; the next reloadData does).

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/ui/widget/NodeComponent.h"
#include "game/ui/widget/TableViewConfig.h"

namespace zq {

class ScrollViewTable : public NodeComponent {
public:
    static constexpr std::string_view kComponent = "ScrollViewTable";

    // A cell: a plain widget with a cell type (1 when made); cellIndex is the index it shows while attached.
    class Cell : public eng::Widget {
    public:
        static std::shared_ptr<Cell> create() { return std::make_shared<Cell>(); }
        std::string_view kind() const override { return "ScrollViewTableCell"; }
        int getCellType() const { return cellType_; }
        void setCellType(int t) { cellType_ = t; }
        int cellIndex = 0;

    private:
        int cellType_ = 1;
    };
    using CellPtr = std::shared_ptr<Cell>;

    struct Params {
        TableViewConfigPtr TableViewConfig = {};                      // required
        std::function<void(Cell& cell, int index)> refreshcell = {};  // required
        std::function<CellPtr(ScrollViewTable& view, int index)> tableCellAtIndex = {};
        std::function<eng::Size(ScrollViewTable& view, int index)> tableCellSizeForIndex = {};
    };

    static ScrollViewTable& extend(eng::ScrollView& view);

    // Takes the record and the callbacks, turns the view's own scroll bar off and reloads.
    void init(Params params);
    // Used from the next reloadData.
    void updateTableViewConfig(TableViewConfigPtr cfg);
    void reloadData();
    // With a mode (1 scale-in, 2 slide-in): the range is cleared, the data reloaded, touch turned on and the
    // animation played; without: touch on, then the reload.
    void reloadDataByLoadMode(std::optional<int> loadMode = std::nullopt);
    Cell* cellAtIndex(int index) const;
    // The most recently freed cell of that type, or null.
    CellPtr dequeueCell(int cellType = 1);
    Cell* insertCell(int index);
    // The per-frame update.
    void refresh(float dt);

    // The visible range of the current container position, [start, end], or nothing.
    std::optional<std::pair<int, int>> visibleRange() const;

    std::optional<int> cellIndexMin;
    std::optional<int> cellIndexMax;
    size_t usedCount() const { return cellsUsed_.size(); }
    size_t freedCount() const { return cellsFreed_.size(); }
    std::vector<int> usedIndexes() const;
    bool isUpdating() const { return update_ != 0; }
    const TableViewConfigPtr& config() const { return config_; }

protected:
    // The view left the stage: its node timers, the per-frame update among them, are gone.
    void onExit() override { update_ = 0; }

private:
    eng::ScrollView* view() const { return dynamic_cast<eng::ScrollView*>(host()); }
    bool vertical() const { return dir_ == 1; }
    int cellCount() const { return config_ ? config_->CELL_NUM.value_or(0) : 0; }
    eng::Size cellSize(int index);
    CellPtr makeCell(int index);
    void updateCellPositions();
    void updateContentSize();
    void initShowCell();
    void detach(const CellPtr& cell);
    void playLoadAnim(int loadMode);

    TableViewConfigPtr config_;
    Params params_;
    int dir_ = 1;
    std::vector<float> positions_;  // positions_[i - 1] is cell i's leading edge; the last is the total
    std::vector<CellPtr> cellsUsed_;
    std::unordered_map<int, Cell*> cellTable_;
    std::vector<CellPtr> cellsFreed_;
    float lastOffestX_ = 0;
    float lastOffestY_ = 0;
    float updateInterval_ = 0;
    float updateTimer_ = 0;
    eng::Node::TimerId update_ = 0;
};

}  // namespace zq
