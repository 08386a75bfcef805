#pragma once
// Screen adaptation of full-screen panels: on a notched iPhone the top 60 and the bottom 30 of the visible
// height hold no content, and a full-screen panel's three bands (pnlAdaptTop, pnlAdaptCenter,
// pnlAdaptBottom) are sized so: the top band on the top of the screen, the bottom band on its bottom, the
// content area between. Panels whose layout lacks the bands are wrapped into those of the shared layout
// "adapt" by the panel manager when it builds them.

#include <string_view>

#include "game/core/Define.h"
#include "game/ui/LayoutBinding.h"

namespace zq {

inline constexpr std::string_view kAdaptLayout = "adapt";
inline constexpr std::string_view kAdaptTop = "pnlAdaptTop";
inline constexpr std::string_view kAdaptCenter = "pnlAdaptCenter";
inline constexpr std::string_view kAdaptBottom = "pnlAdaptBottom";

// Whether `obj` holds all three bands.
bool hasAdaptBands(const BoundChildren& obj);
// Sizes the three bands of `obj` (a panel after binding) when `needAdaptTop`; nothing without all three.
void adaptLayer(const BoundChildren& obj, const Define& define, bool needAdaptTop);

}  // namespace zq
