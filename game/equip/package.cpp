// package: the bag, bottom page 4. Until its screen is built it is the page itself: the shared top and bottom
// bars over an empty page, which the bottom bar opens and closes like the real one.

#include "game/equip/EquipFeature.h"
#include "game/ui/BottomPage.h"

namespace zq {

namespace {

class package final : public BottomPage {
public:
    using BottomPage::BottomPage;
};

}  // namespace

void registerEquipFeature(FeatureRegistry& registry) {
    registry.panels.add<package>("package");
    registerEquipmentPanel(registry);
    registerEquipmentPopPanel(registry);
}

}  // namespace zq
