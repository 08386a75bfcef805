// giftMorePop: every reward of the current first top-up stage under "充值奖励", or with {InvestId} the
// rewards of that business level under "商业等级{1}奖励" ({1} = InvestId mod 100; the level row
// floor(InvestId / 100) x 100 + min(InvestId mod 100, 6)).

#include <algorithm>

#include "game/config/CfgMgr.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/mall/RechargeGifts.h"

namespace zq {
namespace {

constexpr float kRewardIconScale = 0.7f;
constexpr int kPerRow = 4;

class giftMorePop final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        initPopup();
        box_ = bind("pnlBox");
    }
    void onEnter() override {
        GiftList gifts;
        const int64_t investId = params().getInt("InvestId");
        if (investId != 0) {
            setText("lblTitle", ctx().text.lan("商业等级{1}奖励", {Value(investId % 100)}));
            if (const std::optional<int64_t> row =
                    ctx().cfg ? investRewardRow(*ctx().cfg, investId) : std::nullopt)
                gifts = ctx().cfg->get_t_kd_cfg_invest_by(*row)->Reward;
        } else {
            setText("lblTitle", ctx().lan("充值奖励"));
            gifts = bonusGifts(ctx().data.get("evt_1st_topup_bonus", "bonus"));
        }
        if (!box_) return;
        for (eng::NodePtr& n : icons_) n->removeFromParent();
        icons_.clear();
        for (size_t i = 0; i < gifts.size(); ++i) {
            auto holder = eng::Node::create();
            holder->setPosition(100 + 120 * static_cast<float>(i % kPerRow),
                                300 - 120 * static_cast<float>(i / kPerRow));
            box_->addChild(holder);
            fillGiftSlot(ctx(), holder.get(), gifts[i], gifts[i].count, kRewardIconScale);
            icons_.push_back(holder);
        }
    }

private:
    eng::Node* box_ = nullptr;
    std::vector<eng::NodePtr> icons_;
};

}  // namespace

void registerGiftMorePop(PanelFactory& panels) {
    panels.add<giftMorePop>("giftMorePop");
}

}  // namespace zq
