// battleVictory: the result of a won fight, {battleType, resultData, report}. A banner plays, then the
// content fades in by battle type: the reward list, the arena points and rank, or a boss fight's damage
// tiers with their bar, chest and the equipment rewards popping in tier by tier. Until the content is in
// view nothing closes it; then a tap outside the controls closes as a plain close (execType 1), the
// next-stage button, the confirm button and the back key with what the screen decided (2 while the
// next-stage button is offered). A stage fight (battleType BattleTypeBlock) hands the record
// {lastVictoryBlockNodeId, execType} on to the campaign map; at the rating node the rating popup follows.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/BattleReport.h"
#include "game/battle/StageFight.h"
#include "game/battle/VictoryRules.h"
#include "game/core/AppUserDefault.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/Gift.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/popups/RewardGrid.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/GiftOps.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

// Runs the victory screen as a chain of timed steps: onEnter reads the parameters and fills every
// widget while the banner plays, then raiseBanner, fadeContentIn and contentInView follow one
// another by listener and timer. Only contentInView builds the reward list and sets canClose_, the
// flag that every way of closing passes through in tryClose. For boss fights it also starts a
// second chain, in which tick fills the damage bar step by step and popIn and afterPopIn bring in
// the equipment and scroll the list. The chains share showList_, tiers_, steps_ and playingTiers_,
// which refreshUI resets before each fill.
constexpr const char* kVictoryRefreshHook = "battleVictory_refresh";
// Key under which startTiers schedules tick and stopLabelTimer removes it; both must use the same
// one.
constexpr const char* kLabelTimer = "battleVictory_hurt";
constexpr float kRiseSeconds = 0.5f;
constexpr float kFadeSeconds = 0.5f;
// One scroll step of the list in afterPopIn. It has to equal the cellHeight given to the grid in
// reveal, or the list would stop between two rows.
constexpr float kRewardRowHeight = 120;
constexpr float kRowScrollSeconds = 0.15f;
constexpr float kTopHurtInset = 10;
constexpr eng::Color4B kGain{30, 157, 33, 255};
constexpr eng::Color4B kLoss{197, 42, 42, 255};

enum class Group { Arena, Boss, Rewards };

// The battle type is cast from a plain integer parameter, so a number without a case of its own
// also lands in Rewards and gets the ordinary reward list.
Group groupOf(BattleType t) {
    switch (t) {
        case BattleType::BattleTypeArena:
            return Group::Arena;
        case BattleType::BattleTypeUnionBoss:
        case BattleType::BattleTypeForceBoss:
        case BattleType::BattleTypeUnionBossVideo:
        case BattleType::BattleTypeForceBossVideo:
            return Group::Boss;
        default:
            return Group::Rewards;
    }
}

// Chooses which reward table fillBoss reads; the force boss types get the other one.
bool isUnionBoss(BattleType t) {
    return t == BattleType::BattleTypeUnionBoss || t == BattleType::BattleTypeUnionBossVideo;
}

// The reward slot of a tag: the row's child "item<column>" that carries it.
eng::Node* findSlot(eng::Node* node, int tag, const std::string& name) {
    // Depth-first search that returns the first node matching both name and tag. A null root or no
    // match gives null, which popIn checks.
    if (!node) return nullptr;
    if (node->getName() == name && node->getTag() == tag) return node;
    for (const eng::NodePtr& child : node->getChildren())
        if (eng::Node* found = findSlot(child.get(), tag, name)) return found;
    return nullptr;
}

class battleVictory final : public Panel {
public:
    // The playback may be null; each use of pb_ tests it before reaching into it.
    battleVictory(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}

    void init() override {
        // Shrinks the whole panel on areas lower than the 1280 design height: a usable height of
        // 1152 gives a scale of 0.9. Taller areas and a height of zero keep the scale as it is.
        const double usable = ctx().define.adaptSize.height;
        if (eng::Node* main = bind("pnlMain1"); main && usable > 0 && usable < 1280)
            main->setScale(static_cast<float>(usable / 1280.0));
        banner_ = bind("spineEffect");
        content_ = bind("pnlContent");
        shadow_ = bind<eng::Widget>("shadow");
        btnNext_ = bind<eng::Widget>("btnNextBlock");
        btnConfirm_ = bind<eng::Widget>("btnConfirm");
        btnReport_ = bind<eng::Widget>("btnReport");
        clickTips_ = bind("lblClickTips");
        pnlOther_ = bind<eng::Widget>("pnlOther");
        imgBg_ = bind<eng::Widget>("imgBg");
        tableHost_ = bind("pnlTableView");
        pnlArena_ = bind("pnlArena");
        arenaInfo_ = bind("pnlArenaInfo100");
        topHurt_ = bind("pnlTopHurt");
        bar_ = bind<eng::LoadingBar>("barHurt2");
        lblHurt_ = bind<eng::Text>("lblHurt");
        lblHurtLevel_ = bind<eng::Text>("lblHurtLevel");
        imgChest_ = bind<eng::Widget>("imgChest");
        bottomHurt_ = bind<eng::Text>("lblBottomHurt");
        arrowUp_ = bind("imgArrowUp");
        arrowDown_ = bind("imgArrowDown");
        userInfo_ = bind("pnlUserInfo");
        // While the boss tiers are playing, the first tap only jumps to their final state, and it
        // takes another tap to close. That closing tap overwrites the decided state with 1, so it
        // never asks for the next stage.
        onTap(shadow_, [this] {
            if (playingTiers_) return finishTiers();
            numBtnState_ = 1;
            endGuideStep();
            tryClose();
        });
        // Leaves numBtnState_ alone, so the close carries the value contentInView stored there.
        auto closeAsDecided = [this] {
            endGuideStep();
            tryClose();
        };
        onTap(btnNext_, closeAsDecided);
        onTap(btnConfirm_, closeAsDecided);
        onTap(btnReport_, [this] { openStatics(); });
        // The damage bar and the bottom shield get handlers that do nothing, so a tap on them
        // counts as a tap on a control and not as a closing tap.
        onTap("pnlTopHurt", [] {});
        onTap("pnlBottomShield", [] {});
        // Without rules there is no grid at all, which is why later code tests grid_ before using
        // it.
        if (ctx().rules)
            grid_ =
                std::make_unique<RewardGrid>(ctx(), *ctx().rules, [this](const Gift& gift, eng::Node& at) {
                    // The callback runs at tap time, long after init, so rules and panels are
                    // tested again here.
                    if (!ctx().rules) return;
                    showCommonInfoTipsByGift(
                        *ctx().rules,
                        [this](std::string_view panel, PanelParams p) {
                            if (ctx().panels) ctx().panels->open(panel, std::move(p));
                        },
                        GiftTipParams{.gift = gift, .node = &at, .nodeSize = {}, .pos = {}});
                });
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("33002"));
        if (pb_ && pb_->exits) pb_->exits->leaveBattle();
        canClose_ = false;
        type_ = static_cast<BattleType>(params().getInt("battleType"));
        resultData_ = params().getTable("resultData");
        // Keeps resultData_ a table from here on, so the getInt and getTable calls below always
        // have one to read from.
        if (!resultData_.isTable()) resultData_ = Value::newTable();
        // Fetched on entry and kept, because tryClose and openStatics need it later.
        if (pb_ && pb_->mgr) closeStep_ = pb_->mgr->closeCallback();
        // The report is kept in two forms: the parsed one feeds the arena and boss fills, the raw
        // one is passed on unchanged by openStatics.
        rawReport_ = params().get("report");
        report_ = readBattleReport(rawReport_, ctx().log);
        numBtnState_ = 0;
        // Fills the widgets before startBanner hides the content, so the fade later shows finished
        // texts. The type and the report must already be set, since the fill reads both.
        refreshUI();
        startBanner();
        setHandler(kVictoryRefreshHook, [this](const Value& args) {
            // A table replaces the whole result and is not merged into the old one; any other
            // argument just fills again from the present data.
            if (args.isTable()) resultData_ = args;
            refreshUI();
            return Value();
        });
    }

    void onReturn() override { tryClose(); }
    void onExit() override {
        // Once the panel has left, a late tap or back key must not run the close steps, and tick
        // must not go on.
        canClose_ = false;
        stopLabelTimer();
    }

private:
    // ---- Opening ------------------------------------------------------------------------------------------
    void startBanner() {
        // Actions left from an earlier run would otherwise keep moving the banner or changing the
        // content's opacity during this one.
        for (eng::Node* n : {banner_, content_})
            if (n) n->stopAllActions();
        if (content_) content_->setVisible(false);
        auto* spine =
            banner_ ? dynamic_cast<eng::SkeletonNode*>(banner_->getChildByName("nodeSpine")) : nullptr;
        // raiseBanner moves by a relative 320, so the start must be reset on every entry: the
        // banner goes from 640 to 960.
        if (banner_) banner_->setPosition({360, 640});
        // The content follows the banner's first animation; without one to wait for it follows at once.
        if (!spine || !spine->setAnimation(0, "1", false)) {
            if (spine) spine->setCompleteListener(nullptr);
            raiseBanner();
            return;
        }
        spine->setCompleteListener([this](eng::SkeletonNode& n, int track, const std::string& animation) {
            // Only the end of animation "1" on track 0 moves the screen on.
            if (track != 0 || animation != "1") return;
            n.setCompleteListener(nullptr);
            raiseBanner();
        });
    }

    // Switches the banner to its looping animation while it rises. The next step hangs on the
    // panel's timer and not on the move action, so the content still appears when the layout has
    // no banner.
    void raiseBanner() {
        if (banner_) {
            if (auto* spine = dynamic_cast<eng::SkeletonNode*>(banner_->getChildByName("nodeSpine")))
                spine->setAnimation(0, "2", true);
            banner_->runAction(eng::MoveBy::create(kRiseSeconds, {0, 320}));
        }
        after(kRiseSeconds, [this] { fadeContentIn(); });
    }

    void fadeContentIn() {
        if (content_) {
            content_->setVisible(true);
            content_->setOpacity(0);
            // Lets the children take part in the fade; otherwise only the container's own opacity
            // would change.
            content_->setCascadeOpacityEnabled(true);
            content_->runAction(eng::FadeTo::create(kFadeSeconds, 255));
        }
        // Touch stays off for the half second of the fade, in addition to canClose_ still being
        // false. contentInView turns it on again.
        for (eng::Widget* w : {btnConfirm_, shadow_, btnNext_})
            if (w) w->setTouchEnabled(false);
        for (eng::Node* n :
             {static_cast<eng::Node*>(btnConfirm_), static_cast<eng::Node*>(btnNext_), clickTips_})
            if (n) n->setVisible(false);
        after(kFadeSeconds, [this] { contentInView(); });
    }

    // Runs one second after the banner starts to rise, 0.5 for the rise and 0.5 for the fade. Full
    // opacity is set outright, so the result does not depend on the last frame of the fade.
    void contentInView() {
        if (content_) content_->setOpacity(255);
        reveal();
        canClose_ = true;
        for (eng::Widget* w : {shadow_, btnConfirm_, btnNext_})
            if (w) w->setTouchEnabled(true);
        // The rule answers with a reason for refusing; no reason means the next stage is offered.
        // The same answer drives the button and the stored exec type, so the two cannot disagree.
        const bool offered = !nextStageRefusal(type_, nextStageQuery()).has_value();
        if (btnNext_) btnNext_->setVisible(offered);
        if (clickTips_) clickTips_->setVisible(true);
        numBtnState_ = closeExecType(offered);
    }

    // Collects what the next-stage rule may ask. The costlier facts go in as functions, so they
    // are worked out only if the rule calls them, and a service that is absent leaves its function
    // unset.
    NextStageQuery nextStageQuery() {
        NextStageQuery q;
        q.blockNodeId = resultData_.getInt("blockNodeId");
        if (pb_ && pb_->tutorial)
            q.hasNewEndStory = [t = pb_->tutorial](int64_t node) {
                return t->isExistNewStoryByBlockNodeId(node).first;
            };
        OtherHandler& handlers = ctx().otherHandler;
        // The lambda holds the handler table by reference. That holds because the query is a
        // temporary that contentInView uses up within one statement; it must not be stored.
        if (handlers.has(keys::street2_checkGuideLine))
            q.guideApplies = [&handlers] {
                const std::optional<Value> due = handlers.call(keys::street2_checkGuideLine, Value(false));
                // No answer from the hook counts as false, the same as an untrue one.
                return due && due->truthy();
            };
        if (ctx().rules)
            q.blockState = [r = ctx().rules] { return static_cast<int64_t>(getBlockState(*r).state); };
        q.isScoreOff = scoreOff();
        q.showPingfen = showPingfen();
        return q;
    }

    bool scoreOff() { return isScoreOff(ctx().data); }
    // Gives 0 both when there is no store and when the key was never written. It is read afresh
    // for the next-stage rule and again for the rating question in tryClose.
    int64_t showPingfen() {
        return ctx().userDefault ? ctx().userDefault->store().getIntegerForKey(kShowPingfenKey, 0) : 0;
    }

    // ---- Fill ---------------------------------------------------------------------------------------------
    void refreshUI() {
        // Drops what an earlier fill left. The tier animation has to stop too, because its steps
        // refer to positions in the list that is being replaced.
        showList_.clear();
        playingTiers_ = false;
        stopLabelTimer();
        // Everything that depends on the battle type is hidden first, so each branch below only
        // has to show its own parts and nothing stays over from a previous fill.
        for (eng::Node* n :
             {static_cast<eng::Node*>(pnlOther_), topHurt_, static_cast<eng::Node*>(bottomHurt_), pnlArena_,
              static_cast<eng::Node*>(btnConfirm_), static_cast<eng::Node*>(btnReport_), arenaInfo_,
              userInfo_})
            if (n) n->setVisible(false);
        if (btnConfirm_) btnConfirm_->setVisible(true);
        if (btnReport_) btnReport_->setVisible(true);
        group_ = groupOf(type_);
        if (group_ == Group::Arena) {
            if (pnlArena_) pnlArena_->setVisible(true);
            if (arenaInfo_) arenaInfo_->setVisible(true);
            fillArena();
        } else {
            if (pnlOther_) pnlOther_->setVisible(true);
            if (ctx().rules)
                showList_ = sortShowList(*ctx().rules, giftsFromValue(resultData_.getTable("rewards")));
            if (group_ == Group::Boss) fillBoss();
        }
        // Comes after the branches because the sizes depend on how many rewards were put in
        // showList_. An arena fight leaves the list empty and gets the one-row sizes.
        sizeRewardArea();
        if (grid_ && tableHost_) {
            if (eng::Node* old = tableHost_->getChildByName("myTableView")) old->removeFromParent();
        }
    }

    void sizeRewardArea() {
        // True when the rewards need more than one row. The box then grows from 350 to 410, and
        // its centre line moves from 75 to 105, half of the host's 210.
        const bool two = showList_.size() > static_cast<size_t>(kRewardsPerRow);
        if (pnlOther_) pnlOther_->setContentSize({720, two ? 210.f : 150.f});
        if (imgBg_) {
            imgBg_->setContentSize({720, two ? 410.f : 350.f});
            imgBg_->setPositionY(two ? 105.f : 75.f);
        }
        if (tableHost_) tableHost_->setContentSize({660, rewardListHeight(showList_.size())});
        if (topHurt_ && pnlOther_ && imgBg_) {
            // The boss's damage bar and chest stand inside the box, under its top edge, whichever height
            // the rewards gave it.
            const float boxTop = pnlOther_->getPositionY() + imgBg_->getPositionY() +
                                 imgBg_->getContentSize().height * (1 - imgBg_->getAnchorPoint().y);
            // With a box anchored at its middle, one row puts the top edge at 75 + 350 / 2 = 250
            // above pnlOther's position, two rows at 105 + 410 / 2 = 310. The bar's own height and
            // the inset are then taken off.
            topHurt_->setPositionY(boxTop - kTopHurtInset - topHurt_->getContentSize().height);
        }
    }

    // Party 0 is the attacker on the left, party 1 the defender on the right. The points come from
    // the result, the names, levels and pictures from the report, so a missing report still shows
    // points.
    void fillArena() {
        const Value fight = resultData_.getTable("arena_fight");
        const ReportUser* left = partyUser(0);
        const ReportUser* right = partyUser(1);
        fillArenaSide("L", left, left ? left->user_name : std::string(), fight.getInt("atk_point"),
                      fight.getInt("atk_chg_point"));
        // A user id below 10 shows the guard's label whatever name it has, an empty name shows the
        // new player's label, and without a right-hand user the name stays empty.
        std::string rightName;
        if (right)
            rightName = right->user_id < 10        ? ctx().lan("竞技场守卫")
                        : right->user_name.empty() ? ctx().lan("新玩家")
                                                   : right->user_name;
        fillArenaSide("R", right, rightName, fight.getInt("def_point"), fight.getInt("def_chg_point"));
        const Value* user = ctx().data.peek("arena", "arena_user");
        const int64_t rank = user && user->isTable() ? user->getInt("rank") : 0;
        auto* lblRank = bind<eng::Text>("lblRank100");
        auto* lblChg = bind<eng::Text>("lblChgRank100");
        if (lblRank)
            lblRank->setString(fmt::format("{}{}{}", ctx().lan("排名"), ctx().lan(":"), getFormatNum(rank)));
        // Old rank minus new rank, so moving from 120 to 100 shows 20 and a fall to a larger
        // number shows a negative value.
        if (lblChg) lblChg->setString(getFormatNum(resultData_.getInt("atk_rank_b4") - rank));
        // Measured after the new text is set, since the width follows the text. A width of 150
        // puts the arrow at 160 and the change at 190.
        const float width = lblRank ? lblRank->getContentSize().width : 0;
        if (eng::Node* arrow = bind("imgArrow100")) arrow->setPositionX(width + 10);
        if (lblChg) lblChg->setPositionX(width + 40);
    }

    // The side letter is appended to each widget's base name, so "lblName" becomes "lblNameL" or
    // "lblNameR". A null user empties the level and leaves the picture untouched.
    void fillArenaSide(const char* side, const ReportUser* user, const std::string& name, int64_t points,
                       int64_t change) {
        auto text = [this, side](const char* base) {
            return bind<eng::Text>(fmt::format("{}{}", base, side));
        };
        if (ctx().cfg && user)
            setPlayerIconPic(*ctx().cfg, bind<eng::Widget>(fmt::format("imgUserHead{}", side)), user->avatar);
        if (auto* l = text("lblUserLevel")) l->setString(user ? std::to_string(user->usr_level) : "");
        if (auto* l = text("lblName")) l->setString(name);
        if (auto* l = text("lblPoint")) l->setString(getFormatNum(points));
        // Only a gain gets a plus sign and the green colour. A loss brings its own minus sign, as
        // in (-12), and a change of zero shows (0) in the loss colour.
        if (auto* l = text("lblAddPoint")) {
            l->setString(change > 0 ? fmt::format("(+{})", getFormatNum(change))
                                    : fmt::format("({})", getFormatNum(change)));
            l->setTextColor(change > 0 ? kGain : kLoss);
        }
    }

    // The pointer leads into report_ and is good only until report_ is assigned again, so callers
    // use it at once. Null stands for no report, too few parties or a party without users.
    const ReportUser* partyUser(size_t party) const {
        if (!report_ || report_->party.size() <= party || report_->party[party].user.empty()) return nullptr;
        return &report_->party[party].user.front();
    }

    void fillBoss() {
        if (topHurt_) topHurt_->setVisible(true);
        hurt_ = report_ ? fightBossHurt(*report_) : 0;
        // Cleared first, so a target without a reward table leaves no tiers over from another
        // fill. The code below copes with an empty list: the label then reads against a maximum of
        // 0.
        tiers_.clear();
        if (ctx().cfg) {
            const CfgIndexes& idx = ctx().cfg->indexes();
            const int64_t target = resultData_.getInt("target_uid");
            const BossRewardSteps* rows = isUnionBoss(type_) ? idx.getUnionBossRewardTable(target)
                                                             : idx.getForceBossRewardTable(target);
            if (rows) tiers_ = *rows;
        }
        // The end state is worked out up front, so endTiers can jump to it at any moment of the
        // animation.
        progress_ = tierProgress(tiers_, hurt_);
        // The starting picture: empty bar, no damage, first tier. The real figures appear only
        // once startTiers runs.
        if (bar_) bar_->setPercent(0);
        setHurtLabel(0, tiers_.empty() ? 0 : tiers_.front().maxHurt);
        showTier(1);
        const bool fight =
            type_ == BattleType::BattleTypeUnionBoss || type_ == BattleType::BattleTypeForceBoss;
        // The two Video types end here; the damage line, the comparison with the best score and
        // the top player belong to the live fights.
        if (!fight) return;
        if (bottomHurt_) {
            bottomHurt_->setVisible(true);
            bottomHurt_->setString(fmt::format("{}  {}", ctx().lan("本局伤害"), getFormatUnit(hurt_)));
        }
        // Equal damage shows neither arrow, since both comparisons are strict.
        const int64_t best = resultData_.getInt("my_top_score");
        if (arrowUp_) arrowUp_->setVisible(hurt_ > best);
        if (arrowDown_) arrowDown_->setVisible(hurt_ < best);
        const Value top = resultData_.getTable("top_score");
        const Value topUser = top.getTable("user");
        if (!topUser.isTable() || !userInfo_) return;
        userInfo_->setVisible(true);
        const GameUserInfo info = getGameUserInfo(ctx().text, topUser);
        if (ctx().cells)
            if (eng::Node* cell = placeCell(ctx().layouts, bind("nodePlayerHead"), "headBag03", "pnl01_a1"))
                fillPlayerHead(*ctx().cells, cell,
                               PlayerHeadParams{.numLevel = info.usr_lvl, .numPicId = info.avatar});
        if (auto* l = bind<eng::Text>("lblPlayerName"))
            l->setString(fmt::format("{}{}{}", ctx().lan("玩家"), ctx().lan("："),
                                     getOtherUserName(ctx().text, info.name)));
        if (auto* l = bind<eng::Text>("lblBestHurt"))
            l->setString(fmt::format("{}{}{}", ctx().lan("本日最佳伤害"), ctx().lan("："),
                                     getFormatUnit(top.getInt("score"))));
    }

    // ---- Reveal -------------------------------------------------------------------------------------------
    void reveal() {
        if (!grid_ || !tableHost_ || group_ == Group::Arena) return;
        // The grid's own load animation is left off for bosses, because popIn animates their
        // equipment slot by slot.
        const RewardGridStyle style{.width = 660,
                                    .cellHeight = 120,
                                    .columns = kRewardsPerRow,
                                    .centreSingleRow = false,
                                    .loadAnimation = group_ == Group::Rewards};
        grid_->build(*tableHost_, showList_, style, rewardListHeight(showList_.size()));
        // Has to follow build: the steps look up slots in the finished list and switch its touch
        // off.
        if (group_ == Group::Boss) startTiers();
    }

    void startTiers() {
        std::vector<int64_t> categories;
        for (const Gift& g : showList_) categories.push_back(g.category);
        equipFrom_ = firstEquipReward(categories);
        // Counts everything from the first equipment to the end, so it relies on the equipment
        // standing last in the sorted list. With 7 rewards and the first equipment at index 4,
        // there are 3.
        const size_t equips = showList_.size() - equipFrom_;
        steps_ = tierSteps(tiers_, hurt_, equips);
        step_ = 0;
        stepTime_ = 0;
        // Must be set before the early exit on the next line, because finishTiers returns without
        // doing anything while this is false.
        playingTiers_ = true;
        if (equips == 0 || steps_.empty()) return finishTiers();
        if (TableViewWithBar* list = grid_->list()) list->tableView()->setTouchEnabled(false);
        beginStep();
        schedule(kLabelTimer, [this](float dt) { tick(dt); });
    }

    void beginStep() {
        const TierStep& s = steps_[step_];
        showTier(s.tier);
        if (bar_) bar_->setPercent(0);
        stepTime_ = 0;
        // popEquip counts from 0 among the equipment, tags count from 1 over the whole list. With
        // equipFrom_ at 4, the first equipment has tag 5.
        if (s.popEquip) popIn(static_cast<int>(equipFrom_ + *s.popEquip + 1));
    }

    void tick(float dt) {
        if (!playingTiers_ || step_ >= steps_.size()) return;
        stepTime_ += dt;
        const TierStep& s = steps_[step_];
        // A step without duration is complete on its first tick, which also avoids dividing by
        // zero. For a step of 0.5 seconds filling to 60, 0.25 seconds give f = 0.5 and 30 percent.
        const double f = s.duration > 0 ? std::min(1.0, stepTime_ / s.duration) : 1.0;
        const double percent = f * s.fillTo;
        if (bar_) bar_->setPercent(static_cast<float>(percent));
        const int64_t k = s.tier;
        // Tiers are numbered from 1 and stored from 0. A step outside the table moves the bar but
        // leaves the label as it was.
        if (k >= 1 && static_cast<size_t>(k) <= tiers_.size())
            setHurtLabel(tierLabelValue(tiers_, k, percent), tiers_[static_cast<size_t>(k - 1)].maxHurt);
        if (f < 1.0) return;
        // beginStep sets the clock back to zero, so time beyond a step's end is dropped, not
        // carried into the next one.
        if (++step_ < steps_.size()) return beginStep();
        endTiers();
        // More equipment than completed tiers: the last reward never pops in, so nothing else hands the
        // list its taps back.
        const bool lastPops = std::any_of(steps_.begin(), steps_.end(), [this](const TierStep& t) {
            return t.popEquip && equipFrom_ + *t.popEquip + 1 == showList_.size();
        });
        if (!lastPops) setListTouch(true);
    }

    void popIn(int tag) {
        // Turns the running tag into a column from 1 up. If a row held 5 rewards, tag 7 would give
        // 6 % 5 + 1 = 2 and the slot "item2".
        const int column = (tag - 1) % kRewardsPerRow + 1;
        eng::Node* slot = findSlot(tableHost_, tag, "item" + std::to_string(column));
        if (!slot) return;
        slot->stopAllActions();
        slot->setScale(2);
        slot->setCascadeOpacityEnabled(true);
        slot->setOpacity(0);
        // The slot shrinks from double size to 0.8 while it fades in, swings to 1.05 and settles
        // at 1, in 11/24 of a second altogether. afterPopIn runs at the very end, so it may come
        // after the bar animation has already finished.
        slot->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::ScaleTo::create(5.f / 24, 0.8f), eng::FadeTo::create(5.f / 24, 255)}),
             eng::ScaleTo::create(2.f / 24, 1.05f), eng::ScaleTo::create(4.f / 24, 1.f),
             eng::CallFunc::create([this, tag] { afterPopIn(tag); })}));
    }

    // A row's last reward moves the list on to the next row; the list's last reward brings it back to the
    // first row and gives the list its taps again.
    void afterPopIn(int tag) {
        TableViewWithBar* list = grid_ ? grid_->list() : nullptr;
        if (!list || !grid_->config()) return;
        AnimatedTableView* view = list->tableView();
        // Both divisions round up. If a row held 5, then 7 rewards would make 2 rows; tag 5 would
        // be row 1, column 5 and scroll on, while tag 7 would be row 2, column 2 and end the run.
        const int rows = static_cast<int>((showList_.size() + kRewardsPerRow - 1) / kRewardsPerRow);
        const int row = (tag + kRewardsPerRow - 1) / kRewardsPerRow;
        const int column = tag - (row - 1) * kRewardsPerRow;
        const OffsetRange range = getTableViewMinAndMaxOffestY(*grid_->config(), ctx().log);
        if (column == kRewardsPerRow && row < rows) {
            eng::Vec2 o = view->getContentOffset();
            // The clamp keeps the last scroll from running past the end of the content when less
            // than a full row remains.
            o.y = range.clamp(o.y + kRewardRowHeight);
            view->setContentOffsetInDuration(o, kRowScrollSeconds);
        }
        if (static_cast<size_t>(tag) != showList_.size()) return;
        if (rows > 1 && range.min < range.max) {
            view->setContentOffsetInDuration({view->getContentOffset().x, range.min}, kRowScrollSeconds);
            // Waits 0.3 seconds, twice the scroll time, so the list takes touches only when it is
            // back at the first row. The wait runs on the view itself and ends if the view's
            // actions are stopped.
            view->runAction(eng::Sequence::create({eng::Delay::create(2 * kRowScrollSeconds),
                                                   eng::CallFunc::create([this] { setListTouch(true); })}));
            return;
        }
        setListTouch(true);
    }

    void setListTouch(bool on) {
        if (grid_ && grid_->list()) grid_->list()->tableView()->setTouchEnabled(on);
    }

    // The animation's own end: the bar, the tier and the label at their final state. The list keeps its
    // pop-ins and its scroll; it takes taps again after its last reward.
    void endTiers() {
        // Cleared first: from now on a tap on the shadow closes the panel instead of cutting the
        // animation short.
        playingTiers_ = false;
        stopLabelTimer();
        if (bar_) {
            bar_->stopAllActions();
            bar_->setPercent(static_cast<float>(progress_.endPercent));
        }
        showTier(progress_.shownTier);
        setHurtLabel(hurt_, progress_.labelMax);
    }

    // A tap cuts the animation short: everything at its final state at once, the list included.
    void finishTiers() {
        // Also keeps the end state from being applied twice, since endTiers clears the flag.
        if (!playingTiers_ || group_ != Group::Boss) return;
        endTiers();
        if (grid_ && grid_->list()) {
            grid_->list()->tableView()->stopAllActions();
            grid_->list()->tableView()->setTouchEnabled(true);
            grid_->list()->tableView()->reloadDataByLoadMode(TableViewLoadModeReset);
        }
    }

    void showTier(int64_t k) {
        // k is the tier being filled, so the label shows the tiers already completed: k = 3 shows
        // 2 together with the chest of the third tier. A k past the last tier keeps the chest
        // already shown.
        if (lblHurtLevel_) lblHurtLevel_->setString(getFormatNum(std::max<int64_t>(0, k - 1)));
        if (k >= 1 && static_cast<size_t>(k) <= tiers_.size())
            setBossChestPic(imgChest_, tiers_[static_cast<size_t>(k - 1)].picId);
    }

    void setHurtLabel(int64_t value, int64_t max) {
        if (lblHurt_) lblHurt_->setString(fmt::format("{}/{}", getFormatUnit(value), getFormatUnit(max)));
    }

    void stopLabelTimer() { unschedule(kLabelTimer); }

    // ---- Closing ------------------------------------------------------------------------------------------
    void endGuideStep() {
        if (pb_ && pb_->tutorial) pb_->tutorial->closeGuideTips();
    }

    // The single way out for taps and the back key. The flag is cleared before anything else, so a
    // second tap, or a close step that leads back here, cannot report the fight twice.
    void tryClose() {
        if (!canClose_) return;
        canClose_ = false;
        // Zero means the fight had no stage node; the close step then receives an empty optional
        // instead of 0.
        const int64_t node = resultData_.getInt("blockNodeId");
        // A stage fight keeps the campaign's own hook; the other modes run the close step they came with.
        if (type_ == BattleType::BattleTypeBlock)
            stageFightClosed(ctx().otherHandler, stageFightRecord(node, 0, numBtnState_));
        else if (closeStep_)
            closeStep_(CloseInfo{.lastVictoryBlockNodeId = node != 0 ? std::optional(node) : std::nullopt,
                                 .execType = numBtnState_,
                                 .lastDefeatBlockNodeId = std::nullopt});
        const bool rating = asksRating(node, scoreOff(), showPingfen());
        // Kept in a local because it is needed once more after close, when the panel itself should
        // no longer be relied on.
        pnlMgr* panels = ctx().panels;
        if (rating && panels) panels->open("evaluate", PanelParams(Value::newTable()));
        close();
        // The top bars held the fight's gold rise for this: every mode ends its fight with it.
        if (panels) panels->refreshTop();
    }

    void openStatics() {
        // Hands over the close step as well as the data, and leaves canClose_ unchanged, so this
        // screen can still be closed in its usual way.
        if (ctx().panels)
            openBattleStatics(*ctx().panels, rawReport_, type_, resultData_, ctx().otherHandler, closeStep_);
    }

    BattlePlaybackPtr pb_;
    std::unique_ptr<RewardGrid> grid_;
    BattleType type_ = BattleType::BattleTypeBlock;
    // May be empty, and tryClose does not use it for BattleTypeBlock.
    std::function<void(std::optional<CloseInfo>)> closeStep_;
    Group group_ = Group::Rewards;
    Value resultData_;
    Value rawReport_;
    std::optional<BattleReport> report_;
    GiftList showList_;
    bool canClose_ = false;
    // The execType reported on closing: 0 until the content is in view, then the decided value, or
    // 1 after a closing tap on the shadow.
    int64_t numBtnState_ = 0;
    // Boss tiers
    BossRewardSteps tiers_;
    int64_t hurt_ = 0;
    TierProgress progress_;
    std::vector<TierStep> steps_;
    size_t step_ = 0;
    double stepTime_ = 0;
    // Index from 0 of the first equipment in showList_; it equals the list's size when there is
    // none.
    size_t equipFrom_ = 0;
    bool playingTiers_ = false;

    // Pointers looked up once in init and not owned here; the layout's nodes must outlive their
    // use. Any of them may be null, so calls made directly on them stand behind a check.
    eng::Node* banner_ = nullptr;
    eng::Node* content_ = nullptr;
    eng::Widget* shadow_ = nullptr;
    eng::Widget* btnNext_ = nullptr;
    eng::Widget* btnConfirm_ = nullptr;
    eng::Widget* btnReport_ = nullptr;
    eng::Node* clickTips_ = nullptr;
    eng::Widget* pnlOther_ = nullptr;
    eng::Widget* imgBg_ = nullptr;
    eng::Node* tableHost_ = nullptr;
    eng::Node* pnlArena_ = nullptr;
    eng::Node* arenaInfo_ = nullptr;
    eng::Node* topHurt_ = nullptr;
    eng::LoadingBar* bar_ = nullptr;
    eng::Text* lblHurt_ = nullptr;
    eng::Text* lblHurtLevel_ = nullptr;
    eng::Widget* imgChest_ = nullptr;
    eng::Text* bottomHurt_ = nullptr;
    eng::Node* arrowUp_ = nullptr;
    eng::Node* arrowDown_ = nullptr;
    eng::Node* userInfo_ = nullptr;
};

}  // namespace

void registerBattleVictory(PanelFactory& panels, BattlePlaybackPtr playback) {
    // The playback is captured by value as a shared handle, so each panel the factory creates
    // works with the same one.
    panels.add("battleVictory", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battleVictory>(ctx, playback);
    });
}

}  // namespace zq
