// battleVictory: the result of a won stage fight, {blockNodeId}. Its next-stage button shows only while
// the campaign page's tutorial chain has no step due (street2_checkGuideLine(false) answers false) and
// the current node can be fought. It closes with the stage fight record: execType 2 by that button, or
// by the back key while it shows; 1 by a tap on the shade, or the back key while it does not show. Only a
// stage fight (battleType BattleTypeBlock) hands the record on; after a replay closing calls nothing.

#include "game/battle/BattleFeature.h"
#include "game/battle/StageFight.h"
#include "game/campaign/CampaignRules.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/ui/Panel.h"

namespace zq {
namespace {

class battleVictory final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        btnNext_ = bind<eng::Widget>("btnNext");
        onTap(btnNext_, [this] { finish(2); });
        onTap("shadow", [this] { finish(1); });
    }

    void onEnter() override {
        node_ = params().getInt("blockNodeId");
        stageFight_ = params().getInt("battleType") == static_cast<int64_t>(BattleType::BattleTypeBlock);
        const std::optional<Value> guide = ctx().otherHandler.call("street2_checkGuideLine", Value(false));
        const bool guideDue = guide && guide->truthy();
        const bool canFight = ctx().rules && getBlockState(*ctx().rules).state == BlockState::CanFight;
        nextShown_ = !guideDue && canFight;
        if (btnNext_) btnNext_->setVisible(nextShown_);
    }

    void onReturn() override { finish(nextShown_ ? 2 : 1); }

private:
    void finish(int64_t execType) {
        const Value record = stageFightRecord(node_, 0, execType);
        OtherHandler& handlers = ctx().otherHandler;
        close();
        // Only a stage fight hands back to the campaign map; replays close to nobody.
        if (stageFight_) stageFightClosed(handlers, record);
    }

    eng::Widget* btnNext_ = nullptr;
    int64_t node_ = 0;
    bool stageFight_ = false;
    bool nextShown_ = false;
};

}  // namespace

void registerBattleVictory(FeatureRegistry& registry) {
    registry.panels.add<battleVictory>("battleVictory");
}

}  // namespace zq
