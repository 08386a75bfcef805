// battleDefeat: the result of a lost fight, {battleType, resultData, report}. It offers three suggestions
// to get stronger over the heroes who fought (team_heros of the result), shows the arena points and rank
// after an arena fight, and opens the fight's statistics. It closes by the confirm button, the back key or
// a suggestion; a stage fight (battleType BattleTypeBlock) hands the record {lastDefeatBlockNodeId} on to
// the campaign map, other fights and replays close to nobody.

#include <fmt/format.h>

#include <array>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/DefeatRules.h"
#include "game/battle/StageFight.h"
#include "game/campaign/AttackButton.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/Random.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/hero/HeroLevelUp.h"
#include "game/hero/HeroStarUp.h"
#include "game/rules/EquipRules.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

// Passed by pressAttack() to execBlockBottomButtonEvent, which is told by it from which kind of
// screen the press comes.
constexpr int kModeDefeat = 3;
constexpr const char* kRefreshHook = "battleDefeat_refresh";
// Indexed directly by promoteMode, so the order must follow the mode values. Slot 0 is an empty
// filler because the modes that have a text run from 1 to 6.
constexpr std::array<const char*, 7> kPromoteTexts = {"",         "阵容补全", "阵容调整", "头目升级",
                                                      "头目进阶", "高阶装备", "强化装备"};

// The data arrives in onEnter() or through the refresh hook; refresh() turns it into texts and
// into promotes_, and a tap on button i acts on promotes_[i]. Confirm, the back key and the two
// team suggestions end in finish(), while the other suggestions leave through the exits of the
// playback. The playback and the bound nodes may be null, so they are tested before use.
class battleDefeat final : public Panel {
public:
    battleDefeat(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}

    void init() override {
        const double usable = ctx().define.adaptSize.height;
        // Screens lower than 1280 shrink the whole panel in proportion: a usable height of 1120
        // gives a scale of 0.875. Taller screens keep the layout size, and a height of 0 is
        // ignored, since it would scale the panel away.
        if (eng::Node* main = bind("Panel_1"); main && usable > 0 && usable < 1280)
            main->setScale(static_cast<float>(usable / 1280.0));
        armDefeat_ = bind("armDefeat");
        lblConfirm_ = bind<eng::Text>("lblConfirm");
        btnReport_ = bind<eng::Widget>("btnReport");
        pnlOther_ = bind("pnlOther");
        arena_ = bind("pnlArenaInfo100");
        lblPoint_ = bind<eng::Text>("lblPoint100");
        lblRank_ = bind<eng::Text>("lblRank100");
        arrow_ = bind("imgArrow100");
        lblChgRank_ = bind<eng::Text>("lblChgRank100");
        userHead_ = bind("nodeUserHead100");
        // Node names count from 1 and the arrays from 0: index 0 binds btnPromote1 and
        // lblPromote1. The handler keeps only the index, so a tap finds whatever suggestion the
        // latest refresh put there.
        for (size_t i = 0; i < buttons_.size(); ++i) {
            buttons_[i] = bind<eng::Widget>(fmt::format("btnPromote{}", i + 1));
            labels_[i] = bind<eng::Text>(fmt::format("lblPromote{}", i + 1));
            onTap(buttons_[i], [this, i] { promote(i); });
        }
        onTap("btnConfirm", [this] {
            if (pb_ && pb_->tutorial) pb_->tutorial->closeGuideTips();
            finish();
        });
        onTap(btnReport_, [this] { openStatics(); });
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("33003"));
        if (pb_ && pb_->exits) pb_->exits->leaveBattle();
        type_ = static_cast<BattleType>(params().getInt("battleType"));
        resultData_ = params().getTable("resultData");
        // Kept from the moment of entry, so that finish() and the statistics use the step this
        // fight came with.
        if (pb_ && pb_->mgr) closeStep_ = pb_->mgr->closeCallback();
        report_ = params().get("report");
        // Must come after the params are read: the suggestions need resultData_, and the arena
        // block is shown according to type_.
        refresh();
        // The caller may pass a table with either field, both or neither. A field that is absent
        // keeps its present value, and anything but a table just redraws. The button positions are
        // not worked out again here.
        setHandler(kRefreshHook, [this](const Value& args) {
            if (args.isTable()) {
                if (args.has("battleType")) type_ = static_cast<BattleType>(args.getInt("battleType"));
                if (args.has("resultData")) resultData_ = args.getTable("resultData");
            }
            refresh();
            return Value();
        });
        const Value* cur = ctx().data.peek("block", "cur_node");
        // Without a current node the position rule is asked for node 0.
        const int64_t curNode = cur ? cur->asInt() : 0;
        const std::vector<float> xs = promoteButtonXs(curNode);
        for (size_t i = 0; i < buttons_.size() && i < xs.size(); ++i) {
            if (!buttons_[i]) continue;
            buttons_[i]->setPositionX(xs[i]);
            // Early in the campaign the rule parks the third suggestion past the row: it is not shown.
            const eng::Node* row = buttons_[i]->getParent();
            // The limit is strict: in a row 600 wide a button at 599 shows and one at 600 is
            // hidden. A button without a parent stays visible, as there is no width to compare
            // with.
            buttons_[i]->setVisible(!row || xs[i] < row->getContentSize().width);
        }
    }

    void onReturn() override { finish(); }

    const std::vector<Promote>& promotes() const { return promotes_; }

private:
    void refresh() {
        // Hidden first and shown again only for an arena fight, so a refresh that changes the type
        // away from arena leaves no old points on screen.
        if (arena_) arena_->setVisible(false);
        if (armDefeat_)
            if (auto* spine = dynamic_cast<eng::SkeletonNode*>(armDefeat_->getChildByName("nodeSpine")))
                spine->setAnimation(0, "1", false);
        if (lblConfirm_) lblConfirm_->setString(ctx().lan("确认"));
        if (pnlOther_) pnlOther_->setVisible(true);
        if (btnReport_) btnReport_->setVisible(true);
        choose();
        if (type_ == BattleType::BattleTypeArena) showArena();
    }

    // Builds the member list from the result, lets choosePromotes pick from it with the checks
    // below, and writes the texts on the buttons. promotes_ is emptied first, so after an early
    // return the buttons have nothing to act on.
    void choose() {
        promotes_.clear();
        Value team = resultData_.getTable("team_heros");
        if (!team.isTable() || team.len() == 0) return;
        std::vector<DefeatMember> members;
        // The record's rows count from 1. One member is pushed for each row, without skipping,
        // because the loop that writes back finds row i at members[i - 1].
        for (int64_t i = 1; i <= team.len(); ++i) {
            const Value m = team.getTable(i);
            members.push_back({m.getInt("position"), m.getInt("seqno"), m.getInt("owner")});
        }
        liftRosterSeqnos(members);
        // Lifted in the record itself, so that a second refresh finds them lifted.
        for (int64_t i = 1; i <= team.len(); ++i) {
            Value m = team.getTable(i);
            if (m.isTable()) m.set("seqno", Value(members[static_cast<size_t>(i - 1)].seqno));
        }
        if (!ctx().rules) return;
        const RuleContext& rules = *ctx().rules;
        // The lambdas hold a reference to the rules of the context, not a copy. Each takes a
        // hero's seqno and answers whether that kind of improvement is possible now.
        PromoteChecks checks{
            .canLevelUp = [&rules](int64_t s) { return isCanLevelUp_hero(rules, s, true).first; },
            .canStarUp =
                [&rules](int64_t s) {
                    const auto hero = findHero(rules.store, s);
                    // The check is made by gid, which does not tell which hero is asking, so the
                    // hero's own seqno is passed in ignoreList. A seqno with no hero behind it
                    // counts as no.
                    return hero && isCanStarUp_hero(rules, hero->gid(), HeroNeedOptions{.ignoreList = {s}});
                },
            .canAutoEquip = [&rules](int64_t s) { return getIsCanAutoEquip(rules, s).can; },
            .canStrengthenAny =
                [&rules](int64_t s) {
                    const auto hero = findHero(rules.store, s);
                    if (!hero) return false;
                    // A 0 marks an empty equipment slot. One piece that can be strengthened is
                    // enough, so the search stops there.
                    for (int64_t piece : hero->equips())
                        if (piece != 0 && isCanStrengthen_equip(rules, piece)) return true;
                    return false;
                },
        };
        // The seed is the current time made non-negative, used when the playback brings no
        // generator. Binding by reference below matters: draws then advance the playback's own
        // generator instead of a copy.
        Random fallback(static_cast<uint64_t>(rules.now() < 0 ? -rules.now() : rules.now()));
        Random& random = pb_ && pb_->random ? *pb_->random : fallback;
        promotes_ = choosePromotes(members, checks, random);
        for (size_t i = 0; i < promotes_.size() && i < labels_.size(); ++i) {
            // A negative mode becomes a huge number in this cast, so the single upper test below
            // rejects it too.
            const auto mode = static_cast<size_t>(promotes_[i].promoteMode);
            if (labels_[i] && mode < kPromoteTexts.size())
                labels_[i]->setString(ctx().lan(kPromoteTexts[mode]));
        }
    }

    void showArena() {
        if (arena_) arena_->setVisible(true);
        const Value fight = resultData_.getTable("arena_fight");
        const std::string colon = ctx().lan(":");
        if (lblPoint_)
            lblPoint_->setString(fmt::format("{}{}{}  ({})", ctx().lan("积分"), colon,
                                             getFormatNum(fight.getInt("atk_point")),
                                             getFormatNum(fight.getInt("atk_chg_point"))));
        // The rank comes from the arena data and not from the fight's result; if there is no user
        // record it is taken as 0.
        const Value* user = ctx().data.peek("arena", "arena_user");
        const int64_t rank = user && user->isTable() ? user->getInt("rank") : 0;
        if (lblRank_)
            lblRank_->setString(fmt::format("{}{}{}", ctx().lan("排名"), colon, getFormatNum(rank)));
        // The change is the rank now minus the rank before: from 100 to 120 gives 20, a fall, and
        // from 100 to 90 gives -10, a rise. It holds only if the arena data already has the new
        // rank.
        if (lblChgRank_) lblChgRank_->setString(getFormatNum(rank - resultData_.getInt("atk_rank_b4")));
        // The arrow and the change follow the rank text whatever its length.
        const float rankWidth = lblRank_ ? lblRank_->getContentSize().width : 0;
        if (arrow_) arrow_->setPositionX(rankWidth + 10);
        if (lblChgRank_) lblChgRank_->setPositionX(rankWidth + 10 + 30);
        if (userHead_ && ctx().cells)
            if (eng::Node* cell = placeCell(ctx().layouts, userHead_, "headBag03", "pnl01_a1"))
                fillPlayerHead(*ctx().cells, cell,
                               PlayerHeadParams{.numLevel = getUserLevel(ctx().data),
                                                .numPicId = getUserAvatar(ctx().data)});
    }

    void promote(size_t i) {
        // There may be fewer suggestions than buttons, or none; a tap on a button without one does
        // nothing.
        if (i >= promotes_.size()) return;
        switch (promotes_[i].promoteMode) {
            case kPromoteFillTeam:
            case kPromoteAdjustTeam:
                // Only a stage fight presses the attack button again. It is done before finish(),
                // which closes this panel.
                if (type_ == BattleType::BattleTypeBlock) pressAttack();
                finish();
                return;
            case kPromoteStarUp:
                // This case and the default one leave through the exits and do not call finish(),
                // so no close step is run from here.
                if (pb_ && pb_->exits) pb_->exits->toStarUp();
                return;
            default:
                if (pb_ && pb_->exits) pb_->exits->toHeroList();
                return;
        }
    }

    // Runs the campaign's attack button from this panel, lending it the panels, toast and handlers
    // of this context through small callbacks. Without rules nothing is pressed.
    void pressAttack() {
        if (!ctx().rules) return;
        PanelContext& c = ctx();
        const CampaignUi ui{
            .openPanel = [&c](std::string_view panel,
                              Value p) { c.panels->open(panel, PanelParams(std::move(p))); },
            .toast =
                [&c](const std::string& text) {
                    if (c.hooks.showToast) c.hooks.showToast(text, 1);
                },
            .callHandler = [&c](std::string_view key) { c.otherHandler.call(key); },
        };
        execBlockBottomButtonEvent(*c.rules, ui, kModeDefeat);
    }

    void openStatics() {
        if (ctx().panels) openBattleStatics(*ctx().panels, report_, type_, resultData_, ctx().otherHandler, closeStep_);
    }

    // The close event runs first: a stage fight hands its node back to the campaign map, the other modes
    // run the close step they came with.
    void finish() {
        const Value record = stageFightRecord(0, resultData_.getInt("blockNodeId"));
        const bool stageFight = type_ == BattleType::BattleTypeBlock;
        if (stageFight)
            stageFightClosed(ctx().otherHandler, record);
        else if (const int64_t defeatNode = resultData_.getInt("blockNodeId", 0); closeStep_)
            closeStep_(CloseInfo{
                .lastVictoryBlockNodeId = std::nullopt,
                .execType = std::nullopt,
                .lastDefeatBlockNodeId = defeatNode != 0 ? std::optional(defeatNode) : std::nullopt});
        // Fetched before close(), so that the last step uses a local pointer and touches no member
        // of a panel that may already be let go.
        pnlMgr* panels = ctx().panels;
        close();
        // The top bars held what the fight gave for this: every mode ends its fight with it.
        if (panels) panels->refreshTop();
    }

    BattlePlaybackPtr pb_;
    BattleType type_ = BattleType::BattleTypeBlock;
    // Empty when the playback has no manager, so it is tested before the call.
    std::function<void(std::optional<CloseInfo>)> closeStep_;
    Value resultData_;
    Value report_;
    // Entry i belongs to button i and label i. It is rebuilt by each refresh.
    std::vector<Promote> promotes_;
    eng::Node* armDefeat_ = nullptr;
    eng::Text* lblConfirm_ = nullptr;
    eng::Widget* btnReport_ = nullptr;
    eng::Node* pnlOther_ = nullptr;
    eng::Node* arena_ = nullptr;
    eng::Text* lblPoint_ = nullptr;
    eng::Text* lblRank_ = nullptr;
    eng::Node* arrow_ = nullptr;
    eng::Text* lblChgRank_ = nullptr;
    eng::Node* userHead_ = nullptr;
    std::array<eng::Widget*, 3> buttons_{};
    std::array<eng::Text*, 3> labels_{};
};

}  // namespace

// The factory keeps the playback pointer and gives it to every panel it builds, so each opening
// gets a new panel over the same playback.
void registerBattleDefeat(PanelFactory& panels, BattlePlaybackPtr playback) {
    panels.add("battleDefeat", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battleDefeat>(ctx, playback);
    });
}

}  // namespace zq
