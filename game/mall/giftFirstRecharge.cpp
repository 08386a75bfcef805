// giftFirstRecharge: the first top-up stage (target 1 or less). Once the player has topped up
// (isHaveFirstRecharge) its button claims the stage and the next stage opens in its own popup after the
// rewards; before that it leads to the gold page's month cards.

#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/net/api/GameApis.h"
#include "game/popups/GiftOps.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

class giftFirstRecharge final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        initPopup();
        onTap("btnAction", [this] { act(); });
    }
    void onEnter() override {
        setText("lblAction", ctx().lan(isHaveFirstRecharge(ctx().data) ? "领取" : "前往充值"));
    }

private:
    void act() {
        pnlMgr* panels = ctx().panels;
        if (!panels) return;
        if (!isHaveFirstRecharge(ctx().data)) {
            close();
            panels->open("mallGold", Value::record({{"mType", Value(1)}}));
            return;
        }
        if (!ctx().apis) return;
        dataMgr* data = &ctx().data;
        ctx().apis->ActivityApi.TakeEventBonus(
            whileShown([this, panels, data](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK) return;
                showCommenGetByInfoDrop(
                    [panels](std::string_view panel, PanelParams params) {
                        panels->open(panel, std::move(params));
                    },
                    msg.get("drops"), 5, {}, [panels, data] { openFirstTopupStage(*panels, *data); });
                close();
            }),
            2);
    }
};

}  // namespace

void registerGiftFirstRecharge(PanelFactory& panels) {
    panels.add<giftFirstRecharge>("giftFirstRecharge");
}

}  // namespace zq
