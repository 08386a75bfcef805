// battleDefeat: the result of a lost stage fight, {blockNodeId}. It closes with the stage fight record
// {lastDefeatBlockNodeId = the node}, by its close button, the shade or the back key. Its two tips (go on
// with the campaign, adjust the lineup) first press the attack button in the defeat mode, which acts only
// while the current node can be fought, then close. Only a stage fight (battleType BattleTypeBlock) hands
// the record on; after a replay closing calls nothing.

#include "game/battle/BattleFeature.h"
#include "game/battle/StageFight.h"
#include "game/campaign/AttackButton.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

constexpr int kModeDefeat = 3;

class battleDefeat final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        onTap("btnClose", [this] { finish(); });
        onTap("shadow", [this] { finish(); });
        onTap("btnTipBlock", [this] { pressAttack(); });
        onTap("btnTipTeam", [this] { pressAttack(); });
    }

    void onEnter() override {
        node_ = params().getInt("blockNodeId");
        stageFight_ = params().getInt("battleType") == static_cast<int64_t>(BattleType::BattleTypeBlock);
    }
    void onReturn() override { finish(); }

private:
    void pressAttack() {
        if (ctx().rules) {
            PanelContext& c = ctx();
            const CampaignUi ui{
                .openPanel = [&c](std::string_view panel,
                                  Value p) { c.panels->open(panel, PanelParams(std::move(p))); },
                .toast =
                    [&c](const std::string& text) {
                        if (c.hooks.showToast) c.hooks.showToast(text, 1);
                    },
                .callHandler = [&c](std::string_view key) { c.otherHandler.call(key); },
            };
            execBlockBottomButtonEvent(*c.rules, ui, kModeDefeat);
        }
        finish();
    }
    void finish() {
        const Value record = stageFightRecord(0, node_);
        OtherHandler& handlers = ctx().otherHandler;
        close();
        // Only a stage fight hands back to the campaign map; replays close to nobody.
        if (stageFight_) stageFightClosed(handlers, record);
    }

    int64_t node_ = 0;
    bool stageFight_ = false;
};

}  // namespace

void registerBattleDefeat(FeatureRegistry& registry) {
    registry.panels.add<battleDefeat>("battleDefeat");
}

}  // namespace zq
