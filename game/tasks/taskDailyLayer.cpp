// taskDailyLayer: bottom page 2, the daily, weekly and achievement tasks. The daily and weekly tabs list the
// period's tasks (claimable first) with their go and get buttons above the activity-point bar and its
// chests; the achievement tab lists the open lines' current steps. A get shrinks its row, then redraws with
// the bar moving and a particle flying to the points icon; a chest opens behind the rewards popup.
// The page redraws on the next frame after the store's task records change (a push, a new period, a
// claim's reply); a claim's own reply redraws in its own way instead, once its row has shrunk or its chest
// has opened.
//
// A chest opening holds the back-key guard, the screen shield and the opening flag as one hold, released
// once: when the animation ends, when a redraw replaces the animation, or when the page leaves the screen.

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/FeatureStates.h"
#include "game/core/Formats.h"
#include "game/core/keys/CityKeys.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/net/push/PushContext.h"
#include "game/rules/CampaignOffer.h"
#include "game/rules/GiftOps.h"
#include "game/rules/ShopOffer.h"
#include "game/rules/UnionRules.h"
#include "game/tasks/EventCells.h"
#include "game/tasks/HolidayRules.h"
#include "game/tasks/TaskRedDots.h"
#include "game/tasks/TaskRules.h"
#include "game/tasks/TaskScreenRules.h"
#include "game/tasks/TasksFeature.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/BottomPage.h"
#include "game/ui/CellEnv.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/Router.h"
#include "game/ui/ScreenBars.h"
#include "game/ui/ShieldLayer.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

// Draws the task page and, further down, connects the task feature to the game's services. In the
// page, selectTab sets tab_ and calls refreshUI, which copies the rules' answers into taskRows_ or
// achieveRows_ and reloads that list; rowAt draws cells from these vectors, and row buttons find
// their entry through the tag of the row. Claims go to the server and, on an OK reply, drop the
// pending store redraw and finish in a refreshUI of their own. The classes after the page answer
// jump, hook and red-dot questions from FeatureServices, and registerTasksFeature creates them and
// registers the panels.
constexpr float kTaskListWidth = 700;
constexpr float kTaskRowHeight = 130;
constexpr float kTaskListHeight = 800;
// The achievement list is 110 taller than the task list, because the chest bar is hidden on its
// tab.
constexpr float kAchieveListHeight = 910;
// Kinds keep the two cell layouts apart when cells are reused: a filler cell is not handed back
// for a task row, which would lack the buttons and texts the fill functions look for.
constexpr int kTaskRowKind = 1;
constexpr int kFillerRowKind = 2;
constexpr float kShrinkSeconds = 0.1f;
// The bar waits this long and then moves for kBarSeconds, so the chests stay shielded for one
// second after a claim's redraw.
constexpr float kBarDelay = 0.5f;
constexpr float kBarSeconds = 0.5f;
constexpr float kParticleSeconds = 0.5f;
constexpr float kTaskRewardScale = 0.6f;
// The tag lets drawBar stop its own earlier run without touching other actions on the bar.
constexpr int kBarActionTag = 57001;
constexpr int64_t kHelpPage = 1011;
const eng::Color4B kTitleColor{231, 220, 240, 255};
const eng::Color4B kContentColor{138, 136, 157, 255};
const eng::Color4B kClaimedColor{31, 178, 6, 255};

class taskDailyLayer final : public BottomPage {
public:
    taskDailyLayer(PanelContext& ctx, std::shared_ptr<const TaskEventHooks> hooks)
        : BottomPage(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        title_ = bind<eng::Text>("lblTaskTypeName");
        resetTime_ = bind<eng::Text>("resetTime");
        holder1_ = bind<eng::Widget>("pnlTableView1");
        holder2_ = bind<eng::Widget>("pnlTableView2");
        giftTop_ = bind<eng::Widget>("pnlGiftTop1");
        bar_ = bind<eng::LoadingBar>("barPoint");
        allScore_ = bind<eng::Text>("lblAllScore");
        pointIcon_ = bind<eng::Widget>("imgPoint");
        chestShield_ = bind<eng::Widget>("imgShieldTopChest");
        particles_ = bind("nodeArmParticlePatent");
        const float extra = extraListHeight(ctx());
        // Both lists grow by the same extra height: with an extra of 60 they are 860 and 970 high.
        // buildLists and the filler test use these values, so they must be set before onEnter.
        height1_ = kTaskListHeight + extra;
        height2_ = kAchieveListHeight + extra;
        holder1_->setContentSize({kTaskListWidth, height1_});
        holder2_->setContentSize({kTaskListWidth, height2_});
        // Node names and chest positions count from 1, the array from 0: nodeGift1 is stored at
        // index 0. A chest the layout lacks stays null, and later code tests for that.
        for (int i = 1; i <= static_cast<int>(kMaxChests); ++i) {
            eng::Node* chest = child(fmt::format("nodeGift{}", i));
            chests_[static_cast<size_t>(i - 1)] = chest;
            if (!chest) continue;
            auto* btn = dynamic_cast<eng::Widget*>(chest->findChildByName("btnGift_g"));
            touch2(btn, [this, i](eng::Widget&, TouchKind kind) { return chestTouch(i, kind); });
        }
        onTap(chestShield_, [] {});
        // tab_ is read at the tap, so one handler gives the daily or the weekly title over the
        // same content text.
        if (pointIcon_)
            onTap(pointIcon_,
                  [this] { infoTip(*pointIcon_, tab_ == kTaskTabDaily ? 482122 : 482123, 482125); });
        onTap("btnHelp", [this] { open("commonHelp", Value::record({{"mode", Value(kHelpPage)}})); });
        if (eng::Node* gold = child("imgGold_t"))
            if (auto* w = dynamic_cast<eng::Widget*>(gold))
                onTap(w, [this, w] { infoTip(*w, 480178, 480134); });
        if (eng::Node* diamond = child("imgDiamond_t"))
            if (auto* w = dynamic_cast<eng::Widget*>(diamond))
                onTap(w, [this, w] { infoTip(*w, 401013, 480188); });
        if (eng::Node* menu = bind("tabMenu")) {
            tabs_ = &Tabs::extend(*menu);
            // The two effect callbacks are empty because selectTab switches the on and off labels
            // itself.
            tabs_->init({.onSelect = [this](int tag, const Value&) { selectTab(tag); },
                         .onSelectEffect = [](eng::CheckBox&, const Value&) {},
                         .onCancelEffect = [](eng::CheckBox&, const Value&) {},
                         .sound = ctx().sound});
        }
    }

    void onEnter() override {
        if (auto* chat = dynamic_cast<eng::Widget*>(child("chatPan"))) {
            chat->setVisible(false);
            chat->setTouchEnabled(false);
        }
        const int64_t asked = params().getInt("tabCurTag");
        int tab = kTaskTabDaily;
        // A tab asked for by the caller wins over the red dots. Any value outside 1 to 3 counts as
        // no request.
        if (asked >= 1 && asked <= 3) {
            tab = static_cast<int>(asked);
        } else if (const TaskRedDots* dots = taskDots()) {
            // The first tab with a dot wins, in the order daily, weekly, achievement; with no dot
            // at all the daily tab stays.
            if (dots->isShowRedPoint_taskDaily())
                tab = kTaskTabDaily;
            else if (dots->isShowRedPoint_taskWeekly())
                tab = kTaskTabWeekly;
            else if (dots->isShowRedPoint_taskAchieve())
                tab = kTaskTabAchieve;
        }
        // The lists must exist before a tab is chosen: selectTab reloads one of them, and reload()
        // silently skips a null list.
        buildLists();
        // Without a tab menu the page still draws, because selectTab is then called directly.
        if (tabs_)
            tabs_->setTab(tab);
        else
            selectTab(tab);
        // Registered after the first draw. The claim handlers call skipPendingRefresh to drop the
        // redraw that their own reply would cause here.
        refreshOnWrite({"taskDaily", "taskDailyProgress", "taskWeekly", "taskWeeklyProgress", "taskAchieve",
                        "taskAchieveProgress"},
                       [this] { refreshUI(false, kBarDelay); });
        // Keeps the reset text current once a second; selectTab also calls update() directly, so a
        // new tab does not wait for the next tick.
        schedule(
            "update", [this](float) { update(); }, 1.0f);
    }

    void btnEvent_bottomClose() override {
        // Both handlers run before close(), and a key without a handler is passed over by
        // callIfSet.
        callIfSet(keys::refresh_btn);
        callIfSet(keys::city_main_refreshRedPoint);
        close();
    }

    void onExit() override {
        // Leaving in the middle of an opening must give back the back key and the shield, since
        // the animation's listener may no longer get to do it.
        endOpening();
        unschedule("update");
    }

private:
    // ---- the chest opening's hold ---------------------------------------------------------------------
    struct Opening {
        // Both handles release when the Opening is destroyed, so resetting opening_ is all it
        // takes to end the hold.
        OwnerHandle backKey;
        OwnerHandle shield;
    };

    // Ends any earlier hold first, so that two never overlap. This also clears
    // playingOpenGiftAnim_, which claimChest therefore sets again after the call.
    void beginOpening() {
        endOpening();
        opening_ = std::make_unique<Opening>();
        opening_->backKey = ctx().returnKey.addAndroidReturnKeyCount("taskChestOpen");
        openShieldLayer(node());
        opening_->shield = OwnerHandle([n = nodePtr()] {
            if (n) closeShieldLayer(*n);
        });
    }
    // Releases the opening's hold once; true when one was held.
    bool endOpening() {
        // The flag is cleared even when there is no hold, because claimChest sets it as soon as
        // the request goes out, before any Opening exists.
        playingOpenGiftAnim_ = false;
        if (!opening_) return false;
        opening_.reset();
        return true;
    }

    // ---- opening and tabs -----------------------------------------------------------------------------
    const TaskRedDots* taskDots() const { return hooks_->taskDots(); }

    // Creates the two lists on the first onEnter; later calls find list1_ and list2_ set and leave
    // them alone. The achieve flag is fixed per list, so its callbacks do not depend on the tab
    // being shown.
    void buildLists() {
        auto make = [this](eng::Widget* holder, float height, std::string name, TableViewConfigPtr& config,
                           bool achieve) -> std::shared_ptr<TableViewWithBar> {
            if (!holder) return nullptr;
            // A list already in the holder under this name is taken over instead of adding a
            // second one on top of it.
            if (auto* have = dynamic_cast<TableViewWithBar*>(holder->getChildByName(name)))
                return std::static_pointer_cast<TableViewWithBar>(have->shared_from_this());
            // The page keeps the same config object it hands to the list, which is how reload()
            // can change the number of cells later.
            config = std::make_shared<TableViewConfig>(
                TableViewConfig{.TABLE_VIEW_WIDTH = kTaskListWidth, .TABLE_VIEW_HEIGHT = height});
            config->NUM = 1;
            return TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config,
                 .parent = holder,
                 .name = std::move(name),
                 .direction = eng::ScrollDirection::Vertical,
                 .tableCellAtIndex = [this, achieve](AnimatedTableView& v,
                                                     int idx) { return rowAt(v, idx, achieve); },
                 .tableCellSizeForIndex =
                     [this, achieve](AnimatedTableView&, int idx) {
                         // An index past the data is the filler: with 7 tasks, indexes 0 to 6 are
                         // 130 high and index 7 gets the filler height. rowAt makes the same test,
                         // and the two must agree.
                         const size_t rows = achieve ? achieveRows_.size() : taskRows_.size();
                         return eng::Size{kTaskListWidth, static_cast<size_t>(idx) < rows ? kTaskRowHeight
                                                                                          : kFillerRowHeight};
                     }});
        };
        if (!list1_) list1_ = make(holder1_, height1_, "myTableView1", config1_, false);
        if (!list2_) list2_ = make(holder2_, height2_, "myTableView2", config2_, true);
    }

    void selectTab(int tag) {
        // Set first, because refreshUI and update() both read tab_ to decide what to show.
        tab_ = tag;
        resetTime_->setVisible(tab_ != kTaskTabAchieve);
        refreshUI(false, kBarDelay);
        // Without this call the text of the previous tab could stand for up to a second.
        update();
        for (int k = 1; k <= 3; ++k) {
            if (eng::Node* on = child(fmt::format("lblOn{}", k))) on->setVisible(k == tab_);
            if (eng::Node* off = child(fmt::format("lblOff{}", k))) off->setVisible(k != tab_);
        }
    }

    // ---- redraw ---------------------------------------------------------------------------------------
    void refreshUI(bool barAnim, float barDelay) {
        // A redraw replaces a chest's opening animation, so it ends the opening's hold.
        endOpening();
        // A redraw can stop a moving bar before its last step, the one that lifts the shield, so
        // the shield is lifted here; drawBar raises it again if the bar is to move.
        chestShield_->setVisible(false);
        // Removes a particle still in flight, so a new one has to be started after this redraw, as
        // claimTask does.
        if (particles_) particles_->removeAllChildren();
        const bool tasks = tab_ != kTaskTabAchieve;
        holder1_->setVisible(tasks);
        giftTop_->setVisible(tasks);
        holder2_->setVisible(!tasks);
        title_->setString(ctx().lan("任务"));
        const RuleContext* rules = ctx().rules;
        if (tasks) {
            // Without rules the list is drawn empty rather than with old rows.
            taskRows_ = rules ? taskRows(*rules, tab_) : std::vector<TaskRowView>{};
            filler1_ = needsFillerRow(taskRows_.size(), height1_);
            // The filler counts as one more cell: 5 tasks with a filler make 6. The vector is
            // replaced before the reload, since rowAt reads it while the cells are built.
            reload(list1_, config1_, taskRows_.size() + (filler1_ ? 1 : 0));
            drawBar(barAnim, barDelay);
        } else {
            achieveRows_ = rules ? getCurMainTaskList(*rules) : std::vector<MainTaskEntry>{};
            filler2_ = needsFillerRow(achieveRows_.size(), height2_);
            reload(list2_, config2_, achieveRows_.size() + (filler2_ ? 1 : 0));
        }
        const TaskRedDots* dots = taskDots();
        // Without the dots object all three flags are false and no dot shows.
        const bool flags[3] = {dots && dots->isShowRedPoint_taskDaily(),
                               dots && dots->isShowRedPoint_taskWeekly(),
                               dots && dots->isShowRedPoint_taskAchieve()};
        for (int k = 1; k <= 3; ++k) {
            // A tab has one dot for its selected look and one for its unselected look, and at most
            // one of them is visible. With the weekly tab open and a daily claim waiting, the
            // daily tab shows its off dot.
            if (eng::Node* on = child(fmt::format("imgRedPointOn_a{}", k)))
                on->setVisible(k == tab_ && flags[k - 1]);
            if (eng::Node* off = child(fmt::format("imgRedPointOff_a{}", k)))
                off->setVisible(k != tab_ && flags[k - 1]);
        }
        // The dots outside this page are refreshed along with it, so a claim made here does not
        // leave them behind.
        callIfSet(keys::city_main_refreshRedPoint);
    }

    // The new cell count has to be in the config before reloadData asks for cells. Does nothing
    // for a list that was not built.
    static void reload(const std::shared_ptr<TableViewWithBar>& list, const TableViewConfigPtr& config,
                       size_t cells) {
        if (!list || !config) return;
        config->CELL_NUM = static_cast<int>(cells);
        list->tableView()->reloadData();
    }

    void update() {
        // The achievement tab has no reset, and its text is hidden by selectTab.
        if (tab_ == kTaskTabAchieve || !resetTime_ || !ctx().rules) return;
        resetTime_->setString(taskResetText(*ctx().rules, tab_));
    }

    // ---- rows -----------------------------------------------------------------------------------------
    eng::TableViewCellPtr rowAt(AnimatedTableView& view, int idx, bool achieve) {
        const size_t rows = achieve ? achieveRows_.size() : taskRows_.size();
        // Filler cells get no tag and no handlers, so they never lead to a data row.
        if (static_cast<size_t>(idx) >= rows) {
            eng::TableViewCellPtr cell = view.dequeueCell(kFillerRowKind);
            if (!cell) {
                cell = eng::TableViewCell::create(kFillerRowKind);
                adopt(*cell, "scrollViewBottomFill", "pnlScrollViewBottomFill");
            }
            return cell;
        }
        eng::TableViewCellPtr cell = view.dequeueCell(kTaskRowKind);
        if (!cell) {
            cell = eng::TableViewCell::create(kTaskRowKind);
            // Handlers are attached once, when the cell is created. A reused cell shows another
            // entry later, so the handlers read the row's tag instead of keeping an index.
            if (eng::Widget* item =
                    adopt(*cell, achieve ? "taskAchieveLayerItem" : "taskDailyLayerItem", "pnl01_c"))
                wireRow(*item, achieve);
        }
        auto* item = dynamic_cast<eng::Widget*>(cell->getChildByName("pnl01_c"));
        // If the layout failed to load, the cell has no row inside and goes back blank.
        if (!item) return cell;
        // A reused row comes back whole.
        item->stopAllActions();
        item->setVisible(true);
        item->setScale(1);
        // The tag is the link from the row's buttons to the entry it shows now, and must be
        // renewed at every fill.
        item->setTag(idx);
        if (achieve)
            fillAchieveRow(*item, achieveRows_[static_cast<size_t>(idx)]);
        else
            fillTaskRow(*item, taskRows_[static_cast<size_t>(idx)]);
        return cell;
    }

    // Moves one named child out of a freshly loaded layout into the cell and returns it without
    // ownership; the cell owns it from then on. Null means that the layout or the child was not
    // found.
    eng::Widget* adopt(eng::TableViewCell& cell, std::string_view layout, std::string_view root) {
        eng::LayoutLoad load = createWidget(ctx().layouts, layout);
        auto* item = load ? dynamic_cast<eng::Widget*>(load.root->findChildByName(root)) : nullptr;
        if (!item) return nullptr;
        // Holds the row while it has no parent; otherwise removing it from the layout could
        // destroy it before the cell takes it.
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        cell.addChild(keep);
        return item;
    }

    // Runs once per created cell. The handlers may keep a reference to the row because they sit on
    // widgets inside that row.
    void wireRow(eng::Widget& item, bool achieve) {
        auto button = [&item](std::string_view name) {
            return dynamic_cast<eng::Widget*>(item.findChildByName(name));
        };
        if (achieve) {
            translateTexts(ctx(), item, {"btnActionTxt_c", "btnAction2Txt_c"});
            onTap(button("btnAction_c"), [this, &item] { claimAchieve(item.getTag()); });
            // fillAchieveRow shows this button while the step is unfinished, so its tap only
            // explains that.
            onTap(button("btnAction2_c"), [this] { toast("该任务未完成"); });
            for (int k = 1; k <= 4; ++k) {
                eng::Node* slot = item.findChildByName(fmt::format("nodeItemBag{}", k));
                // Both kinds of cell are prepared and wired in each slot, because what reward a
                // slot holds is known only when the row is filled. The lambda keeps the slot
                // number k and takes the entry from the tag.
                for (eng::Widget* c :
                     {slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kTaskRewardScale),
                      slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero_065",
                               kTaskRewardScale)})
                    cellTouch(
                        c, [this, &item, k](eng::Widget& sender) { rewardTip(item.getTag(), k, sender); }, {},
                        ctx().touchEnv());
            }
            return;
        }
        translateTexts(ctx(), item, {"btnGoTxt_c", "btnGetTxt_c"});
        onTap(button("btnGo_c"), [this, &item] { goTask(item.getTag()); });
        onTap(button("btnGet_c"), [this, &item] { claimTask(item); });
    }

    void fillTaskRow(eng::Widget& item, const TaskRowView& row) {
        const RuleContext* rules = ctx().rules;
        // The config is looked up for the tab being shown, so at most one of daily and weekly is
        // set. With neither, the text ids and the picture id stay 0.
        const auto* daily =
            tab_ == kTaskTabDaily && rules ? getTaskDailyCfgData(rules->cfg, row.gid) : nullptr;
        const auto* weekly =
            tab_ == kTaskTabWeekly && rules ? getTaskWeeklyCfgData(rules->cfg, row.gid) : nullptr;
        int64_t name = 0, info = 0, view = 0, pic = 0;
        if (daily) name = daily->Name, info = daily->Info, view = daily->ViewParm, pic = daily->Pic;
        if (weekly) name = weekly->Name, info = weekly->Info, view = weekly->ViewParm, pic = weekly->Pic;
        auto text = [&item](std::string_view n) { return dynamic_cast<eng::Text*>(item.findChildByName(n)); };
        // sortFlag decides the row's look: 1 shows the get button, 2 the go button, both with the
        // points icon, and 3 the tick and the claimed colour.
        const bool claimed = row.sortFlag == 3;
        if (auto* t = text("lblTitle_c")) {
            t->setString(ctx().text.lan(Value(name)));
            t->setTextColor(claimed ? kClaimedColor : kTitleColor);
        }
        if (auto* t = text("lblContent_c")) {
            // The progress text comes first, followed by the task's sentence with ViewParm put
            // into its placeholder.
            t->setString(taskCountText(row.have, row.need) +
                         gsubStringByParams(ctx().text.lan(Value(info)), {Value(view)}));
            t->setTextColor(claimed ? kClaimedColor : kContentColor);
        }
        if (auto* t = text("lblPoint_c")) t->setString(fmt::format("(+{})", row.score));
        setTaskIconPic(dynamic_cast<eng::Widget*>(item.findChildByName("imgIcon_c")), pic);
        // Everything is hidden first, since a reused row still shows the buttons of its previous
        // entry.
        for (const char* n : {"btnGo_c", "btnGet_c", "imgPoint_c", "imgTick_c"})
            if (eng::Node* c = item.findChildByName(n)) c->setVisible(false);
        auto show = [&item](const char* n) {
            if (eng::Node* c = item.findChildByName(n)) c->setVisible(true);
        };
        if (row.sortFlag == 1) show("btnGet_c"), show("imgPoint_c");
        if (row.sortFlag == 2) show("btnGo_c"), show("imgPoint_c");
        if (claimed) show("imgTick_c");
    }

    // Title and rewards come from the config of the current step, progress and state from the line
    // that the step belongs to. Without a config row the title is empty and the reward slots are
    // hidden.
    void fillAchieveRow(eng::Widget& item, const MainTaskEntry& entry) {
        const RuleContext* rules = ctx().rules;
        const auto* step = rules ? getTaskAchieveCfgData(rules->cfg, entry.taskGid) : nullptr;
        if (auto* t = dynamic_cast<eng::Text*>(item.findChildByName("lblTitle_c")))
            t->setString(step ? achieveTitle(*step) : std::string());
        const HaveAndNeed h = rules ? getTaskAchieveShowHaveAndNeed(*rules, entry.line) : HaveAndNeed{};
        if (auto* t = dynamic_cast<eng::Text*>(item.findChildByName("lblBarScore_c")))
            t->setString(getFormatNum(h.have) + "/" + getFormatNum(h.need));
        if (auto* bar = dynamic_cast<eng::LoadingBar*>(item.findChildByName("barScore_c")))
            bar->setPercent(static_cast<float>(progressPercent(h.have, h.need)));
        for (int k = 1; k <= 4; ++k) {
            eng::Node* slot = item.findChildByName(fmt::format("nodeItemBag{}", k));
            if (!slot) continue;
            // Slots count from 1 and rewards from 0: with 2 rewards, slots 1 and 2 are filled and
            // slots 3 and 4 hidden.
            const bool has = step && static_cast<size_t>(k) <= step->Reward.size();
            slot->setVisible(has);
            if (has) fillGiftSlot(ctx(), slot, step->Reward[static_cast<size_t>(k - 1)], 1, kTaskRewardScale);
        }
        const int state = rules ? getTaskAchieveRewardState(*rules, entry.line) : 0;
        for (const char* n : {"btnAction_c", "btnAction2_c", "imgTick_c"})
            if (eng::Node* c = item.findChildByName(n)) c->setVisible(false);
        // State 1 can be claimed, 2 is already claimed, and the rest show the unfinished button,
        // which is also what a row gets without rules.
        const char* shown = state == 1 ? "btnAction_c" : state == 2 ? "imgTick_c" : "btnAction2_c";
        if (eng::Node* c = item.findChildByName(shown)) c->setVisible(true);
    }

    std::string achieveTitle(const conf::t_kd_cfg_main_task_row& step) const {
        return ctx().text.lan(Value(step.Info), TaskCfg::titleParams(step.ViewParm, ctx().text));
    }

    // ---- row actions ----------------------------------------------------------------------------------
    void goTask(int idx) {
        // The tag may be older than the rows, so it is checked against the current vector before
        // use.
        if (idx < 0 || static_cast<size_t>(idx) >= taskRows_.size() || !ctx().rules) return;
        execTaskGoToByBigType(*ctx().rules, hooks_->jumps(), taskRows_[static_cast<size_t>(idx)].gid, tab_);
    }

    // The request goes out first; the row shrinks after an OK reply, and the redraw follows the
    // shrink. A failed reply leaves the row as it was.
    void claimTask(eng::Widget& item) {
        const int idx = item.getTag();
        if (idx < 0 || static_cast<size_t>(idx) >= taskRows_.size() || !ctx().apis) return;
        // Copied before the request, since a redraw may replace taskRows_ before the reply comes.
        const int64_t type = taskRows_[static_cast<size_t>(idx)].type;
        // The lambda shares ownership of the row, which keeps it alive until the reply even if the
        // list lets go of it.
        auto done = whileShown([this, keep = item.shared_from_this()](const RpcRet& ret, const Value&) {
            if (ret.retcode != WCODE::OK) return;
            // The shrink ends in the redraw that moves the bar; a plain one now would cut it short.
            skipPendingRefresh();
            auto& row = static_cast<eng::Widget&>(*keep);
            // Hidden at once, so the same reward cannot be asked for again while the row shrinks.
            if (eng::Node* get = row.findChildByName("btnGet_c")) get->setVisible(false);
            row.setScale(1);
            eng::Vec2 from = eng::Vec2{0, 0};
            // The start point is taken before the shrink and the redraw, because afterwards the
            // row may be flat or show another task. Without an icon the particle starts at the
            // world origin.
            if (eng::Node* icon = row.findChildByName("imgIcon_c")) from = icon->convertToWorldSpace({0, 0});
            row.runAction(eng::Sequence::create(eng::ScaleTo::create(kShrinkSeconds, 1, 0),
                                                eng::CallFunc::create([this, from] {
                                                    // The page may have closed during the shrink: then
                                                    // nothing more is drawn.
                                                    if (!isOnScreen()) return;
                                                    // The redraw must come first: refreshUI empties
                                                    // particles_, so it would delete an effect started
                                                    // before it.
                                                    refreshUI(true, kBarDelay);
                                                    playMoveEffect(from);
                                                })));
        });
        // A 2 goes with the task's type to claim a task; claimChest uses the same two calls with a
        // 1 and the chest's position.
        if (tab_ == kTaskTabWeekly)
            ctx().apis->ActivityApi.TaskWeeklyAction(std::move(done), 2, type);
        else
            ctx().apis->ActivityApi.TaskDailyAction(std::move(done), 2, type);
    }

    void playMoveEffect(eng::Vec2 fromWorld) {
        if (!particles_ || !pointIcon_) return;
        // At most one particle flies at a time; a second claim replaces the first one's effect.
        particles_->removeAllChildren();
        eng::LayoutLoad load = createWidget(ctx().layouts, "effectSummonParticle");
        if (!load) return;
        eng::NodePtr fx = load.root;
        particles_->addChild(fx);
        // Both ends of the flight are turned from world space into the space of particles_, the
        // effect's parent, since positions are relative to the parent.
        fx->setPosition(particles_->convertToNodeSpace(fromWorld));
        const eng::Vec2 to = particles_->convertToNodeSpace(pointIcon_->convertToWorldSpace({40, 40}));
        // The effect removes itself on arrival, so nothing is left over the points icon.
        fx->runAction(
            eng::Sequence::create(eng::MoveTo::create(kParticleSeconds, to), eng::RemoveSelf::create()));
    }

    void claimAchieve(int idx) {
        if (idx < 0 || static_cast<size_t>(idx) >= achieveRows_.size() || !ctx().rules) return;
        const int64_t line = achieveRows_[static_cast<size_t>(idx)].line;
        // The state is asked for again at the tap instead of being taken from the drawn row, so a
        // step claimed in the meantime sends no second request.
        const int state = getTaskAchieveRewardState(*ctx().rules, line);
        if (state == 0) return toast("该任务未完成");
        if (state != 1 || !ctx().apis) return;
        // An achievement claim has no shrink or bar to wait for, so the reply opens the rewards
        // and redraws at once. The pending redraw is dropped because this one already shows the
        // new state.
        ctx().apis->ActivityApi.TaskAchieveAction(whileShown([this](const RpcRet& ret, const Value& msg) {
                                                      if (ret.retcode != WCODE::OK) return;
                                                      showCommenGetByInfoDrop(openFn(), msg.get("drops"), 5);
                                                      skipPendingRefresh();
                                                      refreshUI(false, kBarDelay);
                                                  }),
                                                  1, line);
    }

    void rewardTip(int idx, int k, eng::Widget& anchor) {
        if (idx < 0 || static_cast<size_t>(idx) >= achieveRows_.size() || !ctx().rules) return;
        const auto* step =
            getTaskAchieveCfgData(ctx().rules->cfg, achieveRows_[static_cast<size_t>(idx)].taskGid);
        // A slot number past the reward list has nothing to explain; this also guards the k - 1
        // index below.
        if (!step || static_cast<size_t>(k) > step->Reward.size()) return;
        showCommonInfoTipsByGift(*ctx().rules, openFn(),
                                 GiftTipParams{.gift = step->Reward[static_cast<size_t>(k - 1)],
                                               .node = &anchor,
                                               .nodeSize = std::nullopt,
                                               .pos = {}});
    }

    // ---- the bar and the chests -----------------------------------------------------------------------
    void drawBar(bool animated, float delay) {
        const ChestBarView view = ctx().rules ? chestBar(*ctx().rules, tab_) : ChestBarView{};
        // Stopping the earlier run also drops its last step, which would otherwise draw the chests
        // from an older view over the new one.
        bar_->stopAllActionsByTag(kBarActionTag);
        if (!animated || !bar_) {
            bar_->setPercent(static_cast<float>(view.percent));
            drawChests(view);
            return;
        }
        // While the bar moves, the chests still show their old states. The visible shield makes
        // tapChest ignore them until the new ones are drawn.
        chestShield_->setVisible(true);
        auto seq = eng::Sequence::create(
            eng::Delay::create(delay),
            eng::ProgressTo::createFromTo(kBarSeconds, bar_->getPercent(), static_cast<float>(view.percent)),
            eng::CallFunc::create([this, view] {
                drawChests(view);
                chestShield_->setVisible(false);
            }));
        seq->setTag(kBarActionTag);
        bar_->runAction(seq);
    }

    void drawChests(const ChestBarView& view) {
        // Taps are judged against this copy, so a chest reacts as it is drawn and not by a state
        // the player has not seen yet.
        shownChests_ = view.chests;
        // The set of chests can differ between tabs, so all are hidden and those in the view are
        // shown again.
        for (eng::Node* c : chests_)
            if (c) c->setVisible(false);
        for (const ChestView& ch : view.chests) {
            // Positions count from 1, so position 3 is found at index 2.
            eng::Node* node = chests_[static_cast<size_t>(ch.pos - 1)];
            if (!node) continue;
            node->setVisible(true);
            node->setPositionX(static_cast<float>(ch.x));
            if (auto* score =
                    dynamic_cast<eng::Text*>(node->findChildByName(fmt::format("lblScore{}", ch.pos))))
                score->setString(std::to_string(ch.score));
            // Only state 1, a chest that can be claimed, carries the dot.
            if (eng::Node* dot = node->findChildByName("imgRedPoint_g")) dot->setVisible(ch.state == 1);
            playChest(*node, chestAnimName(chestAnimDigit(ch.state), ch.pos), true);
        }
        allScore_->setString(getFormatNum(view.point) + "/" + getFormatNum(view.maxScore));
    }

    static eng::SkeletonNode* chestSpine(eng::Node& chest) {
        eng::Node* holder = chest.findChildByName("spGift_g");
        return holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName("nodeSpine")) : nullptr;
    }

    static void playChest(eng::Node& chest, const std::string& anim, bool loop) {
        if (eng::SkeletonNode* spine = chestSpine(chest)) {
            // The old listener is removed before the animation changes, so a listener left by
            // claimChest cannot end an opening on behalf of this animation.
            spine->setCompleteListener({});
            spine->setAnimation(0, anim, loop);
        }
    }

    // The pointer leads into shownChests_ and is good until the next drawChests replaces the
    // vector.
    const ChestView* chestAt(int pos) const {
        for (const ChestView& c : shownChests_)
            if (c.pos == pos) return &c;
        return nullptr;
    }

    bool chestTouch(int pos, TouchKind kind) {
        if (kind == TouchKind::Long) return false;
        // The end of a long press or a cancelled touch closes the reward tips and does not count
        // as a tap; a plain end is what reaches tapChest.
        if (kind == TouchKind::LongEnd || kind == TouchKind::Canceled) {
            callIfSet("commonRewardTips_close");
            return false;
        }
        if (kind == TouchKind::Ended) tapChest(pos);
        return false;
    }

    void tapChest(int pos) {
        // Two separate locks: the flag covers a claim from its request to the end of the opening,
        // the shield the time in which the bar moves.
        if (playingOpenGiftAnim_ || (chestShield_ && chestShield_->isVisible())) return;
        const ChestView* chest = chestAt(pos);
        if (!chest || !ctx().rules) return;
        if (chest->state == 0) {
            // A locked chest shows what it would give; nothing is requested from the server.
            const std::vector<Gift> preview = lockedChestPreview(*ctx().rules, tab_, chest->gid, pos);
            open("commonRewardPop", Value::record({{"showList", giftsToValue(preview)}}));
        } else if (chest->state == 1) {
            claimChest(pos);
        } else {
            toast("奖励已领取");
        }
    }

    void claimChest(int pos) {
        if (!ctx().apis) return;
        // Set before the request, so a second tap while the reply is under way does not claim the
        // chest twice.
        playingOpenGiftAnim_ = true;
        auto done = whileShown([this, pos](const RpcRet& ret, const Value& msg) {
            if (ret.retcode != WCODE::OK) {
                // There is no opening to end after a failed reply, so the flag is cleared here or
                // the chests would stay locked.
                playingOpenGiftAnim_ = false;
                return;
            }
            // The opening ends in the redraw; a plain one now would cut it short.
            skipPendingRefresh();
            showCommenGetByInfoDrop(openFn(), msg.get("drops"), 5);
            eng::Node* chest = chests_[static_cast<size_t>(pos - 1)];
            if (chest)
                if (eng::Node* dot = chest->findChildByName("imgRedPoint_g")) dot->setVisible(false);
            // Takes the hold before the animation starts, so openingEnded has something to release
            // even when the animation cannot be played.
            beginOpening();
            // Needed a second time: beginOpening has just cleared it by way of endOpening.
            playingOpenGiftAnim_ = true;
            eng::SkeletonNode* spine = chest ? chestSpine(*chest) : nullptr;
            const std::string anim = chestAnimName(kChestAnimOpening, pos);
            if (!spine || !spine->setAnimation(0, anim, false)) {
                // Without the opening animation there is nothing to wait for.
                openingEnded();
                return;
            }
            // The name is compared so that the end of another animation on the same skeleton does
            // not finish the opening.
            spine->setCompleteListener([this, anim](eng::SkeletonNode&, int, const std::string& name) {
                if (name == anim) openingEnded();
            });
        });
        if (tab_ == kTaskTabWeekly)
            ctx().apis->ActivityApi.TaskWeeklyAction(std::move(done), 1, pos);
        else
            ctx().apis->ActivityApi.TaskDailyAction(std::move(done), 1, pos);
    }

    void openingEnded() {
        // When a redraw or the page's exit has already released the hold, there is nothing left to
        // do. Otherwise the redraw puts the chest into its claimed state.
        if (!endOpening()) return;
        refreshUI(false, kBarDelay);
    }

    // ---- helpers --------------------------------------------------------------------------------------
    OpenPanelFn openFn() {
        // The panel manager is looked up when the function is called, and without one the call
        // does nothing. The function keeps this page's pointer, so it must not be used after the
        // page is gone.
        return [this](std::string_view panel, PanelParams p) {
            if (ctx().panels) ctx().panels->open(panel, std::move(p));
        };
    }
    void open(std::string_view panel, const Value& params) {
        if (ctx().panels) ctx().panels->open(panel, PanelParams(params));
    }
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }
    void callIfSet(std::string_view key) {
        // Tests for the key first, so a handler that is not registered at the moment is simply
        // left out.
        if (ctx().otherHandler.has(key)) ctx().otherHandler.call(key, Value());
    }
    void infoTip(eng::Widget& icon, int64_t title, int64_t content) {
        open("commonInfoTips", Value::record({{"strTsTitle", Value(ctx().text.lan(Value(title)))},
                                              {"strTsContent", Value(ctx().text.lan(Value(content)))},
                                              {"node", infoTipsNode(icon)}}));
    }

    std::shared_ptr<const TaskEventHooks> hooks_;
    eng::Text* title_ = nullptr;
    eng::Text* resetTime_ = nullptr;
    eng::Widget* holder1_ = nullptr;
    eng::Widget* holder2_ = nullptr;
    eng::Widget* giftTop_ = nullptr;
    eng::LoadingBar* bar_ = nullptr;
    eng::Text* allScore_ = nullptr;
    eng::Widget* pointIcon_ = nullptr;
    eng::Widget* chestShield_ = nullptr;
    eng::Node* particles_ = nullptr;
    std::array<eng::Node*, kMaxChests> chests_{};
    Tabs* tabs_ = nullptr;
    float height1_ = kTaskListHeight;
    float height2_ = kAchieveListHeight;
    // Each config belongs to the list with the same number; reload() writes the cell count into
    // it.
    TableViewConfigPtr config1_, config2_;
    std::shared_ptr<TableViewWithBar> list1_, list2_;
    // What the task list shows now. Row tags are indexes into this vector, or into achieveRows_
    // for the other list, so replacing one must be followed by a reload.
    std::vector<TaskRowView> taskRows_;
    std::vector<MainTaskEntry> achieveRows_;
    bool filler1_ = false, filler2_ = false;
    // The chests as last drawn, which can lag behind the store while the bar moves.
    std::vector<ChestView> shownChests_;
    int tab_ = kTaskTabDaily;
    // Wider than opening_: already true while the chest's request is under way, when no hold has
    // been taken yet.
    bool playingOpenGiftAnim_ = false;
    // Non-null while a chest opening holds the back key and the shield.
    std::unique_ptr<Opening> opening_;
};

}  // namespace

// Each in its panel's file.
void registerActivityGetPop(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);
void registerExchangeGold(PanelFactory& panels);
void registerThanksgiving(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);
void registerBusinessInvest(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);
void registerBusinessRwdView(PanelFactory& panels);
void registerActivityBegin(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);
void registerActivitySeven(PanelFactory& panels);
void registerActivityTrain(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks);

namespace {

// A union query's reply as the jumps take it: ok and the body.
auto answer(TaskJumpEnv::Answer a) {
    // A failed query still reaches the callback, with false, so the jump can react instead of
    // waiting for an answer.
    return [a = std::move(a)](const RpcRet& ret, const Value& body) { a(ret.retcode == WCODE::OK, body); };
}

// What the go buttons drive over the Game's services.
class ServicesJumps final : public TaskJumpEnv {
public:
    // The FunctionGate must be on offer before this object is built, because it is dereferenced
    // here and kept by reference. The other offers are looked up at each call and may be absent.
    explicit ServicesJumps(const FeatureServices& s) : s_(s), gate_(*s.offers.find<FunctionGate>()) {}

    bool isUnlock_FuncType(int64_t f) const override { return gate_.isUnlocked(f); }
    void showFuncTypeUnlockTips(int64_t f) const override { gate_.showUnlockTip(f); }
    void clickFuncTypeButton(int64_t f) const override { gate_.click(f); }
    void execStreetFuncEvent(int64_t f) const override { gate_.openStreet(f); }
    void showLayerByBottomTag(int tag, const Value& params) const override {
        s_.panelMgr.showLayerByBottomTag(tag, PanelParams(params));
    }
    void openPanel(std::string_view panel, const Value& params) const override {
        s_.panelMgr.open(panel, PanelParams(params));
    }
    void openPnl(std::string_view route, const Value& params) const override {
        s_.router.openPnl(route, params);
    }
    void attackButton() const override {
        // With no campaign on offer the button does nothing.
        if (const CampaignOffer* campaign = s_.offers.find<CampaignOffer>()) campaign->attackButton();
    }
    void openUnionShop() const override {
        if (const ShopOffer* shop = s_.offers.find<ShopOffer>()) shop->openShop(ShopType::ShopTypeUnion);
    }
    bool isJoinUnion() const override { return zq::isJoinUnion(s_.rules.store); }
    void getAllyDetail(Answer a) const override { s_.requests.UnionApi.getAllyDetail(answer(std::move(a))); }
    void recommendedUnions(Answer a) const override {
        s_.requests.UnionApi.AllyList(answer(std::move(a)), 0);
    }
    void callHook(std::string_view key) const override { s_.panelMgr.context().otherHandler.call(key); }
    void log(const std::string& line) const override { s_.rules.log.info(line); }
    const TaskJumpTable* table() const override {
        const JumpTables* tables = s_.offers.find<JumpTables>();
        // Null tells the caller that no jump tables are on offer.
        return tables ? &tables->taskJumps() : nullptr;
    }

private:
    // Kept by reference, so the services must live longer than this object and whoever shares it.
    const FeatureServices& s_;
    const FunctionGate& gate_;
};

}  // namespace

std::shared_ptr<const TaskJumpEnv> taskJumpEnvOver(const FeatureServices& s) {
    return std::make_shared<ServicesJumps>(s);
}

namespace {

// Over the Game's services, which outlive it.
class GameTaskEventHooks final : public TaskEventHooks {
public:
    // The jump environment is built once and handed out by reference from jumps(), so that
    // reference lasts as long as these hooks.
    explicit GameTaskEventHooks(const FeatureServices& s) : s_(s), jumps_(taskJumpEnvOver(s)) {}
    const TaskJumpEnv& jumps() const override { return *jumps_; }
    void markThanksGivingSeen() const override {
        // The holiday flag in the shared state is passed along here and in isShowThanksGivingRed,
        // so marking and asking work on the same value.
        zq::markThanksGivingSeen(s_.rules, s_.settings, s_.states.get<HolidayDot>().isShowThanksGiving);
    }
    const TaskRedDots* taskDots() const override { return &s_.states.get<TaskRedDots>(); }
    bool isShowThanksGivingRed() const override {
        return zq::isShowThanksGivingRed(s_.rules, s_.settings,
                                         s_.states.get<HolidayDot>().isShowThanksGiving);
    }
    void refrseshTopRedPoint() const override { s_.bars.refrseshTopRedPoint(false); }

private:
    const FeatureServices& s_;
    std::shared_ptr<const TaskJumpEnv> jumps_;
};

// The task tab's dot and the corner menus' novice, holiday, seven-day event and investment dots.
class TaskBars final : public TaskBarDots {
public:
    explicit TaskBars(const FeatureServices& s) : s_(s) {}
    bool isShowRedPoint_task() const override { return s_.states.get<TaskRedDots>().isShowRedPoint_task(); }
    bool isShowRedPoint_taskNovice() const override {
        return s_.states.get<TaskRedDots>().isShowRedPoint_taskNovice();
    }
    bool isShowThanksGivingRed() const override {
        // Uses the same flag as the panels' hooks, so the corner menu and the panels give the same
        // answer.
        return zq::isShowThanksGivingRed(s_.rules, s_.settings,
                                         s_.states.get<HolidayDot>().isShowThanksGiving);
    }
    int64_t isShowRedPoint_ActivitySeven() const override {
        return zq::isShowRedPoint_ActivitySeven(s_.rules);
    }
    bool isShowRedPointInvest() const override { return zq::isShowRedPointInvest(s_.rules.store); }

private:
    const FeatureServices& s_;
};

}  // namespace

void registerTasksFeature(FeatureRegistry& registry) {
    registerTasksEntries(registry);
    // Without services the entries are still registered, but no panels, push hooks or dots, since
    // all of these need services to work on.
    if (!registry.services) return;
    const FeatureServices& s = *registry.services;
    // One hooks object is shared by all panels that take one, and lives as long as any of them or
    // their factories holds it.
    registerTaskEventPanels(registry.panels, std::make_shared<GameTaskEventHooks>(s));

    // The cached task dots follow the store's red-dot events; a new day's push clears the holiday flag.
    s.states.get<TaskRedDots>().registerEvents(s.redDotEvents, s.rules);
    registry.pushHooks.push_back([&s](PushEvents& events, PushState&, std::vector<OwnerHandle>& keep) {
        // The subscription's handle goes into the keep list, whose owner thereby decides how long
        // the flag is cleared on a new day.
        keep.push_back(
            events.newDay.subscribe([&s] { s.states.get<HolidayDot>().isShowThanksGiving.reset(); }));
    });

    // The task tab's dot and the corner menus' novice and holiday dots.
    BarAnswers& bars = s.bars.answers();
    bars.tasks = std::make_shared<TaskBars>(s);
    // The bar answers belong to the services, not to this registry, so the pointer is taken back
    // when the registry releases what it owns.
    registry.owned.emplace_back([&bars] { bars.tasks = nullptr; });
}

void registerTaskEventPanels(PanelFactory& panels, std::shared_ptr<const TaskEventHooks> hooks) {
    // Registered through a function because the page needs the hooks besides the context; the
    // function holds a share of them for every page it makes.
    panels.add("taskDailyLayer", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<taskDailyLayer>(ctx, hooks);
    });
    registerActivityGetPop(panels, hooks);
    registerExchangeGold(panels);
    registerThanksgiving(panels, hooks);
    registerBusinessInvest(panels, hooks);
    registerBusinessRwdView(panels);
    registerActivityBegin(panels, hooks);
    registerActivitySeven(panels);
    registerActivityTrain(panels, hooks);
}

}  // namespace zq
