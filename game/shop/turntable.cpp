// turntable: the lucky wheel, both wheels in one panel. Eight slots round a pointer (slot 1 the wheel's
// current hero), spins of one or ten paid with the wheel's chips or, when they fall short, wholly with
// diamonds; the server draws, the pointer turns to the slot of the last draw and the result popup
// (commonGet1) offers to spin again. The countdown names the next batch of featured heroes.
//
// Open parameter turntableType (1 normal, 2 advanced; 1 when absent). Key while shown: "turntable_refresh"
// {isFirst} (isFirst puts the pointer back on slot 1). A spin's back-key block and touch shield are one
// guard owned by the spin: released once, when the result popup opens or the panel leaves the screen.

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/ui/Text.h"
#include "game/config/WheelCfg.h"
#include "game/core/AppUserDefault.h"
#include "game/core/Formats.h"
#include "game/core/ReturnKeyGuard.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/ShopKeys.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/shop/DiamondShop.h"
#include "game/shop/ShopFeature.h"
#include "game/shop/ShopOpen.h"
#include "game/shop/WheelRules.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/ShieldLayer.h"
#include "game/ui/SlotCells.h"
#include "game/ui/TextureGuards.h"
#include "game/ui/TouchFuncs.h"

namespace zq {
namespace {

// The turn lasts this long whatever its angle, so a longer way round runs faster, not longer.
constexpr float kSpinSeconds = 2;
constexpr std::string_view kEndSkeleton = "ui/431001";

// The back-key block and the touch shield of one spin, released exactly once.
class SpinGuard {
public:
    // The shield's node is kept weakly, so a guard never keeps a closed panel's node alive;
    // shared_from_this needs that node to be owned by a shared pointer already.
    SpinGuard(ReturnKeyGuard& keys, eng::Node& shielded)
        : hold_(keys.addAndroidReturnKeyCount("turntable spin")), node_(shielded.shared_from_this()) {
        openShieldLayer(shielded);
    }
    // A copied guard would be a second owner of the same hold and shield, and each would try to
    // close them.
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;
    ~SpinGuard() { release(); }
    // The hold doubles as the released flag: a second call finds it inactive and returns, so the
    // destructor may follow an explicit release. If the node is already gone, the back key is
    // still given back and the shield step is skipped.
    void release() {
        if (!hold_.active()) return;
        hold_.reset();
        if (eng::NodePtr n = node_.lock()) closeShieldLayer(*n);
    }

private:
    OwnerHandle hold_;
    eng::WeakNode node_;
};

class turntable final : public Panel {
public:
    turntable(PanelContext& ctx, std::shared_ptr<const ShopHooks> hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        pointer_ = bind("pointer");
        effect_ = bind("effectBuyEnd");
        refreshTime_ = bind<eng::Text>("lblRefreshTime");
        chipNum_ = bind<eng::Text>("lblCurrencyNum");
        chipIcon_ = bind<eng::Widget>("imgChip");
        diamonds_ = bind<eng::Text>("lblDiamond_t");
        adaptWheel();
        // Slot numbers run from 1 and cells_ from 0, hence slot - 1 throughout. Slot 1 gets the
        // hero head layout, the rest the item layout. The tap captures slot by value, because the
        // loop variable is gone by the time a tap comes.
        for (int slot = 1; slot <= kWheelSlots; ++slot) {
            eng::Node* holder = bind(fmt::format("bag{}", slot));
            eng::Widget* cell = slot == 1 ? slotCell(ctx(), holder, "headBag01", "pnl01_headBag01", "pnl01_headBag01", 1)
                                          : slotCell(ctx(), holder, "bagItem", "nodeBagBg", "nodeBagBg", 1);
            cells_[static_cast<size_t>(slot - 1)] = cell;
            if (cell) onTap(cell, [this, slot] { clickSlot(slot); });
        }
        // The count is stored rather than passed along, because the result popup's spin again
        // calls the same method and must repeat the same number of draws.
        onTap("btnOne", [this] {
            numUseCoin_ = 1;
            btnEvent_btn01();
        });
        onTap("btnTen", [this] {
            numUseCoin_ = 10;
            btnEvent_btn01();
        });
        onTap("btnProbability", [this] { openWith("turntableProbability"); });
        onTap("btnHero", [this] { openWith("turntableWish"); });
        onTap("btnHelp", [this] {
            if (ctx().panels) ctx().panels->open("commonHelp", Value::record({{"mode", Value(int64_t{2005})}}));
        });
        onTap("btnBack", [this] { closeWheel(); });
        onTap("btnBuyDiamond_t", [this] {
            if (ctx().panels) openDiamondShop(*ctx().panels);
        });
        onTap("imgChip", [this] {
            const bool normal = wheel_ == 1;
            infoTips(chipIcon_, normal ? 401011 : 401009, normal ? 480143 : 480142);
        });
        onTap("imgDiamond_t", [this] { infoTips(child("imgDiamond_t"), 401013, 480188); });
    }

    void onEnter() override {
        // Any value but 2 becomes 1, so a 0 or a 3 opens the normal wheel. The tests of wheel_ ==
        // 1 and the casts to TurntableType rely on this, and it must be set before refreshUI,
        // which draws by it.
        wheel_ = params().getInt("turntableType", 1) == 2 ? 2 : 1;
        numUseCoin_ = 1;
        isPlaying_ = false;
        showDiamonds();
        watch("user", "diamond", [this](const Value&, const Value&, KeyRef) { showDiamonds(); });
        refreshUI(true);
        setHandler(keys::turntable_refresh, [this](const Value& v) {
            refreshUI(v.getBool("isFirst"));
            return Value();
        });
        if (hooks_->tutorial) {
            hooks_->tutorial->checkGuideLine(GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL, 5, [] {});
            hooks_->tutorial->checkGuideLine(GUIDE_LINE_TRIGGER_TURNTABLE_HARD, 5, [] {});
        }
        const bool normal = wheel_ == 1;
        // Each wheel has its own stored mark: today_ends from the day push, or 0 when there is no
        // push state. The flush follows at once, so the mark does not wait for a later save.
        if (ctx().userDefault && ctx().rules) {
            const PushState* push = ctx().rules->push();
            const int64_t dayEnd = push ? push->NtfNewDay.getInt("today_ends") : 0;
            ctx().userDefault->setIntegerForKey(normal ? "TurnTableNormal" : "TurnTableHeigh", dayEnd);
            ctx().userDefault->flush();
        }
        if (eng::Node* n = child("imgOneBg2")) n->setVisible(normal);
        if (eng::Node* n = child("imgOneBg")) n->setVisible(!normal);
    }

    void onReturn() override { closeWheel(); }

    // Stopping the pointer's actions also drops the queued call that would start the end effect.
    // The pointer may halt between two slots, out of step with newIndex_; the next onEnter puts
    // both back to slot 1 through refreshUI(true).
    void onExit() override {
        unschedule("turntableCountdown");
        // A spin cut short (a close, a soft restart) never reaches its end: its guard goes with it.
        guard_.reset();
        isPlaying_ = false;
        if (pointer_) pointer_->stopAllActions();
        if (effect_) effect_->setVisible(false);
    }

    // One spin of numUseCoin_ draws; also the result popup's spin again.
    void btnEvent_btn01() {
        if (isPlaying_ || !ctx().rules || !ctx().apis) return;
        const RuleContext& rules = *ctx().rules;
        const TurntableType type = static_cast<TurntableType>(wheel_);
        // Copied here so that the reply reports the count it was sent with, even if numUseCoin_
        // has changed meanwhile.
        const int64_t n = numUseCoin_;
        int64_t action = 0;
        // Chips are tried first, and for the whole count. When they cannot pay for ten draws but
        // diamonds can, the action is 22; with enough chips it is 12. For a single draw the pair
        // is 21 and 11.
        if (isCanTurntableRecruit(rules, type, TurntableRecruitMethod::TurntableRecruitMethodItem, n).allowed) {
            action = n == 1 ? 11 : 12;
        } else {
            const TurntableRecruitCheck diamonds =
                isCanTurntableRecruit(rules, type, TurntableRecruitMethod::TurntableRecruitMethodDiamond, n);
            // Neither currency is enough: the tip lists the diamond costs, not the chips, and no
            // request is sent.
            if (!diamonds.allowed) {
                if (ctx().notEnough && !diamonds.costs.empty()) ctx().notEnough->showNotEnoughTipsByGifts(diamonds.costs);
                return;
            }
            action = n == 1 ? 21 : 22;
        }
        // Nothing moves until the server answers. A reply with another code than OK starts no
        // animation and takes no guard, so the panel stays as it was.
        ctx().apis->ShopApi.RouletteNewAction(
            whileShown([this, n](const RpcRet& ret, const Value& msg) {
                if (ret.retcode == WCODE::OK) spinReplied(n, msg);
            }),
            action, wheel_);
    }

private:
    // Dereferences without a test, so every path here must have checked ctx().rules first, as
    // refreshUI, clickSlot and btnEvent_btn01 do for the methods they lead to.
    const RuleContext& rules() const { return *ctx().rules; }

    void openWith(std::string_view panel) {
        if (ctx().panels) ctx().panels->open(panel, Value::record({{"turntableType", Value(wheel_)}}));
    }

    void infoTips(eng::Node* at, int64_t title, int64_t body) {
        if (!ctx().panels || !at) return;
        ctx().panels->open("commonInfoTips", Value::record({{"strTsTitle", Value(ctx().text.lan(title))},
                                                            {"strTsContent", Value(ctx().text.lan(body))},
                                                            {"node", infoTipsNode(*at)}}));
    }

    // The back button and the back key both end here, so the two refresh keys are called whichever
    // of them the player uses.
    void closeWheel() {
        ctx().otherHandler.call(keys::menuLayer3_refresh);
        ctx().otherHandler.call(keys::refreshPointforAll);
        close();
    }

    // The wheel fits between the top bar (180) and the bottom controls (400) of the design height.
    void adaptWheel() {
        eng::Node* wheel = child("turnTable");
        if (!wheel) return;
        const auto h = static_cast<float>(ctx().define.adaptSize.height);
        // At 1280 and above the wheel keeps its size and takes half of the extra height: 1400
        // gives 667 + 60 = 727. Below that it shrinks by the free height left, so 1060 gives a
        // scale of 880 / 1100 = 0.8.
        if (h >= 1280) {
            wheel->setPositionY(667 + (h - 1280) / 2);
            return;
        }
        const float s = (h - 180) / (1280 - 180);
        wheel->setScale(s);
        wheel->setPositionY(400 * s + 700 * s / 2);
    }

    void showDiamonds() { diamonds_->setString(getFormatNum(getUserDiamond(ctx().data))); }

    void refreshUI(bool isFirst) {
        if (!ctx().rules) {
            ctx().error("turntable: no rules");
            return;
        }
        const bool normal = wheel_ == 1;
        if (eng::Node* n = child("roundEffect")) n->setVisible(!normal);
        if (eng::Node* n = child("btnHero")) n->setVisible(!normal);
        title_->setString(ctx().lan(normal ? "普通转盘" : "高级转盘"));
        if (effect_) effect_->setVisible(false);
        // The indices and the drawn angle are reset together. playAnim turns the pointer by a
        // relative angle worked out from newIndex_, so if the two disagreed the pointer would stop
        // at the wrong slot. Without isFirst the pointer keeps its place.
        if (isFirst) {
            newIndex_ = lastIndex_ = 1;
            if (pointer_) {
                pointer_->stopAllActions();
                pointer_->setRotation(static_cast<float>(wheelPointerRotation(1)));
            }
        }
        drawSlots();
        refreshNum();
        // The old timer goes first, so that a repeated refresh starts afresh. The direct call
        // fills the label now instead of a second later. If the time has already run out, the new
        // timer removes itself on its first tick.
        unschedule("turntableCountdown");
        refreshTime();
        schedule("turntableCountdown", [this](float) { refreshTime(); }, 1.0f);
    }

    void drawSlots() {
        if (!ctx().cells) return;
        const int64_t hero = wheelCurrentHero(rules(), wheel_);
        // One panel serves both wheels: slot 1 without a hero shows the empty head, never the other's hero.
        if (cells_[0]) fillHeroHead(*ctx().cells, cells_[0], HeadParams{.gid = hero, .isShowLevel = false});
        const WheelCfg wheel(rules().cfg, ctx().log);
        const auto face = wheel.face(wheel_);
        for (int slot = 2; slot <= kWheelSlots; ++slot) {
            eng::Widget* cell = cells_[static_cast<size_t>(slot - 1)];
            const auto* row = face[static_cast<size_t>(slot - 1)];
            if (!cell) continue;
            // A slot without a row in the configuration is hidden rather than left showing the
            // previous picture. Slot 1 is not taken from face at all: its hero comes from
            // wheelCurrentHero.
            cell->setVisible(row != nullptr);
            if (row)
                fillWheelSlotCell(*ctx().cells, cell,
                                  WheelSlotParams{.picId = row->Pic,
                                                  .quality = row->Quality,
                                                  .showNum = row->Number,
                                                  .cat = slot == 2 ? 2 : 0});
        }
    }

    void refreshNum() {
        const RuleContext& r = rules();
        const TurntableType type = static_cast<TurntableType>(wheel_);
        // The chip is wrapped as a gift of one only to look up its record, which gives the amount
        // held and the icon. Without a record the amount shows 0 and the icon stays as it is.
        Gift chip{.category = num(GiftType::GiftTypeItem), .id = num(turntableChip(type)), .count = 1, .extra = {}};
        const GiftCheck held = checkGift(r, chip);
        chipNum_->setString(getFormatNum(held.record ? held.record->have : 0));
        if (held.record) loadTexture(chipIcon_, held.record->icon, held.record->loadType);
        const PublishedPrices prices = r.prices.published();
        const std::optional<int64_t> one =
            wheel_ == 1 ? prices.TurnTableType1_Num1_DiamondCost : prices.TurnTableType2_Num1_DiamondCost;
        for (int64_t n : {int64_t{1}, int64_t{10}}) {
            const std::string suffix = n == 1 ? "One" : "Ten";
            auto* icon = dynamic_cast<eng::Widget*>(child("imgCoin" + suffix));
            auto* label = dynamic_cast<eng::Text*>(child("lblCoin" + suffix));
            eng::Node* dot = child(n == 1 ? "imgRedPoint1" : "imgRedPoint10");
            // This is the same check that btnEvent_btn01 makes, so the icon, the cost and the red
            // dot of each button agree with what a tap would spend. A published price of 150 is
            // shown as 150 for one draw and 1500 for ten; without a price the label reads "--".
            const bool chips = isCanTurntableRecruit(r, type, TurntableRecruitMethod::TurntableRecruitMethodItem, n).allowed;
            if (chips) {
                if (held.record) loadTexture(icon, held.record->icon, held.record->loadType);
                if (label) label->setString(std::to_string(n));
            } else {
                loadTexture(icon, getResPathInfo("DiamondIcon"));
                if (label) label->setString(one ? getFormatNum(*one * n) : std::string("--"));
            }
            if (dot) dot->setVisible(chips);
        }
    }

    void refreshTime() {
        const Value record = wheelRecord(rules(), wheel_);
        // Clamped so that a passed deadline shows zero, not a negative time: expired 1000 at now
        // 940 leaves 60, at now 1010 leaves 0. At zero the timer stops itself, and a later
        // refreshUI starts it again.
        const double left = std::max(0.0, static_cast<double>(record.getInt("expired")) - rules().now());
        refreshTime_->setString(ctx().text.lan("下一批头目刷新：{1}", {Value(getLeftTime(left))}));
        if (left <= 0) unschedule("turntableCountdown");
    }

    void clickSlot(int slot) {
        if (!ctx().panels || !ctx().rules) return;
        if (slot == 1) {
            const int64_t hero = wheelCurrentHero(rules(), wheel_);
            // With no current hero the empty head has nothing to describe, so the tap does
            // nothing.
            if (hero == 0) return;
            showCommonInfoTipsByGift(
                rules(), [this](std::string_view p, PanelParams params) { ctx().panels->open(p, std::move(params)); },
                GiftTipParams{.gift = Gift{.category = num(GiftType::GiftTypeHero), .id = hero, .count = 1, .extra = Value(int64_t{0})},
                              .node = cells_[0],
                              .nodeSize = std::nullopt,
                              .pos = std::nullopt});
            return;
        }
        // The other slots may stand for several rewards, so their gifts go as a list to the
        // turntableTips popup, which reads them back under the same key, showList1.
        Value list = Value::list({});
        for (const Gift& g : WheelCfg(rules().cfg, ctx().log).slotTip(wheel_, slot)) list.push(g.toValue());
        ctx().panels->open("turntableTips", Value::record({{"showList1", list}}));
    }

    // Taken as soon as a good reply arrives, so the back key and taps are blocked through the turn
    // and the end effect. endEffect releases it, or onExit if the panel leaves earlier.
    void spinReplied(int64_t n, const Value& msg) {
        guard_ = std::make_unique<SpinGuard>(ctx().returnKey, node());
        Value list = Value::list({});
        for (const Gift& g : getCommenGetFormatDataByDropData(msg.getTable("drops"))) list.push(g.toValue());
        const bool normal = wheel_ == 1;
        // The popup's mode carries both the wheel and the count: 1 and 2 are one and ten draws on
        // the normal wheel, 3 and 4 the same on the advanced one.
        const int64_t mode = normal ? (n == 1 ? 1 : 2) : (n == 1 ? 3 : 4);
        PanelParams popup(Value::record({{"mode", Value(mode)}, {"showList", list}}));
        // Spinning again runs the full payment check anew, so a spin first paid with chips may be
        // repeated with diamonds once the chips run short.
        popup.callbacks["callback"] = whileShown([this](const Value&) { btnEvent_btn01(); });
        std::vector<int64_t> drawn;
        if (const Table* result = msg.getTable("result").table())
            for (const auto& [k, v] : *result) drawn.push_back(v.asInt(0));
        const std::optional<int64_t> slot = WheelCfg(rules().cfg, ctx().log).spinStopSlot(drawn);
        // Chips and costs are redrawn at the reply, before the pointer turns, not when the popup
        // opens.
        refreshNum();
        playAnim(slot, std::move(popup));
    }

    // Turns the pointer to `slot` (left where it is for an empty or unknown result), then the end effect,
    // then the result popup.
    void playAnim(std::optional<int64_t> slot, PanelParams popup) {
        isPlaying_ = true;
        auto done = std::make_shared<PanelParams>(std::move(popup));
        auto afterTurn = whileShown([this, done] { endEffect(*done); });
        // With nowhere to turn, the end effect starts at once and both indices stay, still
        // matching the pointer.
        if (!slot || !pointer_) {
            afterTurn();
            return;
        }
        // The order matters: the old target becomes the start before the new one is stored. With
        // the pointer on 3 and a stop at 6, wheelSpinTurn gets 3 and 6, and RotateBy adds its
        // result to the present angle.
        lastIndex_ = newIndex_;
        newIndex_ = *slot;
        const float turn = static_cast<float>(wheelSpinTurn(lastIndex_, newIndex_));
        pointer_->runAction(eng::Sequence::create(
            eng::EaseAction::create(eng::EaseType::SineInOut, eng::RotateBy::create(kSpinSeconds, turn)),
            eng::CallFunc::create(afterTurn)));
    }

    void endEffect(const PanelParams& popup) {
        // The popup opens before the guard is released, so there is no moment between them in
        // which the wheel takes a tap or the back key.
        auto finish = whileShown([this, popup] {
            if (effect_) effect_->setVisible(false);
            if (ctx().panels) ctx().panels->open("commonGet1", popup);
            isPlaying_ = false;
            guard_.reset();
        });
        eng::SkeletonNode* spine = effect_ && ctx().skeletons ? spineOf(*effect_) : nullptr;
        // A skeleton that cannot load, or lacks its clip, completes at once.
        if (!spine || !spine->hasAnimation("1")) {
            finish();
            return;
        }
        effect_->setVisible(true);
        // The listener is set before the clip starts and replaces the one from the last spin,
        // which still holds that spin's popup. The clip does not loop, so it comes to an end and
        // calls finish.
        spine->setCompleteListener([finish](eng::SkeletonNode&, int, const std::string&) { finish(); });
        spine->setAnimation(0, "1", false);
    }

    // Made at the first spin and found by its name afterwards. The raw pointer returned outlives
    // `made` because the node was created under effect, which keeps it.
    eng::SkeletonNode* spineOf(eng::Node& effect) {
        if (auto* have = dynamic_cast<eng::SkeletonNode*>(effect.findChildByName("nodeSpine"))) return have;
        auto made = createSpine(*ctx().skeletons, kEndSkeleton, std::nullopt, 1, &effect, ctx().log);
        if (!made) return nullptr;
        made->setName("nodeSpine");
        return made.get();
    }

    eng::Text* title_ = nullptr;
    eng::Node* pointer_ = nullptr;
    eng::Node* effect_ = nullptr;
    eng::Text* refreshTime_ = nullptr;
    eng::Text* chipNum_ = nullptr;
    eng::Widget* chipIcon_ = nullptr;
    eng::Text* diamonds_ = nullptr;
    // An entry is null when its cell could not be made, so drawing and tapping test it first.
    std::array<eng::Widget*, kWheelSlots> cells_{};
    int64_t wheel_ = 1;
    int64_t numUseCoin_ = 1;
    // True from the start of the turn until the result popup has been opened; a spin asked for in
    // between is dropped.
    bool isPlaying_ = false;
    // The slot the pointer rests on, or is turning to; the next turn is measured from it.
    int64_t newIndex_ = 1;
    int64_t lastIndex_ = 1;
    std::unique_ptr<SpinGuard> guard_;
    // Must not be null: onEnter reads through it untested, and only the tutorial inside may be
    // absent.
    std::shared_ptr<const ShopHooks> hooks_;
};

}  // namespace

// The factory's function keeps its own share of the hooks, so they live as long as the
// registration does, and every wheel it makes gets the same ones.
void registerTurntable(PanelFactory& panels, std::shared_ptr<const ShopHooks> hooks) {
    panels.add("turntable", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<turntable>(ctx, hooks);
    });
}

}  // namespace zq
