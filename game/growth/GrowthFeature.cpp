/*
 * Gathers the folder's separate registrations behind one call, passing the same registry through
 * seven functions in turn.
 */
#include "game/growth/GrowthFeature.h"

namespace zq {

void registerGrowthFeature(FeatureRegistry& registry) {
    registerGrowthEntries(registry);
    registerHeroStarUpPanel(registry);
    registerHeroTrainUnloadPanel(registry);
    registerAutoComposePopPanel(registry);
    registerComposePanel(registry);
    registerDecomposePanel(registry);
    registerHeroTrainPanel(registry);
}

}  // namespace zq
