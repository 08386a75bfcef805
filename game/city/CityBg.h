#pragma once
// getCityBg: the city map layer of the running city scene, or nothing in any other scene. The city scene
// puts its map layer on itself under kCityBgName; the panel manager hides it under full-screen panels and
// draws it behind city blur panels.

#include <string_view>

#include "engine/core/Node.h"

namespace zq {

inline constexpr std::string_view kCitySceneName = "city";
inline constexpr std::string_view kCityBgName = "cityBg";

// `scene` is the running scene (null before the first switch).
eng::Node* getCityBg(const eng::Node* scene);

}  // namespace zq
