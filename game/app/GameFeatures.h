#pragma once
// Every feature folder's one registration function, called once per Game: one line per folder, never
// one per panel.

#include <string_view>
#include <vector>

#include "game/city/FuncDispatch.h"
#include "game/ui/PanelFactory.h"
#include "game/ui/Router.h"

namespace zq {

// One line per folder: its name under game/ and its registration, in the order the Game registers them.
struct FeatureFolder {
    std::string_view folder;
    void (*registerAll)(FeatureRegistry& registry);
};
const std::vector<FeatureFolder>& featureFolders();

void registerFeatures(FeatureRegistry& registry);

// Hands the ways in the features registered (routes, function types, jumps) to the tables that run them,
// leaving none in the registry.
void addFeatureWays(FeatureRegistry& registry, PanelRouter& router, FuncDispatcher& funcs,
                    TaskJumpTable& jumps);

}  // namespace zq
