// taskDispatch: the dispatch board. Tab 1 the personal missions, tab 2 the team missions, in the board's
// orders; each row its name in its quality's colour, its stars, its reward, and by its state the duration
// and send button, the running bar with the time left, or the done look with the claim button. A team
// offer counts down to its lapse and leaves the board then. The reset countdown queries the board when it
// reaches zero; a reply whose reset is still not in the future queries again after a growing wait.
// Key while shown: "taskDispatch_refresh" {isFirst}. A level higher than the one the board showed last
// opens the level-up popup.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/config/DispatchCfg.h"
#include "game/core/Formats.h"
#include "game/core/keys/CityKeys.h"
#include "game/dispatch/DispatchKeys.h"
#include "game/dispatch/DispatchMissions.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/dispatch/DispatchRules.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/tasks/EventCells.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/StarRows.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

constexpr float kListWidth = 700;
constexpr float kRowHeight = 135;
constexpr float kListHeight = 1000;
constexpr float kRewardScale = 0.7f;
constexpr int64_t kHelpMode = 1019;
constexpr int64_t kBuyRefreshMode = 7;

eng::Color4B colorOf(int64_t star) {
    const TaskDispatchQualityLevel& q = TaskDispatchQualityLevelTable[static_cast<size_t>(std::clamp<int64_t>(star, 1, 6) - 1)];
    return {q.color.r, q.color.g, q.color.b, 255};
}

class taskDispatch final : public DispatchPanel {
public:
    using DispatchPanel::DispatchPanel;

    void init() override {
        holder_ = bind<eng::Widget>("pnlTableView");
        blank_ = bind("pnlBlank");
        resetLabel_ = bind<eng::Text>("lblResetTime");
        holder_->setContentSize({kListWidth, listHeight()});
        onTap("btnClose", [this] { closeBoard(); });
        onTap("btnLevel", [this] { tapLevel(); });
        onTap("btnHelp", [this] { openPanel("commonHelp", Value::record({{"mode", Value(kHelpMode)}})); });
        onTap("btnRefresh", [this] { openPanel("commonBuyNumber", Value::record({{"mode", Value(kBuyRefreshMode)}})); });
        onTap("btnAid", [this] { route("taskDispatchAidHeroPop"); });
        if (eng::Node* menu = bind("tabMenu")) {
            tabs_ = &Tabs::extend(*menu);
            tabs_->init({.onSelect = [this](int tag, const Value&) {
                             tab_ = tag == 2 ? TaskDispatchTypeTeam : TaskDispatchTypeUser;
                             redraw(true);
                         },
                         .sound = ctx().sound});
        }
        setText("lblTab1", ctx().lan("个人任务"));
        setText("lblTab2", ctx().lan("团队任务"));
    }

    void onEnter() override {
        makeList();
        misses_ = 0;
        setHandler(keys::taskDispatch_refresh, [this](const Value& p) {
            redraw(p.getBool("isFirst"));
            return Value();
        });
        if (tabs_) tabs_->setTab(1, true);
        tab_ = TaskDispatchTypeUser;
        redraw(true);
        if (hooks_->checkBoardGuide) hooks_->checkBoardGuide();
        if (hooks_->markNewDaySeen) hooks_->markNewDaySeen();
        schedule("rows", [this](float) { tickRows(); }, 1.0f);
    }

    void onReturn() override { closeBoard(); }

    void onExit() override { unschedule("rows"); }

    // Read by the screen tests: the rows shown, in order.
    const std::vector<DispatchRow>& shownRows() const { return rows_; }

private:
    float listHeight() const { return kListHeight + extraListHeight(ctx()); }

    void makeList() {
        if (list_ || !holder_) return;
        list_ = makeRowList(*holder_, config_, {kListWidth, listHeight()}, kRowHeight,
                            [this](AnimatedTableView& v, int idx) { return rowAt(v, idx); });
    }

    void closeBoard() {
        callIfSet(keys::arenaMain_refresh);
        callIfSet(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"));
        close();
    }

    void tapLevel() {
        if (!ctx().cfg) return;
        const int64_t level = ctx().data.get("taskDispatchInfo", "level").asInt(0);
        if (level >= dispatchMaxLevel(*ctx().cfg)) return toast("派遣栏已满级");
        openPanel("taskDispatchLevelInfo");
    }

    // ---- redraw ---------------------------------------------------------------------------------------
    void redraw(bool isFirst) {
        const RuleContext* r = rules();
        if (!r) return;
        const int64_t level = ctx().data.get("taskDispatchInfo", "level").asInt(0);
        if (lastLevel_ && level > *lastLevel_)
            openPanel("taskDispatchUp", Value::record({{"level", Value(level)}}));
        lastLevel_ = level;
        setText("btnLevelTxt", "Lv." + std::to_string(level));
        if (eng::Node* b = child("btnRefresh")) b->setVisible(tab_ == TaskDispatchTypeUser);
        if (eng::Node* b = child("btnAid")) b->setVisible(tab_ == TaskDispatchTypeTeam);
        rows_ = dispatchBoardRows(*r, tab_);
        if (blank_) blank_->setVisible(rows_.empty());
        setText("lblBlank", ctx().lan(tab_ == TaskDispatchTypeUser ? "已完成所有个人任务" : "已完成所有团队任务"));
        if (list_ && config_) {
            config_->CELL_NUM = static_cast<int>(rows_.size());
            if (isFirst)
                list_->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);
            else
                list_->tableView()->reloadData(eng::ReloadOffset::Keep);
        }
        startResetCountdown();
        bool userDot = false;
        for (const DispatchRow& row : dispatchBoardRows(*r, TaskDispatchTypeUser)) userDot = userDot || row.state == 2;
        const bool dots[2] = {userDot, isShowTaskTeamRed(*r)};
        for (int k = 1; k <= 2; ++k)
            if (eng::Node* red = child(fmt::format("imgRed{}", k))) red->setVisible(dots[k - 1]);
    }

    // ---- the reset countdown --------------------------------------------------------------------------
    void startResetCountdown() {
        unschedule("reset");
        if (!showResetLeft()) return;
        schedule("reset", [this](float) {
            if (!showResetLeft()) unschedule("reset");
        }, 1.0f);
    }

    // Shows the time to the reset; at zero asks for the board once after the wait and answers false.
    bool showResetLeft() {
        const int64_t opTime = ctx().data.get("taskDispatchInfo", "op_time").asInt(0);
        const int64_t left = std::max<int64_t>(0, opTime - now());
        if (resetLabel_)
            resetLabel_->setString(ctx().lan(tab_ == TaskDispatchTypeUser ? "重置全部个人任务" : "新增团队任务") +
                                   "\n" + getLeftTime(static_cast<double>(left)));
        if (left > 0) {
            misses_ = 0;
            return true;
        }
        const float delay = static_cast<float>(dispatchResetDelay(misses_));
        // One query pending at most: a schedule of the same name replaces the earlier one.
        schedule("resetQuery", [this](float) {
            unschedule("resetQuery");
            if (!ctx().apis) return;
            ctx().apis->ActivityApi.TaskDispatchAction(whileShown([this](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                const int64_t opTime = ctx().data.get("taskDispatchInfo", "op_time").asInt(0);
                if (opTime <= now()) ++misses_;
                redraw(true);
            }), 0);
        }, delay, 1);
        return false;
    }

    // ---- rows -----------------------------------------------------------------------------------------
    eng::TableViewCellPtr rowAt(AnimatedTableView& view, int idx) {
        eng::TableViewCellPtr cell;
        eng::Widget* item = rowCell(view, cell, "taskDispatchItem", "pnl01_c", [this](eng::Widget& w) { wireRow(w); });
        if (item && static_cast<size_t>(idx) < rows_.size()) {
            item->setTag(idx);
            fillRow(*item, rows_[static_cast<size_t>(idx)]);
        }
        return cell;
    }

    void wireRow(eng::Widget& item) {
        translateTexts(ctx(), item, {"btnSend_cTxt", "btnClaim_cTxt", "lblDone_c"});
        auto widget = [&item](std::string_view name) { return dynamic_cast<eng::Widget*>(item.findChildByName(name)); };
        onTap(widget("btnSend_c"), [this, &item] { tapSend(item.getTag()); });
        onTap(widget("btnClaim_c"), [this, &item] { tapClaim(item.getTag()); });
        if (eng::Widget* cell = slotCell(ctx(), item.findChildByName("nodeProp_c"), "bagItem", "nodeBagBg",
                                         "nodeItem_065", kRewardScale))
            cellTouch(cell, [this, &item](eng::Widget& sender) { rewardTip(item.getTag(), sender); }, {},
                      ctx().touchEnv());
        if (eng::Node* holder = item.findChildByName("nodeStar_c"))
            if (eng::LayoutLoad stars = createWidget(ctx().layouts, "taskDispatchStar")) {
                stars.root->setName("stars");
                holder->addChild(stars.root);
            }
    }

    const DispatchRow* rowOf(int idx) const {
        return idx >= 0 && static_cast<size_t>(idx) < rows_.size() ? &rows_[static_cast<size_t>(idx)] : nullptr;
    }

    void fillRow(eng::Widget& item, const DispatchRow& row) {
        const RuleContext& r = *rules();
        const auto* design = row.hasRow ? ctx().cfg->get_t_kd_cfg_send_task_by(row.taskId) : nullptr;
        if (auto* name = dynamic_cast<eng::Text*>(item.findChildByName("lblName_c"))) {
            name->setString(design ? ctx().text.lan(design->Name) : std::string());
            name->setTextColor(colorOf(row.star));
        }
        if (eng::Node* holder = item.findChildByName("nodeStar_c"))
            if (eng::Node* stars = holder->getChildByName("stars"); stars && ctx().cells)
                showStarRow(*ctx().cells, stars, "taskDispatchStar", row.star, "dispatch stars");
        const std::optional<Value> mission = getTaskDispatchData(r, tab_, row.seqno);
        const Value bonus = mission ? mission->get("bonus") : Value();
        if (eng::Node* holder = item.findChildByName("nodeProp_c"))
            if (auto* cell = dynamic_cast<eng::Widget*>(holder->getChildByName("nodeItem_065")); cell && ctx().cells)
                fillItemCell(*ctx().cells, cell,
                             ItemParams{.gift = Gift{.category = bonus.getInt("cat"),
                                                     .id = bonus.getInt("gid"),
                                                     .count = bonus.getInt("num"),
                                                     .extra = Value()},
                                        .isShowNum = true});
        setTextIn(item, "lblTime_c", dispatchDurationText(ctx().text, row.time));
        fillState(item, row);
    }

    // The row's look for the state of its mission now; false once the row needs the board redrawn.
    bool fillState(eng::Widget& item, const DispatchRow& row) {
        const RuleContext& r = *rules();
        const std::optional<Value> mission = getTaskDispatchData(r, tab_, row.seqno);
        const int state = getTaskDispatchRewardState(r, tab_, row.seqno);
        const int64_t left = mission ? dispatchLeft(r, *mission) : 0;
        showIn(item, "lblTime_c", state == 0);
        showIn(item, "btnSend_c", state == 0);
        const bool team = state == 0 && tab_ == TaskDispatchTypeTeam;
        showIn(item, "lblTeam_c", team);
        if (team) setTextIn(item, "lblTeam_c", ctx().lan("团队") + " " + getLeftTime(static_cast<double>(left)));
        const bool running = state == 1 && left > 0;
        showIn(item, "barBg_c", running);
        showIn(item, "lblLeft_c", running);
        if (running) {
            if (auto* bar = dynamic_cast<eng::LoadingBar*>(item.findChildByName("barRun_c")))
                bar->setPercent(static_cast<float>(dispatchRunPercent(row.time, left)));
            setTextIn(item, "lblLeft_c", getLeftTime(static_cast<double>(left)));
        }
        const bool done = state == 2 || (state == 1 && left == 0);
        showIn(item, "btnClaim_c", done);
        showIn(item, "lblDone_c", done);
        showIn(item, "barDone_c", done);
        return !(team && left == 0) && mission.has_value();
    }

    void tickRows() {
        if (!list_ || !rules()) return;
        eng::TableView* view = list_->tableView();
        for (size_t i = 0; i < rows_.size(); ++i) {
            eng::TableViewCell* cell = view->cellAtIndex(i);
            auto* item = cell ? dynamic_cast<eng::Widget*>(cell->getChildByName("pnl01_c")) : nullptr;
            if (item && !fillState(*item, rows_[i])) return redraw(false);
        }
    }

    void tapSend(int idx) {
        const DispatchRow* row = rowOf(idx);
        if (!row || !rules() || getTaskDispatchRewardState(*rules(), tab_, row->seqno) != 0) return;
        if (!row->hasRow) {
            ctx().log.info(fmt::format("taskDispatch: mission {} has no design row {}, not sent", row->seqno, row->taskId));
            return;
        }
        openPanel("taskDispatchTaskPop", Value::record({{"mType", Value(tab_)}, {"seqno", Value(row->seqno)}}));
    }

    void tapClaim(int idx) {
        const DispatchRow* row = rowOf(idx);
        if (!row || !rules() || !ctx().apis || getTaskDispatchRewardState(*rules(), tab_, row->seqno) != 2) return;
        ctx().apis->ActivityApi.TaskDispatchAction(whileShown([this](const RpcRet& ret, const Value&) {
            if (ret.retcode == WCODE::OK) redraw(false);
        }), 2, tab_, row->seqno);
    }

    void rewardTip(int idx, eng::Widget& sender) {
        const DispatchRow* row = rowOf(idx);
        if (!row || !rules()) return;
        const std::optional<Value> mission = getTaskDispatchData(*rules(), tab_, row->seqno);
        if (!mission) return;
        const Value b = mission->get("bonus");
        showCommonInfoTipsByGift(*rules(),
                                 [this](std::string_view panel, PanelParams p) { openPanel(panel, p.values); },
                                 GiftTipParams{.gift = Gift{.category = b.getInt("cat"), .id = b.getInt("gid"), .count = b.getInt("num"), .extra = Value()},
                                               .node = &sender, .nodeSize = {}, .pos = {}});
    }

    eng::Widget* holder_ = nullptr;
    eng::Node* blank_ = nullptr;
    eng::Text* resetLabel_ = nullptr;
    Tabs* tabs_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<DispatchRow> rows_;
    int64_t tab_ = TaskDispatchTypeUser;
    std::optional<int64_t> lastLevel_;
    int misses_ = 0;
};

}  // namespace

void registerTaskDispatch(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks) {
    panels.add("taskDispatch", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<taskDispatch>(ctx, hooks);
    });
}

}  // namespace zq
