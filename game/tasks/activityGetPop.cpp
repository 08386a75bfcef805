// activityGetPop: where holiday coupons come from while the event runs: event gift packs, idle drops,
// daily tasks and summons, each with the time its window has left and a Go button to where it pays out.
// An ended source reads "已结束" without Go and, from the next opening, grey. It sends nothing.
// Key while shown: "activityGetPop_close". Open parameters are not read.

#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/keys/TasksKeys.h"
#include "game/tasks/EventCells.h"
#include "game/tasks/HolidayRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kListWidth = 700;
constexpr float kListHeight = 670;
// Four rows of 150 take 600 of the 670, so the whole list fits without scrolling.
constexpr float kRowHeight = 150;

// onEnter reads the sources once and fills the list; after that tick only works out the time left
// again from the stored end times. fillRow serves both, and go acts on the row's position in
// sources_, which it gets through the button's tag.
class activityGetPop final : public Panel {
public:
    activityGetPop(PanelContext& ctx, std::shared_ptr<const TaskEventHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        holder_ = bind("pnlTableView1");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        // The list is built at the first opening and kept for the later ones. config_ is kept
        // beside it because the row count is set on it afterwards.
        if (!list_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kListHeight,
                                                                        .CELL_WIDTH = kListWidth,
                                                                        .CELL_HEIGHT = kRowHeight});
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index, true); },
                 .name = "myTableView1",
                 .direction = eng::ScrollDirection::Vertical});
        }
        // Read again at every opening, so a changed event window shows from the next opening on.
        // Without rules the previous entries stay.
        if (ctx().rules) sources_ = getActivitySources(*ctx().rules);
        if (config_ && list_) {
            // Has to be set before reloadData, which builds the rows from this configuration.
            // sources_ has a fixed size, so the count is 4 even when sources have ended.
            config_->CELL_NUM = static_cast<int>(sources_.size());
            list_->tableView()->reloadData(eng::ReloadOffset::Reset);
        }
        setHandler(keys::activityGetPop_close, [this](const Value&) {
            close();
            return Value();
        });
        unschedule("tick");
        schedule(
            "tick", [this](float) { tick(); }, 1.0f);
    }

    void onReturn() override { close(); }
    void onExit() override { unschedule("tick"); }

private:
    // Gives the cell's row, loading the layout only for a cell that has none yet. Cells are reused
    // by the table, so the name "item1" is what tells a prepared cell from a new one.
    eng::Widget* rowItem(eng::TableViewCell& cell) {
        if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName("item1"))) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, "activityGetItem");
        if (!load) return nullptr;
        auto* item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlTksGet01"));
        if (!item) return nullptr;
        // Holds the item while it has no parent; without this reference, taking it out of the
        // loaded layout could destroy it before the cell adopts it.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        item->setName("item1");
        cell.addChild(keep);
        translateTexts(ctx(), *item, {"nodeGoTxt"});
        cellTouch(
            dynamic_cast<eng::Widget*>(item->findChildByName("nodeGo")),
            [this](eng::Widget& sender) { go(static_cast<size_t>(sender.getTag())); }, {}, ctx().touchEnv());
        return item;
    }

    // Steps 2 to 4 of a row; the grey look only when the list fills, not at the ticks.
    void fillRow(eng::TableViewCell& cell, int index, bool colours) {
        // The table counts rows from 1 and sources_ from 0, so index 1 shows sources_[0]. An index
        // of 0 would wrap to a huge value and just hide the row.
        const size_t at = static_cast<size_t>(index) - 1;
        eng::Widget* item = rowItem(cell);
        if (!item) return;
        item->setVisible(at < sources_.size());
        if (at >= sources_.size()) return;
        const ActivitySource& s = sources_[at];
        if (auto* tit = dynamic_cast<eng::Text*>(item->findChildByName("nodeTit")))
            tit->setString(ctx().lan(s.name));
        // Without rules the time counts as 0, and the row reads as ended.
        const int64_t left = ctx().rules ? activityTimeLeft(*ctx().rules, s.endTime) : 0;
        if (auto* label = dynamic_cast<eng::Text*>(item->findChildByName("nodeLabel")))
            label->setString(
                left > 0 ? ctx().text.lan("{1}后结束", {Value(getLeftTime(static_cast<double>(left)))})
                         : ctx().lan("已结束"));
        if (auto* btn = dynamic_cast<eng::Widget*>(item->findChildByName("nodeGo"))) {
            btn->setTag(static_cast<int>(at));
            btn->setVisible(left > 0);
        }
        if (colours && ctx().cells) ctx().cells->colors().turnGray(*item, left <= 0);
    }

    void tick() {
        if (!list_) return;
        eng::TableView& view = *list_->tableView();
        // cellAtIndex counts from 0 and fillRow from 1, hence i - 1 for the one and i for the
        // other. A row without a cell at the moment is passed over.
        for (int i = 1; i <= static_cast<int>(sources_.size()); ++i)
            if (eng::TableViewCell* cell = view.cellAtIndex(i - 1)) fillRow(*cell, i, false);
    }

    void go(size_t at) {
        if (at >= sources_.size()) return;
        const TaskJumpEnv& env = hooks_->jumps();
        // A type of 0 marks the source that has no investment jump; the others share the jumps of
        // the investment goals.
        const int64_t type = activitySourceJumpType(at);
        if (type != 0) {
            execInvestGoToByType(env, type);
            return;
        }
        // The idle drops: the campaign page (which closes every panel above the bottom pages), then the
        // idle income popup through its fetch.
        env.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_STREET), Value());
        // Must follow the page switch: opened before it, the popup would be closed along with the
        // other panels.
        env.openPnl("blockHangUp", Value());
    }

    std::shared_ptr<const TaskEventHooks> hooks_;
    eng::Node* holder_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    // The position matters beyond the display: go hands it to activitySourceJumpType, so the order
    // here and the one that function expects must agree.
    std::array<ActivitySource, 4> sources_{};
};

}  // namespace

void registerActivityGetPop(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks) {
    panels.add("activityGetPop", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<activityGetPop>(ctx, hooks);
    });
}

}  // namespace zq
