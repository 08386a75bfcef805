#include "game/ui/ShaderModules.h"

#include <array>

namespace zq {

namespace {

// Sprite vertices arrive in world coordinates: the projection alone places them.
constexpr std::string_view kSpriteVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
uniform mat4 u_PMatrix;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr std::string_view kBlurFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;
vec4 blur(vec2 p) {
    if (blurRadius > 0.0 && sampleNum > 1.0) {
        vec4 col = vec4(0.0);
        vec2 unit = 1.0 / resolution.xy;
        float r = blurRadius;
        float sampleStep = r / sampleNum;
        float count = 0.0;
        for (float x = -r; x < r; x += sampleStep) {
            for (float y = -r; y < r; y += sampleStep) {
                float weight = (r - abs(x)) * (r - abs(y));
                col += texture2D(u_texture, p + vec2(x * unit.x, y * unit.y)) * weight;
                count += weight;
            }
        }
        return col / count;
    }
    return texture2D(u_texture, p);
}
void main() {
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
)";

constexpr std::string_view kNormalFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

constexpr std::string_view kHighLightFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec4 sum = vec4(0.0);
    for (float i = -4.0; i <= 4.0; i += 1.0) {
        sum += texture2D(u_texture, v_texCoord + vec2(i * 0.004, 0.0));
        sum += texture2D(u_texture, v_texCoord + vec2(0.0, i * 0.004));
    }
    // The horizontal and the vertical average, a tenth of each.
    gl_FragColor = texel + 0.1 * sum / 9.0;
}
)";

constexpr std::string_view kWater1Fragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float act_time;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float d = v_texCoord.x + v_texCoord.y - act_time * 3.0;
    bool band = (d > 0.0 && d < 0.15) || (d > 0.3 && d < 0.38);
    gl_FragColor = band ? vec4(texel.rgb * 2.5, texel.a) : texel;
}
)";

constexpr std::array kModules = {
    ShaderModule{"blur", kSpriteVertex, kBlurFragment},
    ShaderModule{"normal", kSpriteVertex, kNormalFragment},
    ShaderModule{"highLight", kSpriteVertex, kHighLightFragment},
    ShaderModule{"water1", kSpriteVertex, kWater1Fragment},
};

}  // namespace

const ShaderModule* shaderModule(std::string_view name) {
    for (const ShaderModule& m : kModules)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace zq
