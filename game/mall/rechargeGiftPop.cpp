// rechargeGiftPop: the detail popup of one gift pack, {mode = 1, topup_gid}: its title and purchases left.
// Until its screen is built it sells nothing. Key while shown: "rechargeGiftPop_close".

#include "game/data/RuleContext.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"

namespace zq {
namespace {

class rechargeGiftPop final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override { initPopup(); }
    void onEnter() override {
        closeKey("rechargeGiftPop_close");
        if (!ctx().rules) return;
        const int64_t gid = params().getInt("topup_gid");
        setText("lblTitle", getStrTsTitleByTopup_gid(*ctx().rules, gid));
        setText("lblLimitNum",
                ctx().text.lan("限购{1}次", {Value(purchasesLeft(topupProduct(*ctx().rules, gid)))}));
    }
};

}  // namespace

void registerRechargeGiftPop(PanelFactory& panels) {
    panels.add<rechargeGiftPop>("rechargeGiftPop");
}

}  // namespace zq
