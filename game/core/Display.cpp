/*
 * Sets the director's design resolution and turns the result into the metrics that layouts use.
 * initResolution has to run first, because setDefineDisplay reads the visible size, window size
 * and view scale back from the same director. The notch test feeds only the usable height, so the
 * visible and window sizes stay whole.
 */
#include "game/core/Display.h"

#include <algorithm>

namespace zq {

Result<GDisplay> initResolution(eng::Director& director, double dw, double dh, const PrintSink& console) {
    if (dw <= 0 || dh <= 0)
        return Error{gformat("gdisplay - invalid design resolution size %d, %d", static_cast<int>(dw),
                             static_cast<int>(dh))};
    // The director gets the size narrowed to float and can still refuse one that passed the check
    // above; both failures give the same message.
    if (!director.setDesignResolution(static_cast<float>(dw), static_cast<float>(dh)))
        return Error{gformat("gdisplay - invalid design resolution size %d, %d", static_cast<int>(dw),
                             static_cast<int>(dh))};
    const eng::DisplayMetrics& m = director.getDisplayMetrics();
    GDisplay d;
    d.size = director.getWinSize();
    d.width = d.size.width;
    d.height = d.size.height;
    d.scale = m.scale;
    d.policy = m.policy;
    d.cx = d.width / 2;
    d.cy = d.height / 2;
    // The c_ edges are measured from the screen centre, the plain ones from the bottom left corner
    // with y upwards. At 720 x 1560, c_left is -360 and c_top 780, while left is 0 and top 1560.
    d.c_left = -d.width / 2;
    d.c_right = d.width / 2;
    d.c_top = d.height / 2;
    d.c_bottom = -d.height / 2;
    d.left = 0;
    d.right = d.width;
    d.top = d.height;
    d.bottom = 0;
    const auto p = [](double x, double y) { return eng::Vec2{static_cast<float>(x), static_cast<float>(y)}; };
    d.center = p(d.cx, d.cy);
    d.left_top = p(d.left, d.top);
    d.left_bottom = p(d.left, d.bottom);
    d.left_center = p(d.left, d.cy);
    d.right_top = p(d.right, d.top);
    d.right_bottom = p(d.right, d.bottom);
    d.right_center = p(d.right, d.cy);
    d.top_center = p(d.cx, d.top);
    d.top_bottom = p(d.cx, d.bottom);
    console(gformat("# design resolution size       = {width = %0.2f, height = %0.2f}", d.width, d.height));
    console(gformat("# design resolution autoscale  = %s",
                    m.policy == eng::ResolutionPolicy::FixedWidth ? "FIXED_WIDTH" : "FIXED_HEIGHT"));
    return d;
}

bool isNeedAdaptTop(TargetPlatform platform, double frameWidth) {
    return isIOS(platform) && (frameWidth == 1125 || frameWidth == 828 || frameWidth == 1242);
}

DefineSize adaptSizeFor(TargetPlatform platform, double frameWidth, DefineSize visible) {
    // `visible` is a copy, so the caller's size is untouched: a height of 1560 comes back as 1470.
    if (isNeedAdaptTop(platform, frameWidth)) visible.height -= 60 + 30;
    return visible;
}

void setDefineDisplay(Define& define, const eng::Director& director, TargetPlatform platform) {
    const eng::Size visible = director.getVisibleSize();
    const eng::Size win = director.getWinSize();
    define.visibleSize = {visible.width, visible.height};
    define.winSize = {win.width, win.height};
    // The width tested is the frame's, in pixels, not the design width; visibleSize must already
    // be filled in.
    define.adaptSize = adaptSizeFor(platform, director.getFrameSize().width, define.visibleSize);
    // A view scale of 1.21875 gives 36.5625, and 0.75 is raised to 1 and gives 30.
    define.offsetX = 30 * std::max(1.0, static_cast<double>(director.getViewScaleX()));
    define.offsetY = 30 * std::max(1.0, static_cast<double>(director.getViewScaleY()));
}

}  // namespace zq
