#pragma once
// Shield layers: an invisible child that takes every touch that reaches it, wherever on the screen, so
// nothing drawn below it (the node's other children and what lies under the node) is touched while it is
// up. Nodes drawn above it, a dialog opened later say, still get their touches. One shield per name per
// node, no count: opening twice and closing once leaves none.

#include <string_view>

#include "engine/core/Node.h"

namespace zq {

inline constexpr std::string_view kShieldLayerName = "_shieldLayer";

// Adds the shield unless `node` has a child of that name already.
void openShieldLayer(eng::Node& node, std::string_view name = kShieldLayerName);
// Removes it when there is one.
void closeShieldLayer(eng::Node& node, std::string_view name = kShieldLayerName);

}  // namespace zq
