// playerMain: the player card, opened with the body of the profile reply. It shows the player's record and
// power, the own main team, and leads to rename, avatar choice, settings, customer service, the account
// screen and main-team editing. The avatar picker lives inside the card: its grid holds only the rows in
// view plus one, from a pool of row cells the card keeps for its life (refilled as the grid scrolls and when
// the picker opens again), and the full-body skeleton is rebuilt only when its name changes.

#include <algorithm>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "game/battle/BattleManager.h"
#include "game/battle/MainTeam.h"
#include "game/config/LevelCfg.h"
#include "game/core/Formats.h"
#include "game/core/keys/LoginKeys.h"
#include "game/data/DataViews.h"
#include "game/login/LoginFeature.h"
#include "game/login/PlatformFacade.h"
#include "game/login/ProfilePanels.h"
#include "game/net/api/GameApis.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/HeroSort.h"
#include "game/rules/TeamPos.h"
#include "game/rules/UnionRules.h"
#include "game/ui/HeroCells.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/ScrollViewTable.h"

namespace zq {
namespace {

// Fills a player's card from user_, the copy of the profile reply, and keeps an avatar choice
// apart from it until the server accepts it. openPicker lists the candidates and reloads the grid;
// a tap stores the choice in picked_ and pickedGid_ and previews its figure; confirmPicker sends
// it, and an OK reply writes the avatar into user_ before the head and figure are redrawn. init
// must come before onEnter, because it binds the widgets and builds the grid that the later steps
// use.
constexpr int64_t kAlwaysListedCode = 202;
constexpr int kGridColumns = 6;
constexpr float kGridStep = 112;
constexpr int64_t kBloodlessSkeleton = 442452;

// One choice in the picker. The gid goes into the slot's tag and finds the entry again on a tap,
// while the code is what is sent as the avatar and what selects the skeleton. Two entries may
// share a code, so the code cannot stand in for the gid.
struct Candidate {
    int64_t gid = 0;
    int64_t order = 0;
    int64_t picture = 0;
    int64_t code = 0;
};

class playerMain final : public Panel {
public:
    // The config is dereferenced here, so it must be loaded before the card is made. The two
    // function arguments are empty: a rule that calls one without testing it would throw
    // std::bad_function_call, so check what a new rule needs before passing it rules_.
    playerMain(PanelContext& ctx, LoginServices& services)
        : Panel(ctx),
          s_(services),
          rules_(*ctx.cfg, ctx.data, ctx.text, std::function<double()>{}, std::function<const PushState*()>{},
                 ctx.log) {}

    void init() override {
        const eng::Size full{Define::uiDesignWidth, static_cast<float>(ctx().define.adaptSize.height)};
        node().setContentSize(full);
        if (auto* bg = bind<eng::Widget>("bg")) bg->setContentSize(full);
        profile::setText(bind("nodeTitle"), ctx().lan("玩家信息"));
        menuArea_ = bind("menuArea");
        headArea_ = bind("playerHeadArea");
        head_ = bind("nodePlayerHead");
        player_ = bind("player");
        list2_ = bind<eng::ScrollView>("list2");
        initGrid(*list2_);
        team_ = bind<eng::ListView>("ListView_1");
        prog_ = bind<eng::LoadingBar>("prog");
        // Name and widget are kept together because onEnter decides by name which of them another
        // player's card hides.
        for (const char* name :
             {"editBtn", "set", "help", "account", "progBg", "change", "community", "editBtn2"})
            controls_.emplace_back(name, bind<eng::Widget>(name));
        auto tap = [this](const char* name, std::function<void()> fn) {
            profile::onEndedTap(ctx(), bind<eng::Widget>(name), std::move(fn));
        };
        tap("change", [this] { openPicker(); });
        tap("editBtn", [this] {
            PanelParams p;
            // The popup stores the new name before it calls this, so the label is read again from
            // the user data and the passed value is ignored.
            p.callbacks["callback"] = [this](const Value&) {
                profile::setText(child("playerName"), getOtherUserName(ctx().text, getUserName(ctx().data)));
            };
            if (ctx().panels) ctx().panels->open("playerNameChange", std::move(p));
        });
        tap("set", [this] { open("setMain"); });
        tap("help", [this] {
            if (s_.platform) s_.platform->lianxi();
        });
        tap("account", [this] { open("setAccount"); });
        tap("community", [this] { profile::toast(ctx(), "敬请期待"); });
        tap("editBtn2", [this] { editTeam(); });
        tap("sureBtn", [this] { confirmPicker(); });
        tap("closeBtn", [this] { leavePicker(); });
    }

    void onEnter() override {
        // A change of the main team refills the team list alone; the rest of the card stays as it
        // is.
        setHandler(keys::refrersh_palyer_campInfo, [this](const Value&) {
            fillTeam();
            return Value();
        });
        user_ = clone(params().get("user"));
        // With an empty table the getters fall back on their defaults, user id 0, avatar 1 and
        // level 0, and a later set of the avatar still has a table to write to.
        if (!user_.isTable()) user_ = Value::newTable();
        picked_ = 0;
        const bool own = userId() == getUserId(ctx().data);
        for (auto& [name, widget] : controls_) {
            // These five belong to the player's own account and are hidden when the card shows
            // someone else.
            const bool ownOnly =
                name == "editBtn" || name == "set" || name == "help" || name == "account" || name == "progBg";
            profile::show(widget, !ownOnly || own);
        }
        profile::show(headArea_, false);
        profile::show(menuArea_, true);
        fillCard(own);
    }

    // For the tests and the benchmark.
    int64_t picked() const { return picked_; }
    const Value& user() const { return user_; }
    size_t gridCellsMade() const { return gridMade_; }
    void openPickerForTest() { openPicker(); }

private:
    int64_t userId() const { return user_.getInt("user_id", 0); }
    int64_t avatar() const { return user_.getInt("avatar", 1); }

    void open(std::string_view panel) {
        if (ctx().panels) ctx().panels->open(panel);
    }

    void fillCard(bool own) {
        drawHead();
        profile::setText(child("playerUnion_0"), "ID : " + std::to_string(userId()));
        profile::setText(child("vipNum"), std::to_string(getUserVipLevel(ctx().data)));
        // A player's name is shown as it stands, never looked up as a text id.
        profile::setText(child("playerName"), getOtherUserName(ctx().text, user_.get("name").asString()));
        drawSkeleton(avatar());
        const int64_t level = user_.getInt("usr_lvl", 0);
        profile::setText(child("level"), std::to_string(level));
        profile::setText(child("server"),
                         ctx().lan("服务器") + ":" + std::to_string(getUserSrvr(ctx().data)));
        // The experience comes from the local player's data and not from user_, so it would not
        // fit another player's card, where progBg is hidden as well.
        if (own) {
            const int64_t exp = getUserPoint(ctx().data);
            const int64_t need =
                playerLevelExp(*ctx().cfg, ctx().log, level).value_or(kPlayerLevelExpUnknown);
            // A level that needs nothing is full; the bar never runs past full.
            const int64_t percent = need <= 0 ? 100 : std::min<int64_t>(100, exp * 100 / need);
            // Integer division drops the fraction: 250 of 400 gives 62. With 500 of 400 the
            // quotient 125 is capped at 100, and a negative one is raised to 0.
            prog_->setPercent(static_cast<float>(std::max<int64_t>(0, percent)));
            profile::setText(child("number"), std::to_string(exp) + "/" + std::to_string(need));
        }
        profile::setText(child("powerNum"), getFormatNum(powerSum()));
        profile::setText(child("playerUnion"),
                         isJoinUnion(ctx().data) ? getUnionFullName(ctx().data) : ctx().lan("未加入"));
        fillTeam();
    }

    // Adds up the numeric entries of the power parameter whatever their keys are. Entries of
    // another type are skipped, so 120, a text and 80 give 200; a missing table gives 0.
    int64_t powerSum() const {
        const Value power = params().get("power");
        int64_t sum = 0;
        if (power.isTable())
            for (auto [key, entry] : *power.table())
                if (entry.isNumber()) sum += entry.asInt(0);
        return sum;
    }

    // The first call builds the head cell under head_. Later calls find it there by name and just
    // refill it, so redrawing after an avatar change adds no second cell.
    void drawHead() {
        if (!head_ || !ctx().cells) return;
        eng::Node* cell = head_->findChildByName("pnl01_a1");
        if (!cell) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "headBag03");
            if (!load) return;
            head_->addChild(load.root);
            cell = load.root->findChildByName("pnl01_a1");
        }
        if (cell) fillPlayerHead(*ctx().cells, cell, PlayerHeadParams{.picType = 4, .numPicId = avatar()});
    }

    // The skeleton name (the active skill's Comic) and facing of the first hero row of that code.
    std::pair<int64_t, int64_t> figureOf(int64_t code) const {
        for (const auto& hero : ctx().cfg->t_kd_cfg_hero()) {
            if (hero.Code != code) continue;
            const auto* skill = ctx().cfg->get_t_kd_cfg_skill_by(hero.SkillActive);
            // A hero whose active skill has no config row still returns its facing, with 0 as the
            // skeleton name.
            return {skill ? skill->Comic : 0, hero.Face2};
        }
        return {0, 0};
    }

    void drawSkeleton(int64_t code) {
        if (!player_) return;
        const auto [name, facing] = figureOf(code);
        if (eng::Node* old = player_->getChildByName("nodeSpine")) {
            // The tag set further down holds the skeleton name. Two heroes with the same skeleton
            // therefore keep the node, and its animation runs on without a restart.
            if (old->getTag() == name) return;
            old->removeFromParent();
        }
        if (!ctx().skeletons) return;
        auto spine = createSpineByFormat(*ctx().skeletons, "spine:fight." + std::to_string(name) + ":1002:1",
                                         ctx().log);
        // The old figure is already removed here, so a failed load leaves the place empty. The
        // next call then finds no node and tries again.
        if (!spine) return;
        const bool blood = s_.settings && s_.settings->getIntegerForKey(BattleManager::kShowBloodKey, 0) != 0;
        // The b1002 animation is for this one skeleton and plays while the blood setting is 0,
        // which is also the value used when the key or the settings are missing. Other skeletons
        // play 1002 in either case.
        spine->setAnimation(0, name == kBloodlessSkeleton && !blood ? "b1002" : "1002", true);
        spine->setPosition({360, 640});
        spine->setName("nodeSpine");
        spine->setTag(static_cast<int>(name));
        // A facing of 0 keeps the figure as drawn; another value mirrors it.
        spine->setScaleX(facing == 0 ? 1.0f : -1.0f);
        player_->addChild(spine);
    }

    // Runs when the card is filled and again on the team refresh event, so it has to work on a
    // list that already has its heads.
    void fillTeam() {
        if (!team_ || !ctx().cells) return;
        if (!s_.userDefault) return;
        const MainTeam team = getMyMainTeam(rules_, *s_.userDefault);
        for (const TeamMember& slot : team.team_heros) {
            eng::Node* holder = nullptr;
            for (const eng::NodePtr& item : team_->getItems())
                if (item->getTag() == slot.position) holder = item.get();
            // A position without a head gets a new one, tagged with that position. The tag is how
            // the next fill finds it, so a refill changes heads in place and the list does not
            // grow.
            if (!holder) {
                eng::LayoutLoad load = createWidget(ctx().layouts, "headBag01");
                if (!load) return;
                load.root->setScale(0.7f);
                load.root->setTag(static_cast<int>(slot.position));
                holder = load.root.get();
                team_->pushBackCustomItem(load.root);
            }
            eng::Node* cell = holder->findChildByName("pnl01_headBag01");
            // A seqno of 0 is an empty slot and is not looked up. A seqno that matches no hero in
            // the data ends the same way, as a head with gid 0.
            const std::optional<HeroView> hero = slot.seqno ? findHero(ctx().data, slot.seqno) : std::nullopt;
            if (hero)
                fillHeroHead(*ctx().cells, cell, HeadParams{.gid = hero->gid(), .numLevel = hero->level()});
            else
                fillHeroHead(*ctx().cells, cell, HeadParams{.gid = 0});
        }
        team_->doLayout();
    }

    void editTeam() {
        if (isCanEditMyMainTeam(ctx().data)) {
            if (ctx().panels) openMainTeamSet(*ctx().panels, ctx().log);
            return;
        }
        // The text has two placeholders, {1} and {2}, and both are filled with 5.
        if (ctx().hooks.showToast)
            ctx().hooks.showToast(ctx().text.lan("拥有{1}个或{2}个以上不同头目才能编辑",
                                                 {Value(int64_t{5}), Value(int64_t{5})}),
                                  1);
    }

    // Joins the gallery rows with their hero rows, since the gallery gives the order and the hero
    // row gives the picture and the code. It runs at each opening of the picker, so heroes
    // unlocked in the meantime appear.
    std::vector<Candidate> candidates() {
        std::vector<Candidate> out;
        for (const auto& row : ctx().cfg->t_kd_cfg_gallery()) {
            const auto* hero = ctx().cfg->get_t_kd_cfg_hero_by(row.HeroId);
            if (!hero) {
                ctx().log.warn("playerMain: gallery row " + std::to_string(row.Id) + " names no hero row");
                continue;
            }
            // A hero with the always listed code skips the unlock test; the others must pass it.
            if (hero->Code != kAlwaysListedCode && !isUnLockByHeroGid(rules_, row.HeroId)) continue;
            out.push_back(
                {.gid = row.HeroId, .order = row.Order, .picture = hero->PicId, .code = hero->Code});
        }
        // The stable sort keeps rows of equal order in gallery order: orders 3, 1, 3 come out as
        // the second row, the first, then the third.
        std::stable_sort(out.begin(), out.end(),
                         [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
        return out;
    }

    // One table row per grid row; the range it keeps attached reaches a row past the view's bottom edge.
    void initGrid(eng::ScrollView& view) {
        const eng::Size size = view.getContentSize();
        // The card and the table share this object. CELL_NUM starts at 0 because there are no
        // candidates yet, and openPicker writes the real row count into it before each reload, so
        // the table must go on using this object and not a copy.
        gridCfg_ =
            std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = size.width,
                                                              .TABLE_VIEW_HEIGHT = size.height + kGridStep,
                                                              .CELL_WIDTH = size.width,
                                                              .CELL_HEIGHT = kGridStep,
                                                              .CELL_NUM = 0,
                                                              .NUM = kGridColumns});
        gridView_ = &ScrollViewTable::extend(view);
        // tableCellAtIndex supplies a row from the pool and refreshcell refills one the table
        // already has. Both end in fillGridRow with a row number that starts at 1.
        gridView_->init(
            {.TableViewConfig = gridCfg_,
             .refreshcell = [this](ScrollViewTable::Cell& cell, int row) { fillGridRow(cell, row); },
             .tableCellAtIndex = [this](ScrollViewTable&, int row) { return gridRow(row); }});
    }

    void openPicker() {
        profile::show(menuArea_, false);
        profile::show(headArea_, true);
        // Clearing both fields forgets the choice of the last opening. Confirming without a tap
        // then sends nothing, and the mark falls back to the avatar in use.
        picked_ = 0;
        pickedGid_ = 0;
        if (!list2_ || !gridView_) return;
        grid_ = candidates();
        // Rounds up to whole rows: 13 candidates give 18 / 6 = 3 rows, 12 give 17 / 6 = 2, and
        // none give 5 / 6 = 0. The count must be set before reloadData.
        gridCfg_->CELL_NUM = static_cast<int>((grid_.size() + kGridColumns - 1) / kGridColumns);
        list2_->jumpToTop();
        gridView_->reloadData();
    }

    // A row cell from the pool (one the table holds no more), refilled for `row` (from 1).
    ScrollViewTable::CellPtr gridRow(int row) {
        ScrollViewTable::CellPtr cell;
        // A row with a parent is still attached to the list and must not be taken; one without a
        // parent is free.
        for (const ScrollViewTable::CellPtr& c : rowPool_)
            if (!c->getParent()) {
                cell = c;
                break;
            }
        // The pool grows only when its rows are all attached, which keeps the number of rows near
        // what the view shows at once.
        if (!cell) cell = makeGridRow();
        // A pooled row still carries the heroes it showed before, so it is refilled before the
        // table gets it.
        if (cell) fillGridRow(*cell, row);
        return cell;
    }

    ScrollViewTable::CellPtr makeGridRow() {
        ScrollViewTable::CellPtr row = ScrollViewTable::Cell::create();
        for (int col = 0; col < kGridColumns; ++col) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "headBag03");
            // If one slot cannot be built, the whole row is dropped before it joins the pool, and
            // gridRow passes the null on to the table.
            if (!load || !load.root->findChildByName("pnl01_a1")) return nullptr;
            // The tap handler keeps this raw pointer. It stays valid because rowPool_ owns the row
            // and the row owns its slots.
            eng::Node* slot = load.root.get();
            // Centred in its column, so the six columns fill the view's width and the top row shows whole.
            slot->setAnchorPoint({0.5f, 0.5f});
            // Column 0 is centred at x 56 and column 5 at 616, so with a step of 112 the slots
            // span 0 to 672.
            slot->setPosition({56 + static_cast<float>(col) * kGridStep, kGridStep - 52});
            row->addChild(load.root);
            ++gridMade_;
            // The slot's tag is the hero it shows now, so the tap follows the refill.
            if (auto* touchArea = dynamic_cast<eng::Widget*>(slot->findChildByName("pnl01_a1")))
                cellTouch(
                    touchArea, [this, slot](eng::Widget&) { tapGridCell(slot->getTag()); },
                    CellTouchParams{.clickScale = 1}, ctx().touchEnv());
        }
        rowPool_.push_back(row);
        return row;
    }

    void fillGridRow(eng::Node& row, int index) {
        const auto& slots = row.getChildren();
        for (size_t col = 0; col < slots.size(); ++col) {
            eng::Node& slot = *slots[col];
            // Row numbers start at 1 and columns at 0: row 2, column 3 is entry 1 * 6 + 3 = 9. For
            // row 0 the cast would wrap to a huge number, which is why the index is tested as
            // well.
            const size_t i = static_cast<size_t>(index - 1) * kGridColumns + col;
            if (index < 1 || i >= grid_.size()) {
                // Unused slots of the last row are hidden, not removed, because the same row may
                // be full after the next refill. With 13 candidates row 3 shows entry 12 and hides
                // five slots. Tag 0 makes tapGridCell ignore them.
                slot.setTag(0);
                slot.setVisible(false);
                continue;
            }
            slot.setTag(static_cast<int>(grid_[i].gid));
            slot.setVisible(true);
            fillGridCell(slot, grid_[i]);
        }
    }

    // The mark is on the hero last picked, else on every hero of the avatar in use.
    bool marked(const Candidate& c) const {
        return pickedGid_ != 0 ? c.gid == pickedGid_ : c.code == avatar();
    }

    void fillGridCell(eng::Node& cell, const Candidate& c) {
        eng::Node* head = cell.findChildByName("pnl01_a1");
        if (ctx().cells && head)
            fillPlayerHead(*ctx().cells, head, PlayerHeadParams{.picType = 3, .numPicId = c.picture});
        // The mark is set on each refill, both on and off, or a reused slot would keep the mark of
        // the hero it showed before.
        profile::show(cell.findChildByName("nodeCheckOn"), marked(c));
    }

    void tapGridCell(int64_t gid) {
        if (gid == 0) return;
        auto it =
            std::find_if(grid_.begin(), grid_.end(), [gid](const Candidate& c) { return c.gid == gid; });
        // The entry is looked up in the current grid_, so a gid that is no longer listed does
        // nothing.
        if (it == grid_.end() || !list2_) return;
        drawSkeleton(it->code);
        if (it->code == picked_) return;
        picked_ = it->code;
        pickedGid_ = gid;
        // This reaches the rows attached to the list now. Rows that scroll in later get their mark
        // from marked() when they are refilled, so both places must agree on pickedGid_.
        for (const eng::NodePtr& row : list2_->getInnerContainer()->getChildren())
            for (const eng::NodePtr& slot : row->getChildren())
                if (slot->isVisible())
                    profile::show(slot->findChildByName("nodeCheckOn"), slot->getTag() == gid);
    }

    void backToMenu() {
        profile::show(headArea_, false);
        profile::show(menuArea_, true);
    }

    // Nothing picked since the picker opened sends nothing, as does the avatar in use.
    void confirmPicker() {
        backToMenu();
        // Both cases go back to the figure of the stored avatar. If it is on screen already,
        // drawSkeleton sees the same name and leaves it alone.
        if (picked_ == 0 || picked_ == avatar()) return drawSkeleton(avatar());
        if (!ctx().apis) return;
        ctx().apis->PlayerApi.UserRename(whileShown([this](const RpcRet& ret, const Value& msg) {
                                             if (ret.retcode != WCODE::OK) return;
                                             profile::toast(ctx(), "更换头像成功");
                                             // The avatar in the reply wins, and picked_ is used
                                             // if the reply has none. user_ must be written first,
                                             // because both draw calls below read it through
                                             // avatar().
                                             user_.set("avatar", Value(msg.getInt("avatar", picked_)));
                                             drawSkeleton(avatar());
                                             drawHead();
                                         }),
                                         picked_);
    }

    void leavePicker() {
        backToMenu();
        // user_ was not touched by the taps, so avatar() still gives the avatar in use and the
        // preview is undone.
        drawSkeleton(avatar());
    }

    LoginServices& s_;
    RuleContext rules_;
    std::vector<std::pair<std::string, eng::Widget*>> controls_;
    eng::Node* menuArea_ = nullptr;
    eng::Node* headArea_ = nullptr;
    eng::Node* head_ = nullptr;
    eng::Node* player_ = nullptr;
    eng::ScrollView* list2_ = nullptr;
    eng::ListView* team_ = nullptr;
    eng::LoadingBar* prog_ = nullptr;
    Value user_;
    // The code of the hero last tapped, with 0 for none. It is compared with the avatar and sent
    // to the server.
    int64_t picked_ = 0;
    // The gid of the same tap, needed because heroes sharing a code must not all be marked once
    // one of them is chosen.
    int64_t pickedGid_ = 0;
    std::vector<Candidate> grid_;
    TableViewConfigPtr gridCfg_;
    ScrollViewTable* gridView_ = nullptr;
    // Owns the row cells. Without these references a row detached by scrolling could be destroyed,
    // and its slots and tap handlers would have to be built again.
    std::vector<ScrollViewTable::CellPtr> rowPool_;
    // Counts single slots, six for a complete row, and goes up only when a slot is built.
    // Refilling a pooled row leaves it unchanged.
    size_t gridMade_ = 0;
};

}  // namespace

std::shared_ptr<Panel> makePlayerMain(PanelContext& ctx, LoginServices& services) {
    return std::make_shared<playerMain>(ctx, services);
}

// A panel of another class gives 0, as does a card whose grid has built no slot yet.
size_t playerMainGridCellsMade(const Panel& panel) {
    const auto* card = dynamic_cast<const playerMain*>(&panel);
    return card ? card->gridCellsMade() : 0;
}

}  // namespace zq
