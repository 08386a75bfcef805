// The lucky wheel's popups: the odds list (turntableProbability {turntableType}), the rewards of one slot
// (turntableTips {showList1}) and the choice of the advanced wheel's hero (turntableWish {turntableType}).
// Each closes by the back key and a tap on its shade; the slot and wish popups also by their close
// buttons. The wish popup alone sends a request: action 31 with the chosen hero.

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/config/WheelCfg.h"
#include "game/core/keys/ShopKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/shop/WheelRules.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/SlotCells.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

using rows::setText;

// A popup over one list view "myTableView1" in pnlTableView1, made once and reloaded at every opening.
class WheelListPopup : public Panel {
public:
    using Panel::Panel;

protected:
    // Meant for init, as it binds taps and builds the list once. The closing taps come first, so a
    // layout without pnlTableView1 can still be closed; list_ then stays null and reload does
    // nothing.
    void makeList(float width, float height, float cellWidth, float cellHeight,
                  std::function<void(eng::TableViewCell&, int)> fill) {
        onTap("shadow", [this] { close(); });
        if (child("btnClose")) onTap("btnClose", [this] { close(); });
        eng::Node* holder = bind("pnlTableView1");
        if (!holder) return;
        config_ = std::make_shared<TableViewConfig>(TableViewConfig{
            .TABLE_VIEW_WIDTH = width, .TABLE_VIEW_HEIGHT = height, .CELL_WIDTH = cellWidth, .CELL_HEIGHT = cellHeight});
        list_ = TableViewWithBar::create(WidgetEnv::of(ctx()), {.TableViewConfig = config_,
                                                                .parent = holder,
                                                                .refreshcell = std::move(fill),
                                                                .direction = eng::ScrollDirection::Vertical});
        list_->setName("myTableView1");
    }
    void reload(int rows, eng::ReloadOffset offset = eng::ReloadOffset::Reset) {
        if (!list_) return;
        // The list was built on this same config object, so the new count must be in place before
        // reloadData reads it.
        config_->CELL_NUM = rows;
        list_->tableView()->reloadData(offset);
    }
    // A row's reward cell from `layout` (root `root`), built once per table cell under `slot` name.
    eng::Widget* cellOf(eng::TableViewCell& cell, std::string_view layout, std::string_view root, const std::string& name,
                        eng::Vec2 at, float scale = 1) {
        // Asked before slotCell, which adds the child and would make the answer always no. A table
        // cell is reused for other rows, so the child is placed only when new, and its name must
        // be unique within the cell.
        const bool fresh = !cell.getChildByName(name);
        eng::Widget* item = slotCell(ctx(), &cell, layout, root, name, scale);
        if (item && fresh) item->setPosition(at.x, at.y);
        return item;
    }
    // The head and item cells of a reward slot of template "headBag065": only the gift's kind shows.
    void fillReward(eng::Widget* slot, const Gift& gift) {
        if (!slot || !ctx().cells) return;
        auto* hero = dynamic_cast<eng::Widget*>(slot->findChildByName("nodeHero_065"));
        auto* item = dynamic_cast<eng::Widget*>(slot->findChildByName("nodeItem_065"));
        const bool isHero = gift.category == num(GiftType::GiftTypeHero);
        if (hero) hero->setVisible(isHero);
        if (item) item->setVisible(!isHero);
        // A gift's count means different things here: 5 on a hero goes in as level 5, on an item
        // it is the amount shown.
        if (isHero && hero)
            fillHeroHead(*ctx().cells, hero, HeadParams{.gid = gift.id, .numLevel = gift.count});
        if (!isHero && item)
            fillItemCell(
                *ctx().cells, item,
                ItemParams{
                    .cat = gift.category, .itemId = gift.id, .showNum = gift.count, .isShowNum = true});
    }
    void tipOf(const Gift& gift, const eng::Node* node) {
        if (!ctx().rules || !ctx().panels) return;
        showCommonInfoTipsByGift(
            *ctx().rules, [this](std::string_view p, PanelParams params) { ctx().panels->open(p, std::move(params)); },
            GiftTipParams{.gift = gift, .node = node, .nodeSize = std::nullopt, .pos = std::nullopt});
    }

    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

// ---- turntableProbability

constexpr float kOddsRowHeight = 100;

class turntableProbability final : public WheelListPopup {
public:
    using WheelListPopup::WheelListPopup;

    // With eight slots the list is 8 x 100 = 800 high. A row's content is placed at 240, 50, the
    // middle of a 480 by 100 cell, so a new row height needs a new position in fill.
    void init() override {
        // Tall enough for a whole wheel: every slot and its chance in view at once.
        makeList(480, kOddsRowHeight * static_cast<float>(kWheelSlots), 480, kOddsRowHeight,
                 [this](eng::TableViewCell& cell, int index) { fill(cell, index); });
    }
    void onEnter() override {
        if (!ctx().rules) return;
        // Stored before the reload, because fill reads odds_ for each row that comes into view.
        odds_ = wheelOddsList(*ctx().rules, params().getInt("turntableType", 1));
        reload(static_cast<int>(odds_.size()));
    }

    const std::vector<WheelOdds>& odds() const { return odds_; }

private:
    void fill(eng::TableViewCell& cell, int index) {
        eng::Widget* row = cellOf(cell, "turntablePItem", "pnl01_e2", "pnl01_e2", {240, 50});
        // Rows count from 1, so row 3 shows odds_[2]. An index of 0 would wrap to a huge unsigned
        // number, which the size test below also turns away.
        const size_t at = static_cast<size_t>(index) - 1;
        if (!row) return;
        row->setVisible(at < odds_.size());
        if (at >= odds_.size()) return;
        const WheelOdds& odds = odds_[at];
        fillReward(row, odds.gift);
        for (const char* target : {"nodeHero_065", "nodeItem_065"})
            if (auto* w = dynamic_cast<eng::Widget*>(row->findChildByName(target))) {
                // Written at every fill, since a reused cell may now stand for another row. The
                // touch handler is bound once and learns from the tag which reward to describe.
                w->setTag(index);
                bindTip(w);
            }
        setText(row, "lblPropName_e2", wheelRewardName(*ctx().rules, odds.gift));
        setText(row, "lblProbability_e2", odds.chanceText);
    }
    void bindTip(eng::Widget* w) {
        // Filling a reused cell comes here again with the same widget; without this test each pass
        // would bind another handler to it.
        if (bound_.contains(w)) return;
        bound_.insert(w);
        cellTouch(
            w,
            [this](eng::Widget& sender) {
                const size_t at = static_cast<size_t>(sender.getTag()) - 1;
                if (at < odds_.size()) tipOf(odds_[at].gift, &sender);
            },
            {}, ctx().touchEnv());
    }

    std::vector<WheelOdds> odds_;
    std::set<const eng::Widget*> bound_;
};

// ---- turntableTips

constexpr int kPerRow = 5;
// The box fits the slot's rewards: rows of up to five, each centred, under the title band.
constexpr float kTipCell = 136;
constexpr float kTipRow = 130;
constexpr float kTipTitle = 80;
constexpr float kTipFoot = 16;

// Takes only the reward and tip helpers of its base: it makes no list, but lays the rewards out
// itself in a box sized to their number.
class turntableTips final : public WheelListPopup {
public:
    using WheelListPopup::WheelListPopup;

    void init() override {
        onTap("shadow", [this] { close(); });
        if (child("btnClose")) onTap("btnClose", [this] { close(); });
        box_ = bind("pnlBox");
    }
    void onEnter() override {
        gifts_.clear();
        if (const Table* list = params().getTable("showList1").table())
            for (const auto& [k, v] : *list) gifts_.push_back(Gift::fromValue(v));
        if (!box_) return;
        // The same popup can be opened again with other gifts, so the holders of the last opening
        // leave the box before new ones are added.
        for (eng::NodePtr& n : cells_) n->removeFromParent();
        cells_.clear();
        const size_t per = static_cast<size_t>(kPerRow);
        // Rounded up, with at least one row, and between two and five columns. Seven gifts give (7
        // + 4) / 5 = 2 rows and 5 columns, a box of 720 by 356. An empty list still gives one row
        // and two columns, 312 by 226.
        const size_t rows = std::max<size_t>(1, (gifts_.size() + per - 1) / per);
        const size_t across = std::clamp<size_t>(gifts_.size(), 2, per);
        const eng::Size size{kTipCell * static_cast<float>(across) + 40,
                             kTipTitle + kTipRow * static_cast<float>(rows) + kTipFoot};
        box_->setContentSize(size);
        // Both are placed from the top edge, because the height of the box changes with the number
        // of rows.
        if (eng::Node* title = child("lblTitle")) title->setPosition(size.width / 2, size.height - 36);
        if (eng::Node* shut = child("btnClose")) shut->setPosition(size.width - 34, size.height - 34);
        for (size_t at = 0; at < gifts_.size(); ++at) {
            const size_t row = at / per;
            // A short last row is centred by its own length. Of seven gifts the last two get
            // columns -0.5 and 0.5, so they stand 68 to either side of the middle.
            const size_t inRow = std::min(per, gifts_.size() - row * per);
            const float column = static_cast<float>(at % per) - static_cast<float>(inRow - 1) / 2;
            auto holder = eng::Node::create();
            holder->setPosition(size.width / 2 + kTipCell * column,
                                size.height - kTipTitle - kTipRow / 2 - kTipRow * static_cast<float>(row));
            box_->addChild(holder);
            cells_.push_back(holder);
            eng::Widget* slot = slotCell(ctx(), holder.get(), "headBag065", "pnl065", "pnl065", 1);
            if (!slot) continue;
            slot->setPosition(0, 0);
            fillReward(slot, gifts_[at]);
            // These cells are new at each opening, so the handlers need no record of earlier
            // binding. They keep the index, not the gift; it stays valid because gifts_ changes
            // only in onEnter, which also replaces the cells.
            for (const char* target : {"nodeHero_065", "nodeItem_065"})
                if (auto* w = dynamic_cast<eng::Widget*>(slot->findChildByName(target)))
                    cellTouch(
                        w, [this, at](eng::Widget& sender) { tipOf(gifts_[at], &sender); }, {},
                        ctx().touchEnv());
        }
    }

private:
    eng::Node* box_ = nullptr;
    std::vector<eng::NodePtr> cells_;
    GiftList gifts_;
};

// ---- turntableWish

class turntableWish final : public WheelListPopup {
public:
    using WheelListPopup::WheelListPopup;

    void init() override {
        makeList(690, 335, 690, 130, [this](eng::TableViewCell& cell, int index) { fill(cell, index); });
        if (child("btnCancel")) onTap("btnCancel", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
        bigHead_ = bind("nodeHeroHead01");
    }
    void onEnter() override {
        wheel_ = params().getInt("turntableType", 2);
        if (!ctx().rules) return;
        // Loaded afresh at each opening, so a choice that was tapped but not confirmed last time
        // is forgotten.
        choice_ = wheelWishChoice(*ctx().rules, wheel_);
        refreshUI(eng::ReloadOffset::Reset);
    }

private:
    void refreshUI(eng::ReloadOffset offset) {
        // The close is put off with after(0) because this may run inside onEnter, while the panel
        // is still opening.
        if (choice_.selectedIndex == 0) {
            // Nothing to select (no hero, or the chosen one is no longer offered): nothing to show.
            after(0, [this] { close(); });
            return;
        }
        // Twelve heroes need (12 + 4) / 5 = 3 rows; the two left over get a row of their own.
        reload(static_cast<int>((choice_.entries.size() + kPerRow - 1) / kPerRow), offset);
        if (bigHead_ && ctx().cells)
            fillWishHead(
                *ctx().cells, bigHead_,
                WishHeadParams{.gid = choice_.entries[static_cast<size_t>(choice_.selectedIndex - 1)].gid});
    }

    void fill(eng::TableViewCell& cell, int index) {
        for (int i = 0; i < kPerRow; ++i) {
            // Each head sits in the middle of its fifth of the row, 138 wide: x is 69, 207, 345,
            // 483 and 621.
            const float x = 690.0f / kPerRow * (static_cast<float>(i) + 0.5f);
            eng::Widget* slot = cellOf(cell, "headBagttWish", "pnl01_e3", fmt::format("pnl01_e3_{}", i), {x, 65}, 0.75f);
            // Row 2, column 3 gives (2 - 1) * 5 + 3 = 8, the ninth hero, whose tag is then 9.
            // Places past the last hero are hidden, since a reused cell may still show a head
            // there.
            const size_t at = static_cast<size_t>((index - 1) * kPerRow + i);
            if (!slot) continue;
            slot->setVisible(at < choice_.entries.size());
            if (at >= choice_.entries.size()) continue;
            const WishEntry& e = choice_.entries[at];
            if (ctx().cells)
                fillWheelWishHead(
                    *ctx().cells, slot,
                    WishHeadParams{.gid = e.gid,
                                   .isSelected = static_cast<int>(at) + 1 == choice_.selectedIndex,
                                   .mType = e.mType});
            slot->setTag(static_cast<int>(at) + 1);
            // insert reports true only for a widget not seen before, so a reused slot keeps its
            // single handler and the tag tells it which hero it shows now.
            if (bound_.insert(slot).second)
                cellTouch(slot, [this](eng::Widget& sender) { select(sender.getTag()); }, {}, ctx().touchEnv());
        }
    }

    // Changes the choice on this side only; the server hears of it in confirm. The scroll offset
    // is kept so that the tapped head does not jump out of view.
    void select(int position) {
        if (position == choice_.selectedIndex) return;
        choice_.selectedIndex = position;
        refreshUI(eng::ReloadOffset::Keep);
    }

    void confirm() {
        if (choice_.selectedIndex == 0 || !ctx().rules || !ctx().apis) return;
        const int64_t gid = choice_.entries[static_cast<size_t>(choice_.selectedIndex - 1)].gid;
        // No request goes out for an empty hero or for the one already set on this wheel, and the
        // popup stays open.
        if (gid == 0 || gid == wheelRecord(*ctx().rules, wheel_).getInt("my_hero_gid", 0)) return;
        // On any code but OK the popup stays open with the choice intact. After a success the
        // wheel is redrawn with isFirst false, so slot 1 gets the new hero while the pointer stays
        // where the last spin left it.
        ctx().apis->ShopApi.RouletteNewAction(whileShown([this](const RpcRet& ret, const Value&) {
                                                  if (ret.retcode != WCODE::OK) return;
                                                  close();
                                                  if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("转盘头目替换成功"), 1);
                                                  ctx().otherHandler.call(
                                                      keys::turntable_refresh,
                                                      Value::record({{"isFirst", Value(false)}}));
                                              }),
                                              31, wheel_, gid);
    }

    eng::Node* bigHead_ = nullptr;
    int64_t wheel_ = 2;
    // selectedIndex counts from 1, with 0 for no choice, while entries counts from 0; test for 0
    // before using selectedIndex - 1.
    WishChoice choice_;
    std::set<const eng::Widget*> bound_;
};

}  // namespace

// These names are the ones the wheel passes to open, so a change here must be made there too.
void registerTurntablePopups(PanelFactory& panels) {
    panels.add<turntableProbability>("turntableProbability");
    panels.add<turntableTips>("turntableTips");
    panels.add<turntableWish>("turntableWish");
}

}  // namespace zq
