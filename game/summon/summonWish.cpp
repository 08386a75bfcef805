// summonWish: the wish lists of the four camps. Rows in the camp order 1, 2, 8, 4, each with up to five
// wished heroes; a tap on a row selects it and opens the drawer of that camp's candidates, a tap on a
// candidate adds or removes it, a tap on a wished head of the selected row removes it. Every change is
// sent at once as the camp's five slots ("ReqHeroWishAction" action 1) and the popup redraws from the
// store once the server has accepted it. Opened through the router, which queries the lists first.

#include <fmt/format.h>

#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "game/net/api/GameApis.h"
#include "game/summon/SummonFeature.h"
#include "game/summon/SummonRules.h"
#include "game/ui/CellEnv.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

namespace {

// Draws two tables from a small view state: the selected row, whether the drawer is open, and each
// camp's candidates and wish slots. init must run before onEnter, which builds the lists the first
// time and resets that state on each entry. A tap never edits the slots held here; it changes a
// copy, hands it to send, and refreshUI rereads the store once the reply is OK. Rows, slots and
// candidate numbers count from 1, with 0 for none, while the arrays behind them count from 0.
constexpr int kRows = 4;
constexpr int kColumns = 5;
constexpr float kRowHeight = 124;
constexpr float kHeadRowHeight = 112;
// The drawer's y while closed; open is y 0, so it slides up 500 units in kDrawerMove seconds.
constexpr float kDrawerHidden = -500;
constexpr float kDrawerMove = 0.2f;
constexpr int64_t kHelpPage = 1017;

// Holds no wish data of its own beyond copies taken at the last refresh, so a refused change needs
// no undo.
class summonWish final : public Panel {
public:
    summonWish(PanelContext& ctx, std::shared_ptr<const SummonHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        // These three may come back null; onEnter checks them before anything uses them.
        drawer_ = bind("pnlBottom1");
        rowArea_ = bind("pnlTableView2");
        gridArea_ = bind("pnlTableView1");
        onTap("btnClose", [this] { close(); });
        onTap(
            "shadow", [this] { close(); }, TouchParams{.effect = "0"});
        onTap("btnHelp", [this] {
            ctx().panels->open("commonHelp", PanelParams(Value::record({{"mode", Value(kHelpPage)}})));
        });
        // A tap on the background only closes the drawer and leaves the popup open, unlike
        // "shadow" above. Without the shown_ check, a tap with the drawer closed would make it
        // visible and run the closing move again.
        onTap(
            "layerBg",
            [this] {
                if (shown_) playBottomAnim(false);
            },
            TouchParams{.effect = "0"});
    }

    // Stops early if a node, the config or the rules are absent, because the code below
    // dereferences them all.
    void onEnter() override {
        if (!drawer_ || !rowArea_ || !gridArea_ || !ctx().cfg || !ctx().rules) return;  // reported by bind
        // The lists are kept between entries; rows_ stands for both, since createLists makes the
        // two together.
        if (!rows_) createLists();
        // Candidates are worked out once per entry; refreshUI then only copies the selected row's
        // list.
        for (int i = 0; i < kRows; ++i) candidatesOf_[i] = wishCandidates(*ctx().cfg, wishRowCamp(i + 1));
        selected_ = 0;
        shown_ = false;
        // A slide still running from an earlier showing would otherwise move the drawer after it
        // has been placed here.
        drawer_->stopAllActions();
        drawer_->setPositionY(kDrawerHidden);
        drawer_->setVisible(false);
        refreshUI(true);
        if (hooks_->tutorial) hooks_->tutorial->checkGuideLine(GUIDE_LINE_TRIGGER_SUMMON_WISH, 1, [] {});
    }

private:
    // Each config object is shared with its list, and reload later writes CELL_NUM into it. The
    // cell count is therefore not set here, and the lists must not be drawn from before the first
    // reload.
    void createLists() {
        const eng::Size rowSize = rowArea_->getContentSize();
        rowCfg_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = rowSize.width,
                                                                    .TABLE_VIEW_HEIGHT = rowSize.height,
                                                                    .CELL_WIDTH = rowSize.width,
                                                                    .CELL_HEIGHT = kRowHeight,
                                                                    .NUM = 1,
                                                                    .SROLL_BAR_SIZE = 0});
        rows_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            TableViewWithBar::Params{
                .TableViewConfig = rowCfg_,
                .parent = rowArea_,
                .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                .direction = eng::ScrollDirection::Vertical});
        const eng::Size gridSize = gridArea_->getContentSize();
        // One grid cell spans the full width and carries five heads, which fillGridRow places
        // itself.
        gridCfg_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = gridSize.width,
                                                                     .TABLE_VIEW_HEIGHT = gridSize.height,
                                                                     .CELL_WIDTH = gridSize.width,
                                                                     .CELL_HEIGHT = kHeadRowHeight,
                                                                     .NUM = kColumns,
                                                                     .SROLL_BAR_SIZE = 0});
        grid_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            TableViewWithBar::Params{
                .TableViewConfig = gridCfg_,
                .parent = gridArea_,
                .refreshcell = [this](eng::TableViewCell& cell, int index) { fillGridRow(cell, index); },
                .direction = eng::ScrollDirection::Vertical});
    }

    // ---- Drawing -----------------------------------------------------------------------------------------
    void refreshUI(bool isFirst) {
        candidates_ = selected_ >= 1 ? candidatesOf_[selected_ - 1] : std::vector<int64_t>{};
        for (int i = 0; i < kRows; ++i) slots_[i] = wishSlots(*ctx().rules, wishRowCamp(i + 1));
        reload(*rows_, *rowCfg_, kRows, isFirst);
        // Rounds up to whole rows of five: 11 candidates give (11 + 4) / 5 = 3 cells, 10 give 2,
        // and none give 0, which leaves the grid empty while no row is selected.
        reload(*grid_, *gridCfg_, static_cast<int>((candidates_.size() + kColumns - 1) / kColumns), isFirst);
    }
    void reload(TableViewWithBar& list, TableViewConfig& cfg, int cells, bool isFirst) {
        AnimatedTableView* view = list.tableView();
        // Read before reloadData, which may move the list.
        const float before = view->getContentOffset().y;
        cfg.CELL_NUM = cells;
        view->reloadData();
        // The new content can be shorter than the old, as when switching to a camp with fewer
        // candidates, so the old offset is clamped to the range for the new CELL_NUM.
        if (!isFirst) view->setContentOffset({0, getTableViewMinAndMaxOffestY(cfg, ctx().log).clamp(before)});
    }
    // Builds the widgets the first time a cell is seen and only refills them afterwards, finding
    // them again by the name "item1". Whatever depends on the row has to be set on each call,
    // since a cell can come back for another row.
    void fillRow(eng::TableViewCell& cell, int row) {
        eng::Node* item = cell.getChildByName("item1");
        if (!item) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "summonWishItem");
            if (!load) return ctx().error(fmt::format("summonWish: {}", load.error));
            load.root->setName("item1");
            cell.addChild(load.root);
            item = load.root.get();
            // The row takes the touch; a visible head under the finger is handled first, then the row.
            if (auto* panel = dynamic_cast<eng::Widget*>(item->findChildByName("pnlWish01_c2"))) {
                // The handler lives inside the item it refers to, so it holds a weak pointer; a
                // shared one would form a cycle and keep the item alive. The row is read from the
                // tag at tap time, as the row known at creation may be out of date.
                cellTouch(
                    panel,
                    [this, weak = load.root->weak_from_this()](eng::Widget& sender) {
                        auto n = weak.lock();
                        if (!n) return;
                        const int tapped = n->getTag();
                        const int slot = headAt(*n, sender.getTouchEndPosition());
                        // The head goes first because tapHead compares with the selection before
                        // this tap. If tapRow ran first, the row would already count as selected
                        // and open, and a first tap on a head would remove it.
                        if (slot > 0) tapHead(tapped, slot);
                        tapRow(tapped);
                    },
                    {}, ctx().touchEnv());
            }
            for (int s = 1; s <= static_cast<int>(kWishSlots); ++s) {
                eng::Node* holder = item->findChildByName(fmt::format("nodeHeroHead0{}_c2", s));
                if (!holder) continue;
                eng::LayoutLoad head = createWidget(ctx().layouts, "headBagWish");
                if (!head) continue;
                head.root->setName("head");
                head.root->setAnchorPoint({0.5f, 0.5f});
                head.root->setScale(0.8f);
                holder->addChild(head.root);
            }
        }
        // Set before the range check, so a cell outside 1 to 4 carries its own number and tapRow
        // ignores it.
        item->setTag(row);
        if (row < 1 || row > kRows) return;
        const int64_t camp = wishRowCamp(row);
        setForceTypeBigPic(dynamic_cast<eng::Widget*>(item->findChildByName("imgForce_c2")), camp);
        if (auto* ck = dynamic_cast<eng::CheckBox*>(item->findChildByName("ckWish_c2"))) {
            ck->setSelected(row == selected_);
            // The box only shows the selection; taps are left to the row panel.
            ck->setTouchEnabled(false);
        }
        const WishSlots& slots = slots_[row - 1];
        for (int s = 1; s <= static_cast<int>(kWishSlots); ++s) {
            eng::Node* holder = item->findChildByName(fmt::format("nodeHeroHead0{}_c2", s));
            if (!holder) continue;
            const int64_t gid = slots[static_cast<size_t>(s - 1)];
            // An empty slot is 0 and its holder is hidden, which is also how headAt knows to pass
            // over it.
            holder->setVisible(gid != 0);
            eng::Node* head = holder->getChildByName("head");
            if (!head || gid == 0) continue;
            if (auto* touchPanel = head->findChildByName("pnlHeadWish")) touchPanel->setTag(row * 100 + s);
            if (ctx().cells) fillWishHead(*ctx().cells, head, WishHeadParams{.gid = gid});
        }
    }
    // Fills one line of up to five candidates. If a layout fails to load, the rest of the line is
    // left as it is, and the next fill tries again because the slot is still not found by name.
    void fillGridRow(eng::TableViewCell& cell, int index) {
        const float width = gridCfg_->TABLE_VIEW_WIDTH.value_or(0);
        for (int k = 1; k <= kColumns; ++k) {
            const std::string name = "item" + std::to_string(k);
            const int number = (index - 1) * kColumns + k;
            eng::Node* slot = cell.getChildByName(name);
            if (!slot) {
                eng::LayoutLoad load = createWidget(ctx().layouts, "headBagWish2");
                if (!load) return ctx().error(fmt::format("summonWish: {}", load.error));
                load.root->setName(name);
                load.root->setAnchorPoint({0.5f, 0.5f});
                cell.addChild(load.root);
                slot = load.root.get();
                if (auto* head = dynamic_cast<eng::Widget*>(slot->findChildByName("pnlHeadWish01"))) {
                    cellTouch(
                        head,
                        [this, weak = load.root->weak_from_this()](eng::Widget&) {
                            if (auto n = weak.lock()) tapCandidate(n->getTag());
                        },
                        {}, ctx().touchEnv());
                }
            }
            slot->setTag(number);
            // Centres of five equal columns: with a width of 500, column 1 sits at 500 * 1 / 10 =
            // 50 and column 5 at 450. This relies on the centred anchor set at creation.
            slot->setPosition(width * static_cast<float>(2 * k - 1) / (2 * kColumns), kHeadRowHeight / 2);
            if (number > static_cast<int>(candidates_.size())) {
                slot->setVisible(false);
                continue;
            }
            slot->setVisible(true);
            const int64_t gid = candidates_[static_cast<size_t>(number - 1)];
            const bool marked = selected_ >= 1 && isWished(slots_[selected_ - 1], gid);
            if (ctx().cells)
                fillWishListHead(*ctx().cells, slot->findChildByName("pnlHeadWish01"),
                                 WishHeadParams{.gid = gid, .isSelected = marked});
        }
    }

    // ---- Drawer and taps ---------------------------------------------------------------------------------
    void playBottomAnim(bool show) {
        shown_ = show;
        // Also cancels the hide queued by an unfinished closing; otherwise a drawer reopened
        // quickly would vanish when that callback ran.
        drawer_->stopAllActions();
        drawer_->setVisible(true);
        auto* d = drawer_;
        drawer_->runAction(eng::Sequence::create(
            eng::MoveTo::create(kDrawerMove, {d->getPositionX(), show ? 0 : kDrawerHidden}),
            eng::CallFunc::create([d, show] {
                if (!show) d->setVisible(false);
            })));
    }
    // The slot 1 to 5 of a visible head of the row cell under `world`; 0 for none.
    int headAt(eng::Node& item, eng::Vec2 world) const {
        for (int s = 1; s <= static_cast<int>(kWishSlots); ++s) {
            eng::Node* holder = item.findChildByName(fmt::format("nodeHeroHead0{}_c2", s));
            if (!holder || !holder->isVisible()) continue;
            eng::Node* head = holder->getChildByName("head");
            auto* touchPanel =
                head ? dynamic_cast<eng::Widget*>(head->findChildByName("pnlHeadWish")) : nullptr;
            if (touchPanel && touchPanel->hitTest(world)) return s;
        }
        return 0;
    }
    // Rows out of range are ignored. Tapping the row already selected keeps it selected and just
    // redraws.
    void tapRow(int row) {
        if (row < 1 || row > kRows) return;
        if (!shown_) playBottomAnim(true);
        selected_ = row;
        refreshUI(false);
    }
    void tapHead(int row, int slot) {
        // A head is removed only when its row was already selected with the drawer open; in other
        // cases the tap merely selects the row.
        if (shown_ && row == selected_ && slot >= 1 && slot <= static_cast<int>(kWishSlots)) {
            WishSlots next = slots_[row - 1];
            // Clears the slot in place without closing the gap: removing slot 2 from {11, 12, 13,
            // 0, 0} sends {11, 0, 13, 0, 0}.
            next[static_cast<size_t>(slot - 1)] = 0;
            send(row, next);
        }
        tapRow(row);
    }
    void tapCandidate(int number) {
        if (selected_ < 1 || number < 1 || static_cast<size_t>(number) > candidates_.size()) return;
        // No result means the hero could not be added for want of a free slot; the player gets a
        // toast and nothing is sent.
        const auto next = toggleWish(slots_[selected_ - 1], candidates_[static_cast<size_t>(number - 1)]);
        if (!next) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("没有足够的位置"), 1);
            return;
        }
        send(selected_, *next);
    }
    // Sends all five slots of the row, zeros included, so the request describes the whole row and
    // not one change.
    void send(int row, const WishSlots& slots) {
        if (!ctx().apis) return;
        InfoHeroWish wish{.idx_kingdom = idxKingdomOfCamp(wishRowCamp(row)),
                          .hero_gid = std::vector<int64_t>(slots.begin(), slots.end())};
        ctx().apis->HeroApi.HeroWishAction(whileShown([this, row](const RpcRet& ret, const Value&) {
                                               if (ret.retcode != WCODE::OK) return;
                                               // Uses the row the request was made for, so the
                                               // redraw returns to it even if another row was
                                               // tapped while waiting.
                                               selected_ = row;
                                               refreshUI(false);
                                           }),
                                           1, wish);
    }

    std::shared_ptr<const SummonHooks> hooks_;
    eng::Node* drawer_ = nullptr;
    eng::Node* rowArea_ = nullptr;
    eng::Node* gridArea_ = nullptr;
    std::shared_ptr<TableViewWithBar> rows_;
    std::shared_ptr<TableViewWithBar> grid_;
    TableViewConfigPtr rowCfg_;
    TableViewConfigPtr gridCfg_;
    // Indexed by row - 1, as is slots_.
    std::vector<int64_t> candidatesOf_[kRows];
    std::vector<int64_t> candidates_;
    WishSlots slots_[kRows] = {};
    // 1 to 4, or 0 when no row is selected; check for 0 before indexing with selected_ - 1.
    int selected_ = 0;
    bool shown_ = false;
};

}  // namespace

// hooks must not be null, since onEnter dereferences it. The factory keeps a shared reference, and
// every panel it makes uses the same object.
void registerSummonWishPanel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks) {
    panels.add("summonWish", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<summonWish>(ctx, hooks);
    });
}

}  // namespace zq
