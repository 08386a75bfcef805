// giftNovice: the novice packs' advert: the smallest bonus percent of the packs on offer, the time left of
// the first pack (moving on to the next as one ends or sells out; closing when none is left) and the way to
// the packs page's novice tab. Key while shown: "giftNovice_close".

#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

class giftNovice final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnGo", [this] {
            pnlMgr* panels = ctx().panels;
            close();
            if (panels) panels->open("mallGiftTime", Value::record({{"mType", Value(kGroupNovice)}}));
        });
    }
    void onEnter() override {
        closeKey(keys::giftNovice_close);
        auto* a = dynamic_cast<eng::Text*>(child("lblContent1"));
        auto* b = child("lblContent2");
        if (a && b) b->setPositionX(a->getPositionX() + a->getContentSize().width + 4);
        if (ctx().rules) setText("lblContent2", std::to_string(noviceMinimum(*ctx().rules)) + "%+");
        startOfferCountdown(kGroupNovice, "lblEndTime", [this] { close(); });
    }
    void onExit() override { stopCountdown(); }
};

}  // namespace

void registerGiftNovice(PanelFactory& panels) {
    panels.add<giftNovice>("giftNovice");
}

}  // namespace zq
