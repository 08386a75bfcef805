#pragma once
// Shader modules: the two source texts of each shader program the screens put on a node by name, the
// vertex program first and the fragment program second, in the shading language of OpenGL ES 2.0 (the
// precision qualifiers stand under GL_ES, so the same texts build on desktop OpenGL).
//
// getGLState (ResLoaders.h) builds a program from its module the first time its name is asked for and keeps
// it in the engine's program cache under that name. The programs in use: "blur" (blurred panel
// backgrounds), "normal" (the plain texel, without the node's colour), "highLight" (a drop target) and
// "water1" (a shine over an icon). The others stand ready for effects no screen uses yet: "Dissolve",
// "Light2", "fluxay", "rgb", "shadow", "shadow2" on sprites, and the 3D water meshes "water2" and "water3",
// which read the model-view-projection matrix (u_MVPMatrix) and, for "water2", the running time (u_Time).

#include <string_view>

namespace zq {

struct ShaderModule {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

// The module of a program, or null when there is none of that name.
const ShaderModule* shaderModule(std::string_view name);

}  // namespace zq
