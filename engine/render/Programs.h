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
// Mesh programs (MeshProgram), run on a sprite's grid mesh; a node without a grid draws plainly:
// - "water2": four bump reads scrolled by the running time (u_Time) make a normal that shifts the reads of
//   the reflection and refraction pictures (u_bumpTex, u_refleTex, u_refraTex; the node's own picture
//   where one is not set), a Fresnel weight mixes them, alpha from u_color
// - "water3": the vertex colour carries foam (red), wave (green), wind (blue), depth (alpha); vertices rise
//   with the swell of u_time, shore and sea colours mix by depth and distance from the level's centre, the
//   bump picture (normal0, else the node's own) scrolls over them; the grid lies in the node's plane, so
//   the sea's level coordinates are the node's x and y

#include <functional>
#include <memory>
#include <optional>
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

// ---- Mesh programs --------------------------------------------------------------------------------------

// A program of a grid mesh: the vertex stage places each vertex on the canvas and makes what the fragment
// stage (MeshFragment) reads between vertices.
class MeshProgram : public MeshFragment {
public:
    struct Input {
        Vec3 position;  // node-local
        Vec2 texel;     // in the picture's image
        Rgbaf color;    // straight vertex colour (the grid's), not the node's
        Size canvas;    // the canvas's size in pixels
    };
    // Null when the vertex falls behind the eye.
    virtual std::optional<MeshVertex> vertex(const Input& in, const Mat4& toCanvas) const = 0;
};

// Pictures a program reads by the names its texture uniforms hold; null for a name that is not there.
using ProgramTextures = std::function<PixelImagePtr(std::string_view name)>;

// The mesh program of a state ("water2", "water3"), with its uniforms as they are now; null for others.
std::unique_ptr<MeshProgram> makeMeshProgram(const ProgramState* state, const ProgramTextures& textures);

// The canvas point of a node-local point through a node-to-canvas matrix (perspective divide included), and
// the divisor; nullopt behind the eye.
std::optional<std::pair<Vec2, float>> projectToCanvas(const Mat4& toCanvas, Vec3 local);

// The blur alone, for render captures and tests: r = blurRadius, n = sampleNum, resolution in pixels.
std::unique_ptr<FragmentProgram> makeBlurProgram(Vec2 resolution, float blurRadius, float sampleNum);

}  // namespace eng
