#include "game/mall/MallFeature.h"

namespace zq {

// The panels of this folder, each registered from its own file.
void registerMallGiftTime(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerMallActivity(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerMallGold(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerMallVip(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks);
void registerCumulative(PanelFactory& panels);
void registerMallUnlockPop(PanelFactory& panels);
void registerRechargeGiftPop(PanelFactory& panels);
void registerGiftFirstRecharge(PanelFactory& panels);
void registerGiftMorePop(PanelFactory& panels);
void registerMonthCardPop(PanelFactory& panels);
void registerVipUp(PanelFactory& panels);
void registerGiftNovice(PanelFactory& panels);
void registerGiftTrigger(PanelFactory& panels);

void registerMallPanels(PanelFactory& panels, std::shared_ptr<const MallHooks> hooks) {
    registerMallGiftTime(panels, hooks);
    registerMallActivity(panels, hooks);
    registerMallGold(panels, hooks);
    registerMallVip(panels, std::move(hooks));
    registerCumulative(panels);
    registerMallUnlockPop(panels);
    registerRechargeGiftPop(panels);
    registerGiftFirstRecharge(panels);
    registerGiftMorePop(panels);
    registerMonthCardPop(panels);
    registerVipUp(panels);
    registerGiftNovice(panels);
    registerGiftTrigger(panels);
}

void registerMallFeature(FeatureRegistry& registry) {
    registerMallPanels(registry.panels, std::make_shared<MallHooks>());
}

}  // namespace zq
