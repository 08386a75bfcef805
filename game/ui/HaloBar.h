#pragma once
// The camp-halo bar: five lights "sp1" .. "sp5" over a background "spBg", each carrying the skeletal
// animation "nodeSpine" that the layout binding attached from its custom property. fillHaloBar
// shows a halo state (five light values: 0 off, 1 silver, 2 bronze, 3 gold; missing entries 0) at once:
// a light plays "2" followed by its value ("21", "22", "23"; any other non-zero value "22"), looping;
// the background loops "2" when any light is silver, "3" when lights are on and none is silver, "1" when
// all are off. The previous state has no effect.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/ui/CellEnv.h"

namespace zq {

// The five lit levels of a halo bar, as the formation's halo rule formats them.
using HaloLights = std::vector<int64_t>;

// The animation names a state gives: the background's, and each light's (none: hidden).
struct HaloLook {
    std::string background;
    std::optional<std::string> lights[5];
};
HaloLook haloLook(const std::optional<HaloLights>& state);

void fillHaloBar(const CellEnv& env, eng::Node* bar, const std::optional<HaloLights>& previous,
                 const std::optional<HaloLights>& state);

}  // namespace zq
