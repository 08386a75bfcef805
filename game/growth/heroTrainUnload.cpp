// heroTrainUnload: confirms taking a trainee out of its training slot.
//   {slot}
// Shows the trainee twice, at the level it trains at and at its own level. Confirm sends the removal; on
// an OK reply the slot of the reply's first trainee record is marked freed ("heroTrain_slot_<slot>" 1) so
// the training base shows its red dot once it is ready again, and the popup closes; the training base
// redraws from the stored reply. A reply without a trainee record leaves the marks alone.

#include "game/core/AppUserDefault.h"
#include "game/data/DataViews.h"
#include "game/growth/GrowthFeature.h"
#include "game/net/api/GameApis.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/ResLoaders.h"

namespace zq {

namespace {

class heroTrainUnload final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        head1_ = placeWidget(ctx().layouts, bind("nodeHead1"), "headBag01", "pnl01_headBag01");
        head2_ = placeWidget(ctx().layouts, bind("nodeHead2"), "headBag01", "pnl01_headBag01");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnCancel", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
    }

    void onEnter() override {
        slot_ = params().getInt("slot", 0);
        const Value record = ctx().data.get("heroTrainee", slot_);
        const int64_t seqno = record.isTable() ? record.getInt("uuid", 0) : 0;
        const auto hero = findHero(ctx().data, seqno);
        // A slot without a trainee has nobody to show.
        for (eng::Node* head : {head1_, head2_})
            if (head) head->setVisible(hero.has_value());
        if (!hero || !ctx().cells) return;
        fillHeroHead(*ctx().cells, head1_,
                     HeadParams{.gid = hero->gid(), .numLevel = hero->level(), .isTouchEnabled = false});
        fillHeroHead(
            *ctx().cells, head2_,
            HeadParams{
                .gid = hero->gid(), .numLevel = record.getInt("ori_level", 0), .isTouchEnabled = false});
    }

    void onReturn() override { close(); }

private:
    void confirm() {
        if (!ctx().apis) return;
        auto done = whileShown([this](const RpcRet& ret, const Value& msg) {
            if (ret.retcode != WCODE::OK) return;
            const Value trainee = msg.getTable("trainee");
            const Value first = trainee.isTable() ? trainee.get(1) : Value();
            if (first.isTable() && ctx().userDefault) {
                const std::string key = "heroTrain_slot_" + std::to_string(first.getInt("slot", 0));
                if (ctx().userDefault->getIntegerForKey(key, 0) == 0) {
                    ctx().userDefault->setIntegerForKey(key, 1);
                    ctx().userDefault->flush();
                }
            }
            close();
        });
        ctx().apis->HeroApi.HeroTrain(done, 2, slot_, 0);
    }

    int64_t slot_ = 0;
    eng::Node* head1_ = nullptr;
    eng::Node* head2_ = nullptr;
};

}  // namespace

void registerHeroTrainUnloadPanel(FeatureRegistry& registry) {
    registry.panels.add<heroTrainUnload>("heroTrainUnload");
}

}  // namespace zq
