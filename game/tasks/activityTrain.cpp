// activityTrain: the novice training tasks by day. Five day tabs (a day beyond the novice day is locked and
// only toasts), the chosen day's lines with their progress, first reward and a claim or go button, and the
// period's countdown; the panel closes itself when the period ends. A claim keeps the list's place; a go
// runs the task's jump and closes this panel and the events hub.

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/tasks/EventCells.h"
#include "game/tasks/TaskRedDots.h"
#include "game/tasks/TaskRules.h"
#include "game/tasks/TaskScreenRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

constexpr float kTrainListWidth = 720;
constexpr float kTrainListHeight = 540;
constexpr float kTrainRowHeight = 180;
constexpr float kTrainRewardScale = 0.8f;

// The object can be entered more than once: init binds the widgets, onEnter builds the list once
// and picks the day, and refresh reloads entries_ from the rules. A row carries its place in
// entries_ as a tag, read when a tap fires, so entries_ and the rows must be renewed together.
class activityTrain final : public Panel {
public:
    activityTrain(PanelContext& ctx, std::shared_ptr<const TaskEventHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        time_ = bind<eng::Text>("lblTime");
        holder_ = bind<eng::Widget>("pnlTableView1");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        // Each tab has an on and an off label, and refreshTabs shows one of the two, so both get
        // the text; d = 3 fills on3 and off3.
        for (int d = 1; d <= kTaskNoviceShowMaxDay; ++d)
            for (const char* look : {"on", "off"})
                if (auto* t = dynamic_cast<eng::Text*>(child(fmt::format("{}{}", look, d))))
                    t->setString(ctx().text.lan("第{1}天", {Value(int64_t{d})}));
        if (eng::Node* tabs = bind("tabs")) {
            tabs_ = &Tabs::extend(*tabs);
            tabs_->init(
                {.onSelect = [this](int tag, const Value&) { selectDay(tag); }, .sound = ctx().sound});
        }
    }

    void onEnter() override {
        if (!list_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kTrainListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kTrainListHeight,
                                                                        .CELL_WIDTH = kTrainListWidth,
                                                                        .CELL_HEIGHT = kTrainRowHeight});
            config_->NUM = 1;
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .name = "myTableView1",
                 .direction = eng::ScrollDirection::Vertical});
        }
        // Must be set before refresh, which reads day_ for the tabs and the list. A tab picked
        // before an earlier exit is not kept.
        day_ = ctx().rules ? noviceOpeningDay(*ctx().rules) : 1;
        refresh(true);
    }

    void onExit() override { unschedule("countdown"); }

private:
    // Without rules the result is 0, which selectDay refuses and which makes refreshTabs lock
    // every tab.
    int64_t noviceDay() const { return ctx().rules ? getCurTaskNoviceDay(*ctx().rules) : 0; }

    void selectDay(int tag) {
        const int64_t n = noviceDay();
        if (n < 1 || n > 7) return;
        if (tag > n) {
            // day_ stays as it was. With n = 3, a tap on tab 5 only clears that tab's selection
            // and toasts; the list of the shown day is not reloaded.
            refreshTabs(n);
            toast("特训即将开启");
            return;
        }
        day_ = tag;
        refresh(true);
    }

    // Worked case with n = 3 and day_ = 2: tab 2 is selected and not tappable, tabs 1 and 3 are
    // open, and tabs 4 and 5 have opacity 140 and the lock.
    void refreshTabs(int64_t n) {
        const RuleContext* rules = ctx().rules;
        for (int i = 1; i <= kTaskNoviceShowMaxDay; ++i) {
            auto* tab = dynamic_cast<eng::CheckBox*>(child(fmt::format("menu0{}", i)));
            const bool locked = i > n;
            const bool shownDay = i == day_;
            const bool dot = !locked && rules && isShowRedPointTaskNoviceByDay(*rules, i);
            if (tab) {
                tab->setSelected(!locked && shownDay);
                // A locked tab must stay tappable, or selectDay could not give its toast.
                tab->setTouchEnabled(locked || !shownDay);
                tab->setOpacity(locked ? 140 : 255);
            }
            if (eng::Node* on = child(fmt::format("tagIc_on{}", i)))
                on->setVisible(!locked && shownDay && dot);
            if (eng::Node* off = child(fmt::format("tagIc_off{}", i)))
                off->setVisible(!locked && !shownDay && dot);
            if (eng::Node* on = child(fmt::format("on{}", i))) on->setVisible(shownDay && !locked);
            if (eng::Node* off = child(fmt::format("off{}", i))) off->setVisible(!(shownDay && !locked));
            if (eng::Node* lock = child(fmt::format("lock{}", i))) lock->setVisible(locked);
        }
    }

    void refresh(bool first) {
        const int64_t n = noviceDay();
        refreshTabs(n);
        entries_ = ctx().rules ? getCurTaskNoviceList(*ctx().rules, day_) : std::vector<NoviceTaskEntry>{};
        if (list_) {
            AnimatedTableView& view = *list_->tableView();
            // Read before reloadData, which may move the list. CELL_NUM must also be set before
            // the reload and the clamp, since the range is worked out from config_. If the new
            // list is shorter, the clamp brings an old offset back to the nearest allowed end.
            const eng::Vec2 offset = view.getContentOffset();
            config_->CELL_NUM = static_cast<int>(entries_.size());
            view.reloadData();
            if (!first) {
                view.setContentOffset({offset.x, getTableViewMinAndMaxOffestY(*config_).clamp(offset.y)});
            }
        }
        // refresh runs at each entry, day change and claim, so the old timer goes first. The
        // direct countdown call writes the text without a second's wait and starts no timer for a
        // period already over.
        unschedule("countdown");
        if (!countdown()) return;
        schedule(
            "countdown",
            [this](float) {
                if (!countdown()) unschedule("countdown");
            },
            1.0f);
    }

    // False once the period is over (the panel is closing).
    bool countdown() {
        // A missing end time counts as 0, so the period is over. With expired = 1000 and now =
        // 940, left is 60 and the timer goes on; from now = 1000 on, left is 0 and the result is
        // false.
        const double expired = ctx().data.get("taskNovice", "expired").asNumber(0);
        const double left = std::max(0.0, expired - (ctx().rules ? ctx().rules->now() : 0));
        time_->setString(ctx().text.lan("{1}后结束", {Value(getLeftTime(left))}));
        if (left > 0) return true;
        // The close is deferred because this runs inside refresh or the timer callback, and both
        // still use the panel after the return.
        after(0, [this] { close(); });
        return false;
    }

    // A cell builds its item once and finds it by name when reused. The handlers are attached only
    // at that first build, so they take the line from the tag and not from a captured index. Null
    // means the layout or its node was not found.
    eng::Widget* rowItem(eng::TableViewCell& cell) {
        if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName("pnl01_e1"))) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, "activityTrainItem");
        auto* item = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName("pnl01_e1")) : nullptr;
        if (!item) return nullptr;
        // Keeps the item alive between leaving the loaded root and joining the cell.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        cell.addChild(keep);
        translateTexts(ctx(), *item, {"btnGetTxt_e1", "btnGoTxt_e1", "lblAlready_e1", "lblComplete_e1"});
        onTap(dynamic_cast<eng::Widget*>(item->findChildByName("btnGet_e1")),
              [this, item] { claim(item->getTag()); });
        onTap(dynamic_cast<eng::Widget*>(item->findChildByName("btnGo_e1")),
              [this, item] { go(item->getTag()); });
        eng::Node* slot = item->findChildByName("nodeReward_e1");
        for (eng::Widget* c :
             {slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kTrainRewardScale),
              slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero_065", kTrainRewardScale)})
            cellTouch(
                c, [this, item](eng::Widget& sender) { rewardTip(item->getTag(), sender); }, {},
                ctx().touchEnv());
        return item;
    }

    const conf::t_kd_cfg_novice_task_row* rowOf(int idx) const {
        if (idx < 0 || static_cast<size_t>(idx) >= entries_.size() || !ctx().rules) return nullptr;
        return getTaskNoviceCfgData(ctx().rules->cfg, entries_[static_cast<size_t>(idx)].taskGid);
    }

    // index counts from 1 and entries_ from 0, so index 1 fills entries_[0]. refresh leaves
    // entries_ empty without rules, so the range test also guards the uses of the rules below.
    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell);
        const int idx = index - 1;
        if (!item || idx < 0 || static_cast<size_t>(idx) >= entries_.size()) return;
        item->setTag(idx);
        const NoviceTaskEntry& e = entries_[static_cast<size_t>(idx)];
        const auto* r = rowOf(idx);
        // A reused cell still shows the parts of its last line. All parts that depend on the state
        // are hidden here, and the state blocks below turn on their own.
        for (const char* n : {"lblAlready_e1", "btnGet_e1", "btnGo_e1", "bar_e1", "barFull_e1",
                              "lblBarCount_e1", "lblComplete_e1"})
            if (eng::Node* c = item->findChildByName(n)) c->setVisible(false);
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblTitle_e1")))
            t->setString(r ? gsubStringByParams(ctx().text.lan(Value(r->Name)), {Value(r->Param1)})
                           : std::string());
        const HaveAndNeed h = getTaskNoviceShowHaveAndNeed(*ctx().rules, e.line);
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblBarCount_e1")))
            t->setString(getFormatNum(h.have) + "/" + getFormatNum(h.need));
        auto* bar = dynamic_cast<eng::LoadingBar*>(item->findChildByName("bar_e1"));
        auto* full = dynamic_cast<eng::LoadingBar*>(item->findChildByName("barFull_e1"));
        if (bar) bar->setPercent(static_cast<float>(progressPercent(h.have, h.need)));
        if (eng::Node* slot = item->findChildByName("nodeReward_e1")) {
            slot->setVisible(r && !r->Reward.empty());
            if (r && !r->Reward.empty()) fillGiftSlot(ctx(), slot, r->Reward.front(), 1, kTrainRewardScale);
        }
        const int state = getTaskNoviceRewardState(*ctx().rules, e.line);
        auto show = [item](const char* n) {
            if (eng::Node* c = item->findChildByName(n)) c->setVisible(true);
        };
        // State 0 is an unfinished line with the go button and a running bar, 1 is finished and
        // can be claimed, 2 is already claimed.
        if (state == 0) show("btnGo_e1"), show("bar_e1"), show("lblBarCount_e1");
        if (state == 1) {
            show("btnGet_e1"), show("barFull_e1"), show("lblComplete_e1");
            if (full) full->setPercent(100);
        }
        if (state == 2) {
            show("lblAlready_e1"), show("barFull_e1");
            if (full) full->setPercent(0);
        }
        // Called for every state, so that a gray row reused for an unclaimed line gets its colors
        // back.
        if (ctx().cells) ctx().cells->colors().turnGray(*item, state == 2);
    }

    // The state is read again at the tap, not taken from the drawn row: 0 toasts, 1 sends the
    // claim, 2 does nothing.
    void claim(int idx) {
        if (idx < 0 || static_cast<size_t>(idx) >= entries_.size() || !ctx().rules) return;
        const int64_t line = entries_[static_cast<size_t>(idx)].line;
        const int state = getTaskNoviceRewardState(*ctx().rules, line);
        if (state == 0) return toast("该任务未完成");
        if (state != 1 || !ctx().apis) return;
        // whileShown drops a reply that comes when the panel is no longer shown. A failed reply
        // changes nothing on screen; a good one redraws the rows and the tab dots through refresh.
        ctx().apis->ActivityApi.TaskNoviceAction(whileShown([this](const RpcRet& ret, const Value& msg) {
                                                     if (ret.retcode != WCODE::OK) return;
                                                     showCommenGetByInfoDrop(openFn(), msg.get("drops"), 5);
                                                     refresh(false);
                                                 }),
                                                 1, line);
    }

    void go(int idx) {
        if (idx < 0 || static_cast<size_t>(idx) >= entries_.size() || !ctx().rules) return;
        const int64_t gid = entries_[static_cast<size_t>(idx)].taskGid;
        // The jump may close every panel, this one too: nothing of this panel is read after it.
        pnlMgr* panels = ctx().panels;
        execTaskGoToByBigType(*ctx().rules, hooks_->jumps(), gid, kJumpTableNovice);
        if (panels) {
            panels->close("activityBegin");
            panels->close("activityTrain");
        }
    }

    void rewardTip(int idx, eng::Widget& anchor) {
        const auto* r = rowOf(idx);
        if (!r || r->Reward.empty()) return;
        showCommonInfoTipsByGift(
            *ctx().rules, openFn(),
            GiftTipParams{.gift = r->Reward.front(), .node = &anchor, .nodeSize = std::nullopt, .pos = {}});
    }

    // The returned function holds a bare this, so it may be called only while the panel exists.
    OpenPanelFn openFn() {
        return [this](std::string_view panel, PanelParams p) {
            if (ctx().panels) ctx().panels->open(panel, std::move(p));
        };
    }
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    std::shared_ptr<const TaskEventHooks> hooks_;
    eng::Text* time_ = nullptr;
    eng::Widget* holder_ = nullptr;
    Tabs* tabs_ = nullptr;
    // Shared with the table view, so a new CELL_NUM is set here and shows after reloadData.
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<NoviceTaskEntry> entries_;
    int64_t day_ = 1;
};

}  // namespace

// The range matches the one in selectDay and is wider than the five tabs: on days 6 and 7 no tab
// is locked.
void openTaskNoviceLayer(const RuleContext& ctx, const TaskJumpEnv& env) {
    const int64_t day = getCurTaskNoviceDay(ctx);
    if (day >= 1 && day <= 7) env.openPanel("activityTrain", Value());
}

void registerActivityTrain(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks) {
    panels.add("activityTrain", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<activityTrain>(ctx, hooks);
    });
}

}  // namespace zq
