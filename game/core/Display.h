#pragma once
// gdisplay: the design-resolution policy and the screen metrics screens lay themselves out by.
//
// A frame whose width / height is at most 1.34 (every portrait screen, 4:3 tablets) keeps the design
// width and lets the height follow the screen; a wider one keeps the design height. The design area
// covers the whole screen either way; `scale` is the window over the design size along the free axis.
// 1080 x 2340 gives 720 x 1560 and scale 1.21875, 1536 x 2048 gives 720 x 960 and scale 0.75.

#include "engine/core/Director.h"
#include "engine/core/Math.h"
#include "game/core/Base.h"
#include "game/core/Define.h"
#include "game/core/Error.h"
#include "game/core/TargetPlatform.h"

namespace zq {

struct GDisplay {
    eng::Size size;  // the window in design units
    double width = 0;
    double height = 0;
    double scale = 1;
    double cx = 0;
    double cy = 0;
    double c_left = 0;
    double c_right = 0;
    double c_top = 0;
    double c_bottom = 0;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    eng::Vec2 center, left_top, left_bottom, left_center, right_top, right_bottom, right_center, top_center,
        top_bottom;
    eng::ResolutionPolicy policy = eng::ResolutionPolicy::FixedWidth;
};

// Sets the design resolution on the director for its frame size and answers the metrics; prints the two
// console lines of the choice. Fails with "gdisplay - invalid design resolution size %d, %d" for a size
// that is not positive.
Result<GDisplay> initResolution(eng::Director& director, double dw, double dh, const PrintSink& console);

// A notched iPhone: iOS with a frame 1125, 828 or 1242 pixels wide, whatever its height.
bool isNeedAdaptTop(TargetPlatform platform, double frameWidth);
// Notched iPhones lose 60 at the top and 30 at the bottom of the visible size.
DefineSize adaptSizeFor(TargetPlatform platform, double frameWidth, DefineSize visible);

// The display fields of `define` after the design resolution: visible and window sizes, the usable size
// and the screen margins (30 x the larger of 1 and the view's scale on each axis).
void setDefineDisplay(Define& define, const eng::Director& director, TargetPlatform platform);

}  // namespace zq
