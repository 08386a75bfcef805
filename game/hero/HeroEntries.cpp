// The heroes' ways in: their bottom page and the investment goal that ends on it.

#include "game/core/Define.h"
#include "game/hero/HeroFeature.h"
#include "game/ui/Router.h"

namespace zq {

void registerHeroEntries(FeatureRegistry& registry) {
    registry.routes.add(
        {.route = "heroList", .panel = "heroList", .bottomPage = num(BottomTag::BOTTOM_TAG_HERO)});
    registry.investJumps.add({.type = 321, .act = InvestJumpAct::Heroes});
}

}  // namespace zq
