// summonCampChange: the day's camp pools. It marks the current camp, shows the time left on every owned
// camp and a price on every locked one; a tap on an owned camp switches the pool to it (action 6), on a
// locked one unlocks it for 300 diamonds after a confirmation (action 5) and closes itself 1 s after the
// OK reply. Closing asks the summon screen to redraw its camp card ("summon2_refresh_index2").

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/SummonKeys.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/summon/SummonFeature.h"
#include "game/summon/SummonRules.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

// Draws four camp slots from the camp pool data and sends the request that a tap asks for. init
// fills slots_ with camps and nodes, refreshUI sets the owned flags on entry, and tapSlot reads
// them to choose between switching and unlocking. An OK reply is shown directly through
// showCurrent, without reading the pool again. The ways out lead through closeChange, which asks
// the summon screen for its redraw before the panel goes.
constexpr int kSlots = 4;
constexpr float kCurrentScale = 1.0f;
constexpr float kOtherScale = 0.8f;
constexpr float kUnlockCloseDelay = 1.0f;

class summonCampChange final : public Panel {
public:
    summonCampChange(PanelContext& ctx, std::shared_ptr<const SummonHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        for (int i = 1; i <= kSlots; ++i) {
            Slot& s = slots_[i - 1];
            // Slots are numbered from 1 in widget and animation names and from 0 in slots_. The
            // camp comes from the switch order table, so code that needs a camp reads s.camp and
            // not i.
            s.camp = kCampSwitchOrder[static_cast<size_t>(i - 1)];
            s.tile = bind<eng::Widget>(fmt::format("camp{}", i));
            s.effect = bind(fmt::format("effect{}", i));
            s.on = bind(fmt::format("onIc0{}", i));
            s.time = bind(fmt::format("timeIc0{}", i));
            s.timeLabel = bind<eng::Text>(fmt::format("time0{}", i));
            // The first price node has no number in its name; the others are goldIc2 to goldIc4.
            s.gold = bind(i == 1 ? std::string("goldIc") : fmt::format("goldIc{}", i));
            if (auto* price = s.gold ? dynamic_cast<eng::Text*>(s.gold->getChildByName("lblPrice")) : nullptr)
                price->setString(getFormatNum(kCampUnlockDiamonds));
            if (auto* name = bind<eng::Text>(fmt::format("lblName{}", i)))
                name->setString(ctx().lan(ForceTypeNameTable(static_cast<ForceType>(s.camp))));
            // Only the slot number is captured, so owned is read at the time of the tap and an
            // unlock made meanwhile counts.
            onTap(s.tile, [this, i] { tapSlot(i); });
        }
        onTap("btnClose", [this] { closeChange(); });
        onTap(
            "bg", [this] { closeChange(); }, TouchParams{.effect = "0"});
    }

    void onEnter() override {
        // The opening tween has to start before refreshUI: showCurrent sets scales too, but leaves
        // running actions alone on this path.
        openingAnimation();
        refreshUI();
        schedule(
            "refreshTime", [this](float) { refreshTime(); }, 1.0f);
    }

    // Goes through closeChange as well, so the redraw request is not skipped.
    void onReturn() override { closeChange(); }

    void onExit() override {
        for (Slot& s : slots_)
            if (eng::SkeletonNode* sk = spine(s)) sk->clearTracks();
    }

private:
    // One camp's state and the layout nodes that show it. The node pointers are plain references
    // and own nothing.
    struct Slot {
        int64_t camp = 0;
        // Set from the pool in refreshUI and by an OK unlock reply. It decides what a tap sends
        // and whether the countdown text is updated.
        bool owned = false;
        eng::Widget* tile = nullptr;
        eng::Node* effect = nullptr;
        eng::Node* on = nullptr;
        eng::Node* time = nullptr;
        eng::Text* timeLabel = nullptr;
        eng::Node* gold = nullptr;
    };

    static eng::SkeletonNode* spine(const Slot& s) {
        return s.effect ? dynamic_cast<eng::SkeletonNode*>(s.effect->getChildByName("nodeSpine")) : nullptr;
    }
    // Animation names join the slot number and a kind: 1 is the just-chosen one, 2 the current
    // camp's loop, 3 the loop of the others. Slot 2 with kind 3 plays "23"; a name the skeleton
    // lacks leaves it as it was.
    static void play(const Slot& s, int slot, int which, bool loop) {
        if (eng::SkeletonNode* sk = spine(s)) {
            const std::string name = fmt::format("{}{}", slot, which);
            if (sk->hasAnimation(name)) sk->setAnimation(0, name, loop);
        }
    }
    int64_t current() const {
        const auto pool = campPool(ctx().data);
        return pool ? pool->current() : 0;
    }

    void openingAnimation() {
        const int cur = campSwitchSlot(current());
        for (int i = 1; i <= kSlots; ++i) {
            eng::Widget* tile = slots_[i - 1].tile;
            tile->stopAllActions();
            tile->setScale(0.01f);
            tile->setOpacity(0);
            const float target = i == cur ? kCurrentScale : kOtherScale;
            // The slot number is also the scaling time in seconds, so the first tile settles after
            // 1 s and the fourth after 4 s, while all fade in within 0.1 s.
            tile->runAction(eng::Spawn::create(
                eng::easeAction(eng::EaseType::ExponentialOut,
                                eng::easeAction(eng::EaseType::BackOut,
                                                eng::ScaleTo::create(static_cast<float>(i), target))),
                eng::FadeTo::create(0.1f, 255)));
        }
    }

    void refreshUI() {
        const auto pool = campPool(ctx().data);
        for (int i = 1; i <= kSlots; ++i) {
            Slot& s = slots_[i - 1];
            // Without pool data no camp counts as owned, and all slots show their price and a grey
            // emblem.
            s.owned = pool && pool->owns(s.camp);
            s.time->setVisible(s.owned);
            s.gold->setVisible(!s.owned);
            s.on->setVisible(false);
            // A locked camp shows its emblem too, greyed: the emblem is the slot animation's.
            play(s, i, 3, true);
            if (eng::SkeletonNode* sk = spine(s)) sk->setGreyTree(!s.owned);
        }
        if (!pool) return;
        const int cur = campSwitchSlot(pool->current());
        showCurrent(cur, false);
    }
    // The current slot's tile, marker, countdown and loop; with `chosen` its just-chosen animation first
    // and every other slot's owned loop.
    void showCurrent(int cur, bool chosen) {
        // A cur that matches no slot leaves all tiles at 0.8 with no marker.
        for (int i = 1; i <= kSlots; ++i) {
            Slot& s = slots_[i - 1];
            // A tap can come while the opening tween still runs. Unless it is stopped, it would go
            // on changing the scale set on the next line.
            if (chosen) s.tile->stopAllActions();
            s.tile->setScale(i == cur ? kCurrentScale : kOtherScale);
            s.on->setVisible(i == cur);
            if (i != cur) {
                if (chosen) play(s, i, 3, true);
                continue;
            }
            // Needed after an unlock, where this slot still shows its price.
            s.time->setVisible(true);
            s.gold->setVisible(false);
            if (!chosen) {
                play(s, i, 2, true);
                continue;
            }
            if (eng::SkeletonNode* sk = spine(s)) {
                const std::string once = fmt::format("{}1", i), loop = fmt::format("{}2", i);
                if (sk->hasAnimation(once)) {
                    sk->setAnimation(0, once, false);
                    // Queued behind the one-shot on the same track: slot 2 plays "21" once and
                    // then loops "22".
                    if (sk->hasAnimation(loop)) sk->addAnimation(0, loop, true);
                } else if (sk->hasAnimation(loop)) {
                    sk->setAnimation(0, loop, true);
                }
            }
        }
    }

    void refreshTime() {
        const auto pool = campPool(ctx().data);
        const double t =
            pool && pool->expired ? static_cast<double>(*pool->expired) - ctx().rules->now() : -1;
        for (const Slot& s : slots_)
            if (s.owned) s.timeLabel->setString(getLeftTime(t < 0 ? 0 : t));
    }

    void tapSlot(int i) {
        const Slot& s = slots_[i - 1];
        if (!ctx().apis) return;
        const int64_t camp = s.camp;
        if (s.owned) {
            ctx().apis->HeroApi.HeroRecruit(whileShown([this, i](const RpcRet& ret, const Value&) {
                                                // A reply other than OK changes nothing on screen,
                                                // so the earlier camp stays marked.
                                                if (ret.retcode == WCODE::OK) showCurrent(i, true);
                                            }),
                                            6, std::nullopt, std::nullopt, std::nullopt, camp);
            return;
        }
        // Checked before the dialog opens, so a player who is short of diamonds gets the shortage
        // tip and no question.
        if (!canAffordCampUnlock(getUserDiamond(ctx().data))) {
            if (ctx().notEnough)
                ctx().notEnough->showNotEnoughTipsByGift(Gift{.category = num(GiftType::GiftTypeDiamond),
                                                              .id = 0,
                                                              .count = kCampUnlockDiamonds,
                                                              .extra = {}});
            return;
        }
        if (!ctx().dialogs) return;
        ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
            .strTitle = ctx().lan("提示"),
            .strContent =
                ctx().text.lan("是否花费{1}金币解锁{2}阵营卡池?",
                               {Value(kCampUnlockDiamonds),
                                Value(ctx().lan(ForceTypeNameTable(static_cast<ForceType>(camp))))}),
            .strCancel = ctx().lan("取消"),
            .strConfirm = ctx().lan("确定"),
            .confirmCallback = [go = whileShown([this, i, camp] { unlock(i, camp); })] { go(); }});
    }
    void unlock(int i, int64_t camp) {
        ctx().apis->HeroApi.HeroRecruit(whileShown([this, i](const RpcRet& ret, const Value&) {
                                            if (ret.retcode != WCODE::OK) return;
                                            Slot& s = slots_[i - 1];
                                            // Set here without waiting for a refresh, so a tap
                                            // during the closing delay sends a switch and not a
                                            // second unlock.
                                            s.owned = true;
                                            if (eng::SkeletonNode* sk = spine(s)) sk->setGreyTree(false);
                                            showCurrent(i, true);
                                            // Fires once; the delay leaves the just-chosen
                                            // animation a second on screen.
                                            schedule(
                                                "closeLater", [this](float) { closeChange(); },
                                                kUnlockCloseDelay, 1);
                                        }),
                                        5, std::nullopt, std::nullopt, std::nullopt, camp);
    }

    void closeChange() {
        OtherHandler& h = ctx().otherHandler;
        // The handler exists only while some screen has registered it, hence the check before the
        // call.
        if (h.has(keys::summon2_refresh_index2)) h.call(keys::summon2_refresh_index2);
        close();
    }

    std::shared_ptr<const SummonHooks> hooks_;
    Slot slots_[kSlots];
};

}  // namespace

void registerSummonCampChangePanel(PanelFactory& panels, std::shared_ptr<const SummonHooks> hooks) {
    panels.add("summonCampChange", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<summonCampChange>(ctx, hooks);
    });
}

}  // namespace zq
