#pragma once
// RewardGrid: the grid of reward cells the three reward popups (commonGet, commonGet1, commonRewardPop)
// share: a vertical list "myTableView" under the popup's list area, rows of NUM slots "item1".."itemNUM",
// each slot one reward cell holding gift number (row - 1) x NUM + k (tagged so), slots past the end hidden,
// and a tap on a slot showing the gift's tip while the list accepts touches.
//
// The slot is a reward cell "pnl065" with a hero part (pnlHead: the head cell "headBag01") and an item part
// (pnlItem: the item cell "bagItem"), filled by the standard cell fillers. Rows are built as they scroll
// into view and reused.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui/ScrollView2D.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"
#include "game/ui/PanelContext.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

struct RewardGridStyle {
    float width = 720;  // TABLE_VIEW_WIDTH and CELL_WIDTH
    float cellHeight = 130;
    int columns = 5;
    int cellKind = 1;
    // commonGet shows a hero's level from the gift; the others level 1.
    bool heroLevelFromGift = true;
    // commonGet1: diamonds and heroes glow.
    bool glow = false;
    // commonGet, commonGet1: one row is centred; commonRewardPop: columns spread over the width.
    bool centreSingleRow = true;
    // The obtain animation from row 2 as the list loads; off: the rows simply appear.
    bool loadAnimation = true;
};

// The x of slot k (from 1) of a row, with n gifts in the whole list.
float rewardSlotX(const RewardGridStyle& style, int k, size_t giftCount);

class RewardGrid {
public:
    using TipFn = std::function<void(const Gift& gift, eng::Node& tapped)>;

    RewardGrid(PanelContext& ctx, const RuleContext& rules, TipFn tip);

    // Replaces any earlier list under `area` by a list of these gifts, viewHeight high, and loads it (with
    // the style's load animation).
    void build(eng::Node& area, const GiftList& gifts, const RewardGridStyle& style, float viewHeight);

    TableViewWithBar* list() const { return list_.get(); }
    const TableViewConfigPtr& config() const { return config_; }

private:
    void fillRow(eng::TableViewCell& cell, int index);
    void fillSlot(eng::Node& slot, const Gift& gift);
    eng::NodePtr makeSlot(int tag);
    void addGlow(eng::Node& frame, eng::Vec2 at, float scale);

    PanelContext& ctx_;
    const RuleContext& rules_;
    TipFn tip_;
    GiftList gifts_;
    RewardGridStyle style_;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace zq
