// heroList: the hero list, bottom page 5. Until its screen is built it is the page itself: the shared top and
// bottom bars over an empty page, which the bottom bar opens and closes like the real one.

#include "game/hero/HeroFeature.h"
#include "game/ui/BottomPage.h"

namespace zq {

namespace {

class heroList final : public BottomPage {
public:
    using BottomPage::BottomPage;
};

}  // namespace

void registerHeroFeature(FeatureRegistry& registry) {
    registry.panels.add<heroList>("heroList");
    registerSkillTipsPanel(registry);
    registerHeroLevelUpPopPanel(registry);
    registerHeroStoryPopPanel(registry);
    registerHeroAttriPopPanel(registry);
    registerHeroForcePopPanel(registry);
    registerHeroJobPopPanel(registry);
    registerHeroInfoViewPanel(registry);
    registerHeroPanels(registry.panels, std::make_shared<HeroHooks>());
}

}  // namespace zq
