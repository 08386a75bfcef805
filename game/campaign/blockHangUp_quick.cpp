// blockHangUp_quick: 120 minutes of idle income at once, a few times a day at a rising price. Shows the
// uses left, the price of the next one against what the player holds (or the free label), and the time
// to the daily reset; the confirm sends the quick idle (the server decides whether it is paid for). A
// price that cannot be read hides the price and the free label. At the reset the popup fills again.

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/campaign/CampaignFeature.h"
#include "game/core/ColorEffects.h"
#include "game/core/Formats.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/GiftOps.h"
#include "game/ui/CellEnv.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResPaths.h"
#include "game/ui/UiCommon.h"

namespace zq {
namespace {

// Goes into the description text and nowhere else; the request does not carry it, so changing it
// changes the wording alone.
constexpr int64_t kQuickIdleMinutes = 120;
constexpr eng::Color4B kShort{255, 0, 0, 255};
constexpr eng::Color4B kEnough{255, 255, 255, 255};

// refreshUI() reads the uses and price from the rules and draws them, refreshTime() runs the
// countdown and calls refreshUI() back at zero, and confirm() sends the request and redraws on
// success.
class blockHangUp_quick final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        free_ = bind<eng::Text>("lblFree");
        icon_ = bind<eng::ImageView>("imgCurrencyIcon");
        cost_ = bind<eng::Text>("lblCost");
        have_ = bind<eng::Text>("lblHave");
        content_ = bind<eng::Text>("lblContent");
        confirmText_ = bind<eng::Text>("lblConfirm");
        count_ = bind<eng::Text>("lblCount");
        refreshTime_ = bind<eng::Text>("lblRefreshTime");
        confirm_ = bind<eng::Widget>("btnConfirm");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnCancel", [this] { close(); });
        onTap(confirm_, [this] { confirm(); });
    }

    void onEnter() override {
        refreshUI();
        // Lets other code ask for a redraw while the popup is open; this also restarts the
        // countdown.
        setHandler(keys::hangUpPop_refresh, [this](const Value&) {
            refreshUI();
            return Value();
        });
    }

    void onExit() override { unschedule("blockHangUp_quick_time"); }

    void onReturn() override { close(); }

private:
    // The argument says whether to restart the countdown. refreshTime() passes false, because
    // otherwise the two would call each other without end for as long as the reset time reads as
    // past.
    void refreshUI(bool isNeedStartRefreshTime = true) {
        // Hidden first, so that the branches below show just what applies. With no uses left or no
        // readable price, all three stay hidden.
        free_->setVisible(false);
        icon_->setVisible(false);
        cost_->setVisible(false);
        const RuleContext& rules = *ctx().rules;
        const QuickIdleInfo info = getBlockHangUp_quickInfo(rules);
        // Kept for confirm(), which tests the count that was last drawn.
        left_ = info.left;
        content_->setString(ctx().text.lan("快速挂机可以立即获得{1}分钟的挂机收益。（玩家经验除外）",
                                           {Value(kQuickIdleMinutes)}));
        if (info.left > 0) {
            if (auto price = getBlockHangUp_quickCost(rules)) {
                if (price->count == 0) {
                    free_->setVisible(true);
                } else {
                    cost_->setVisible(true);
                    icon_->setVisible(true);
                    // The check gets its own copy, so price stays as read for the formatting
                    // below.
                    Gift g = *price;
                    const GiftCheck held = checkGift(rules, g);
                    // An item without a record counts as none held, so a positive price then shows
                    // red.
                    const int64_t have = held.record ? held.record->have : 0;
                    if (held.record && !held.record->icon.empty())
                        icon_->loadTexture(held.record->icon, held.record->loadType == kLoadFrame
                                                                  ? eng::TextureResType::Plist
                                                                  : eng::TextureResType::Local);
                    // The cost label ends in the slash and the held amount is a label of its own,
                    // which lets that one alone change colour.
                    cost_->setString(getFormatNumByParams(price->count, &*price) + "/");
                    have_->setString(getFormatNumByParams(have, &*price));
                    // Holding exactly the price is enough: price 50 with 50 held is white, with 49
                    // held it is red.
                    have_->setTextColor(price->count > have ? kShort : kEnough);
                    adaptLabelByParent(have_);
                }
            }
            confirmText_->setString(ctx().lan("确定"));
        } else {
            confirmText_->setString(ctx().lan("冷却中"));
        }
        count_->setString(ctx().text.lan("今日剩余次数：{1}次", {Value(info.left)}));
        // Grey follows the same count that confirm() tests, so the button's look and its answer to
        // a tap agree.
        if (ctx().cells) ctx().cells->colors().turnGray(*confirm_, info.left <= 0);
        if (isNeedStartRefreshTime) {
            // The old timer goes before the new one is set, and refreshTime() runs in between so
            // that the label is right at once.
            unschedule("blockHangUp_quick_time");
            refreshTime();
            schedule(
                "blockHangUp_quick_time", [this](float) { refreshTime(); }, 1);
        }
    }

    void refreshTime() {
        const RuleContext& rules = *ctx().rules;
        std::optional<double> reset = getBlockHangUp_quickInfo(rules).resetTime;
        // When the quick idle info gives no reset time, the end of the day is used.
        if (!reset) reset = get_today_ends(rules);
        // With neither time known, the label keeps its text and the timer tries again at the next
        // tick.
        if (!reset) return;
        // A tick that comes late gives 0 and not a negative time.
        const double t2 = std::max(0.0, *reset - rules.now());
        refreshTime_->setString(ctx().lan("价格和次数重置倒计时：") + getLeftTime(t2));
        if (t2 <= 0) {
            // The timer stops before the redraw, and the false keeps that redraw from starting it
            // again.
            unschedule("blockHangUp_quick_time");
            refreshUI(false);
        }
    }

    void confirm() {
        // With no uses left the tap is answered by a toast, if the toast hook is set, and nothing
        // is sent.
        if (left_ <= 0) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("今日快速挂机次数已用完"), 1);
            return;
        }
        if (!ctx().apis) return;
        ctx().apis->BlockApi.BlockAction(whileShown([this](const RpcRet& ret, const Value& data) {
                                             // On failure the popup stays open and as it was.
                                             if (ret.retcode != WCODE::OK) return;
                                             if (ctx().panels)
                                                 showCommenGetByInfoDrop(
                                                     [this](std::string_view p, PanelParams params) {
                                                         ctx().panels->open(p, std::move(params));
                                                     },
                                                     data.get("drops"), 5);
                                             // Reads the uses and price again after the spend,
                                             // then has the campaign page redraw, whose red tag
                                             // depends on the next price being free.
                                             refreshUI();
                                             if (ctx().otherHandler.has(keys::street2_refreshOtherUI))
                                                 ctx().otherHandler.call(keys::street2_refreshOtherUI);
                                         }),
                                         6);
    }

    // Uses left at the last refreshUI(); 0 until then, which confirm() treats as used up.
    int64_t left_ = 0;
    eng::Text* free_ = nullptr;
    eng::ImageView* icon_ = nullptr;
    eng::Text* cost_ = nullptr;
    eng::Text* have_ = nullptr;
    eng::Text* content_ = nullptr;
    eng::Text* confirmText_ = nullptr;
    eng::Text* count_ = nullptr;
    eng::Text* refreshTime_ = nullptr;
    eng::Widget* confirm_ = nullptr;
};

}  // namespace

// The factory makes the popup by this name.
void registerBlockHangUpQuick(PanelFactory& panels) {
    panels.add<blockHangUp_quick>("blockHangUp_quick");
}

}  // namespace zq
