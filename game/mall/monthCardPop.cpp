// monthCardPop: the purchase step of the gold page, {mode, topup_gid}: mode 1 and 2 the month card of that
// slot, 100 a gold pack. Its confirm calls buyProduct and the popup stays up; the top-up push closes it
// through "monthCardPope_close". While another paid purchase waits for the server the confirm is grey
// and dead. A product the store lacks shows "--" and no purchase (logged once).

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/keys/MallKeys.h"
#include "game/data/RuleContext.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"
#include "game/popups/BuyProduct.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/CellEnv.h"
#include "game/ui/ResPaths.h"
#include "game/ui/TextureGuards.h"

namespace zq {
namespace {

constexpr int kModeGold = 100;

class monthCardPop final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        initPopup();
        onTap("btnCancel", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
        confirm_ = bind<eng::Widget>("btnConfirm");
    }
    void onEnter() override {
        closeKey(keys::monthCardPope_close);
        listen(kBuyWaitEvent, [this] { drawConfirm(); });
        mode_ = static_cast<int>(params().getInt("mode", 1));
        gid_ = params().getInt("topup_gid", 0);
        redraw();
    }

private:
    int64_t productGid() const {
        if (mode_ == kModeGold) return gid_;
        if (!ctx().rules) return 0;
        const auto cards = getMonthCardData(*ctx().rules);
        const auto it = cards.find(mode_);
        return it != cards.end() ? it->second : 0;
    }

    void redraw() {
        const RuleContext* rules = ctx().rules;
        if (!rules) return;
        const int64_t gid = productGid();
        const Value p = gid != 0 ? topupProduct(*rules, gid) : Value();
        missing_ = p.isNil();
        // Without a product named (no month card offered in that slot) there is no row to miss.
        if (missing_ && gid != 0) rules->missingRows.report("topupItem", gid);
        auto* icon = dynamic_cast<eng::Widget*>(child("imgIcon"));
        const std::string name = missing_ ? std::string("--") : getStrTsTitleByTopup_gid(*rules, gid);
        const int64_t bas = p.getInt("bas_diamond"), ext = p.getInt("ext_diamond");
        setText("lblContent1",
                missing_ ? std::string("--") : fmt::format("+{} {}", bas + ext, ctx().lan("金币")));
        if (mode_ == kModeGold) {
            setMallGold_goldChargeIcon(icon, p.getInt("icon_id"));
            setText("lblTitle", ctx().lan("金币购买"));
            const int64_t maj = p.getInt("maj_type");
            if (maj == kMajGoldFirstDouble)
                setText("lblContent2",
                        ctx().text.lan("购买{1}金币，额外赠送{2}金币", {Value(bas), Value(ext)}));
            else if (maj == kMajGold)
                setText("lblContent2", ctx().text.lan("购买{1}金币，可重复购买", {Value(bas)}));
            else
                setText("lblContent2", "");
        } else {
            loadTexture(icon, getResPathInfo(mode_ == 2 ? "MonthCardIcon2" : "MonthCardIcon1"));
            setText("lblTitle", name);
            const Gift diamond{
                .category = num(GiftType::GiftTypeDiamond), .id = 0, .count = 0, .extra = Value()};
            setText("lblContent2",
                    missing_ ? std::string()
                             : ctx().text.lan("购买{1}，每日可获得{2}{3}。",
                                              {Value(name), Value(monthCardAmounts(p).daily),
                                               Value(getTsNameAndContentByGift(*rules, diamond).title)}));
        }
        drawConfirm();
    }

    void drawConfirm() {
        const bool dead = missing_ || (ctx().purchase && ctx().purchase->isWaiting());
        confirm_->setTouchEnabled(!dead);
        if (ctx().cells) ctx().cells->colors().turnGray(*confirm_, dead);
    }

    void confirm() {
        const int64_t gid = productGid();
        if (gid == 0 || !ctx().purchase) return;
        ctx().purchase->buy(gid);
    }

    eng::Widget* confirm_ = nullptr;
    int mode_ = 1;
    int64_t gid_ = 0;
    bool missing_ = false;
};

}  // namespace

void registerMonthCardPop(PanelFactory& panels) {
    panels.add<monthCardPop>("monthCardPop");
}

}  // namespace zq
