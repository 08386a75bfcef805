#pragma once
// TableViewWithBar: the list widget of the client, and AnimatedTableView, the engine table view it wires to
// the screen's TableViewConfig.
//
// Sections
//   Load modes       the animations a reload can play over the cells on show
//   AnimatedTableView      the engine table view plus the shown range, the bar and the load-mode reload
//   TableViewWithBar      the widget: built once from its params, holds the bar and the table view
//
// A screen keeps its entry list and its record, sets CELL_NUM (ceil(entries / NUM)) and reloads; the
// widget keeps no list data. Cell indexes count from 1 for the screens' callbacks (refreshcell, the
// range); the replacement producer and size rule get the engine's index from 0. Cell n holds NUM item
// nodes "item1".."itemNUM" whose tags are their entry numbers, i + (n - 1) x NUM: the load animations find
// the items by those names and order them by those tags.
//
//     auto cfg = std::make_shared<TableViewConfig>(TableViewConfig{
//         .TABLE_VIEW_WIDTH = 660, .TABLE_VIEW_HEIGHT = 900, .CELL_WIDTH = 660, .CELL_HEIGHT = 130});
//     auto list = TableViewWithBar::create(WidgetEnv::of(ctx()), {
//         .TableViewConfig = cfg, .parent = nodeList, .direction = eng::ScrollDirection::Vertical,
//         .refreshcell = [this](eng::TableViewCell& cell, int index) { fillCell(cell, index); }});
//     cfg->CELL_NUM = rows;
//     list->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView2D.h"
#include "game/ui/widget/TableScrollBar.h"
#include "game/ui/widget/TableViewConfig.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Load modes
// ---------------------------------------------------------------------------------------------------------
//
//   0 (or unlisted)  nothing
//   1   scale-in     items from scale 0, one 0.13 s after another, each in 0.13 s
//   2   slide-in     items from 720 to the right and transparent, one 0.13 s after another, moving in 0.13 s
//                    while fading in over 0.5 s
//   11  scale-in with row advance: 0.08 s apart; the list moves on a row after each row in 0.1 s
//   12  obtain effect (reward popups): items from scale 2 and transparent to 0.8, 1.05 and 1 over 11/24 s,
//       5/24 s apart, rows waiting for the list to move to them; ends at the item tagged ITEM_MAX_TAG
//   13  chained obtain effect: one item at a time, optional callbacks between items
//   100 reset        actions stopped; scale, opacity and the slide's start x restored
// Touch on the table is off while items animate; each mode turns it back on when its last item is done.

inline constexpr int TableViewLoadModeScale = 1;
inline constexpr int TableViewLoadModeReset = 100;
inline constexpr int TableViewLoadModeCommon = 12;

struct ItemCallback {
    std::function<void()> fn = {};
    float delay = 0;  // seconds after fn before the chain goes on
};

struct LoadAnimParams {
    int startIndex = 1;
    float originalScale = 1;
    uint8_t originalOpacity = 255;
    std::map<int, ItemCallback> itemCallbackTable = {};  // mode 13: by item tag
    std::function<void()> animEndCallback = {};          // mode 13
};

// ---------------------------------------------------------------------------------------------------------
// AnimatedTableView
// ---------------------------------------------------------------------------------------------------------

class AnimatedTableView : public eng::TableView {
public:
    static std::shared_ptr<AnimatedTableView> create(eng::Size viewSize);
    std::string_view kind() const override { return "AnimatedTableView"; }

    // The lowest and highest cell index (from 1) produced since the last load-mode reload: the cells the
    // load animations treat as shown. A replacement producer widens it through widenRange.
    std::optional<int> cellIndexMin;
    std::optional<int> cellIndexMax;
    void widenRange(int index);

    // The bar, when the widget has one.
    TableScrollBar* scrollBar() const { return bar_.lock().get(); }

    // Reload with a load animation (Load modes above). With cells, the range is rebuilt by the reload, touch
    // turns on, and any mode other than 0 and 100 is preceded by a reset; without cells (CELL_NUM below 1)
    // a plain reload with touch on.
    void reloadDataByLoadMode(int loadMode = TableViewLoadModeReset, const LoadAnimParams& params = {});
    // The animation alone over the current range; without a range, one debug line and nothing.
    void playLoadAnim(int loadMode = TableViewLoadModeReset, const LoadAnimParams& params = {});

    // Set by TableViewWithBar.
    void bindConfig(TableViewConfigPtr config, LogHook log, std::weak_ptr<TableScrollBar> bar);
    const TableViewConfigPtr& config() const { return config_; }

private:
    struct Walked {
        std::weak_ptr<eng::Node> item;
        int cell = 0;
        int index = 0;  // 1..NUM within the cell
        int tag = 0;
    };
    struct Chain;

    std::vector<Walked> walkItems() const;
    void turnTouchOnLater(float seconds);
    void advanceRow(const Walked& w, int startIndex, int rangeMax, float seconds);
    void playReset(const LoadAnimParams& params);
    void playScaleIn(bool advance, int startIndex);
    void playSlideIn();
    void playObtain(const LoadAnimParams& params);
    void playChained(const LoadAnimParams& params);
    void startChainItem(const std::shared_ptr<Chain>& chain, size_t j);
    std::optional<float> originalX(const eng::Node& item) const;
    void rememberOriginalX(eng::Node& item);

    TableViewConfigPtr config_ = std::make_shared<TableViewConfig>();
    LogHook log_;
    std::weak_ptr<TableScrollBar> bar_;
    // An item's x as the slide-in first saw it; held weakly so a destroyed item's slot is never reused.
    std::unordered_map<const eng::Node*, std::pair<std::weak_ptr<eng::Node>, float>> originalX_;
};

// ---------------------------------------------------------------------------------------------------------
// TableViewWithBar
// ---------------------------------------------------------------------------------------------------------

class TableViewWithBar : public eng::Layout {
public:
    using RefreshCell = std::function<void(eng::TableViewCell& cell, int index)>;
    using CellProducer = std::function<eng::TableViewCellPtr(AnimatedTableView& view, int idx)>;
    using CellSizeRule = std::function<eng::Size(AnimatedTableView& view, int idx)>;

    struct Params {
        TableViewConfigPtr TableViewConfig = {};  // required
        eng::Node* parent = nullptr;              // the node the widget adds itself to
        RefreshCell refreshcell = {};             // required with the built-in producer
        std::string name = "myTableView";
        eng::ScrollDirection direction = eng::ScrollDirection::Horizontal;
        eng::Vec2 anchorPoint{0, 0};
        eng::Vec2 position{0, 0};
        bool isBounce = false;
        bool isSwallow = true;
        int mode = 1;  // the table's native load mode: 1 cells on demand, 2 every cell at each reload
        std::function<void(AnimatedTableView& view)> scrollCallback = {};
        std::function<void()> bounceToTopCallback = {};
        std::function<void()> bounceToBottomCallback = {};
        CellProducer tableCellAtIndex = {};       // replaces the built-in producer; idx from 0
        CellSizeRule tableCellSizeForIndex = {};  // replaces the built-in size rule; idx from 0
    };

    // Builds the whole widget and adds it to params.parent. A record without TABLE_VIEW_WIDTH or
    // TABLE_VIEW_HEIGHT, or the built-in producer without refreshcell, builds nothing (one log line).
    // Writes CELL_NUM 1 and SROLL_BAR_SIZE 0 into the record where they are absent.
    static std::shared_ptr<TableViewWithBar> create(const WidgetEnv& env, Params params);
    std::string_view kind() const override { return "TableViewWithBar"; }

    AnimatedTableView* tableView() const { return tableView_.get(); }
    const std::shared_ptr<AnimatedTableView>& tableViewPtr() const { return tableView_; }
    TableScrollBar* scrollBar() const { return bar_.get(); }
    bool isShowBar() const { return bar_ != nullptr; }
    const Params& params() const { return params_; }

    // The built-in size rule for cell n (from 1).
    static eng::Size cellSizeFor(const TableViewConfig& config, int n, const LogHook& log);

private:
    Params params_;
    std::shared_ptr<AnimatedTableView> tableView_;
    std::shared_ptr<TableScrollBar> bar_;
};

}  // namespace zq
