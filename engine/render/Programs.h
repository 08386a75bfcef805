#pragma once
// The shader programs the renderer can run, written for the CPU: each reads its uniforms from the program's
// one shared state (ShaderCache) at the moment the node is drawn.
//
// Known by name:
// - grey programs ("ui_gray_scale", "Common_Gray", "Label_OutLine_Gray"): drawn as the grey flag
// - plain programs ("textured_default", "label_normal", "normal" keeps the texel without the node's colour)
// - "blur": tent-weighted average over resolution / blurRadius / sampleNum
// - "highLight": the texel plus a tenth of a horizontal and a vertical 9-tap blur
// - "water1": bands brightened 2.5 times, moved by act_time
// - "Light2", "fluxay", "rgb", "shadow", "shadow2", "Dissolve" (its noise texture is not read: no pixel is
//   burnt away)
// The 3D water programs need meshes the renderer does not draw; nodes with them draw plainly.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/ShaderCache.h"
#include "engine/render/Raster.h"

namespace eng {

struct ProgramChoice {
    std::unique_ptr<FragmentProgram> program;  // null: the plain drawing
    bool grey = false;                         // draw grey in addition (the grey programs)
    // For surfaces that draw prepared copies of pictures (DrawSurface::drawsPlainPicturesOnly):
    std::string name;          // the program's name; empty without a program
    std::string key;           // the name and the uniforms the program reads, as a cache key
    bool prefiltered = false;  // the program's result is kept as a filtered copy of the picture (blur,
                               // highlight); the others are drawn plainly on such surfaces
    bool tinted = true;        // the result is multiplied by the vertex colour (false: the colour is ignored)
};

// The CPU program for a state, with the state's uniforms as they are now; the plain drawing for a null
// state or a name the renderer does not know.
ProgramChoice makeProgram(const ProgramState* state);

// The blur alone, for render captures and tests: r = blurRadius, n = sampleNum, resolution in pixels.
std::unique_ptr<FragmentProgram> makeBlurProgram(Vec2 resolution, float blurRadius, float sampleNum);

}  // namespace eng
