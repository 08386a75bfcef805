// The bag's way in: its bottom page.

#include "game/core/Define.h"
#include "game/equip/EquipFeature.h"
#include "game/ui/Router.h"

namespace zq {

void registerEquipEntries(FeatureRegistry& registry) {
    registry.routes.add(
        {.route = "package", .panel = "package", .bottomPage = num(BottomTag::BOTTOM_TAG_PACKAGE)});
}

}  // namespace zq
