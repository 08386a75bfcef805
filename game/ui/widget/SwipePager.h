#pragma once
// SwipePager: a horizontal pager that shows one page of a numbered strip at a time and moves exactly one
// page per swipe or arrow tap, in a 0.3 s slide.
//
// The screen supplies the cells (createPageCell builds one for a page, refreshPageCell
// makes an existing one show another page) and the touches: it forwards a touch node's began, moved and
// ended to onBegan, onMoved and onEnded and claims what onBegan claims. Arrows call adjustScrollView with
// -100 (next page) or 100 (previous page).
//
// Cells. The pager holds m cells "cell1".."cellm" in `layer`, the container of its inner 2D scroll view;
// cell i stands at x = w (i - 1) + w/2 + offestX, y = h/2, and slot i's content offset is (-w (i - 1), 0).
// Without dynamic mode there is one cell per page. Dynamic mode keeps m cells (3 by default) and reuses
// them as the pages go by; loop mode (dynamic, an odd m of at least 3) pages endlessly and hands the screen
// page numbers below 1 and above the page count, which the screen maps onto its list.
//
// A move: the slide of 0.3 s, then 0.01 s later the settle (dynamic mode re-centres the cells and reports
// the end), then one frame later the pager is idle again. Touches and arrow taps meanwhile do nothing.
// The delays are actions of the pager node, so they stop when it is removed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView2D.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

class SwipePager : public eng::Layout {
public:
    using CreateCell = std::function<eng::NodePtr(int page)>;
    using RefreshCell = std::function<void(eng::Node& cell, int page)>;
    // "right" when the page number grew, "left" when it shrank.
    using MoveFn = std::function<void(const std::string& dir)>;

    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kSettleDelay = 0.01f;
    static constexpr float kSwipeMin = 20;

    struct Params {
        float m_nCellWidth = 0;   // required: one slot's width, also the paging step
        float m_nCellHeight = 0;  // required
        int cellNum = 0;          // required: the number of real pages N
        int m_nRealPage = 1;      // the page shown first
        eng::Node* parent = nullptr;
        eng::Size viewSize = {};
        CreateCell createPageCell = {};    // required
        RefreshCell refreshPageCell = {};  // required
        MoveFn onMoveStart = {};
        MoveFn onMoveEnd = {};  // told when a move of a dynamic pager has settled
        bool isDynamic = false;
        bool isLoop = false;
        bool isShowMoveEffect = true;  // the content follows the finger during a drag
        bool isOpenHideCell = false;   // at rest only the current cell is visible
        float offestX = 0;
        std::optional<int> m_nMaxCurPage = std::nullopt;  // dynamic: min(3, N); otherwise N
        std::string name = "myScrollView";
        eng::Vec2 anchorPoint{0, 0};
        eng::Vec2 position{0, 0};
        eng::ScrollDirection direction = eng::ScrollDirection::Horizontal;
    };

    // Builds the pager and adds it to params.parent. Without a positive cell width, or without either
    // cell callback, nothing is built (one log line). A loop pager that is not dynamic or has fewer than
    // three cells logs an error and is built all the same.
    static std::shared_ptr<SwipePager> create(const WidgetEnv& env, Params params);
    std::string_view kind() const override { return "SwipePager"; }

    // ---- Touches, forwarded by the screen ----------------------------------------------------------------
    // Claims the touch only at rest on a slot (and, in loop mode, within the cell strip) with pages to show.
    bool onBegan(const eng::Touch& touch);
    void onMoved(const eng::Touch& touch);
    void onEnded(const eng::Touch& touch);

    // ---- Operations --------------------------------------------------------------------------------------
    // One page: a negative offset to the next page, a positive one to the previous page, 0 slides back.
    // Ignored while a move is under way. isExecEndEvent false keeps this move's end callback silent.
    void adjustScrollView(float offset, bool isExecEndEvent = true);
    // Jumps without animation to `page` and refreshes every cell; no callback.
    void reloadByCfgData(int page = 1);
    eng::Node* getCurPageCell() const;
    int getCellNum() const { return m_nMaxRealPage; }
    // Sets N; rebuilds nothing.
    void setCellNum(int n) { m_nMaxRealPage = n; }

    // ---- State -------------------------------------------------------------------------------------------
    eng::ScrollView2D* scrollView() const { return scrollView_.get(); }
    eng::Node* layer() const { return layer_.get(); }
    int m_nMaxRealPage = 0;
    int m_nMaxCurPage = 0;
    int m_nRealPage = 1;
    int m_nLastRealPage = 1;
    int m_nCurPage = 1;
    int m_nLeftRealPage = 1;
    bool isMoveing = false;
    eng::Vec2 m_touchPoint;
    eng::Vec2 m_offsetPoint;
    float offestX = 0;

private:
    void deriveSlots();
    eng::Vec2 slotOffset(int slot) const { return {-params_.m_nCellWidth * static_cast<float>(slot - 1), 0}; }
    eng::Vec2 cellPosition(int slot) const;
    eng::Node* cell(int slot) const;
    void refreshCell(int slot, int page);
    void settle(bool isExecEndEvent);
    void rotateCells(bool toRight);
    void showAllCells();
    void applyHideRule();

    WidgetEnv env_;
    Params params_;
    std::shared_ptr<eng::ScrollView2D> scrollView_;
    eng::NodePtr layer_;
    bool claimed_ = false;
};

// A swallowing touch layer "touchNode" on `holder`, made once, that hands a touch beginning inside `area`
// to the pager, then its moves and end. `pager` is asked at every touch, so a pager built again is the
// one that moves.
void addPagerTouchLayer(eng::Node& holder, std::function<SwipePager*()> pager, eng::Node* area);

}  // namespace zq
