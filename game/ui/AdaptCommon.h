#pragma once
// Screen adaptation: on a notched iPhone (iOS with a frame 1125, 828 or 1242 pixels wide, whatever its
// height) the top 60 and the bottom 30 of the visible height hold no content. The usable size is `adaptSize`
// of `define` (the visible width, and the visible height less 90 on such a phone); screens add its height
// minus the design height 1280 to their scrolling lists. A full-screen panel's three bands (pnlAdaptTop,
// pnlAdaptCenter, pnlAdaptBottom) are sized to it once, when the panel is built: the top band on the top of
// the screen, the bottom band on its bottom, the content area between. Panels whose layout lacks the bands
// are wrapped into those of the shared layout "adapt" by the panel manager when it builds them.
//
// isNeedAdaptTop and the usable size themselves are the display set-up's (game/core/Display.h).

#include <string_view>

#include "game/core/Define.h"
#include "game/core/Display.h"
#include "game/core/LogHook.h"
#include "game/ui/LayoutBinding.h"

namespace zq {

inline constexpr std::string_view kAdaptLayout = "adapt";
inline constexpr std::string_view kAdaptTop = "pnlAdaptTop";
inline constexpr std::string_view kAdaptCenter = "pnlAdaptCenter";
inline constexpr std::string_view kAdaptBottom = "pnlAdaptBottom";
inline constexpr float kAdaptTopBand = 60;
inline constexpr float kAdaptBottomBand = 30;

inline DefineSize getVisibleSize(const Define& define) {
    return define.visibleSize;
}
// adaptSize from the visible size stored before; part of the display set-up, and again at a full restart.
inline void resetAdaptSize(Define& define, TargetPlatform platform, double frameWidth) {
    define.adaptSize = adaptSizeFor(platform, frameWidth, define.visibleSize);
}

// Whether `obj` holds all three bands.
bool hasAdaptBands(const BoundChildren& obj);
// Sizes the three bands of `obj` (a panel after binding) when `needAdaptTop`, and lays the centre band's
// children out again for its new size; nothing without all three (a debug line).
void adaptLayer(const BoundChildren& obj, const Define& define, bool needAdaptTop, const LogHook& log = {});

}  // namespace zq
