/*
 * Draws a list of gifts as a scrolling table whose rows are filled on demand. build stores the
 * gifts and the style, creates the table and reloads it; the table then calls fillRow with a row
 * index, which makes missing slots, tags them with their gift number and passes those that have a
 * gift to fillSlot. The tag links drawing and tapping: a tap looks up its gift by the tag at that
 * moment, so a reused slot answers for the gift it now shows.
 */
#include "game/popups/RewardGrid.h"

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PicLoad.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

namespace {

constexpr float kSlotSize = 110;
// Distance between slot centres: with slots of 110 it leaves a gap of 28.
constexpr float kSlotStep = 138;
constexpr std::string_view kGlow = "spine:ui.435024:1:0:0";

// A cell template's tree in a holder of the slot's size; the cell is the template's child `cellName`.
eng::Widget* placeTemplate(const PanelContext& ctx, eng::Node& holder, std::string_view layout,
                           std::string_view cellName) {
    eng::LayoutLoad load = createWidget(ctx.layouts, layout);
    if (!load) {
        ctx.error(fmt::format("RewardGrid: {}", load.error));
        return nullptr;
    }
    holder.addChild(load.root);
    // Null when the child is absent or is not a Widget, as after a failed load, so callers test
    // the result.
    return dynamic_cast<eng::Widget*>(load.root->findChildByName(cellName));
}

}  // namespace

// Spread columns sit at the middle of equal shares of the width: at 720 with 5 columns, slot 1 is
// at 720 x 1 / 10 = 72 and slot 5 at 648.
float rewardSlotX(const RewardGridStyle& style, int k, size_t giftCount) {
    const int columns = style.columns;
    if (!style.centreSingleRow)
        return style.width * static_cast<float>(2 * k - 1) / static_cast<float>(2 * columns);
    const float centre = style.width / 2;
    // With more gifts than columns each row is centred as a full one, so a short last row still
    // lines up under the first: at width 720, slot 1 is at 360 + 138 x (1 - 3) = 84. Otherwise
    // only the gifts present are centred: two of them stand at 291 and 429.
    if (giftCount > static_cast<size_t>(columns))
        return centre + kSlotStep * (static_cast<float>(k) - static_cast<float>(columns + 1) / 2);
    return centre + kSlotStep * (static_cast<float>(k) - static_cast<float>(giftCount + 1) / 2);
}

RewardGrid::RewardGrid(PanelContext& ctx, const RuleContext& rules, TipFn tip)
    : ctx_(ctx), rules_(rules), tip_(std::move(tip)) {}

void RewardGrid::build(eng::Node& area, const GiftList& gifts, const RewardGridStyle& style,
                       float viewHeight) {
    // Stored before the list exists, because the row callback reads these members and not the
    // arguments.
    gifts_ = gifts;
    style_ = style;
    if (eng::Node* old = area.getChildByName("myTableView")) old->removeFromParent();
    const int n = static_cast<int>(gifts_.size());
    // Rounded up: 7 gifts in 5 columns give 11 / 5 = 2 rows, and no gifts give 0. The style must
    // have at least one column.
    const int rows = (n + style.columns - 1) / style.columns;
    config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = style.width,
                                                                .TABLE_VIEW_HEIGHT = viewHeight,
                                                                .CELL_WIDTH = style.width,
                                                                .CELL_HEIGHT = style.cellHeight,
                                                                .NUM = style.columns,
                                                                .SROLL_BAR_SIZE = 0});
    list_ = TableViewWithBar::create(
        WidgetEnv::of(ctx_),
        TableViewWithBar::Params{
            .TableViewConfig = config_,
            .parent = &area,
            .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
            .direction = eng::ScrollDirection::Vertical});
    if (!list_) return;
    // Both counts must be in the config before either reload below.
    config_->CELL_NUM = rows;
    config_->ITEM_MAX_TAG = n;
    if (rows < 1 || !style.loadAnimation) {
        list_->tableView()->reloadData();
        return;
    }
    list_->tableView()->reloadDataByLoadMode(TableViewLoadModeCommon,
                                             LoadAnimParams{.startIndex = 2, .originalScale = 1});
}

// Builds an empty slot with both parts, hero and item, so that a reused slot can change from one
// kind to the other without being rebuilt. If a template fails to load, its holder is still there,
// only empty.
eng::NodePtr RewardGrid::makeSlot(int tag) {
    const eng::UiContextPtr& ui = ctx_.ui;
    auto slot = eng::Layout::create(ui);
    slot->setName("pnl065");
    slot->setContentSize({kSlotSize, kSlotSize});
    slot->setAnchorPoint({0.5f, 0.5f});

    auto holder = [&](std::string_view name) {
        auto part = eng::Layout::create(ui);
        part->setName(std::string(name));
        part->setContentSize({kSlotSize, kSlotSize});
        slot->addChild(part);
        return part;
    };
    eng::Widget* head = placeTemplate(ctx_, *holder("pnlHead"), "headBag01", "pnl01_headBag01");
    eng::Widget* item = placeTemplate(ctx_, *holder("pnlItem"), "bagItem", "nodeBagBg");

    for (eng::Widget* touchable : {head, item}) {
        if (!touchable) continue;
        touchable->setTouchEnabled(true);
        // The handler holds the slot weakly: the slot owns the touched widget, so a strong pointer
        // here would keep the slot alive through its own child.
        cellTouch(
            touchable,
            [this, weak = std::weak_ptr<eng::Node>(slot)](eng::Widget& sender) {
                auto s = weak.lock();
                if (!s || !list_ || !list_->tableView()->isTouchEnabled()) return;
                const int number = s->getTag();
                // Tags count from 1 and the gift vector from 0; a number outside the current gifts
                // is ignored.
                if (number < 1 || static_cast<size_t>(number) > gifts_.size()) return;
                if (tip_) tip_(gifts_[static_cast<size_t>(number - 1)], sender);
            },
            {}, ctx_.touchEnv());
    }
    slot->setTag(tag);
    return slot;
}

// Adds at most one glow to a frame: the child's name marks that it is there, so refilling a row
// does not stack another. Animation "1" plays once, then "2" loops.
void RewardGrid::addGlow(eng::Node& frame, eng::Vec2 at, float scale) {
    if (frame.getChildByName("nodeSpine") || !ctx_.skeletons) return;
    auto glow = createSpineByFormat(*ctx_.skeletons, kGlow, ctx_.log);
    if (!glow) return;
    glow->setName("nodeSpine");
    glow->setPosition(at);
    glow->setScale(scale);
    glow->setAnimation(0, "1", false);
    glow->addAnimation(0, "2", true);
    frame.addChild(glow, 0);
}

void RewardGrid::fillSlot(eng::Node& slot, const Gift& gift) {
    auto* head = slot.getChildByName("pnlHead");
    auto* item = slot.getChildByName("pnlItem");
    const bool isHero = gift.category == num(GiftType::GiftTypeHero);
    head->setVisible(isHero);
    item->setVisible(!isHero);
    const CellEnv* env = ctx_.cells;
    // Without a cell environment the right part is shown but its content is not filled.
    if (!env) {
        ctx_.log.debug("RewardGrid: no cell environment");
        return;
    }
    if (isHero) {
        eng::Node* cell = head->findChildByName("pnl01_headBag01");
        fillHeroHead(
            *env, cell,
            HeadParams{.gid = gift.id, .numLevel = style_.heroLevelFromGift ? gift.count : int64_t{1}});
        if (cell && cell->getChildByName("imgQualityBg_head") && style_.glow)
            addGlow(*cell->getChildByName("imgQualityBg_head"), {88, 88}, 1);
        return;
    }
    eng::Node* cell = item->findChildByName("nodeBagBg");
    fillItemCell(*env, cell,
                 ItemParams{.gift = gift, .isShowNum = gift.category != num(GiftType::GiftTypeEquip)});
    if (cell && style_.glow && gift.category == num(GiftType::GiftTypeDiamond)) {
        // Stars get a higher order than the icon, so they are drawn over it.
        if (auto* icon = cell->getChildByName("nodePropImg")) icon->setLocalZOrder(9);
        if (auto* stars = cell->getChildByName("nodeEquipStar")) stars->setLocalZOrder(10);
        if (auto* frame = cell->getChildByName("imgQualityFrame")) addGlow(*frame, {60, 60}, 0.65f);
    }
    // Points the item cell leaves without an icon.
    static constexpr std::pair<int64_t, std::string_view> kNamed[] = {
        {15, "UnionPointIcon"}, {17, "FriendPointIcon"}, {98, "Gift_99_Icon"}};
    // Runs after fillItemCell, so the picture loaded here is the one that stays.
    for (const auto& [category, key] : kNamed)
        if (category == gift.category && cell)
            loadPic(dynamic_cast<eng::Widget*>(cell->findChildByName("nodePropImg")), getResPathInfo(key));
}

void RewardGrid::fillRow(eng::TableViewCell& cell, int index) {
    AnimatedTableView* view = list_ ? list_->tableView() : nullptr;
    if (view) view->widenRange(index);
    for (int k = 1; k <= style_.columns; ++k) {
        const std::string name = "item" + std::to_string(k);
        // Rows and slots count from 1: row 2, slot 3 of 5 columns is gift (2 - 1) x 5 + 3 = 8.
        const int number = (index - 1) * style_.columns + k;
        eng::Node* slot = cell.getChildByName(name);
        if (!slot) {
            eng::NodePtr made = makeSlot(number);
            made->setName(name);
            cell.addChild(made);
            slot = made.get();
        }
        // Set on each fill, since a reused slot still carries the number of its former row.
        slot->setTag(number);
        slot->setScale(1);
        slot->setPosition(rewardSlotX(style_, k, gifts_.size()), style_.cellHeight / 2);
        // Slots past the end are hidden, not removed, because the cell may later serve a full row.
        // With 7 gifts, number 8 is the first hidden one.
        if (number > static_cast<int>(gifts_.size())) {
            slot->setVisible(false);
            continue;
        }
        slot->setVisible(true);
        fillSlot(*slot, gifts_[static_cast<size_t>(number - 1)]);
    }
}

}  // namespace zq
