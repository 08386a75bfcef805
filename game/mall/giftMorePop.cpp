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
constexpr size_t kPerRow = 4;
// A reward's place in the grid, and the room the title takes above the first row.
constexpr float kCell = 120;
constexpr float kRow = 110;
constexpr float kTop = 70;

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
        // The box fits its rewards: rows of up to four, each row centred, under the title.
        const size_t rows = std::max<size_t>(1, (gifts.size() + kPerRow - 1) / kPerRow);
        const size_t across = std::clamp<size_t>(gifts.size(), 3, kPerRow);
        const eng::Size box{kCell * static_cast<float>(across) + kCell,
                            kTop + kRow * static_cast<float>(rows) + 10};
        box_->setContentSize(box);
        if (eng::Node* title = box_->getChildByName("lblTitle"))
            title->setPosition(box.width / 2, box.height - 36);
        if (eng::Node* shut = box_->getChildByName("btnClose"))
            shut->setPosition(box.width - 34, box.height - 34);
        for (size_t i = 0; i < gifts.size(); ++i) {
            const size_t row = i / kPerRow;
            const size_t inRow = std::min<size_t>(kPerRow, gifts.size() - row * kPerRow);
            const float column = static_cast<float>(i % kPerRow) - static_cast<float>(inRow - 1) / 2;
            auto holder = eng::Node::create();
            holder->setPosition(box.width / 2 + kCell * column,
                                box.height - kTop - kRow / 2 - kRow * static_cast<float>(row));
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
