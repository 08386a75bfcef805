/*
 * Registers the camp's panels, handing the same hooks object to each registration.
 */
#include "game/city/CampHub.h"

namespace zq {

void registerCampPanels(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks) {
    // Replaced before the first registration, so no panel receives a null pointer.
    if (!hooks) hooks = std::make_shared<NoCampHubHooks>();
    registerMenuLayer1(panels, hooks);
    registerMenuLayer2(panels, hooks);
    registerMenuLayer3(panels, hooks);
    registerCampBuild(panels, hooks);
    registerCampBuildPop01(panels, hooks);
    registerTechUpPop(panels, hooks);
}

}  // namespace zq
