// businessInvest: the business investment event. The business level with its value toward the level's
// threshold, the investment points held, the invest button (50 points a time), the level picture that
// shows the level's reward, the level-reward list, the event's countdown and the goals that pay the points,
// in progress first, then not started, then complete. The level, points and goals are redrawn only from the
// goal query at each opening and from an investment's reply.
// Key while shown: "businessInvest_close".

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/TasksKeys.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/tasks/EventCells.h"
#include "game/tasks/HolidayRules.h"
#include "game/tasks/InvestRules.h"
#include "game/tasks/TaskRedDots.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kGoalListWidth = 720;
constexpr float kGoalListHeight = 620;
constexpr float kGoalRowWidth = 700;
constexpr float kGoalRowHeight = 155;
// Both values go to the same ReqEvtInvest call: 0 asks for the goals, 1 spends points.
constexpr int64_t kQuery = 0;
constexpr int64_t kInvest = 1;

// Two sources feed the panel. The level, value and points come from ctx().data through
// investLevelView; the goals come from the reply table kept in tasks_, which redraw turns into
// goals_ for the rows. The per-second tick touches only the end time, so it cannot disturb what
// showReached puts on screen while the reward popup is up.
class businessInvest final : public Panel {
public:
    businessInvest(PanelContext& ctx, std::shared_ptr<const TaskEventHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)), vip_(*ctx.cfg, ctx.log) {}

    void init() override {
        title_ = bind<eng::Text>("lvTitle");
        money_ = bind<eng::Text>("number01");
        value_ = bind<eng::Text>("label");
        bar_ = bind<eng::LoadingBar>("prog01");
        investBtn_ = bind<eng::Widget>("investBtn");
        red_ = bind("imgRedPoint_c");
        picture_ = bind<eng::Widget>("rewardView");
        endTime_ = bind<eng::Text>("endTime");
        listBox_ = bind<eng::Widget>("pnlScrollView1");
        holder_ = bind<eng::Widget>("pnlTableView1");
        onTap("btnClose", [this] { close(); });
        onTap(investBtn_, [this] { invest(); });
        onTap("topBtn01", [this] { open("businessRwdView", Value()); });
        onTap("btnHelp", [this] { open("commonHelp", Value::record({{"mode", Value(int64_t{2008})}})); });
        // The view is worked out at the tap, so the popup gets the reward id of the level in the
        // data at that moment. Without a view the tap does nothing.
        onTap(picture_, [this] {
            if (const auto view = investLevelView(ctx().data, vip_))
                open("giftMorePop", Value::record({{"InvestId", Value(view->rewardInvestId)}}));
        });
        if (auto* icon = bind<eng::Widget>("icon01"))
            onTap(icon, [this, icon] {
                const eng::Vec2 at = icon->convertToWorldSpaceAR({0, 0});
                open("commonInfoTips",
                     Value::record(
                         {{"strTsTitle", Value(ctx().lan("投资点"))},
                          {"strTsContent",
                           Value(ctx().lan("可以在商业投资活动中提升商业值，通过完成投资任务获得。"))},
                          {"pos", Value::record({{"x", Value(static_cast<double>(at.x))},
                                                 {"y", Value(static_cast<double>(at.y))}})}}));
            });
    }

    void onEnter() override {
        buildList();
        unschedule("countdown");
        // A reply dropped while the panel was closed never came back to free the button.
        investBtn_->setTouchEnabled(true);
        // Until a good reply arrives, the header and rows keep what they last showed. A failed
        // reply leaves them so, without a toast.
        if (ctx().apis)
            ctx().apis->ActivityApi.ReqEvtInvest(whileShown([this](const RpcRet& ret, const Value& msg) {
                                                     if (ret.retcode != WCODE::OK) return;
                                                     tasks_ = msg.getTable("task");
                                                     redraw();
                                                 }),
                                                 kQuery);
        setHandler(keys::businessInvest_close, [this](const Value&) {
            close();
            return Value();
        });
        // Run once directly, since the timer's first call comes a second later.
        tick();
        schedule(
            "countdown", [this](float) { tick(); }, 1.0f);
    }

    void onReturn() override { close(); }
    void onExit() override {
        unschedule("countdown");
        // Loads the getAlpha() picture in place of the level's. It stays until a later redraw
        // finds a picture for the level.
        loadPicButtonAware(picture_, PicPath{getAlpha(), kLoadFile});
    }

private:
    void open(std::string_view panel, const Value& params) {
        if (ctx().panels) ctx().panels->open(panel, PanelParams(params));
    }

    // Runs once; later entries return at list_. The height must be the same in the config, both
    // boxes and height_, because redraw uses height_ to decide on the filler row.
    void buildList() {
        if (list_ || !holder_) return;
        height_ = kGoalListHeight + extraListHeight(ctx());
        config_ = std::make_shared<TableViewConfig>(
            TableViewConfig{.TABLE_VIEW_WIDTH = kGoalListWidth, .TABLE_VIEW_HEIGHT = height_});
        listBox_->setContentSize({kGoalListWidth, height_});
        holder_->setContentSize({kGoalListWidth, height_});
        list_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config_,
             .parent = holder_,
             .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
             .direction = eng::ScrollDirection::Vertical});
    }

    // Without a view the end time counts as 0, so left is clamped to 0 rather than going negative.
    void tick() {
        const auto view = investLevelView(ctx().data, vip_);
        if (!endTime_ || !ctx().rules) return;
        const double left =
            std::max<double>(0, static_cast<double>(view ? view->expired : 0) - ctx().rules->now());
        endTime_->setString(ctx().text.lan("{1}后结束", {Value(getLeftTime(left))}));
    }

    void showValue(int64_t point, int64_t score, double percent) {
        value_->setString(ctx().lan("商业值") + fmt::format("({}/{})", point, score));
        bar_->setPercent(static_cast<float>(percent));
    }

    // Without a view the header keeps its last values, while the red dot and the goals are still
    // renewed.
    void redraw() {
        const auto view = investLevelView(ctx().data, vip_);
        if (red_) red_->setVisible(isShowRedPointInvest(ctx().data));
        if (view) {
            title_->setString(ctx().text.lan("商业等级{1}", {Value(view->level)}));
            money_->setString(getFormatNum(view->money));
            // showReached needs the balance from before an investment, so this is stored only when
            // a redraw shows a new one.
            shownMoney_ = view->money;
            showValue(view->point, view->score, view->percent);
            const std::string pic = fmt::format("image/active/rnkBusiness{}.png", view->picLevel);
            // If the level has no picture file, the current picture stays.
            if (picExists(picture_, PicPath{pic, kLoadFile}))
                loadPicButtonAware(picture_, PicPath{pic, kLoadFile});
        }
        goals_ = ctx().rules ? investGoals(*ctx().rules, tasks_) : std::vector<InvestTaskView>{};
        if (!config_ || !list_) return;
        // Rows differ in height, so each has its own size entry. With 4 goals and a filler,
        // CELL_DATA holds 5 entries and CELL_NUM is 5; row 5 gives at = 4 in fillRow, past goals_,
        // and is drawn as the filler.
        config_->CELL_DATA.assign(goals_.size(), CellSize{kGoalRowWidth, kGoalRowHeight});
        if (needsFillerRow(goals_.size(), height_))
            config_->CELL_DATA.push_back({kGoalRowWidth, kFillerRowHeight});
        config_->CELL_NUM = static_cast<int>(config_->CELL_DATA.size());
        list_->tableView()->reloadData(eng::ReloadOffset::Reset);
    }

    // Built once per cell. The button's handler is attached here a single time, so it reads the
    // goal's place from the tag that fillRow renews.
    eng::Widget* rowItem(eng::TableViewCell& cell) {
        if (auto* have = dynamic_cast<eng::Widget*>(cell.getChildByName("pnl01"))) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, "bnsInvestItem");
        if (!load) return nullptr;
        auto* item = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnl01"));
        if (!item) return nullptr;
        // The loaded root owns the item; this reference holds it until the cell does.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        cell.addChild(keep);
        translateTexts(ctx(), *item, {"nodeGoBtnTxt"});
        cellTouch(
            dynamic_cast<eng::Widget*>(item->findChildByName("nodeGoBtn")),
            [this](eng::Widget& sender) { go(static_cast<size_t>(sender.getTag())); }, {}, ctx().touchEnv());
        return item;
    }

    // A reused cell can change between goal and filler, so it may hold both children, and each
    // fill shows one and hides the other. The item is not built for a filler. index counts from 1;
    // index 0 would wrap to a huge value and be treated as a filler.
    void fillRow(eng::TableViewCell& cell, int index) {
        const size_t at = static_cast<size_t>(index) - 1;
        const bool filler = at >= goals_.size();
        eng::Node* fill = cell.getChildByName("fill");
        if (filler && !fill) {
            if (eng::LayoutLoad load = createWidget(ctx().layouts, "scrollViewBottomFill")) {
                load.root->setName("fill");
                cell.addChild(load.root);
                fill = load.root.get();
            }
        }
        if (fill) fill->setVisible(filler);
        eng::Widget* item = filler ? dynamic_cast<eng::Widget*>(cell.getChildByName("pnl01")) : rowItem(cell);
        if (item) item->setVisible(!filler);
        if (filler || !item) return;
        const InvestTaskView& g = goals_[at];
        const auto& row = *g.row;
        // Param3 is both the goal's target and the text's parameter: progress 2 of 5 gives (2/5)
        // followed by the text with 5 filled in.
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("nodeTarget")))
            t->setString(fmt::format("({}/{})", g.progress, row.Param3) +
                         ctx().text.lan(row.Info, {Value(row.Param3)}));
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("nodeLabel01")))
            t->setString(ctx().text.lan(row.Times, {Value(row.Score), Value(row.Param2)}));
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("nodeLabel02")))
            t->setString(ctx().text.lan("已获得{1}投资点", {Value(g.earned)}));
        const bool done = g.state == InvestTaskState::Done;
        if (eng::Node* mark = item->findChildByName("nodeComplete")) mark->setVisible(done);
        if (auto* btn = dynamic_cast<eng::Widget*>(item->findChildByName("nodeGoBtn"))) {
            btn->setVisible(!done);
            btn->setTag(static_cast<int>(at));
        }
    }

    void go(size_t at) {
        // Keeps a tag that no longer fits the current goals_ from reading past its end.
        if (at >= goals_.size()) return;
        execInvestGoToByType(hooks_->jumps(), goals_[at].row->Type);
    }

    // The button is off from the request until a failed reply, a redraw without drops, or the
    // closing of the reward popup, so a second tap cannot send another investment meanwhile. The
    // points are checked first, so a refused tap does not turn it off.
    void invest() {
        if (!canInvest(ctx().data)) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("投资点不足"), 1);
            return;
        }
        if (!ctx().apis) return;
        investBtn_->setTouchEnabled(false);
        ctx().apis->ActivityApi.ReqEvtInvest(whileShown([this](const RpcRet& ret, const Value& msg) {
                                                 if (ret.retcode != WCODE::OK) {
                                                     investBtn_->setTouchEnabled(true);
                                                     return;
                                                 }
                                                 // A reply without goals keeps the ones already held.
                                                 if (msg.has("task")) tasks_ = msg.getTable("task");
                                                 const GiftList got =
                                                     getCommenGetFormatDataByDropData(msg.get("drops"));
                                                 // Without drops there is no popup to wait for, so
                                                 // the new state is drawn now. With drops the redraw
                                                 // waits for the popup to close.
                                                 if (got.empty()) {
                                                     redraw();
                                                     investBtn_->setTouchEnabled(true);
                                                     return;
                                                 }
                                                 showReached(got);
                                             }),
                                             kInvest);
    }

    // The reward popup of an investment: meanwhile a reached level shows full at its own threshold.
    void showReached(const GiftList& got) {
        // The data is already past the investment here. A value of 0 points is taken as a level
        // just reached, since the count starts again at the new level. shownMoney_ is still the
        // balance of the last redraw, so no redraw may run before this call.
        const auto view = investLevelView(ctx().data, vip_);
        const bool reached = view && view->point == 0;
        if (view) {
            const InvestRewardShown s = investRewardShown(*view, vip_, shownMoney_);
            // A reached level fills the bar to 100, where view->percent would already be that of
            // the next level.
            showValue(s.barPoint, s.barScore, s.levelReached ? 100.0 : view->percent);
            money_->setString(getFormatNum(s.money));
            title_->setString(ctx().text.lan("商业等级{1}", {Value(s.titleLevel)}));
        }
        PanelParams p(Value::record(
            {{"mode", Value(int64_t{5})}, {"showList", giftsToValue(got)}, {"delay", Value(true)}}));
        // The redraw replaces the held-back level, bar and points with the current ones. reached
        // is captured by value, so the toast depends on the state at the reply and not on the data
        // when the popup closes.
        p.callbacks["closeCallback"] = whileShown([this, reached](const Value&) {
            redraw();
            investBtn_->setTouchEnabled(true);
            if (reached && ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("商业等级提升"), 1);
        });
        if (ctx().panels) ctx().panels->open("commonGet", std::move(p));
    }

    std::shared_ptr<const TaskEventHooks> hooks_;
    VipCfg vip_;
    eng::Text* title_ = nullptr;
    eng::Text* money_ = nullptr;
    eng::Text* value_ = nullptr;
    eng::LoadingBar* bar_ = nullptr;
    eng::Widget* investBtn_ = nullptr;
    eng::Node* red_ = nullptr;
    eng::Widget* picture_ = nullptr;
    eng::Text* endTime_ = nullptr;
    eng::Widget* listBox_ = nullptr;
    eng::Widget* holder_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    float height_ = kGoalListHeight;
    // The goal table of the last reply that had one; each redraw builds goals_ from it again.
    Value tasks_;
    std::vector<InvestTaskView> goals_;
    int64_t shownMoney_ = 0;
};

}  // namespace

// The maker holds a share of hooks, so they outlast any single panel; go takes its jumps from
// them.
void registerBusinessInvest(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks) {
    panels.add("businessInvest", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<businessInvest>(ctx, hooks);
    });
}

}  // namespace zq
