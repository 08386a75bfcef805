#pragma once
// Render capture: still pictures of what lies behind a panel, made once when it opens and never redrawn.
// Every picture is a sprite named "pnlMgr_bg_blur_spr", anchored at its parent's origin at z-order 0, so
// under a panel's layout root (at 5).
//
// nodeRendering draws a node into a render target and shows the result; captureWithBlur takes the running
// scene at a quarter of the screen, draws it once through the blur program into a quarter-size target and
// shows that four times enlarged; BlurNode redraws a sharp picture through the blur four times larger. The
// blur's settings (resolution = the blurred sprite's size, radius 6, 6 samples) are set before each drawing.
// Headless, a render target records what was drawn into it and a snapshot is empty, so the sprites are
// there with their sizes but hold no pixels.

#include <string_view>

#include "engine/core/Director.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiContext.h"

namespace zq {

inline constexpr std::string_view kBlurSpriteName = "pnlMgr_bg_blur_spr";

// Draws `node` (with its children, at its own position; at `scale` when it is above 0, back to 1 after)
// into a target of `size`, hides the node until the next frame (or, with `remove`, takes it out of its
// parent then) and adds the picture to `parent`, at 1/scale when a scale is given.
eng::SpritePtr nodeRendering(eng::Director& director, const eng::UiContextPtr& ui, eng::Node& node,
                             eng::Node& parent, float scale, eng::Size size, bool remove = false);
// The running scene at a quarter of `visible`, blurred, shown at scale 4 under `parent`.
eng::SpritePtr captureWithBlur(eng::Director& director, const eng::UiContextPtr& ui, eng::Node& parent,
                               eng::Size visible);
// `node` (a sprite at its parent's origin) drawn four times larger into `parent`; the node leaves its
// parent on the next frame.
eng::SpritePtr BlurNode(eng::Director& director, const eng::UiContextPtr& ui, eng::Node& node,
                        eng::Node& parent);

}  // namespace zq
