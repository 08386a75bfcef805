// tower {mode, data}: the tower's play screen. The stage stands on a cylinder of six chambers, the floor to
// fight next in front; above it the title of the floor in view, below it the bottom panel with that floor's
// rewards, enemies, power and main enemy. The bullet counter runs its countdown once a second. Mode 1 plays
// the entry, mode 2 shows the state still, mode 3 (after a win) fires the chamber of the floor just won and
// turns on to the next floor, changes stage, or shows the completed view with the player's place from the
// open data's my_rank.
//
// It redraws on the next frame after the stored record changes (a bought bullet); while a rotation, a shot
// or a stage change plays, only the bullet counter, since the animation draws the rest as it ends. Key while
// shown: "tower_close" closes (the fight launcher, once the fight request succeeded).
//
// While a rotation, a shot or a stage change plays, the arrows, swipes, back button, chamber taps and the
// fight are ignored, not queued. A floor without its design row or enemy group shows an empty bottom panel
// and cannot be fought (logged once per floor).

#include <fmt/format.h>

#include <array>
#include <set>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/config/NpcGroupCfg.h"
#include "game/config/TowerCfg.h"
#include "game/core/ColorEffects.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/TowerKeys.h"
#include "game/data/RuleContext.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/TeamPos.h"
#include "game/tower/TowerFeature.h"
#include "game/tower/towerCommon.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/CellEnv.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HostOffers.h"
#include "game/ui/ItemCells.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/Router.h"

namespace zq {
namespace {

// Mode 2 has no constant because nothing tests for it: reset() draws the state and then starts
// neither the entry nor the shot.
constexpr int64_t kModeNormal = 1;
constexpr int64_t kModeWon = 3;
constexpr int64_t kHelpMode = 1001;
constexpr int64_t kBuyBullet = 1;
constexpr float kTurnSeconds = 0.2f;
constexpr float kEntrySeconds = 0.5f;
// Horizontal distance from where the touch began, not from the last move event.
constexpr float kSwipe = 100;
constexpr float kBottomDrop = 500;
constexpr std::string_view kChamber = "ui/image/tower/chamber.png";
constexpr std::string_view kChamberLit = "ui/image/tower/chamberLit.png";
constexpr float kDesignHeight = 1280;
constexpr float kBottomHeight = 500;
constexpr float kFigureFeetBelowCentre = 60;
// Added to the main enemy's picture id to name its fight skeleton; drawFigure also uses the sum as
// the node's tag.
constexpr int64_t kFigureBase = 120000;
constexpr float kTextWidth = 550;
constexpr eng::Color3B kRankColor{255, 212, 71};
constexpr eng::Color3B kFinishColor{231, 220, 240};
const char* const kFont = "ui/fonts/WRYH.ttf";

// Gives null for a null holder, for a holder without the spine child and for a child that is no
// skeleton, so callers have to test the result.
eng::SkeletonNode* spineOf(eng::Node* holder) {
    return holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName(kSpineChildName)) : nullptr;
}

// Animations are named by number, so 14 plays the one called "14" on track 0. A holder without a
// skeleton is skipped silently.
void play(eng::Node* holder, int64_t animation, bool loop) {
    if (eng::SkeletonNode* s = spineOf(holder)) s->setAnimation(0, std::to_string(animation), loop);
}

// cyl_ is the model: it holds the stage, the floor to fight next (current) and the floor in front
// (selected), and the draw methods derive the screen from it. Code that changes cyl_ outside an
// animation should follow with redraw(). Animations change it first and let the nodes catch up,
// with one of the three flags behind busy() raised meanwhile.
class tower final : public Panel {
public:
    tower(PanelContext& ctx, TowerHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        main_ = bind<eng::Widget>("pnlMain");
        bg_ = bind<eng::Widget>("bg");
        group_ = bind("nodeCylinderGroup");
        cylinder_ = bind("nodeCylinder");
        chambers_ = bind("nodeChambers");
        emblem_ = bind("nodeEmblem");
        shot_ = bind("nodeShot");
        title_ = bind<eng::Text>("lblTitle");
        bullet_ = bind<eng::Text>("lblBullet");
        timeBlock_ = bind("nodeTime");
        time_ = bind<eng::Text>("lblTime");
        bottom_ = bind<eng::Widget>("pnlBottom");
        power_ = bind<eng::Text>("lblPower");
        figure_ = bind<eng::Widget>("imgFigure");
        finish_ = bind("pnlFinish");
        finishLabel_ = bind<eng::Text>("lblFinish");
        up_ = bind<eng::Widget>("btnUp");
        down_ = bind<eng::Widget>("btnDown");
        backCur_ = bind<eng::Widget>("btnBackCur");
        battle_ = bind<eng::Widget>("btnBattle");
        video_ = bind<eng::Widget>("btnVideo");
        for (int i = 0; i < 6; ++i) {
            // Layout names count from 1 and the arrays from 0: chamber_[0] is nodeChamber1.
            // tapChamber, drawChamber and cyl_ use the 1-based number.
            chamber_[i] = bind(fmt::format("nodeChamber{}", i + 1));
            ring_[i] = bind(fmt::format("imgRing{}", i + 1));
            num_[i] = bind(fmt::format("nodeNum{}", i + 1));
            auto* hit = bind<eng::Widget>(fmt::format("imgBulletBg{}", i + 1));
            // A hit area that is not a Layout leaves this null: the chamber can still be tapped,
            // but drawChamber does not change its background.
            bulletBg_[i] = dynamic_cast<eng::Layout*>(hit);
            if (hit)
                cellTouch(
                    hit, [this, i](eng::Widget&) { tapChamber(i + 1); }, {}, ctx().touchEnv());
        }
        buildCells();
        onTap(
            "btnClose",
            [this] {
                ctx().otherHandler.call(keys::city_main_checkGuideLine);
                closeTower();
            },
            TouchParams{.effect = "500104"});
        onTap("btnHelp", [this] {
            ctx().panels->open("commonHelp", Value::record({{"mode", Value(kHelpMode)}}));
        });
        onTap("btnBuy", [this] { openPurchase(); });
        onTap("btnFirst", [this] { route("towerFirstBloodRank"); });
        onTap("btnRank", [this] { route("towerRank"); });
        onTap(video_, [this] { route("towerVideoList"); });
        onTap(up_, [this] { rotate(1); });
        onTap(down_, [this] { rotate(-1); });
        // The steps are worked out at the tap, from the floor then in front. When that is already
        // the current floor the result is 0, which rotate() ignores.
        onTap(backCur_, [this] { rotate(cyl_.backToCurrentSteps()); });
        // The tutorial tip ends on the tap itself, even if fight() then refuses or leads to the
        // purchase.
        onTap(battle_, [this] {
            if (hooks_->scenes) hooks_->scenes->closeGuideTips();
            fight();
        });
        // Move events keep coming during one drag, and the distance is measured from its start. A
        // drag from x 200 to 310 gives 110 and turns one chamber; further events are dropped while
        // that turn runs, and if the finger still moves past the threshold afterwards, the next
        // turn starts.
        if (bg_)
            touch(
                bg_,
                [this](eng::Widget& sender, eng::TouchEventType type, bool) {
                    if (type != eng::TouchEventType::Moved) return;
                    const float dx = sender.getTouchMovePosition().x - sender.getTouchBeganPosition().x;
                    if (dx >= kSwipe) rotate(1);
                    if (dx <= -kSwipe) rotate(-1);
                },
                TouchParams{.effect = "0", .all = true}, ctx().touchEnv());
        // Must run once per panel: adapt() shifts the top nodes relative to where they stand, so a
        // second call would shift them again.
        adapt();
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playBgm(Value("33009"), false);
        // Mode and rank are read and the flags cleared before reset(), which depends on them: it
        // picks the animation by mode_, the completed view prints rank_, and shoot() returns at
        // once if a flag is still up.
        mode_ = params().getInt("mode", kModeNormal);
        rank_ = params().getTable("data").getInt("my_rank", 0);
        rotating_ = shooting_ = changing_ = false;
        reset();
        refreshOnWrite({"tower"}, [this] {
            // A full redraw would put the cylinder and the chambers where the animation has yet to bring
            // them.
            if (busy()) {
                // The counter is left out of the animations, so it can be redrawn at once. The
                // other changes show up with the redraw or drawBottom() at the animation's end.
                drawBullets();
            } else {
                redraw();
            }
        });
        setHandler(keys::tower_close, [this](const Value&) {
            closeTower();
            return Value();
        });
        if (hooks_->guideLines && ctx().rules) {
            const RuleContext& rules = *ctx().rules;
            GuideLines* lines = hooks_->guideLines;
            // Step 6 is asked for from the callback of step 5. The callback holds the guide lines
            // by pointer and the rules by reference, so both have to outlive it.
            lines->checkGuideLine(rules, GUIDE_LINE_TRIGGER_TOWER, 5, whileShown([lines, &rules] {
                                      lines->checkGuideLine(rules, GUIDE_LINE_TRIGGER_TOWER, 6);
                                  }));
        }
    }

    // Leaves through closeTower() like the close button, so the points refresh and the change of
    // music happen on this way out too.
    void onReturn() override {
        closeTower();
        ctx().otherHandler.call(keys::city_main_checkGuideLine);
    }

    // Stops the countdown and the actions this panel starts on its nodes. A node that gets a new
    // runAction elsewhere in the class belongs in these lists as well.
    void onExit() override {
        unschedule("bullets");
        for (eng::Node* n : std::initializer_list<eng::Node*>{cylinder_, bottom_, figure_, title_})
            if (n) n->stopAllActions();
        for (eng::Node* n : num_)
            if (n) n->stopAllActions();
    }

private:
    // The gate for input and for full redraws. Whoever raises one of the flags must lower it on
    // each path out, or the tower stops answering to arrows, swipes and the fight button.
    bool busy() const { return rotating_ || shooting_ || changing_; }

    void route(std::string_view name) {
        if (hooks_->router) hooks_->router->openPnl(name, Value());
    }

    // Reached from the buy button and from fight() when no bullet is left.
    void openPurchase() {
        ctx().panels->open("commonBuyNumber", Value::record({{"mode", Value(kBuyBullet)}}));
    }

    // The points refresh is called while the panel is still open; close() comes last.
    void closeTower() {
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"));
        close();
    }

    // ---- Building -----------------------------------------------------------------------------------------

    void buildCells() {
        for (size_t i = 0; i < rewards_.size(); ++i) {
            eng::Node* slot = bind(fmt::format("nodeReward{}", i + 1));
            eng::LayoutLoad load = createWidget(ctx().layouts, "bagItem");
            // A missing slot or cell layout leaves the array entry null, and drawBottom() skips
            // null entries, so an incomplete layout costs cells but does not stop the panel.
            if (!slot || !load) continue;
            // Puts the middle of the cell on the slot's origin, for a root anchored at its lower
            // left corner: a cell 100 wide and high goes to (-50, -50). Moving the slot then moves
            // the cell by its centre.
            load.root->setPosition(
                {-load.root->getContentSize().width / 2, -load.root->getContentSize().height / 2});
            slot->addChild(load.root);
            rewards_[i] = dynamic_cast<eng::Widget*>(load.root->findChildByName("nodeBagBg"));
            if (rewards_[i])
                cellTouch(
                    rewards_[i], [this, i](eng::Widget& sender) { rewardTip(i, sender); }, {},
                    ctx().touchEnv());
        }
        for (size_t i = 0; i < enemies_.size(); ++i) {
            eng::Node* slot = bind(fmt::format("nodeEnemy{}", i + 1));
            eng::LayoutLoad load = createWidget(ctx().layouts, "headBag01");
            if (!slot || !load) continue;
            load.root->setPosition(
                {-load.root->getContentSize().width / 2, -load.root->getContentSize().height / 2});
            slot->addChild(load.root);
            // The stored node is the whole head, which fillHeroHead fills; the tap goes on the
            // card image inside it, so a head without that image is drawn but gives no tip.
            enemies_[i] = load.root->findChildByName("pnl01_headBag01");
            auto* card = enemies_[i] ? dynamic_cast<eng::Widget*>(enemies_[i]->findChildByName("nodeCardImg"))
                                     : nullptr;
            if (card)
                cellTouch(
                    card, [this, i](eng::Widget& sender) { enemyTip(i, sender); }, {}, ctx().touchEnv());
        }
    }

    // Screens shorter than the design height scale the bottom content and the cylinder by H / 1280.
    void adapt() {
        // An adapt height of zero or less falls back to 1280, which leaves the layout at its
        // designed size.
        const float h = ctx().define.adaptSize.height > 0 ? static_cast<float>(ctx().define.adaptSize.height)
                                                          : kDesignHeight;
        main_->setContentSize({720, h});
        bg_->setContentSize({720, h});
        // Keeps the top nodes at their distance from the upper edge: on a screen 1136 high they
        // move down by 144, on one 1400 high up by 120.
        for (const char* top : {"lblTitle", "btnClose", "btnHelp", "nodeBullet", "btnFirst", "btnRank"})
            if (eng::Node* n = child(top)) n->setPositionY(n->getPositionY() + h - kDesignHeight);
        // Taller screens are not scaled up. A height of 960 gives 0.75, and the bottom panel then
        // takes 375 instead of 500.
        k_ = h >= kDesignHeight ? 1.0f : h / kDesignHeight;
        const float bottom = kBottomHeight * k_;
        bottom_->setScale(k_);
        if (backCur_) {
            backCur_->setScale(k_);
            backCur_->setPositionY(bottom + 52);
        }
        // Centres the cylinder between the bottom panel and a strip of 130 at the top. At 1280
        // this is 500 + (1280 - 500 - 130) / 2 = 825; at 960 it is 375 + 227.5 = 602.5.
        const float groupY = bottom + (h - bottom - 130) / 2;
        if (group_) {
            group_->setScale(k_);
            group_->setPositionY(groupY);
        }
        if (figure_) {
            // The floor's main enemy stands on the emblem, in front of the ring's board; the figure sits at
            // the middle of its 1280-high box.
            figure_->setScale(0.65f * k_);
            // The box is placed by its lower edge, so half its scaled height is taken off to bring
            // its middle, where the feet are, 60 below the cylinder's centre. At full scale that
            // is 825 - (60 + 416) = 349.
            figure_->setPositionY(groupY - (kFigureFeetBelowCentre + 640 * 0.65f) * k_);
        }
        // The resting place that reset() restores and entry() starts below. If adapt() comes to
        // move the panel, this has to stay after the move.
        bottomRest_ = bottom_->getPosition();
    }

    // ---- Opening and redraw -------------------------------------------------------------------------------

    void reset() {
        const int64_t maxFloor = ctx().cfg ? ctx().cfg->indexes().getTowerMaxFloor() : 0;
        cyl_ = TowerCylinder::fromLevel(ctx().data.get("tower").getInt("level", 0), maxFloor);
        if (chambers_) chambers_->setVisible(true);
        if (cylinder_) {
            // The angle is set to zero here because redraw() turns the cylinder only while the
            // tower is not completed.
            cylinder_->stopAllActions();
            cylinder_->setRotation(0);
        }
        for (eng::Node* n : num_)
            if (n) n->setRotation(0);
        // Has to come before redraw(): the screen must first show the floor just won, so that
        // shoot() can fire its chamber and afterShot() can move on from there.
        if (mode_ == kModeWon) cyl_.stepBack();
        redraw();
        if (bottom_) {
            // An entry or stage change cut short leaves the panel lowered, and MoveBy is relative,
            // so the next animation would end in the wrong place without this.
            bottom_->stopAllActions();
            bottom_->setPosition(bottomRest_);
        }
        figure_->setOpacity(255);
        if (mode_ == kModeWon) {
            shoot();
        } else if (mode_ == kModeNormal) {
            entry();
        }
    }

    void entry() {
        // 720 degrees are two full turns, so the cylinder ends at the angle redraw() gave it.
        if (cylinder_)
            cylinder_->runAction(
                eng::EaseAction::create(eng::EaseType::SineInOut, eng::RotateBy::create(kEntrySeconds, 720)));
        if (bottom_) {
            // Starts 500 below the rest position and moves up by the same 500. The tutorial check
            // waits for the end of that move, when the panel is in place.
            bottom_->setPosition({bottomRest_.x, bottomRest_.y - kBottomDrop});
            bottom_->runAction(eng::Sequence::create(eng::MoveBy::create(kEntrySeconds, {0, kBottomDrop}),
                                                     eng::CallFunc::create(whileShown([this] {
                                                         if (hooks_->guideLines && ctx().rules)
                                                             hooks_->guideLines->checkGuideLine(
                                                                 *ctx().rules,
                                                                 GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 6);
                                                     }))));
        }
        if (figure_) {
            figure_->setOpacity(0);
            figure_->runAction(eng::FadeIn::create(kEntrySeconds));
        }
    }

    void redraw() {
        drawBullets();
        const bool completed = cyl_.completed();
        const auto [stage, selected] = cyl_.inView();
        bg_->setTouchEnabled(!completed);
        drawTitle();
        // The max keeps the chamber number at 1 or more, so a view with no chamber selected still
        // asks for the first one's look. Animation 14 is the golden emblem, 13 the other.
        play(emblem_, golden(stage, std::max<int64_t>(selected, 1)) ? 14 : 13, false);
        // A first pass for the three buttons together; the back button gets its final state
        // further down, so that line has to stay after this loop.
        for (eng::Widget* w : {up_, down_, backCur_})
            if (w) w->setVisible(!completed);
        if (completed) {
            for (eng::Node* c : chamber_)
                if (c) c->setVisible(false);
        } else {
            for (int64_t i = 1; i <= kTowerChambers; ++i) drawChamber(i);
            // One chamber is 60 degrees. With floor 3 in front the cylinder stands at -120, the
            // same angle rotate() reaches in two steps from floor 1.
            if (cylinder_) cylinder_->setRotation(-60.0f * static_cast<float>(cyl_.selected - 1));
            backCur_->setVisible(cyl_.selected != cyl_.current);
            updateArrows();
        }
        drawBottom();
    }

    void drawTitle() {
        const auto [stage, selected] = cyl_.inView();
        title_->setString(towerFloorTitle(ctx().lan("试炼"), stage, selected));
    }

    // Without a configuration no floor counts as golden, so the plain emblem is shown.
    bool golden(int64_t stage, int64_t checkpoint) const {
        return ctx().cfg &&
               isGoldenTurntableByTowerGid(*ctx().cfg, getTowerGidByCheckpoint(stage, checkpoint));
    }

    void drawChamber(int64_t i) {
        eng::Node* c = chamber_[i - 1];
        if (!c) return;
        // Passed floors are gone from the cylinder, and so are chambers past the table's last floor.
        const bool shown = i >= cyl_.current && i <= cyl_.last();
        c->setVisible(shown);
        if (ring_[i - 1]) ring_[i - 1]->setVisible(shown && i == cyl_.selected);
        // The floor to fight next is the lit chamber: where the player stands on the cylinder.
        if (bulletBg_[i - 1])
            bulletBg_[i - 1]->setBackGroundImage(i == cyl_.current ? kChamberLit : kChamber);
        // Undoes the cylinder's own turn so that the number stays upright: -120 there, +120 here.
        // Hidden chambers get it too, because rotate() turns the numbers of hidden chambers along
        // with the rest.
        if (num_[i - 1]) num_[i - 1]->setRotation(60.0f * static_cast<float>(cyl_.selected - 1));
        // Animations 1 to 6 are the plain numbers and 7 to 12 those of the current floor, which
        // loop: chamber 3 plays "3" once, or "9" in a loop when it is the floor to fight.
        if (shown) play(num_[i - 1], i == cyl_.current ? i + 6 : i, i == cyl_.current);
    }

    void updateArrows() {
        for (auto [w, s] : {std::pair{up_, int64_t{1}}, std::pair{down_, int64_t{-1}}}) {
            if (!w) continue;
            const bool can = cyl_.canRotate(s);
            w->setTouchEnabled(can);
            if (ctx().cells) ctx().cells->colors().turnGray(*w, !can);
        }
    }

    // The counter, with its countdown running once a second while the bullets are not full.
    void drawBullets() {
        // Dropping the old timer first keeps a single countdown however often this runs. The call
        // to bullets() in the condition also draws the counter at once, full or not.
        unschedule("bullets");
        if (!bullets().full)
            schedule(
                "bullets", [this](float) { bullets(); }, 1.0f);
    }

    // The golden bullets now, on the counter and the countdown; the timer stops once they are full.
    TowerBullets bullets() {
        // The count is worked out from the stored record and the present time on each call, so
        // fight() and the timer need no counter of their own. Without rules the time is 0.
        const TowerBullets b =
            getTowerBullets(ctx().data.get("tower"), ctx().rules ? ctx().rules->now() : 0.0);
        bullet_->setString(std::to_string(b.count));
        if (timeBlock_) timeBlock_->setVisible(!b.full);
        if (b.full) {
            unschedule("bullets");
        } else if (time_) {
            time_->setString(getLeftTime(b.countdown));
        }
        return b;
    }

    void drawBottom() {
        const bool completed = cyl_.completed();
        if (finish_) finish_->setVisible(completed);
        for (const char* part : {"pnlRewards", "pnlEnemies", "pnlPower"})
            if (eng::Node* n = child(part)) n->setVisible(!completed);
        figure_->setVisible(!completed);
        // Lowered first and raised only at the very end, so both early returns leave the floor
        // unfightable.
        fightable_ = false;
        if (completed) {
            drawFinish();
            setButton(battle_, false);
            return;
        }
        // The stored nodes are expected to be direct children of the loaded root: one parent up is
        // the cell, which is hidden here, and two up is the slot, which is moved below.
        for (eng::Node* r : rewards_)
            if (r) r->getParent()->setVisible(false);
        for (eng::Node* e : enemies_)
            if (e) e->getParent()->setVisible(false);
        const int64_t gid = getTowerGidByCheckpoint(cyl_.stage, cyl_.selected);
        const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_tower_by(gid) : nullptr;
        const auto* group = row && ctx().cfg ? NpcGroupCfg(*ctx().cfg).group(row->Npc) : nullptr;
        // A floor beyond the current one can be turned to and looked at, but it is drawn grey and
        // its buttons are off.
        const bool ahead = cyl_.selected > cyl_.current;
        if (ctx().cells) {
            ctx().cells->colors().turnGray(*bottom_, ahead);
            ctx().cells->colors().turnGray(*figure_, ahead);
        }
        if (!row || !group) {
            // insert() reports true just the first time a floor is added, and drawBottom() runs
            // again after turns and record changes, so this keeps the log to one line per floor.
            if (missingLogged_.insert(gid).second)
                ctx().log.warn(
                    fmt::format("tower: floor {} has no design row or enemy group; nothing to fight", gid));
            power_->setString("");
            figure_->setVisible(false);
            // Clears what the tips read; otherwise they would still describe the floor shown
            // before.
            shown_ = {};
            setButton(battle_, false);
            setButton(video_, !ahead);
            return;
        }
        power_->setString(getPowerShow(row->Power));
        shown_.rewards = row->Reward;
        // Positions are made for the cells that exist: a row with six rewards shows its first
        // four, centred as four.
        const auto rewardXs = towerCellXs(std::min(shown_.rewards.size(), rewards_.size()));
        for (size_t i = 0; i < rewardXs.size(); ++i) {
            if (!rewards_[i] || !ctx().cells) continue;
            eng::Node* slot = rewards_[i]->getParent()->getParent();
            slot->setVisible(true);
            slot->setPositionX(rewardXs[i]);
            rewards_[i]->getParent()->setVisible(true);
            fillBareItemCell(*ctx().cells, rewards_[i],
                             ItemParams{.gift = shown_.rewards[i], .isShowNum = true});
        }
        shown_.enemies = NpcGroupCfg(*ctx().cfg).enemyCards(row->Npc);
        // Empty places in the enemy team are closed up. With enemies at places 1, 3 and 4, filled
        // is 3 and they take the three positions in turn; a skipped place uses up none. The index
        // i remains the team place, which enemyTip() relies on.
        size_t filled = 0;
        for (const auto& e : shown_.enemies) filled += e.has_value();
        const auto enemyXs = towerCellXs(filled);
        size_t at = 0;
        for (size_t i = 0; i < enemies_.size(); ++i) {
            const auto& e = shown_.enemies[i];
            if (!e || !enemies_[i] || !ctx().cells || at >= enemyXs.size()) continue;
            eng::Node* slot = enemies_[i]->getParent()->getParent();
            slot->setPositionX(enemyXs[at++]);
            enemies_[i]->getParent()->setVisible(true);
            fillHeroHead(*ctx().cells, enemies_[i],
                         HeadParams{.gid = e->heroId, .numLevel = e->level, .isShowLevel = true});
        }
        drawFigure(row->Npc);
        fightable_ = !ahead;
        setButton(battle_, !ahead);
        setButton(video_, !ahead);
    }

    void setButton(eng::Widget* w, bool on) {
        if (!w) return;
        w->setTouchEnabled(on);
        // Just the fight button turns grey when off; the video button keeps its colours and merely
        // stops taking touches.
        if (w == battle_ && ctx().cells) ctx().cells->colors().turnGray(*w, !on);
    }

    // The skeleton is made only when the main enemy differs from the one standing.
    void drawFigure(int64_t npcGroup) {
        if (!figure_ || !ctx().rules || !ctx().skeletons) return;
        const auto pic = getMainHeroPicIdByNpcGroupId(*ctx().rules, npcGroup);
        const int64_t id = pic ? *pic + kFigureBase : 0;
        // The tag tells which enemy stands there. The same enemy is left alone, so its animation
        // runs on through redraws; a different one is removed before the test for a picture, so a
        // floor without one shows no figure.
        if (eng::Node* old = figure_->getChildByName("figure")) {
            if (old->getTag() == id) return;
            old->removeFromParent();
        }
        if (!pic) return;
        // Picture id 35 gives skeleton 120035, which is also the tag compared at the next draw.
        auto spine =
            createSpineByFormat(*ctx().skeletons, fmt::format("spine:fight.{}:1002:1", id), ctx().log);
        if (!spine) return;
        // The middle of the 720 by 1280 box, which adapt() counts on when it places the figure.
        spine->setPosition({360, 640});
        spine->setTag(static_cast<int>(id));
        figure_->addChild(spine, 0, "figure");
    }

    // "恭喜！您是 第{1}位 ..." in three runs, the first run of digits highlighted. A rank of -1 (beyond
    // the fiftieth) is no place, so that text leaves the place out; no rank known reads 0.
    void drawFinish() {
        if (!finish_) return;
        // redraw() can run more than once on the completed view, so the earlier text is taken away
        // before a new one is added.
        if (eng::Node* old = finish_->getChildByName("richFinish")) old->removeFromParent();
        const std::string text =
            rank_ < 0 ? ctx().lan("恭喜！您已通关无尽试炼。")
                      : ctx().text.lan("恭喜！您是 第{1}位 通关无尽试炼的玩家。", {Value(rank_)});
        // Splits around the first digits: for place 12 the runs are the text before "12", "12"
        // itself and the rest. Searching by bytes works in UTF-8, since no byte of a Chinese
        // character equals an ASCII digit. Without digits both marks go to the end and the whole
        // text is the first run; digits at the very end run to the end of the text.
        size_t from = text.find_first_of("0123456789");
        size_t to = from == std::string::npos ? from : text.find_first_not_of("0123456789", from);
        if (from == std::string::npos) from = to = text.size();
        if (to == std::string::npos) to = text.size();
        auto rich = eng::RichText::create(ctx().ui);
        rich->ignoreContentAdaptWithSize(false);
        rich->setContentSize({kTextWidth, 0});
        const std::array<std::pair<std::string, eng::Color3B>, 3> runs = {
            std::pair{text.substr(0, from), kFinishColor},
            std::pair{text.substr(from, to - from), kRankColor}, std::pair{text.substr(to), kFinishColor}};
        int tag = 1;
        for (const auto& [run, color] : runs)
            if (!run.empty())
                rich->pushBackElement(eng::RichElement::makeText(tag++, color, 255, run, kFont, 30));
        rich->setAnchorPoint({0.5f, 0.5f});
        // The layout's label serves as a place holder: the rich text takes its position and the
        // label is hidden.
        if (finishLabel_) {
            rich->setPosition(finishLabel_->getPosition());
            finishLabel_->setVisible(false);
        }
        finish_->addChild(rich, 1, "richFinish");
    }

    // ---- Controls -----------------------------------------------------------------------------------------

    void tapChamber(int64_t i) {
        if (busy() || cyl_.completed()) return;
        // A tap fights when the chamber is both in front and the current floor. Tapping another
        // chamber does nothing; it does not turn the cylinder.
        if (i == cyl_.selected && i == cyl_.current) fight();
    }

    void fight() {
        // fightable_ is what the last drawBottom() found: a design row, an enemy group and a floor
        // not ahead of the current one.
        if (busy() || cyl_.completed() || !fightable_) return;
        // Counts afresh instead of trusting the text on screen, which may be up to a second old.
        if (bullets().count >= 1) {
            const int64_t target = getTowerGidByCheckpoint(cyl_.stage, cyl_.selected);
            ctx().panels->open("battleTeamSet",
                               Value::record({{"teamType", Value(int64_t{num(TeamType::TeamTypeTower)})},
                                              {"target_uid", Value(target)}}));
        } else {
            openPurchase();
        }
    }

    void rewardTip(size_t i, eng::Widget& sender) {
        // There may be fewer rewards than cells, and after a floor without a design row there are
        // none, so the index is tested against what is shown now.
        if (i < shown_.rewards.size()) tip(shown_.rewards[i], sender);
    }
    void enemyTip(size_t i, eng::Widget& sender) {
        if (i < shown_.enemies.size() && shown_.enemies[i]) tip(shown_.enemies[i]->tip(), sender);
    }
    void tip(const Gift& gift, eng::Widget& sender) {
        if (!ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view p, PanelParams params) { ctx().panels->open(p, std::move(params)); },
            GiftTipParams{.gift = gift, .node = &sender, .nodeSize = {}, .pos = {}});
    }

    // ---- Animations ---------------------------------------------------------------------------------------

    // Turns by s chambers over 0.2 s; `midStep` runs halfway (the shot moves the current floor on there).
    void rotate(int64_t s, std::function<void()> midStep = {}) {
        // The missing cylinder is refused here because its action is what lowers rotating_ again;
        // without one the panel would stay busy.
        if (busy() || s == 0 || !cyl_.canRotate(s) || !cylinder_) return;
        rotating_ = true;
        // The model turns at once and the nodes follow. Title, arrows and bottom panel wait for
        // the end of the turn.
        cyl_.selected = cyl_.turned(s);
        for (eng::Node* r : ring_)
            if (r) r->setVisible(false);
        const float deg = 60.0f * static_cast<float>(s);
        cylinder_->runAction(eng::Sequence::create(eng::RotateBy::create(kTurnSeconds, -deg),
                                                   eng::CallFunc::create(whileShown([this] {
                                                       backCur_->setVisible(cyl_.selected != cyl_.current);
                                                       rotating_ = false;
                                                       updateArrows();
                                                       drawTitle();
                                                       drawBottom();
                                                   }))));
        // A second action beside the turn, due at 0.1 of the 0.2 seconds. After a win it moves
        // cyl_.current on, so the callbacks at the end already compare with the new floor: the one
        // just won is hidden and the next gets its looping number.
        if (midStep)
            cylinder_->runAction(eng::Sequence::create(
                eng::Delay::create(kTurnSeconds / 2), eng::CallFunc::create(whileShown(std::move(midStep)))));
        for (int64_t i = 1; i <= kTowerChambers; ++i) {
            eng::Node* n = num_[i - 1];
            if (!n) continue;
            // The numbers turn against the cylinder at the same speed, so they stay upright all
            // the way. For one step the cylinder does -60 and the number +60.
            n->runAction(eng::Sequence::create(
                eng::RotateBy::create(kTurnSeconds, deg), eng::CallFunc::create(whileShown([this, i] {
                    if (ring_[i - 1]) ring_[i - 1]->setVisible(i == cyl_.selected);
                    if (i >= cyl_.current)
                        play(num_[i - 1], i == cyl_.current ? i + 6 : i, i == cyl_.current);
                    if (chamber_[i - 1]) chamber_[i - 1]->setVisible(i >= cyl_.current && i <= cyl_.last());
                }))));
        }
    }

    void shoot() {
        if (busy()) return;
        eng::SkeletonNode* effect = spineOf(shot_);
        shooting_ = true;
        if (chamber_[cyl_.selected - 1]) chamber_[cyl_.selected - 1]->setVisible(false);
        if (chambers_) chambers_->setVisible(true);
        if (shot_) shot_->setVisible(true);
        // Without the effect's skeleton nothing would report the end of the shot, so the advance
        // is made directly.
        if (!effect) {
            shooting_ = false;
            afterShot();
            return;
        }
        // The skeleton's own events time the zoom. Both sizes build on k_, so at a scale of 0.75
        // the cylinder grows to 0.825 and returns to 0.75.
        effect->setEventListener([this](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
            if (!group_ || !e.data) return;
            if (e.data->name == "fangda") group_->setScale(1.1f * k_);
            if (e.data->name == "suoxiao") group_->setScale(k_);
        });
        effect->setCompleteListener(whileShown([this](eng::SkeletonNode& s, int, const std::string&) {
            // The skeleton stays in the layout after the shot, so its listeners are taken off to
            // keep a later playback from advancing the floor again.
            s.setCompleteListener(nullptr);
            s.setEventListener(nullptr);
            if (shot_) shot_->setVisible(false);
            // Must be lowered before afterShot(), since rotate() refuses to turn while busy() is
            // true.
            shooting_ = false;
            afterShot();
        }));
        // Started after both listeners are set, so that no event is missed. The sixth chamber has
        // its own animation.
        effect->setAnimation(0, cyl_.selected == kTowerChambers ? "19" : "20", false);
    }

    void afterShot() {
        if (mode_ != kModeWon) return;
        // The top floor is tested first because it may itself be a sixth chamber, which would
        // otherwise start a change to a stage that does not exist. Going one stage past the
        // highest leads to the completed view.
        if (cyl_.stage == cyl_.highestStage && cyl_.current == cyl_.highestCheckpoint) {
            cyl_.stage += 1;
            cyl_.current = cyl_.selected = 1;
            redraw();
        } else if (cyl_.current == kTowerChambers) {
            stageChange();
        } else {
            // current moves on halfway through the turn and not before it, so rotate() starts from
            // the floor just won.
            rotate(1, [this] { cyl_.current += 1; });
        }
    }

    void stageChange() {
        // The old stage's look has to be read before cyl_ moves on; the pair decides which emblem
        // animation plays.
        const bool from = golden(cyl_.stage, kTowerChambers);
        cyl_.stage += 1;
        cyl_.current = cyl_.selected = 1;
        const bool to = golden(cyl_.stage, 1);
        if (cylinder_) cylinder_->setRotation(0);
        if (chambers_) chambers_->setVisible(false);
        changing_ = true;
        // 15 is for two stages of the same look, 16 leads into a golden one and 17 out of it.
        int64_t animation = 15;
        if (const auto t = towerTransition(from, to)) {
            if (*t == TowerTransition::SilverToGolden) animation = 16;
            if (*t == TowerTransition::GoldenToSilver) animation = 17;
        }
        eng::SkeletonNode* emblem = spineOf(emblem_);
        // The emblem's animation sets the pace for the rest. With 1.2 seconds the title, bottom
        // panel and figure leave in 0.6 and come back in 0.6; without a skeleton or that animation
        // T is 0.
        const float T = emblem ? emblem->getAnimationDuration(std::to_string(animation)).value_or(0) : 0;
        if (title_) {
            title_->setOpacity(255);
            // The new floor's contents are filled in at T / 2, when the title and the figure are
            // faded out and the bottom panel is at its lowest, so the swap is not seen.
            title_->runAction(eng::Sequence::create(
                eng::FadeOut::create(T / 2), eng::CallFunc::create(whileShown([this] {
                    drawBottom();
                    if (title_) title_->setString(towerFloorTitle(ctx().lan("试炼"), cyl_.stage, 1));
                })),
                eng::FadeIn::create(T / 2)));
        }
        // The two moves cancel out, so the panel ends where it began and bottomRest_ stays valid.
        if (bottom_)
            bottom_->runAction(eng::Sequence::create(eng::MoveBy::create(T / 2, {0, -kBottomDrop}),
                                                     eng::MoveBy::create(T / 2, {0, kBottomDrop})));
        if (figure_) {
            figure_->setOpacity(255);
            figure_->runAction(
                eng::Sequence::create(eng::FadeOut::create(T / 2), eng::FadeIn::create(T / 2)));
        }
        // The full redraw also picks up record changes that came in during the animation, when
        // only the counter was updated.
        auto done = whileShown([this, to] {
            if (chambers_) chambers_->setVisible(true);
            play(emblem_, to ? 14 : 13, false);
            redraw();
            changing_ = false;
        });
        // With no emblem there is no completion to wait for, and changing_ would stay up and block
        // the controls.
        if (!emblem) return done();
        emblem->setCompleteListener([done](eng::SkeletonNode& s, int, const std::string&) {
            s.setCompleteListener(nullptr);
            done();
        });
        emblem->setAnimation(0, std::to_string(animation), false);
    }

    // Used without a null test throughout the class; registerTowerPanels() puts an empty set in
    // place of a null one. The pointers inside may be null and are tested.
    TowerHooksPtr hooks_;
    eng::Widget* main_ = nullptr;
    eng::Widget* bg_ = nullptr;
    eng::Node* group_ = nullptr;
    eng::Node* cylinder_ = nullptr;
    eng::Node* chambers_ = nullptr;
    eng::Node* emblem_ = nullptr;
    eng::Node* shot_ = nullptr;
    eng::Text* title_ = nullptr;
    eng::Text* bullet_ = nullptr;
    eng::Node* timeBlock_ = nullptr;
    eng::Text* time_ = nullptr;
    eng::Widget* bottom_ = nullptr;
    eng::Text* power_ = nullptr;
    eng::Widget* figure_ = nullptr;
    eng::Node* finish_ = nullptr;
    eng::Text* finishLabel_ = nullptr;
    eng::Widget* up_ = nullptr;
    eng::Widget* down_ = nullptr;
    eng::Widget* backCur_ = nullptr;
    eng::Widget* battle_ = nullptr;
    eng::Widget* video_ = nullptr;
    std::array<eng::Node*, 6> chamber_{};
    std::array<eng::Node*, 6> ring_{};
    std::array<eng::Layout*, 6> bulletBg_{};
    std::array<eng::Node*, 6> num_{};
    // The inner nodes that get filled, not the slots; an entry is null if its slot or layout was
    // missing.
    std::array<eng::Widget*, 4> rewards_{};
    std::array<eng::Node*, 5> enemies_{};
    // What the cells now show, kept for the tips: an index here is the index of the tapped cell.
    struct Shown {
        GiftList rewards;
        std::array<std::optional<EnemyCard>, 5> enemies{};
    } shown_;
    std::set<int64_t> missingLogged_;
    // Position of the bottom panel when no animation moves it, taken in adapt().
    eng::Vec2 bottomRest_{};
    // Scale for short screens, at most 1; later scale changes of the cylinder group have to
    // multiply by it.
    float k_ = 1;
    TowerCylinder cyl_;
    int64_t mode_ = kModeNormal;
    int64_t rank_ = 0;
    bool rotating_ = false;
    bool shooting_ = false;
    bool changing_ = false;
    bool fightable_ = false;
};

}  // namespace

void registerTower(PanelFactory& panels, TowerHooksPtr hooks) {
    // The hooks are captured by shared pointer, so the towers made here share one set and it lives
    // as long as the factory entry.
    panels.add("tower", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<tower>(ctx, hooks);
    });
}

void registerTowerPanels(PanelFactory& panels, TowerHooksPtr hooks) {
    // registerTower() and registerTowerRank01() get the same set, with null pointers inside if the
    // caller gave none.
    if (!hooks) hooks = std::make_shared<TowerHooks>();
    registerTower(panels, hooks);
    registerTowerRank01(panels, hooks);
}

void registerTowerFeature(FeatureRegistry& registry) {
    registerTowerEntries(registry);
    auto hooks = std::make_shared<TowerHooks>();
    // The hooks keep plain pointers into the services, which therefore have to outlive the panels.
    // Without services the pointers stay null.
    if (const FeatureServices* s = registry.services) {
        const SceneHost& scenes = *s->offers.find<SceneHost>();
        hooks->guideLines = &scenes.guideLines();
        hooks->router = &s->router;
        hooks->scenes = &scenes;
    }
    registerTowerPanels(registry.panels, std::move(hooks));
}

}  // namespace zq
