// unionBoss: one page per union boss row (ascending Id; page n is slot n): the boss's figure, name, skills
// and reward preview, a countdown while it runs, the fights left and one action button that opens the second
// boss or sends the player to the formation screen. The fight itself goes through the launcher, whose result
// screen calls "unionBoss_refreshBossFight" on closing. From here: the best damage, the kill log, help.
//
// The records are the union state's (myAlly.boss); a push replaces one and the page shows it at its next
// drawing. The activity is the one read at opening.

#include <algorithm>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/core/keys/UnionKeys.h"
#include "game/data/RuleContext.h"
#include "game/hero/HeroSkills.h"
#include "game/hero/SkillTipsOpen.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/UnionRules.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ItemCells.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/StarRows.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/TouchBase.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

constexpr float kPageWidth = 720;
// Action codes sent with AllyBossAction: the reply to the first is read from "top_score", the
// reply to the second from "video".
constexpr int64_t kBestAction = 1, kLogAction = 2;
// Group g of the skill box holds g cells, so groups 1 to 4 are the arrangements for one to four
// skills. drawSkills shows the group whose number equals the count of skills.
constexpr int kSkillGroups = 4;
// Indexed by a skill's position in the hero's skill record, not by the cell it is drawn in. If
// slots 0 and 2 are shown, the second cell uses "SkillPas2".
constexpr std::array<std::string_view, 4> kSkillKeys = {"SkillActive", "SkillPas1", "SkillPas2", "SkillPas3"};
constexpr eng::Color3B kEnough{230, 220, 240};
constexpr eng::Color3B kShort{255, 0, 0};
// The reward preview's cells: the first narrower, every later item 5 px right of its cell's centre.
constexpr float kRewardHeight = 115, kFirstRewardWidth = 115, kRewardWidth = 120, kRewardShift = 5;

// page_ ties the panel together: it picks the configuration row and is also the slot number sent
// to the server. A finished swipe goes through moved() to drawPage(), which redraws name, skills,
// arrows, action button and rewards. drawAction() stores the action that a tap on the button later
// carries out in act().
class unionBoss final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        button_ = bind<eng::Widget>("btn01");
        buttonText_ = bind<eng::Text>("btn01Text");
        count_ = bind<eng::Text>("count");
        icon_ = bind<eng::Widget>("icon");
        number_ = bind<eng::Text>("number");
        time_ = bind<eng::Text>("bossTime");
        prev_ = bind<eng::Widget>("prev");
        next_ = bind<eng::Widget>("next");
        prevPoint_ = bind<eng::Widget>("prevPoint");
        nextPoint_ = bind<eng::Widget>("nextPoint");
        reward_ = bind<eng::Widget>("rewardBtn");
        title_ = bind<eng::Text>("nodeTitle");
        skillBox_ = bind<eng::Widget>("skillBox");
        tipAnchor_ = bind("nodeSkillTips");
        holder_ = bind("pnlTableView1");
        rewardHolder_ = bind("pnlTableView2");
        rewardSize_ = bind("propList");
        // Each group's cells hold the standard skill cell; its frame imgBg_m is the cell's touch area.
        if (skillBox_)
            for (int g = 1; g <= kSkillGroups; ++g)
                if (eng::Node* group = skillBox_->getChildByName(std::to_string(g)))
                    for (int i = 0; i < g; ++i)
                        if (eng::Node* at = group->getChildByName(cellName(i)))
                            skillCells_[{g, i}] = placeWidget(ctx().layouts, at, "skillItem", "pnlSkillItem");
        touch_ = bind<eng::Widget>("touch");
        onTap(button_, [this] { act(); });
        // The arrows just ask the pager to move; page_ changes in moved(), when the pager reports
        // the end of the movement. The step 1 goes back a page and -1 goes forward.
        onTap(prev_, [this] {
            if (pager_ && page_ > 1) pager_->adjustScrollView(1);
        });
        onTap(next_, [this] {
            if (pager_ && page_ < pageCount()) pager_->adjustScrollView(-1);
        });
        onTap(reward_, [this] { openBest(); });
        onTap("logBtn", [this] { openLog(); });
        onTap("sign", [this] {
            ctx().panels->open("commonHelp", Value::record({{"mode", Value(int64_t{1016})}}));
        });
        onTap("btnBack", [this] { close(); });
    }

    // The order matters. The sorted rows must exist before buildPager, which takes its page count
    // from them, and the reward table must exist before drawPage, which reloads it.
    void onEnter() override {
        activity_ = getUnionActivity(ctx().data);
        names_.clear();
        // The list holds pointers into the configuration table, not copies, so they are valid just
        // as long as that table's rows stay in place.
        rows_.clear();
        if (ctx().cfg)
            for (const auto& row : ctx().cfg->t_kd_cfg_boss_guild()) rows_.push_back(&row);
        // A row's position after sorting becomes its page and its slot, so the order is more than
        // cosmetic. Rows with Ids 7 and 3 put Id 3 on page 1 and Id 7 on page 2.
        std::sort(rows_.begin(), rows_.end(), [](auto* a, auto* b) { return a->Id < b->Id; });
        page_ = 1;
        buildPager();
        buildRewards();
        drawPage(1);
    }

    void onStart() override {
        // Called after a fight. Redrawing the action area is enough for this page, because name,
        // skills and rewards come from configuration and do not change with a fight.
        setHandler(keys::unionBoss_refreshBossFight, [this](const Value&) {
            drawAction();
            ctx().otherHandler.call(keys::unionMain_updateReminds, Value(int64_t{3}));
            return Value();
        });
    }

    // Stops the timer and closes a skill tip that may still be open if the panel ends while a
    // finger is down.
    void onEnd() override {
        unschedule("countdown");
        closeSkillTips(ctx());
    }

    int page() const { return page_; }

private:
    int pageCount() const { return static_cast<int>(rows_.size()); }
    // Turns the page, counted from 1, into an index counted from 0. With an empty table page_ is
    // still 1, which is above pageCount(), so the result is null and callers have to test it.
    const conf::t_kd_cfg_boss_guild_row* row() const {
        return page_ >= 1 && page_ <= pageCount() ? rows_[static_cast<size_t>(page_ - 1)] : nullptr;
    }
    // Fetched at each call instead of being kept in a member. Without rules or push state the
    // result is an empty Value, which the callers pass on to the union rules.
    Value bosses() const {
        const PushState* push = ctx().rules ? ctx().rules->push() : nullptr;
        return push ? push->myAlly.boss : Value();
    }
    // Must be in the same unit and on the same clock as expired_, since tick() subtracts one from
    // the other.
    double now() const { return ctx().rules ? ctx().rules->now() : 0; }

    void buildPager() {
        if (!holder_) return;
        // Entering the panel again builds a new pager, so the previous scroll view is found by its
        // name and removed first. The name here must match the one given to SwipePager below.
        if (eng::Node* old = holder_->getChildByName("myScrollView")) old->removeFromParent();
        const float height =
            static_cast<float>(ctx().define.adaptSize.height > 0 ? ctx().define.adaptSize.height : 1280);
        // Figures sit 5% of the height below the page centre: at the fallback height of 1280 that
        // is -64. It is set before the pager is created because drawFigure uses it.
        figureY_ = -height * 0.05F;
        // At least one cell is requested even with no boss rows; drawFigure then leaves that page
        // empty because its number exceeds pageCount().
        pager_ = SwipePager::create(
            WidgetEnv::of(ctx()),
            SwipePager::Params{
                .m_nCellWidth = kPageWidth,
                .m_nCellHeight = height,
                .cellNum = std::max(pageCount(), 1),
                .m_nRealPage = 1,
                .parent = holder_,
                .viewSize = {kPageWidth, height},
                .createPageCell = [this](int page) { return makePage(page); },
                .refreshPageCell = [this](eng::Node& cell, int page) { drawFigure(cell, page); },
                .onMoveEnd = [this](const std::string& dir) { moved(dir); },
                .isDynamic = true,
                .isShowMoveEffect = true,
                .isOpenHideCell = true,
                .name = "myScrollView"});
        // The touch layer asks for the pager through a function instead of holding a pointer, so
        // it finds the current one after pager_ has been replaced.
        addPagerTouchLayer(
            *holder_, [this] { return pager_.get(); }, touch_);
        // The name check keeps a second call of buildPager from stacking another touch layer on
        // the box.
        if (!skillBox_->getChildByName("skillTouch")) {
            auto layer = TouchBase::create();
            layer->setName("skillTouch");
            layer->setSwallowTouches(true);
            // Any earlier tip is closed first, even by a touch outside the box, which is then
            // declined. A touch inside the box but between the cells is still claimed, so that
            // sliding onto a cell can open its tip.
            layer->onBegan = [this](TouchBase&, const eng::Touch& t) {
                closeSkillTips(ctx());
                if (!isPointInNode(t.getLocation(), skillBox_)) return false;
                touchedCell_ = cellAt(t.getLocation());
                if (touchedCell_ >= 0) openTip(touchedCell_);
                return true;
            };
            // The tip is changed just when the finger enters a different cell. Sliding from cell 0
            // into a gap gives -1, which closes the tip and opens none; going on to cell 1 opens
            // that one.
            layer->onMoved = [this](TouchBase&, const eng::Touch& t) {
                const int cell = cellAt(t.getLocation());
                if (cell == touchedCell_) return;
                closeSkillTips(ctx());
                touchedCell_ = cell;
                if (cell >= 0) openTip(cell);
            };
            layer->onEnded = [this](TouchBase&, const eng::Touch&) {
                closeSkillTips(ctx());
                touchedCell_ = -1;
            };
            skillBox_->addChild(layer);
        }
    }

    // Uses the same drawing as refreshPageCell, so a page that already has its figure is left
    // untouched by a refresh.
    eng::NodePtr makePage(int page) {
        auto cell = eng::Node::create();
        drawFigure(*cell, page);
        return cell;
    }

    // The boss's fight skeleton, made once per page.
    void drawFigure(eng::Node& cell, int page) {
        if (cell.getChildByName("figure") || page < 1 || page > pageCount() || !ctx().cfg || !ctx().skeletons)
            return;
        // The skeleton is found through a chain: boss row to hero, hero to active skill, skill to
        // Comic. A Comic of 12, for instance, gives "spine:fight.12:1002:1".
        const auto* hero = ctx().cfg->get_t_kd_cfg_hero_by(rows_[static_cast<size_t>(page - 1)]->Hero);
        const auto* skill = hero ? ctx().cfg->get_t_kd_cfg_skill_by(hero->SkillActive) : nullptr;
        const std::string comic = skill ? std::to_string(skill->Comic) : std::string();
        auto figure = createSpineByFormat(*ctx().skeletons, "spine:fight." + comic + ":1002:1", ctx().log);
        // Nothing named "figure" is added on failure, so a later refresh of this page tries again.
        if (!figure) return;
        figure->setName("figure");
        figure->setPosition(0, figureY_);  // a page cell's origin is its centre
        figure->setAnimation(0, "1002", true);
        // A negative horizontal scale mirrors the figure; a nonzero Face2 asks for it.
        if (hero && hero->Face2 != 0) figure->setScaleX(-1);
        cell.addChild(figure);
    }

    // "right" means one page forward, any other direction one page back. With two pages, "right"
    // on page 2 gives 3 and is clamped to 2. The inner max keeps the upper bound at 1 or more, as
    // std::clamp must not get an upper bound below the lower one.
    void moved(const std::string& dir) {
        page_ = std::clamp(page_ + (dir == "right" ? 1 : -1), 1, std::max(pageCount(), 1));
        drawPage(page_);
    }

    // page must equal page_: the arrows follow the argument, but the row, skills, rewards and
    // action are read through page_. Both callers set page_ first.
    void drawPage(int page) {
        const auto* r = row();
        std::string name;
        if (r && ctx().rules)
            if (auto id = getMainHeroNameByNpcGroupId(*ctx().rules, r->Npc)) name = ctx().text.lan(*id);
        // Kept by page for openBest, which passes the name on to the best damage panel. It stays
        // empty when no main hero name is found.
        names_[page] = name;
        title_->setString(name);
        drawSkills();
        // With one page or none, both conditions hold and both arrows are grey and take no
        // touches.
        const bool first = page <= 1, last = page >= pageCount();
        for (auto [arrow, grey] : {std::pair{prev_, first}, {next_, last}}) {
            if (!arrow) continue;
            if (ctx().cells) ctx().cells->colors().turnGray(*arrow, grey);
            arrow->setTouchEnabled(!grey);
        }
        const Value b = bosses();
        // The points mark a fight waiting on the neighbouring page: on page 2 they look at boss 1,
        // on page 1 at boss 2. Other pages show neither.
        prevPoint_->setVisible(page == 2 && unionBossFightable(b, 1));
        nextPoint_->setVisible(page == 1 && unionBossFightable(b, 2));
        drawAction();
        drawRewards();
    }

    // The horizontal list of the current page's Show gifts, made once and reloaded at every page.
    void buildRewards() {
        if (rewards_ || !rewardHolder_) return;
        const eng::Size size = (rewardSize_ ? rewardSize_ : rewardHolder_)->getContentSize();
        // The configuration is shared and also kept in a member, so that drawRewards can change
        // the cell count before a reload without building the table again.
        rewardConfig_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = size.width,
                                                                          .TABLE_VIEW_HEIGHT = size.height,
                                                                          .CELL_WIDTH = kRewardWidth,
                                                                          .CELL_HEIGHT = kRewardHeight});
        rewards_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = rewardConfig_,
             .parent = rewardHolder_,
             .refreshcell = [this](eng::TableViewCell& cell, int index) { fillReward(cell, index); },
             .direction = eng::ScrollDirection::Horizontal,
             .isBounce = true,
             .tableCellSizeForIndex =
                 [](AnimatedTableView&, int idx) {
                     // This index starts at 0, while the one given to fillReward starts at 1. Both
                     // must single out the same first cell, or the item would be placed for the
                     // wrong width.
                     return eng::Size{idx == 0 ? kFirstRewardWidth : kRewardWidth, kRewardHeight};
                 }});
    }

    void drawRewards() {
        const auto* r = row();
        // The list is replaced before the reload because fillReward reads from it. Without a row
        // it becomes empty and the table gets 0 cells.
        shownRewards_ = r ? r->Show : std::vector<Gift>{};
        if (!rewards_ || !rewardConfig_) return;
        rewardConfig_->CELL_NUM = static_cast<int>(shownRewards_.size());
        rewards_->tableView()->reloadDataByLoadMode(TableViewLoadModeReset);
    }

    void fillReward(eng::TableViewCell& cell, int index) {
        // An index of 0 wraps round to the largest size_t and is caught by the size test below, so
        // no separate check for it is needed.
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= shownRewards_.size() || !ctx().cells) return;
        // A cell may come back already filled, so the item is looked up by name and placed just
        // the first time; the position and content are set again at every fill.
        eng::Node* item = cell.findChildByName("item");
        if (!item) {
            item = placeWidget(ctx().layouts, &cell, "bagItem", "nodeBagBg");
            if (!item) return;
            item->setName("item");
        }
        const float width = index == 1 ? kFirstRewardWidth : kRewardWidth;
        item->setAnchorPoint({0.5f, 0.5f});
        // The first item is centred at 115 / 2 = 57.5. Later ones lie at 120 / 2 + 5 = 65 from the
        // left edge of their cell.
        item->setPosition(width / 2 + (index == 1 ? 0 : kRewardShift), kRewardHeight / 2);
        // A copy, because the tap handler below outlives this call and shownRewards_ is replaced
        // at the next page. The handler captures the gift by value.
        const Gift gift = shownRewards_[at];
        fillItemCell(
            *ctx().cells, item,
            ItemParams{.cat = gift.category, .itemId = gift.id, .showNum = gift.count, .isShowNum = true});
        if (auto* w = dynamic_cast<eng::Widget*>(item))
            cellTouch(
                w, [this, gift](eng::Widget& sender) { rewardTip(gift, sender); }, {}, ctx().touchEnv());
    }

    void rewardTip(const Gift& gift, eng::Node& node) {
        if (!ctx().rules || !ctx().panels) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view p, PanelParams params) { ctx().panels->open(p, std::move(params)); },
            GiftTipParams{.gift = gift, .node = &node, .nodeSize = {}, .pos = {}});
    }

    size_t rewardCount() const { return shownRewards_.size(); }

    // Collects up to four skills with state 0 and a positive id, keeping record order and
    // remembering each slot's position. If slots 0 and 2 qualify, two entries with positions 0 and
    // 2 result and group 2 is shown. cellAt and openTip rely on this list matching the visible
    // group.
    void drawSkills() {
        shownSkills_.clear();
        const auto* r = row();
        if (r && ctx().rules) {
            const HeroSkillRecord rec = getSkillInfoByHeroGidAndLevel(*ctx().rules, r->Hero, 1);
            for (size_t i = 0; i < rec.slots.size() && shownSkills_.size() < 4; ++i)
                if (rec.slots[i].state == 0 && rec.slots[i].skillId > 0)
                    shownSkills_.push_back({rec.slots[i], i});
        }
        for (int g = 1; g <= kSkillGroups; ++g) {
            eng::Node* group = skillBox_->getChildByName(std::to_string(g));
            if (!group) continue;
            // With no skills the count is 0, which matches no group, so all of them are hidden.
            const bool shown = static_cast<size_t>(g) == shownSkills_.size();
            group->setVisible(shown);
            if (!shown || !ctx().cells || !ctx().cfg) continue;
            for (int i = 0; i < g; ++i) {
                // operator[] adds a null entry when init() placed no such cell, and the test below
                // skips it.
                eng::Node* cell = skillCells_[{g, i}];
                if (!cell) continue;
                const SkillSlotState& s = shownSkills_[static_cast<size_t>(i)].first;
                const auto* skill = ctx().cfg->get_t_kd_cfg_skill_by(s.skillId);
                fillSkillCell(*ctx().cells, cell,
                              {.skillId = s.skillId,
                               .isShowName = false,
                               .strTsName = skill ? std::optional(ctx().text.lan(skill->Name)) : std::nullopt,
                               .isShowLevel = true,
                               .isShowLock = false});
            }
        }
    }

    // Gives the index within the visible group, which is also the index into shownSkills_, or -1
    // when the point is on no cell.
    int cellAt(eng::Vec2 world) const {
        if (!skillBox_ || shownSkills_.empty()) return -1;
        const int group = static_cast<int>(shownSkills_.size());
        for (int i = 0; i < group; ++i) {
            auto it = skillCells_.find({group, i});
            eng::Node* area =
                it != skillCells_.end() && it->second ? it->second->findChildByName("imgBg_m") : nullptr;
            if (area && area->isVisibleInTree() && isPointInNode(world, area)) return i;
        }
        return -1;
    }

    // cell must be a result of cellAt that is not -1, as the list is indexed without a check. The
    // tip opens at the fixed anchor node whichever cell is touched.
    void openTip(int cell) {
        const auto& [skill, slot] = shownSkills_[static_cast<size_t>(cell)];
        const eng::Vec2 pos = tipAnchor_ ? getWorldPos(*tipAnchor_) : eng::Vec2{};
        openSkillTips(ctx(), skill, pos, kSkillKeys[slot], 0, 0);
    }

    void drawAction() {
        // The countdown of the page shown before must stop first, since the new page may have no
        // running boss and then schedules nothing.
        unschedule("countdown");
        const UnionBossPage state = unionBossPage(page_, bosses(), getUnionRank(ctx().data), activity_);
        action_ = state.action;
        auto show = [](eng::Widget* w, bool on) {
            if (w) w->setVisible(on);
        };
        auto text = [](eng::Text* t, const std::string& s) {
            if (t) t->setString(s);
        };
        // The remaining fights are held at 0 or above for display: -1 left out of 3 shows as 0/3.
        const std::string left = ctx().lan("剩余挑战次数") +
                                 std::to_string(std::max<int64_t>(state.fightsLeft, 0)) + "/" +
                                 std::to_string(state.maxFight);
        // Defaults for every state; the branches below change what differs. Without them, the
        // hidden reward button of an unopened second boss would stay hidden on the next page.
        show(time_, false);
        show(reward_, true);
        if (state.live) {
            // expired_ has to be set before tick(), which draws the time at once so that the label
            // does not wait a second. The timer is started just if time is left.
            expired_ = state.expired;
            tick();
            if (expired_ - now() > 0)
                schedule(
                    "countdown", [this](float) { tick(); }, 1.0F);
            // Once the fights are used up the button itself says so, and the counter is hidden.
            const bool none = state.action == UnionBossAction::NoFights;
            text(buttonText_, ctx().lan(none ? "今日次数已用完" : "挑战"));
            text(count_, left);
            show(count_, !none);
            show(icon_, false);
        } else if (page_ == 1) {
            // The first boss has no opening step for the player, so its button reads as a
            // challenge even while it is not running; action_ decides what a tap does.
            text(buttonText_, ctx().lan("挑战"));
            text(count_, left);
            show(count_, true);
            show(icon_, false);
        } else if (page_ == 2) {
            // The label depends on the right to open, not on activity. With the right but too
            // little activity it still reads as open, the counter turns red, and a tap gives the
            // toast for low activity.
            const bool right = state.action != UnionBossAction::NoRight;
            text(buttonText_, ctx().lan(right ? "开启" : "未开启"));
            text(number_, std::to_string(activity_) + "/" + std::to_string(UnionBossOpenActivityNum));
            if (number_)
                number_->setTextColor(activity_ >= UnionBossOpenActivityNum
                                          ? eng::Color4B{kEnough.r, kEnough.g, kEnough.b, 255}
                                          : eng::Color4B{kShort.r, kShort.g, kShort.b, 255});
            show(count_, false);
            show(icon_, true);
            show(reward_, false);
        }
    }

    // Called directly by drawAction and then once a second. With expired_ at 1000 and now() at 940
    // it shows 60 seconds; at 0 or below it hides the label and cancels its own timer.
    void tick() {
        const double left = static_cast<double>(expired_) - now();
        if (left <= 0) {
            time_->setVisible(false);
            unschedule("countdown");
            return;
        }
        if (time_) {
            time_->setVisible(true);
            time_->setString(getLeftTime(left));
        }
    }

    // Translates the text itself, so callers pass the source text and not an already translated
    // one.
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    // Works from the action stored at the last drawAction instead of computing it again, so a tap
    // does what the button showed at that time.
    void act() {
        switch (action_) {
            case UnionBossAction::NoFights:
                return toast("挑战次数不足");
            case UnionBossAction::LowActivity:
                return toast("联盟活跃度点数不足");
            case UnionBossAction::NoRight:
                return toast("开启权限不足");
            case UnionBossAction::None:
                return;
            case UnionBossAction::Open:
                return openSecond();
            case UnionBossAction::Challenge:
                // target_uid carries the slot number, while boss carries the configuration Id; the
                // two need not be equal.
                if (const auto* r = row())
                    ctx().panels->open(
                        "battleTeamSet",
                        Value::record({{"teamType", Value(int64_t{num(TeamType::TeamTypeUnionBoss)})},
                                       {"target_uid", Value(int64_t{page_})},
                                       {"boss", Value(r->Id)}}));
                return;
        }
    }

    // Always asks for slot 2. On success the button is drawn again and the union main panel's
    // handler is called with the activity the opening requires.
    void openSecond() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.AllyBossOpen(whileShown([this](const RpcRet& ret, const Value&) {
                                              if (ret.retcode != WCODE::OK) return;
                                              toast("联盟BOSS开启成功");
                                              drawAction();
                                              ctx().otherHandler.call(
                                                  keys::unionMain_update_activity,
                                                  Value(int64_t{UnionBossOpenActivityNum}));
                                          }),
                                          2);
    }

    void openBest() {
        const auto* r = row();
        if (!ctx().apis || !r) return;
        // Slot, name and type are taken before the request, because the player may have swiped to
        // another page by the time the reply arrives.
        const int slot = page_;
        const std::string name = names_[slot];
        const int64_t type = r->Type;
        ctx().apis->UnionApi.AllyBossAction(
            whileShown([this, name, type](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                const Value top = reply.getTable("top_score");
                // A reply without a best score table gives a toast instead of opening an empty
                // panel.
                if (!top.isTable()) return toast("没有相关信息");
                ctx().panels->open(
                    "unionBossFirst",
                    Value::record({{"data", top}, {"bossName", Value(name)}, {"bossType", Value(type)}}));
            }),
            kBestAction, slot);
    }

    void openLog() {
        if (!ctx().apis) return;
        // Held in a local for the reply as well, so the log panel gets the slot that was asked for
        // and not the page shown by then.
        const int slot = page_;
        ctx().apis->UnionApi.AllyBossAction(
            whileShown([this, slot](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                ctx().panels->open("unionBossLog", Value::record({{"data", reply.getTable("video")},
                                                                  {"slot", Value(int64_t{slot})}}));
            }),
            kLogAction, slot);
    }

    // The first cell has no number and the second starts at 2: 0 gives "nodeSkill", 1 gives
    // "nodeSkill2", 3 gives "nodeSkill4".
    static std::string cellName(int i) { return i == 0 ? "nodeSkill" : "nodeSkill" + std::to_string(i + 1); }

    std::map<std::pair<int, int>, eng::Node*> skillCells_;  // (group, cell) -> the placed skill cell
    std::vector<const conf::t_kd_cfg_boss_guild_row*> rows_;
    std::map<int, std::string> names_;
    // A shown skill with its position in the hero's record, which openTip needs to pick the key.
    std::vector<std::pair<SkillSlotState, size_t>> shownSkills_;
    int page_ = 1;
    float figureY_ = 0;
    // The cell under the finger, or -1 for none.
    int touchedCell_ = -1;
    int64_t activity_ = 0;
    // End time of the running boss. It is written just for a live page, and the timer that reads
    // it is cancelled whenever drawAction starts.
    int64_t expired_ = 0;
    UnionBossAction action_ = UnionBossAction::None;
    std::shared_ptr<SwipePager> pager_;
    TableViewConfigPtr rewardConfig_;
    std::shared_ptr<TableViewWithBar> rewards_;
    std::vector<Gift> shownRewards_;
    eng::Node* rewardHolder_ = nullptr;
    eng::Node* rewardSize_ = nullptr;
    eng::Widget* button_ = nullptr;
    eng::Text* buttonText_ = nullptr;
    eng::Text* count_ = nullptr;
    eng::Widget* icon_ = nullptr;
    eng::Text* number_ = nullptr;
    eng::Text* time_ = nullptr;
    eng::Widget* prev_ = nullptr;
    eng::Widget* next_ = nullptr;
    eng::Widget* prevPoint_ = nullptr;
    eng::Widget* nextPoint_ = nullptr;
    eng::Widget* reward_ = nullptr;
    eng::Text* title_ = nullptr;
    eng::Widget* skillBox_ = nullptr;
    eng::Node* tipAnchor_ = nullptr;
    eng::Node* holder_ = nullptr;
    eng::Widget* touch_ = nullptr;
};

}  // namespace

void registerUnionBoss(PanelFactory& panels) {
    panels.add<unionBoss>("unionBoss");
}

}  // namespace zq
