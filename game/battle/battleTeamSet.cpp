// battleTeamSet: the formation screen of every fight mode and of the standing teams. The upper part holds
// the five line-up slots (tap a card to take the hero out, drag it onto another slot to exchange), the
// power and camp-halo widgets and, in fights, the player/enemy switch; the lower part the camp tabs, the
// sort drop-down and the pick grid (tap a head to place the hero at the lowest free position). The battle
// button sends the fight through startBattle, which closes this screen through its key once the server
// accepted it; the save button sends a standing team. The rules (line-up, candidates, refusals, enemy side,
// fit) are FormationRules.h; the screen only draws them and answers taps.

#include <fmt/format.h>

#include <functional>

#include "engine/assets/ShaderCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/FightLauncher.h"
#include "game/battle/FormationRules.h"
#include "game/battle/HaloPattern.h"
#include "game/core/AppUserDefault.h"
#include "game/core/Formats.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/BattleKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/LoginKeys.h"
#include "game/data/RuleContext.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroBySeqno.h"
#include "game/tutorial/GuideTargets.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/CellPrototype.h"
#include "game/ui/FactionTabs.h"
#include "game/ui/HaloBar.h"
#include "game/ui/HeroCards.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

// Keeps one line-up as a map from position to hero number and redraws slots, pick grid, power and
// halo from it after a change. On entry the parameters give the team type and the default line-up;
// refreshUI then builds the candidates, drops placed heroes that may no longer stand, and draws.
// Taps and drags change the map and redraw just the parts concerned. Fight and save both read that
// map, one passing it to the launcher, the other to the server. The side switch changes what the
// slots show, the enemy or the own team, and leaves the map alone.
constexpr std::string_view kTeamSetSortKey = "battleTeamSetShowSortType";
constexpr int64_t kArenaDef = num(TeamType::TeamTypeArenaDef);
// The tutorial's special type for its drag step. While it is current, a drop counts on position 4
// alone and a tap does not take a hero out.
constexpr int kDragStep = 13;

// Standing teams are saved, other types are fought: this test chooses between the save and battle
// buttons and between the single power display and the two-sided menu. The match teams are tested
// as a range, so their enum values must stay next to each other.
bool isStanding(int64_t t) {
    return t == kTeamMain || t == kArenaDef ||
           (t >= num(TeamType::TeamTypeMatch1) && t <= num(TeamType::TeamTypeMatch3));
}

// What a fight started here reaches: the playback's mark, ways out and manager, the centre toast and the
// panel manager. The launcher keeps it past this screen, which its OK reply closes, and the fight's close
// step keeps it inside the manager: it holds the playback weakly, as the playback holds the manager.
class LineUpLaunch final : public LaunchHooks {
public:
    LineUpLaunch(const BattlePlaybackPtr& pb, std::function<void(const std::string&, int)> showToast,
                 pnlMgr* panels)
        : pb_(pb), showToast_(std::move(showToast)), panels_(panels) {}

    // Locking gives a shared pointer that holds the playback for the length of the call. Once the
    // playback is gone the call does nothing; the other hooks that go through it work alike.
    void setInBattle(bool on) const override {
        if (const BattlePlaybackPtr pb = pb_.lock(); pb && pb->exits) pb->exits->setInBattle(on);
    }
    void toast(const std::string& text) const override {
        if (showToast_) showToast_(text, 1);
    }
    void toCity() const override {
        if (const BattlePlaybackPtr pb = pb_.lock(); pb && pb->exits) pb->exits->toCity();
    }
    void openPnl(std::string_view name, const Value& params) const override {
        if (const BattlePlaybackPtr pb = pb_.lock(); pb && pb->exits) pb->exits->openPnl(name, params);
    }
    void closePanel(std::string_view name) const override {
        if (panels_) panels_->close(name);
    }
    // The request is moved into the manager. With no playback or manager left it is dropped and no
    // fight is shown.
    void play(PlaybackRequest request, const Value& rawReport) const override {
        if (const BattlePlaybackPtr pb = pb_.lock(); pb && pb->mgr)
            pb->mgr->setMsg(std::move(request), rawReport);
    }

private:
    std::weak_ptr<const BattlePlayback> pb_;
    std::function<void(const std::string&, int)> showToast_;
    pnlMgr* panels_ = nullptr;
};

class battleTeamSet final : public Panel, public GuideTargetSource {
public:
    battleTeamSet(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}

    // The tutorial points at a head of the own-hero list's first row, and sizes its holes by the screen fit.
    // A pointed head that cannot be placed (greyed, already standing, locked) gives way to the first head
    // that can: a forced step on a refused head would leave the player nothing to tap.
    eng::Node* guideGridItem(int which, int64_t place) const override {
        // Only list 2, the own-hero list, has heads to point at. The pointed head is looked up in
        // row 1 by its place; failing that, the rows are walked in ascending order, as the map is
        // sorted, and each from its first head on.
        if (which != 2) return nullptr;
        const auto first = guide_cellTable2.find(1);
        eng::Node* pointed = first == guide_cellTable2.end() || !first->second
                                 ? nullptr
                                 : first->second->getChildByName("item" + std::to_string(place));
        if (pickable(pointed)) return pointed;
        for (const auto& [row, cell] : guide_cellTable2) {
            if (!cell) continue;
            for (int k = 1; k <= fit_.headsPerRow; ++k)
                if (eng::Node* head = cell->getChildByName("item" + std::to_string(k)); pickable(head))
                    return head;
        }
        return nullptr;
    }
    // The head's tag is its number in the grid, counted from 1, so tag 3 means candidates_[2].
    // Tags outside the list are refused before indexing. The state comes from headOf, the same
    // source that cellTouch asks, so a head accepted here is not refused there as grey or locked.
    bool pickable(const eng::Node* head) const {
        if (!head || !head->isVisible() || !ctx().rules) return false;
        const int number = head->getTag();
        if (number < 1 || static_cast<size_t>(number) > candidates_.size()) return false;
        const HeadState s = headOf(candidates_[static_cast<size_t>(number - 1)]);
        return !s.isGray && !s.isSelected && !s.isLocked;
    }
    float guideScale(std::string_view name) const override {
        return static_cast<float>(name == "s1" ? fit_.s1 : name == "s2" ? fit_.s2 : 1.0);
    }

    void init() override {
        // The height falls back in steps: the adapted size, then the visible size, then 1280, so
        // the fit is never computed from zero or less.
        const double usable = ctx().define.adaptSize.height > 0 ? ctx().define.adaptSize.height
                                                                : ctx().define.visibleSize.height;
        fit_ = formationFitFor(usable > 0 ? usable : 1280);
        // One build of the slot card, copied into each slot.
        CellPrototype card3("card3");
        for (int i = 1; i <= TeamPosMaxNum; ++i) {
            // Positions count from 1 and the array from 0: slot i lives at slots_[i - 1] here and
            // in the touch code.
            Slot& s = slots_[static_cast<size_t>(i - 1)];
            s.node = bind(fmt::format("pnlTop/nodeTeam{}", i));
            s.card = bind<eng::Widget>(fmt::format("pnlTop/nodeTeam{}/pnlCard", i));
            if ((s.frame = bind<eng::Layout>(fmt::format("pnlTop/team{}", i)))) {
                s.frameColour = s.frame->getBackGroundColor();
                // Moves a colour channel two fifths of the way to white: 100 becomes 100 + 155 * 2
                // / 5 = 162, and 255 stays 255. The sum cannot pass 255, so the cast loses
                // nothing.
                auto lift = [](uint8_t c) { return static_cast<uint8_t>(c + (255 - c) * 2 / 5); };
                s.frameLit = {lift(s.frameColour.r), lift(s.frameColour.g), lift(s.frameColour.b)};
            }
            eng::Node* head = child(fmt::format("pnlTop/nodeTeam{}/pnlCard/headArea", i));
            if (s.card) {
                s.card->setTag(i);
                s.card->setTouchEnabled(true);
                // The position is captured by value, so the one handler knows which slot was
                // touched.
                touch3(s.card, [this, i](eng::Widget& w, TouchKind kind) { return onSlotTouch(i, w, kind); });
            }
            if (head) {
                // The head area lies inside the card; it gives up its own touch so that the card,
                // which has the handler, receives taps and drags.
                if (auto* w = dynamic_cast<eng::Widget*>(head)) w->setTouchEnabled(false);
                eng::LayoutLoad load = card3.make(ctx().layouts);
                if (load) {
                    // Scales the card layout by 140/170, about 0.82.
                    load.root->setScale(140.0f / 170.0f);
                    head->addChild(load.root);
                    s.face = load.root->findChildByName("nodeTeam1");
                }
            }
        }
        // Pairs each holder's name with the member that will point to its bar. A holder or layout
        // that is absent leaves the member null, and the drawing code skips it.
        for (auto [name, bar] : {std::pair{"nodeMyHalo", &myHalo_}, std::pair{"nodeHalo", &halo_},
                                 std::pair{"nodeEmHalo", &emHalo_}}) {
            eng::Node* area = child(fmt::format("pnlTop/{}/haloArea", name));
            if (!area) continue;
            eng::LayoutLoad load = createWidget(ctx().layouts, "haloBag");
            if (!load) continue;
            area->addChild(load.root);
            *bar = load.root->findChildByName("nodeHalo");
            // The player's halo bars read from the slots outward.
            if (*bar && bar != &emHalo_) (*bar)->setScaleX(-1);
        }
        if (auto* title = bind<eng::Text>("pnlBottom/title")) title->setString(ctx().lan("头目替换"));
        lblPower_ = bind<eng::Text>("pnlTop/pnlTopPowerBg/lblPowerNum");
        myPower_ = bind<eng::Text>("pnlTop/menu/tab1/myPower");
        myPowerOff_ = bind<eng::Text>("pnlTop/menu/tab1/myPowerOff");
        emPower_ = bind<eng::Text>("pnlTop/menu/tab2/emPower");
        emPowerOff_ = bind<eng::Text>("pnlTop/menu/tab2/emPowerOff");
        for (auto [path, text] : {std::pair{"pnlTop/menu/tab1/myTeam", "我方阵容"},
                                  std::pair{"pnlTop/menu/tab1/myTeamOff", "我方阵容"},
                                  std::pair{"pnlTop/menu/tab2/emTeam", "敌方阵容"},
                                  std::pair{"pnlTop/menu/tab2/emTeamOff", "敌方阵容"},
                                  std::pair{"pnlBottom/dropDown/lblSort", "排序"}})
            if (auto* t = bind<eng::Text>(path)) t->setString(ctx().lan(text));
        typeNum_ = {bind<eng::Text>("pnlTop/buffBox/typeNum1"), bind<eng::Text>("pnlTop/buffBox/typeNum2"),
                    bind<eng::Text>("pnlTop/buffBox/typeNum3")};
        btnBattle_ = bind<eng::Widget>("btnBattle");
        btnSave_ = bind<eng::Widget>("btnSave");
        buffBox_ = bind<eng::Widget>("pnlTop/buffBox");
        restraint_ = bind<eng::Widget>("pnlTop/restraint");
        menu_ = bind("pnlTop/menu");
        powerBg_ = bind("pnlTop/pnlTopPowerBg");
        nodeHalo_ = bind("pnlTop/nodeHalo");
        hand_ = bind("pnlTop/nodeSpHandParent");
        dragLayer_ = bind("pnlTop/clickArea1");
        dropDown_ = bind<eng::CheckBox>("pnlBottom/dropDown");
        dropBox_ = bind("pnlBottom/dropBox");
        setTitle("btnBattle", "出战");
        setTitle("btnSave", "保存");
        setTitle("pnlBottom/dropBox/dropRow1", "等级");
        setTitle("pnlBottom/dropBox/dropRow2", "品阶");
        // Needs fit_ from the top of this method: heights, scales and heads per row all go into
        // the layout and the two grids built there.
        onAutoSize();
        initEvent();
    }

    void onEnter() override {
        open_ = formationOpenOf(params());
        teamType_ = open_.teamType;
        // Side, camp and drop-down are reset on entry, so nothing chosen during an earlier visit
        // carries over; the sort order does, as it is kept in the user settings.
        tabCurTag_ = 1;
        forceType_ = num(ForceType::ForceTypeAll);
        closeDropDown();
        const RuleContext* rules = ctx().rules;
        // The helper rules() dereferences the pointer without a test, so nothing that calls it may
        // run from here when rules are absent. The line-up, the handlers and the drawing below are
        // all skipped.
        if (!rules || !ctx().userDefault) {
            ctx().log.warn("battleTeamSet: no rules; the line-up stays empty");
            return;
        }
        const DefaultLineup d =
            defaultLineup(*rules, *ctx().userDefault, open_, pb_ ? pb_->tutorial : nullptr);
        selected_ = d.team;
        isTempTeam_ = d.isTempTeam;
        otherMatch_ = d.otherMatchTeamHeroSeqnos;
        // The launcher closes the screen through this key after the server's OK; fight() itself
        // leaves it open, so a refused fight keeps the player's line-up on screen.
        setHandler(keys::battleTeamSet_close, [this](const Value&) {
            close();
            return Value();
        });
        // Lets other code ask for a redraw. Without a table, or without isFirst set in it, the
        // refresh counts as a later one.
        setHandler(keys::battleTeamSet_refresh, [this](const Value& p) {
            refreshUI(p.isTable() && p.getBool("isFirst"));
            return Value();
        });
        // Brings the tab bar back in line with forceType_, reset above; the drawing is done by the
        // refreshUI call that follows.
        if (campTabs_) campTabs_->setTab(0, true);
        refreshUI(true);
        // Guide steps come after the refresh, since guideGridItem finds heads through the rows and
        // candidates it has filled. The callback asks tutorial() again instead of keeping the
        // pointer.
        if (TutorialService* t = tutorial()) {
            t->checkGuideLine(GUIDE_LINE_FIRST_BATTLE_1, 3, [this] {
                if (TutorialService* again = tutorial()) again->checkGuideLine(GUIDE_LINE_FIRST_BATTLE_1, 4);
            });
            t->checkGuideLine(GUIDE_LINE_SECOND_BATTLE_1, 3);
            t->checkGuideLine(GUIDE_LINE_THIRD_BATTLE_1, 3);
        }
        // The own side was drawn by the refresh above; only the switch's look is left.
        if (sideTabs_) sideTabs_->setTab(1, true);
        showSide();
        // Must stay ahead of setEnemyPower below, which turns the box on again for a labyrinth
        // team; hiding it afterwards would take it away there too.
        if (buffBox_) {
            buffBox_->setVisible(false);
            buffBox_->setTouchEnabled(false);
        }
        // A standing team shows one power figure and one halo bar. A fight shows the two-tab menu
        // instead, and only then is the enemy's power needed.
        const bool fight = !isStanding(teamType_);
        if (powerBg_) powerBg_->setVisible(!fight);
        if (nodeHalo_) nodeHalo_->setVisible(!fight);
        if (menu_) menu_->setVisible(fight);
        if (fight) setEnemyPower();
        // A stage node's start story plays over the screen the first time its fight is set up (the
        // service plays only a story not yet played).
        if (TutorialService* t = tutorial(); t && teamType_ == kTeamBlock)
            t->checkBlockNodeStory(open_.target_uid, nullptr, kStoryModeStart);
    }

    // Empties the slot cards and the own-hero grid, and ends a drag that may still be running.
    void onExit() override {
        if (const CellEnv* env = ctx().cells)
            for (Slot& s : slots_)
                if (s.face) fillTeamCard(*env, s.face, std::nullopt);
        if (grid_) grid_->clear();
        // Closing in mid-drag brings no DragEnd to take the clone away, so it is removed here and
        // the slots lose their highlight.
        if (drag_) {
            drag_->removeFromParent();
            drag_.reset();
        }
        lightDropTarget(std::nullopt);
    }

private:
    // Non-owning pointers into one slot's nodes. The outer node is used for hit tests, greying and
    // highlighting, the card for touches and for showing or hiding the hero. Any pointer may be
    // null if the layout lacks that node.
    struct Slot {
        eng::Node* node = nullptr;
        eng::Widget* card = nullptr;
        eng::Node* face = nullptr;     // the card layout's filled panel
        eng::Layout* frame = nullptr;  // the position's frame behind the card
        eng::Color3B frameColour, frameLit;
    };

    TutorialService* tutorial() const { return pb_ ? pb_->tutorial : nullptr; }
    const RuleContext& rules() const { return *ctx().rules; }
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }
    void setTitle(std::string_view path, std::string_view text) {
        if (auto* b = dynamic_cast<eng::Button*>(child(path))) b->setTitleText(ctx().lan(text));
    }

    // Applies the fit to the layout and builds the grids.
    void onAutoSize() {
        if (eng::Node* top = child("pnlTop")) top->setScale(static_cast<float>(fit_.s1));
        if (eng::Node* bottom = child("pnlBottom")) {
            // Children of the bottom part are placed down from its upper edge: at a height of 600
            // the title stands at 573, the drop-down at 517, and the camp tabs and sort box at
            // 485. The middle part sits on that edge.
            const float h = static_cast<float>(fit_.bottomHeight);
            bottom->setContentSize({720, h});
            if (eng::Node* title = child("pnlBottom/title")) title->setPositionY(h - 27);
            if (eng::Node* area = child("pnlBottom/menuArea")) area->setPositionY(h - 115);
            if (eng::Node* drop = child("pnlBottom/dropDown")) drop->setPositionY(h - 83);
            if (eng::Node* box = child("pnlBottom/dropBox")) box->setPositionY(h - 115);
            if (eng::Node* mid = child("pnlMid")) mid->setPositionY(h);
        }
        const float listH = static_cast<float>(fit_.listHeight);
        for (std::string_view name : {"pnlBottom/pnlTableView2", "pnlBottom/pnlTableView3"})
            if (eng::Node* n = child(name)) n->setContentSize({680, listH});
        // Both grids are built once and refreshUI shows the one that fits the team type. They
        // share cellTouch and the candidate numbering and differ in cell layout, filler, row
        // height and scale.
        grid_ = std::make_unique<HeroPickGrid>(
            ctx(), [this](int number) { cellTouch(number); },
            HeroPickGrid::Style{.rowHeight = static_cast<float>(fit_.rowHeight),
                                .scale = static_cast<float>(0.7 * fit_.s2),
                                .columns = fit_.headsPerRow});
        // Remembers the cell last used for a row; a row filled again overwrites its entry, so the
        // tutorial looks into the current cell.
        grid_->onRowFilled = [this](int row, eng::TableViewCell& cell) { guide_cellTable2[row] = &cell; };
        labyrinthGrid_ = std::make_unique<HeroPickGrid>(
            ctx(), [this](int number) { cellTouch(number); },
            HeroPickGrid::Style{.rowHeight = static_cast<float>(fit_.rowHeight + 20),
                                .scale = static_cast<float>(0.9 * fit_.s2),
                                .layout = "headBag01Pillage",
                                .cell = "pnlHead140",
                                .fill = &fillLabyrinthHeroHead,
                                .columns = fit_.headsPerRow});
        if (eng::Node* area = child("pnlBottom/pnlTableView2")) grid_->create(*area, 680, listH);
        if (eng::Node* area = child("pnlBottom/pnlTableView3")) labyrinthGrid_->create(*area, 680, listH);
    }

    void initEvent() {
        onTap("btnBattle", [this] { fight(); });
        onTap("btnSave", [this] { save(); });
        onTap("pnlTop/btnHelp", [this] {
            ctx().panels->open("commonHelp", PanelParams(Value::record({{"mode", Value(1003)}})));
        });
        onTap("pnlTop/restraint", [this] {
            ctx().panels->open(
                "heroForcePop",
                PanelParams(Value::record({{"forceType", Value(num(ForceType::ForceTypeQLH))}})));
        });
        // The lists are built at the moment of the tap, so the pop-up gets the heroes as they
        // stand now, in position order.
        onTap("pnlTop/buffBox", [this] {
            Value buffs = Value::newTable(), heroes = Value::newTable();
            for (int64_t id : open_.buffList) buffs.push(Value(id));
            for (auto [pos, seqno] : selected_) heroes.push(Value(seqno));
            ctx().panels->open("pillageBuffStatistics",
                               PanelParams(Value::record(
                                   {{"buffList", buffs}, {"herosList", heroes}, {"typeOpen", Value(1)}})));
        });
        // A fight shows nodeMyHalo inside its own view and a standing team nodeHalo; both icons
        // open the tip for the player's own heroes.
        onTap("pnlTop/nodeMyHalo/imgHaloIcon01", [this] { openHalo(true); });
        onTap("pnlTop/nodeHalo/imgHaloIcon01", [this] { openHalo(true); });
        onTap("pnlTop/nodeEmHalo/imgHaloIcon01", [this] { openHalo(false); });
        if (eng::Node* area = child("pnlBottom/menuArea")) {
            campTabs_ = &Tabs::extend(*area);
            // Tabs reports the tapped tag; the camp bar may be cancelled, the side switch below
            // has no such setting.
            campTabs_->init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { onSelectTab(tag); },
                                           .isCanCancel = true,
                                           .sound = ctx().sound});
            nameFactionTabs(ctx(), *area);
        }
        if (menu_) {
            sideTabs_ = &Tabs::extend(*menu_);
            sideTabs_->init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { onSelectTab2(tag); },
                                           .sound = ctx().sound});
        }
        // The check box holds the open or closed state itself; the listener just redraws the
        // drop-down from it.
        if (dropDown_)
            dropDown_->addEventListener([this](eng::CheckBox&, eng::CheckBoxEvent) { refreshSortBtnShow(); });
        onTap("pnlBottom/dropBox/dropRow1", [this] { chooseSort(SortType::SortTypeLevel); });
        onTap("pnlBottom/dropBox/dropRow2", [this] { chooseSort(SortType::SortTypeGradation); });
    }

    // ---- Lists ------------------------------------------------------------------------------------------

    SortType sortType() const {
        // Any stored value other than the gradation one, and absent settings too, read as sorting
        // by level, so an odd stored number cannot give an unknown order.
        const int64_t stored = ctx().userDefault ? ctx().userDefault->getIntegerForKey(
                                                       kTeamSetSortKey, num(SortType::SortTypeLevel))
                                                 : num(SortType::SortTypeLevel);
        return stored == num(SortType::SortTypeGradation) ? SortType::SortTypeGradation
                                                          : SortType::SortTypeLevel;
    }

    // The order matters. The mercenary count must be known before dropUnusable and the head states
    // use it, and the line-up must be cleared of unusable heroes before the list and slots are
    // drawn, or a dropped hero would still show as placed.
    void refreshUI(bool isFirst) {
        if (!ctx().rules) return;
        const bool standing = isStanding(teamType_);
        if (btnBattle_) btnBattle_->setVisible(!standing);
        if (btnSave_) btnSave_->setVisible(standing);
        candidates_ = buildCandidates(rules(), open_, forceType_, sortType());
        mercenaryBattleCount_ = mercenaryBattleCountFor(rules(), teamType_);
        dropUnusable();
        const bool labyrinth = isLabyrinthTeam(teamType_);
        // The two list areas take the same place; just one of them is shown.
        if (eng::Node* n = child("pnlBottom/pnlTableView2")) n->setVisible(!labyrinth);
        if (eng::Node* n = child("pnlBottom/pnlTableView3")) n->setVisible(labyrinth);
        refreshList(isFirst);
        refreshSelectedHero();
        refreshSortBtnShow();
        refreshSpineHand();
    }

    // A placed hero that may no longer stand leaves the line-up at every redraw, its head in view or not.
    void dropUnusable() {
        for (int64_t pos : placedHeroesToDrop(rules(), selected_, teamType_, mercenaryBattleCount_)) {
            ctx().log.info(fmt::format("battleTeamSet: position {} may no longer stand and is emptied", pos));
            selected_.erase(pos);
        }
    }

    // Gathers all that a head's state depends on. Drawing, tapping and the tutorial ask here, so
    // they agree; a change to the line-up, the side or the team type calls for a list refresh, or
    // the drawn heads fall behind.
    HeadState headOf(const Candidate& c) const {
        return headStateOf(rules(), {.row = c,
                                     .selected = selected_,
                                     .mercenaryBattleCount = mercenaryBattleCount_,
                                     .otherMatchTeamHeroSeqnos = otherMatch_,
                                     .labyrinthList = isLabyrinthTeam(teamType_),
                                     .tabCurTag = tabCurTag_});
    }

    // Reloads the grid in use with the current candidates. The flag goes on negated as the last
    // argument of reload: true on entry and on a change of camp or side, false after a tap or a
    // change of sorting.
    void refreshList(bool isFirst) {
        HeroPickGrid* grid = isLabyrinthTeam(teamType_) ? labyrinthGrid_.get() : grid_.get();
        if (!grid) return;
        // The noted cells belong to the rows before the reload, so they are forgotten first;
        // onRowFilled enters the new ones as rows are filled.
        if (grid == grid_.get()) guide_cellTable2.clear();
        // Heads are drawn as their rows come into view: a long roster costs what the view shows.
        grid->reload(
            candidates_.size(),
            [this](int number) {
                // Numbers count from 1. The lambda holds only this and reads candidates_ and the
                // line-up when a row is filled, so a row scrolled in later shows the state of that
                // moment.
                const Candidate& c = candidates_[static_cast<size_t>(number - 1)];
                const HeadState s = headOf(c);
                // A level of 0 or less is passed as no level instead of a zero.
                return HeadParams{.seqno = c.seqno,
                                  .gid = c.gid,
                                  .numLevel = c.level > 0 ? std::optional<int64_t>(c.level) : std::nullopt,
                                  .isGray = s.isGray,
                                  .isSelected = s.isSelected,
                                  .isLocked = s.isLocked};
            },
            !isFirst);
    }

    // One tap does one thing, tested in this order: a locked head explains itself or switches
    // sides, a placed one leaves the line-up, a grey one tells why it is refused, and a free one
    // is placed. The first match wins.
    void cellTouch(int number) {
        if (number < 1 || static_cast<size_t>(number) > candidates_.size() || !ctx().rules) return;
        // A copy, so the row stays valid whatever the redraws below do to the candidate list.
        const Candidate row = candidates_[static_cast<size_t>(number - 1)];
        const HeadState s = headOf(row);
        if (s.isLocked) {
            if (tabCurTag_ == 1) {
                toast("该头目不满足上阵要求");
            } else if (sideTabs_) {
                // On the enemy side a tap on a locked head leads back to the own team. The switch
                // is moved first and the handler then called by hand to redraw; the hero is not
                // placed by this tap.
                sideTabs_->setTab(1, true);
                onSelectTab2(1);
            }
            return;
        }
        // Tested ahead of grey, so a placed hero can be taken out even if its head is also grey.
        if (s.isSelected) {
            // The map is keyed by position, so the hero is searched by value. The loop must stop
            // after the erase, which invalidates its iterator.
            for (auto it = selected_.begin(); it != selected_.end(); ++it)
                if (it->second == row.seqno) {
                    selected_.erase(it);
                    break;
                }
            refreshList(false);
            refreshSelectedHero();
            return;
        }
        if (s.isGray) {
            toast(grayTip(rules(), s.reason, teamType_));
            return;
        }
        // With positions 1, 2 and 4 taken the hero goes to 3. A full line-up gives a number above
        // TeamPosMaxNum, which is the sign that nothing is free.
        const int64_t pos = getSelectedListNextIndex(selected_);
        if (pos <= TeamPosMaxNum) {
            selected_[pos] = row.seqno;
            refreshList(false);
            refreshSelectedHero();
        } else {
            toast("选中数量已达上限");
        }
        // Reached after a placement or a full line-up, not after a removal or a refusal, since
        // those return earlier. Labyrinth teams take no part in these guide steps.
        if (!isLabyrinthTeam(teamType_))
            if (TutorialService* t = tutorial()) {
                t->closeGuideTips();
                t->checkGuideLine(GUIDE_LINE_FIRST_BATTLE_1, 5);
                t->checkGuideLine(GUIDE_LINE_FIRST_BATTLE_1, 6);
                t->checkGuideLine(GUIDE_LINE_SECOND_BATTLE_1, 4, [this] {
                    if (TutorialService* again = tutorial())
                        again->checkGuideLine(GUIDE_LINE_SECOND_BATTLE_1, 5);
                });
            }
    }

    // A tag without a camp of its own falls back to all camps. Only the candidates are filtered:
    // heroes already placed from other camps stay in the line-up.
    void onSelectTab(int tag) {
        forceType_ = factionOfTab(tag, num(ForceType::ForceTypeAll));
        refreshUI(true);
    }

    void onSelectTab2(int tag) {
        // Set before the three calls below, as they all read it. Any tag other than 2 counts as
        // the own side.
        tabCurTag_ = tag == 2 ? 2 : 1;
        showSide();
        refreshSelectedHero();
        refreshList(true);
    }

    // The lit tab's labels and the counter button of the side now shown.
    void showSide() {
        const bool own = tabCurTag_ == 1;
        for (auto [path, on] :
             {std::pair{"pnlTop/menu/tab1/myTeam", own}, std::pair{"pnlTop/menu/tab1/myPower", own},
              std::pair{"pnlTop/menu/tab1/myTeamOff", !own}, std::pair{"pnlTop/menu/tab1/myPowerOff", !own},
              std::pair{"pnlTop/menu/tab2/emTeam", !own}, std::pair{"pnlTop/menu/tab2/emPower", !own},
              std::pair{"pnlTop/menu/tab2/emTeamOff", own}, std::pair{"pnlTop/menu/tab2/emPowerOff", own}})
            if (eng::Node* n = child(path)) n->setVisible(on);
        // The camp counter button belongs to the enemy view only.
        if (restraint_) restraint_->setVisible(tabCurTag_ == 2);
    }

    // The box is unticked first because the refresh reads its state to decide whether the rows
    // show.
    void closeDropDown() {
        if (dropDown_) dropDown_->setSelected(false);
        refreshSortBtnShow();
    }

    void refreshSortBtnShow() {
        if (dropBox_) dropBox_->setVisible(dropDown_ && dropDown_->isSelected());
        const SortType sort = sortType();
        // The row of the order in force takes no touch, so only the other one can be chosen.
        if (auto* row1 = dynamic_cast<eng::Widget*>(child("pnlBottom/dropBox/dropRow1")))
            row1->setTouchEnabled(sort != SortType::SortTypeLevel);
        if (auto* row2 = dynamic_cast<eng::Widget*>(child("pnlBottom/dropBox/dropRow2")))
            row2->setTouchEnabled(sort != SortType::SortTypeGradation);
    }

    void chooseSort(SortType sort) {
        // Choosing the current order, or having no settings to store it in, ends here and the
        // drop-down stays as it is.
        if (sort == sortType() || !ctx().userDefault) return;
        ctx().userDefault->setIntegerForKey(kTeamSetSortKey, num(sort));
        // Written out before the redraw; refreshUI reads the order back through sortType(), so the
        // setting must be stored by then.
        ctx().userDefault->flush();
        closeDropDown();
        refreshUI(false);
    }

    // ---- Slots ------------------------------------------------------------------------------------------

    void refreshSelectedHero() {
        if (!ctx().rules) return;
        const CellEnv* env = ctx().cells;
        // Greying is cleared first on all slots: a fallen enemy drawn earlier would otherwise
        // leave its slot dark under the player's own hero.
        for (Slot& s : slots_)
            if (s.node) setGrey(s.node, false);
        // The enemy view draws the slots and returns, so the player's power and halo keep their
        // last values, which still match the untouched line-up.
        if (tabCurTag_ == 2) {
            const EnemySide side = enemySideOf(rules(), open_);
            for (size_t i = 0; i < slots_.size(); ++i) {
                Slot& s = slots_[i];
                const auto& e = side.cards[i];
                // An enemy position without a card is hidden; one that has fallen is drawn as
                // usual and then darkened.
                if (s.card) s.card->setVisible(e.has_value());
                if (e && env && s.face)
                    fillTeamCard(*env, s.face, CardParams{.gid = e->gid, .numLevel = e->level});
                if (e && e->fallen && s.node) setGrey(s.node, true);
            }
            return;
        }
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            const auto it = selected_.find(static_cast<int64_t>(i) + 1);
            // A hero number of 0 counts as an empty position, as it does in save().
            const bool filled = it != selected_.end() && it->second != 0;
            if (s.card) s.card->setVisible(filled);
            if (filled && env && s.face) fillTeamCard(*env, s.face, CardParams{.seqno = it->second});
        }
        // The figure goes to the lit and unlit tab labels and to the standing team's display at
        // once, so switching sides or modes needs no new calculation.
        const std::string power = getPowerShow(getTeamPower(rules(), selected_));
        for (eng::Text* t : {myPower_, myPowerOff_, lblPower_})
            if (t) t->setString(power);
        refreshHalo();
        if (isLabyrinthTeam(teamType_)) refreshMiBao();
    }

    static void setGrey(eng::Node* node, bool grey) {
        const eng::Color3B c = grey ? eng::Color3B{110, 110, 110} : eng::Color3B{255, 255, 255};
        // The tint is set on the slot's outer node and cascades to its children; white is the
        // neutral tint that gives them their own colours back.
        node->setColor(c);
        node->setCascadeColorEnabled(true);
    }

    std::vector<int64_t> ownGids() const {
        std::vector<int64_t> gids;
        // Heroes whose data yields no gid are left out, so the result may be shorter than the
        // line-up and its indexes are not positions.
        for (auto [pos, seqno] : selected_)
            if (const int64_t gid = getOneHeroDataBySeqno(rules().store, seqno).gid(); gid != 0)
                gids.push_back(gid);
        return gids;
    }

    void refreshHalo() {
        const CellEnv* env = ctx().cells;
        if (!env) return;
        const std::vector<int64_t> pattern = haloPatternOf(rules(), ownGids());
        for (eng::Node* bar : {myHalo_, halo_})
            if (bar) fillHaloBar(*env, bar, std::nullopt, pattern);
    }

    // Called once, on entry to a fight: the enemy side is derived from the opening parameters,
    // which stay the same while the screen is open.
    void setEnemyPower() {
        const EnemySide side = enemySideOf(rules(), open_);
        const std::string power = getPowerShow(side.power);
        for (eng::Text* t : {emPower_, emPowerOff_})
            if (t) t->setString(power);
        if (const CellEnv* env = ctx().cells; env && emHalo_)
            fillHaloBar(*env, emHalo_, std::nullopt, haloPatternOf(rules(), side.haloGids));
        if (isLabyrinthTeam(teamType_) && buffBox_) {
            buffBox_->setVisible(true);
            buffBox_->setTouchEnabled(true);
            refreshMiBao();
        }
    }

    // Writes active against total, for example 2/3. Counters are matched to the three texts by
    // index, so there may be no more than three. It depends on the line-up and is called again
    // after a change to it.
    void refreshMiBao() {
        const auto counters = treasureCounters(rules(), open_.buffList, selected_);
        for (size_t i = 0; i < counters.size(); ++i)
            if (typeNum_[i])
                typeNum_[i]->setString(fmt::format("{}/{}", counters[i].active, counters[i].total));
    }

    void refreshSpineHand() {
        if (!hand_) return;
        const std::vector<int64_t>* nodes = rules().cfg.indexes().getBlockNodeListByBlockId(FIRST_BLOCK_ID);
        const int64_t cur = rules().store.get("block").getInt("cur_node");
        // The hand shows only while the player's current node is the third of the first block. The
        // size is tested before index 2 is read.
        hand_->setVisible(nodes && nodes->size() >= 3 && cur == (*nodes)[2]);
    }

    void openHalo(bool mine) {
        Value gids = Value::newTable();
        for (int64_t gid : mine ? ownGids() : enemySideOf(rules(), open_).haloGids) gids.push(Value(gid));
        Value p = Value::record({{"heroGidTable", gids}});
        // The key is set for the player's own halo only; for the enemy's it is absent instead of
        // false.
        if (mine) p.set("isMine", Value(true));
        ctx().panels->open("haloTips", PanelParams(p));
    }

    bool onSlotTouch(int position, eng::Widget& card, TouchKind kind) {
        // The enemy's cards cannot be moved or removed: a touch opens the tip as it begins, and
        // its later events are taken without effect.
        if (tabCurTag_ == 2) {
            if (kind == TouchKind::Began) enemyTip(position, card);
            return true;
        }
        const bool dragStep = tutorial() && tutorial()->getCurGuideSpecialType() == kDragStep;
        switch (kind) {
            case TouchKind::Drag: {
                // The first drag event makes the copy and hides the real card; later ones find the
                // copy and only move it. Without a drag layer no copy is made and the drag has no
                // effect.
                if (!drag_ && dragLayer_) {
                    drag_ = card.clone();
                    if (drag_) {
                        drag_->setName("_cloneHero");
                        drag_->setAnchorPoint({0.5f, 0.5f});
                        drag_->setScale(1.0f);
                        dragLayer_->addChild(drag_, 50);
                        // The touch point is in world coordinates and must be converted to the
                        // layer's own, as in the move below.
                        drag_->setPosition(
                            dragLayer_->convertToNodeSpace(card.getTouchBeganPosition() + eng::Vec2{15, 15}));
                        card.setVisible(false);
                    }
                }
                if (drag_) {
                    drag_->setPosition(dragLayer_->convertToNodeSpace(card.getTouchMovePosition()));
                    // The anchor is the middle, so its origin in world space is the copy's centre.
                    // That point, not the finger, decides the target here and at the drop.
                    lightDropTarget(drag_->convertToWorldSpaceAR({0, 0}));
                }
                return true;
            }
            case TouchKind::DragEnd: {
                // Shown again before anything can return, so a drag that hits no slot puts the
                // card back where it was.
                card.setVisible(true);
                if (!drag_) return true;
                // Read before the copy is removed, as the position comes from the copy itself.
                const eng::Vec2 centre = drag_->convertToWorldSpaceAR({0, 0});
                drag_->removeFromParent();
                drag_.reset();
                lightDropTarget(std::nullopt);
                for (int target = 1; target <= TeamPosMaxNum; ++target) {
                    // The card's own slot is no target, and the first other slot that contains the
                    // centre takes the drop. With no hit the line-up is unchanged.
                    if (target == position || (dragStep && target != 4)) continue;
                    if (!isPointInNode(centre, slots_[static_cast<size_t>(target - 1)].node)) continue;
                    exchange(position, target);
                    break;
                }
                return true;
            }
            case TouchKind::Ended: {
                // An empty slot has nothing to take out, and in the tutorial's drag step a tap
                // must not remove the hero the player is to drag.
                if (dragStep || !selected_.contains(position)) return true;
                selected_.erase(position);
                refreshSelectedHero();
                refreshList(false);
                return true;
            }
            default:
                return true;
        }
    }

    // The slot under the dragged card's centre draws highlighted, its frame lit; the others plainly. None
    // after the drop, so no slot keeps the look of a target.
    void lightDropTarget(std::optional<eng::Vec2> centre) {
        // Without a shader cache only the frame colour marks the target.
        eng::ShaderCache* shaders = ctx().ui ? ctx().ui->shaders.get() : nullptr;
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            // With no centre this is false for all slots, which makes the same loop serve as the
            // reset.
            const bool lit = centre && isPointInNode(*centre, s.node);
            // The shader program is set node by node, so the whole subtree is walked, both to
            // light it and to clear it.
            if (shaders && s.node)
                walkNodes(*s.node, [&](eng::Node& n) {
                    if (lit)
                        getGLState(*shaders, "highLight", &n, ctx().log);
                    else
                        shaders->clearNodeProgram(n);
                });
            if (s.frame) s.frame->setBackGroundColor(lit ? s.frameLit : s.frameColour);
        }
    }
    // Visits the node itself first and then its children, depth first. The callback must not add
    // or remove children, as the list is being walked.
    static void walkNodes(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
        fn(n);
        for (const eng::NodePtr& c : n.getChildren()) walkNodes(*c, fn);
    }

    // Swaps two positions, or moves the hero if the target is empty: with hero 11 at position 2
    // and nothing at 4, the result is 11 at 4 and position 2 free. The pick list needs no refresh,
    // as the same heroes remain placed.
    void exchange(int from, int to) {
        const auto a = selected_.find(from), b = selected_.find(to);
        // The numbers are copied out before the erases, which invalidate the iterators. Erasing,
        // instead of storing 0, keeps empty positions out of the map, so size and free-position
        // checks stay right.
        const std::optional<int64_t> heroA = a != selected_.end() ? std::optional(a->second) : std::nullopt;
        const std::optional<int64_t> heroB = b != selected_.end() ? std::optional(b->second) : std::nullopt;
        selected_.erase(from);
        selected_.erase(to);
        if (heroA) selected_[to] = *heroA;
        if (heroB) selected_[from] = *heroB;
        refreshSelectedHero();
        if (TutorialService* t = tutorial()) {
            t->closeGuideTips();
            t->checkGuideLine(GUIDE_LINE_SECOND_BATTLE_1, 6);
        }
    }

    // The tip opens as the finger goes down; the rest of the touch finds it open.
    void enemyTip(int position, eng::Widget& card) {
        const EnemySide side = enemySideOf(rules(), open_);
        const auto& e = side.cards[static_cast<size_t>(position - 1)];
        if (!e) return;
        pnlMgr* panels = ctx().panels;
        showCommonInfoTipsByGift(
            rules(),
            [panels](std::string_view name, PanelParams p) {
                if (panels) panels->open(name, std::move(p));
            },
            GiftTipParams{.gift = Gift{.category = num(GiftType::GiftTypeHeroTips),
                                       .id = e->gid,
                                       .count = e->level,
                                       .extra = Value()},
                          .node = &card,
                          .nodeSize = std::nullopt,
                          .pos = std::nullopt});
    }

    // ---- Buttons ----------------------------------------------------------------------------------------

    void fight() {
        // An empty line-up is refused before anything is sent; a partly filled one may fight.
        if (selected_.empty()) {
            toast("你至少要选择1个出战英雄");
            return;
        }
        if (!ctx().apis || !ctx().rules || !ctx().userDefault) return;
        PanelContext& c = ctx();
        LaunchEnv env{.apis = *c.apis,
                      .rules = *c.rules,
                      .settings = *c.userDefault,
                      .handlers = c.otherHandler,
                      .tutorial = pb_ ? pb_->tutorial : nullptr,
                      .hooks = std::make_shared<LineUpLaunch>(pb_, c.hooks.showToast, c.panels)};
        // The launcher gets the line-up and the type as they stand now. Its hooks are a shared
        // object without a pointer to this screen, so they can be used after it has closed.
        startBattle(env, LaunchParams{.teamType = teamType_,
                                      .target_uid = open_.target_uid,
                                      .teamData = selected_,
                                      .isTempTeam = isTempTeam_,
                                      .soldierData = params().getTable("soldierData"),
                                      .callback1 = {}});
    }

    void save() {
        TeamHeros heros;
        // Positions holding 0 are not sent, so the count tested below is that of real heroes.
        for (auto [pos, seqno] : selected_)
            if (seqno != 0) heros.push_back({.position = pos, .seqno = seqno, .owner = std::nullopt});
        // The main team must fill all its positions: with four of five heroes the save is refused.
        // This comes before the empty test, so an empty main team gets the message with the number
        // needed.
        if (teamType_ == kTeamMain && heros.size() != static_cast<size_t>(TeamPosMaxNum)) {
            toast(ctx().text.lan("需要选择{1}名头目", LanParams{Value(int64_t{TeamPosMaxNum})}));
            return;
        }
        if (heros.empty()) {
            toast("你至少要选择1个出战英雄");
            return;
        }
        if (!ctx().apis) return;
        // Only a defence team saved under the tutorial carries its progress data with the request.
        const OptKeyValue keyValue = teamType_ == kArenaDef && tutorial()
                                         ? tutorial()->getKeyValueFormatDataByLineIdAndOrder()
                                         : std::nullopt;
        // The type that was sent is captured, so the reply is answered for that team and not for
        // whatever teamType_ holds by then.
        const int64_t type = teamType_;
        // A reply after the screen closed leaves it alone: the data layer has stored the team already.
        ctx().apis->HeroApi.TeamSet(whileShown([this, type](const RpcRet& ret, const Value&) {
                                        if (ret.retcode != WCODE::OK) return;
                                        saved(type);
                                    }),
                                    type, heros, keyValue);
    }

    // Runs only after the server's OK. It names the saved team in a toast and picks the keys of
    // the screens that show it; types other than arena defence and main team count as match teams.
    void saved(int64_t type) {
        if (TutorialService* t = tutorial()) t->closeGuideTips();
        std::vector<std::string_view> keys;
        if (type == kArenaDef) {
            toast("设置竞技场防守阵容成功");
            keys = {"arenaFriendTeam_refresh", keys::arena_setArenaTeamRedPoint};
        } else if (type == kTeamMain) {
            toast("设置主力阵容成功");
            keys = {keys::refrersh_palyer_campInfo};
        } else {
            toast("设置淘汰赛阵容成功");
            // The championship teams redraw from the stored team.
            keys = {keys::menuLayer1_refreshRedPoint};
        }
        // Those screens may not be open, so a key is called only if a handler is registered. This
        // happens before the screen closes.
        for (std::string_view k : keys)
            if (ctx().otherHandler.has(k)) ctx().otherHandler.call(k);
        close();
    }

public:
    // Row number from 1 -> the own-hero list's row cell as last filled; the tutorial reads it.
    std::map<int, eng::TableViewCell*> guide_cellTable2;

private:
    // May be null; the tutorial is reached through tutorial(), which tests for that.
    BattlePlaybackPtr pb_;
    // Computed once in init; the grids and the tutorial's scales and row walk rely on the same
    // values.
    FormationFit fit_;
    std::array<Slot, TeamPosMaxNum> slots_{};
    // This and the widget pointers below are looked up in init and belong to the node tree. A name
    // missing from the layout leaves its pointer null, so a use has to test it.
    eng::Node* myHalo_ = nullptr;
    eng::Node* halo_ = nullptr;
    eng::Node* emHalo_ = nullptr;
    eng::Text* lblPower_ = nullptr;
    eng::Text* myPower_ = nullptr;
    eng::Text* myPowerOff_ = nullptr;
    eng::Text* emPower_ = nullptr;
    eng::Text* emPowerOff_ = nullptr;
    std::array<eng::Text*, 3> typeNum_{};
    eng::Widget* btnBattle_ = nullptr;
    eng::Widget* btnSave_ = nullptr;
    eng::Widget* buffBox_ = nullptr;
    eng::Widget* restraint_ = nullptr;
    eng::Node* menu_ = nullptr;
    eng::Node* powerBg_ = nullptr;
    eng::Node* nodeHalo_ = nullptr;
    eng::Node* hand_ = nullptr;
    eng::Node* dragLayer_ = nullptr;
    eng::CheckBox* dropDown_ = nullptr;
    eng::Node* dropBox_ = nullptr;
    Tabs* campTabs_ = nullptr;
    Tabs* sideTabs_ = nullptr;
    std::unique_ptr<HeroPickGrid> grid_;
    std::unique_ptr<HeroPickGrid> labyrinthGrid_;
    // Set only during a drag, when the copy hangs in the drag layer; DragEnd and onExit both
    // remove and reset it.
    eng::NodePtr drag_;

    FormationOpen open_;
    int64_t teamType_ = 0;
    // Position, from 1, to hero number; a free position has no entry. Whoever changes it must
    // redraw the slots, and the pick list too if the set of heroes changed.
    TeamPosMap selected_;
    bool isTempTeam_ = false;
    std::vector<int64_t> otherMatch_;
    // The grid's head number n stands for entry n - 1. The list is rebuilt in refreshUI and must
    // be followed by a reload there, or taps would meet other heroes than the ones drawn.
    std::vector<Candidate> candidates_;
    int64_t mercenaryBattleCount_ = 0;
    int64_t forceType_ = num(ForceType::ForceTypeAll);
    // 1 for the own side, 2 for the enemy. It decides what the slots show, what a slot touch does
    // and how locked heads answer.
    int tabCurTag_ = 1;
};

}  // namespace

void registerBattleTeamSet(PanelFactory& panels, BattlePlaybackPtr playback) {
    // The factory keeps its own copy of the shared playback, so the screens it makes all use the
    // same one.
    panels.add("battleTeamSet", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battleTeamSet>(ctx, playback);
    });
}

}  // namespace zq
