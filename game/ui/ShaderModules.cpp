/*
 * Keeps GLSL programs as compile-time text and hands them out by name. A table pairs a vertex
 * source with a fragment source, and shaderModule looks a pair up in it. The sprite effects share
 * one vertex program and a common fragment head, so they differ in their uniforms and in what main
 * does with the texel. The two water meshes bring vertex programs of their own. Nothing is
 * compiled here: a caller compiles the pair and sets the uniforms.
 */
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

// Every sprite fragment program starts with the same precision line and the inputs the sprite
// vertex program passes on; adjacent literals keep each program one compile-time string.
#define ZQ_SPRITE_FRAGMENT_HEAD                          \
    "\n#ifdef GL_ES\nprecision mediump float;\n#endif\n" \
    "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\nuniform sampler2D u_texture;\n"

// A weighted average over a square around the texel, with weights falling linearly to zero at
// blurRadius. resolution turns offsets in pixels into texture coordinates. With radius 4 and
// sampleNum 4 the step is 1, x and y run from -4 to 3, and the centre weighs 16 against 4 at (3,
// 0); the weights add up to 256, which count divides out. The cost is (2 * sampleNum) squared
// texture reads per fragment, 64 here. A radius of 0 would give a zero step, so it takes the plain
// lookup.
constexpr std::string_view kBlurFragment = ZQ_SPRITE_FRAGMENT_HEAD R"(uniform vec2 resolution;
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

// Leaves out v_fragmentColor, so a tint or fade carried in the vertex colour does not show with
// this program.
constexpr std::string_view kNormalFragment = ZQ_SPRITE_FRAGMENT_HEAD R"(void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Adds a tenth of the blurred sum to the texel. Both lines together weigh 1.96, so an even area of
// 0.5 becomes 0.5 + 0.1 * 0.98 = 0.598, and alpha rises in the same way. The spacing is fixed in
// texture coordinates: on a texture 1024 wide the taps lie 2 texels apart and reach 8 to either
// side. The weights are set one by one because GLSL ES 1.00 has no array initialisers.
constexpr std::string_view kHighLightFragment = ZQ_SPRITE_FRAGMENT_HEAD R"(void main() {
    // Nine taps on each axis, 1/512 apart; each line weighs 0.98 and the centre tap counts in both.
    float weights[9];
    weights[0] = 0.05; weights[1] = 0.09; weights[2] = 0.12; weights[3] = 0.15; weights[4] = 0.16;
    weights[5] = 0.15; weights[6] = 0.12; weights[7] = 0.09; weights[8] = 0.05;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 9; i++) {
        float d = float(i - 4) / 512.0;
        sum += texture2D(u_texture, v_texCoord + vec2(d, 0.0)) * weights[i];
        sum += texture2D(u_texture, v_texCoord + vec2(0.0, d)) * weights[i];
    }
    gl_FragColor = 0.1 * sum + texture2D(u_texture, v_texCoord);
}
)";

// The first band is centred where d is 0 and the narrower one follows at 0.2. The middle of the
// texture, (0.5, 0.5), lights up when 3.5 * act_time reaches 1.5, at about 0.43. At act_time 1 the
// far corner has d = 0.5, outside both bands, so the sweep ends with the plain picture. Clear
// texels and those with little green are left as they are, and a green of 0.4 or more saturates.
constexpr std::string_view kWater1Fragment = ZQ_SPRITE_FRAGMENT_HEAD R"(uniform float act_time;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    // Two diagonal bands sweep from the top-left corner as act_time runs from 0 to 1.
    float d = 3.5 * act_time - 2.0 * v_texCoord.x - v_texCoord.y;
    bool band = abs(d) < 0.1 || abs(d - 0.2) < 0.05;
    if (band && texel.a != 0.0 && texel.g > 0.3) {
        gl_FragColor = clamp(texel * 2.5, 0.0, 1.0);
    } else {
        gl_FragColor = texel;
    }
}
)";

// The programs below stand ready for effects no screen uses yet.

constexpr std::string_view kDissolveFragment = ZQ_SPRITE_FRAGMENT_HEAD R"(uniform sampler2D texture1;
uniform float time;
void main() {
    float height = texture2D(texture1, v_texCoord).r;
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (height < time) discard;
    if (height < time + 0.04) {
        // The burning edge.
        gl_FragColor = vec4(0.9, 0.6, 0.3, texel.a) * v_fragmentColor;
    } else {
        gl_FragColor = texel * v_fragmentColor;
    }
}
)";

constexpr std::string_view kLight2Fragment = ZQ_SPRITE_FRAGMENT_HEAD R"(void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.3, 0.59, 0.11));
    gl_FragColor = texel * (grey + 1.0) * 2.0;
}
)";

// The form in use makes the texel opaque; `time` is declared for a moving sweep and not read.
constexpr std::string_view kFluxayFragment = ZQ_SPRITE_FRAGMENT_HEAD R"(uniform float time;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(texel.rgb, 1.0);
}
)";

// Moves the colour towards (r, g, b) by the share p while the sprite fades out. With p at 0.25 and
// r at 1, a red of 0.4 becomes 0.55 and alpha 0.75. The new alpha replaces the texel's own, so the
// 0.1 threshold is what keeps the clear surroundings of a picture from turning into a solid box.
constexpr std::string_view kRgbFragment = ZQ_SPRITE_FRAGMENT_HEAD R"(uniform float r;
uniform float g;
uniform float b;
uniform float p;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    if (c.a >= 0.1) {
        gl_FragColor = vec4(c.rgb + (vec3(r, g, b) - c.rgb) * p, 1.0 - p);
    } else {
        gl_FragColor = c;
    }
}
)";

// Keeps just the shape of the picture: black at half the texel's alpha, so 0.8 gives 0.4. Neither
// the texel's colour nor the vertex colour has a say.
constexpr std::string_view kShadowFragment = ZQ_SPRITE_FRAGMENT_HEAD R"(void main() {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.5 * texture2D(u_texture, v_texCoord).a);
}
)";

// Shifts the picture to red and keeps its alpha: a grey of 0.4 comes out as (0.8, 0.2, 0.2).
constexpr std::string_view kShadow2Fragment = ZQ_SPRITE_FRAGMENT_HEAD R"(void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(2.0 * texel.r, 0.5 * texel.g, 0.5 * texel.b, texel.a);
}
)";

// A water surface mesh: four scrolling bump samples, the reflection and the refraction of the scene.
constexpr std::string_view kWater2Vertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
uniform float u_Time;
varying vec2 v_bumpUv0;
varying vec2 v_bumpUv1;
varying vec2 v_bumpUv2;
varying vec2 v_bumpUv3;
varying vec4 v_screen;
varying float v_depth;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    float t = mod(u_Time * 2.0, 100.0) * 0.01;
    vec2 b = a_position.xy * 0.001;
    v_bumpUv0 = b + 4.0 * vec2(t, 0.0);
    v_bumpUv1 = 4.0 * b + 8.0 * vec2(t, 0.0);
    v_bumpUv2 = 8.0 * b + 4.0 * vec2(t, 0.0);
    v_bumpUv3 = 16.0 * b + vec2(t, 0.0);
    // The screen coordinate with the y axis turned over, for the reflection and refraction lookups.
    v_screen = vec4(gl_Position.x, -gl_Position.y, gl_Position.z, gl_Position.w);
    v_depth = gl_Position.w;
}
)";

// The bump sum runs from 0 to 4 per channel, and 2 * bump - 4 brings it to -4 to 4 before it is
// normalised. Four flat samples of (0.5, 0.5, 1) give n = (0, 0, 1): no shift of the lookups and
// the lowest fresnel, 0.2, so mostly refraction. Refraction is full up to a depth of 10 and fades
// into the deep colour beyond, with a quarter left at 40. The division by w is done per fragment
// because v_screen is interpolated undivided. Of u_color, alpha alone is used.
constexpr std::string_view kWater2Fragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_bumpTex;
uniform sampler2D u_refleTex;
uniform sampler2D u_refraTex;
uniform vec4 u_color;
varying vec2 v_bumpUv0;
varying vec2 v_bumpUv1;
varying vec2 v_bumpUv2;
varying vec2 v_bumpUv3;
varying vec4 v_screen;
varying float v_depth;
void main() {
    vec3 bump = texture2D(u_bumpTex, v_bumpUv0).rgb + texture2D(u_bumpTex, v_bumpUv1).rgb +
                texture2D(u_bumpTex, v_bumpUv2).rgb + texture2D(u_bumpTex, v_bumpUv3).rgb;
    vec3 n = normalize(2.0 * bump - 4.0);
    vec2 screen = v_screen.xy / v_screen.w * 0.5 + 0.5;
    vec4 reflection = texture2D(u_refleTex, screen + n.xy * 0.1);
    vec4 refraction = texture2D(u_refraTex, screen + n.xy * 0.02);
    // Fresnel with bias 0.2 and power 5, looking straight down the view axis.
    float facing = clamp(abs(n.z), 0.0, 1.0);
    float fresnel = 0.2 + 0.8 * pow(1.0 - facing, 5.0);
    vec3 deep = vec3(0.0, 0.1, 0.125);
    vec3 refracted = mix(deep, refraction.rgb, clamp(10.0 / max(v_depth, 0.0001), 0.0, 1.0));
    vec3 water = mix(refracted, reflection.rgb, fresnel);
    gl_FragColor = vec4(mix(water, vec3(0.0, 0.1, 0.15), 0.5), u_color.a);
}
)";

// A sea mesh whose vertex colour carries foam (red), wave (green), wind (blue) and depth (alpha).
constexpr std::string_view kWater3Vertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
uniform float u_time;
uniform float u_1DivLevelWidth;
uniform float u_1DivLevelHeight;
uniform float WAVE_HEIGHT;
uniform float WAVE_MOVEMENT;
uniform vec3 SHORE_DARK;
uniform vec3 SHORE_LIGHT;
uniform vec3 SEA_DARK;
uniform vec3 SEA_LIGHT;
uniform vec3 u_lightPos;
varying vec4 v_wave;
varying vec3 v_darkColor;
varying vec3 v_lightColor;
varying vec2 v_bumpUv;
varying vec3 v_light;
void main() {
    vec4 pos = a_position;
    float swell = cos(0.5 + u_time);
    pos.y += WAVE_MOVEMENT * (swell + 1.0) / 2.0 * a_color.g * a_color.b;
    pos.z += swell * WAVE_HEIGHT * a_color.b;
    gl_Position = u_MVPMatrix * pos;

    float depth = a_color.a;
    float waterAlpha = clamp(depth / 0.55, 0.0, 1.0);
    vec3 lightDir = normalize(vec3(-1.0, 1.0, 0.0));
    float diffuse = clamp(dot(lightDir, vec3(0.0, 1.0, 0.0)), 0.0, 1.0);
    float distanceFade = clamp(1.0 - distance(pos.xyz, u_lightPos) * 0.008, 0.0, 1.0);
    v_light = vec3(diffuse, distanceFade, waterAlpha);

    vec2 level = pos.xz * vec2(u_1DivLevelWidth, u_1DivLevelHeight);
    float fromCentre = clamp(length(level - 0.5) / 0.75, 0.0, 1.0);
    float open = clamp(max(depth, fromCentre), 0.0, 1.0);
    v_darkColor = mix(SHORE_DARK, SEA_DARK, open);
    v_lightColor = mix(SHORE_LIGHT, SEA_LIGHT, open);
    v_bumpUv = level * 4.0 + vec2(0.0, 0.0075 * u_time);
    v_wave = a_color;
}
)";

// v_light is three separate values packed by the vertex program: diffuse light, fade with distance
// from the light, and the water's alpha. The red and green of the bump texel choose between the
// dark and light colours, and blue times alpha drives the reflection. Full foam, red at 1, mixes
// in half white. Alpha follows the depth: a vertex depth of 0.275 gives 0.275 / 0.55 = 0.5.
constexpr std::string_view kWater3Fragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D normal0;
uniform float u_reflectionFactor;
varying vec4 v_wave;
varying vec3 v_darkColor;
varying vec3 v_lightColor;
varying vec2 v_bumpUv;
varying vec3 v_light;
void main() {
    vec4 bump = texture2D(normal0, v_bumpUv);
    vec3 colour = mix(v_darkColor, v_lightColor, (bump.r + bump.g) * 0.5);
    float reflection = bump.b * bump.a * u_reflectionFactor;
    colour += vec3(reflection) * v_light.x * v_light.y;
    colour = mix(colour, vec3(1.0), v_wave.r * 0.5);
    gl_FragColor = vec4(colour, v_light.z);
}
)";

// A pair has to agree on its varyings, so the sprite fragments go with kSpriteVertex and each
// water fragment with its own vertex program. The names are the lookup keys and their capitals
// count: "Dissolve" and "Light2" are found, "dissolve" and "light2" are not.
constexpr std::array kModules = {
    ShaderModule{"blur", kSpriteVertex, kBlurFragment},
    ShaderModule{"normal", kSpriteVertex, kNormalFragment},
    ShaderModule{"highLight", kSpriteVertex, kHighLightFragment},
    ShaderModule{"water1", kSpriteVertex, kWater1Fragment},
    ShaderModule{"Dissolve", kSpriteVertex, kDissolveFragment},
    ShaderModule{"Light2", kSpriteVertex, kLight2Fragment},
    ShaderModule{"fluxay", kSpriteVertex, kFluxayFragment},
    ShaderModule{"rgb", kSpriteVertex, kRgbFragment},
    ShaderModule{"shadow", kSpriteVertex, kShadowFragment},
    ShaderModule{"shadow2", kSpriteVertex, kShadow2Fragment},
    ShaderModule{"water2", kWater2Vertex, kWater2Fragment},
    ShaderModule{"water3", kWater3Vertex, kWater3Fragment},
};

}  // namespace

#undef ZQ_SPRITE_FRAGMENT_HEAD

// The pointer leads into the constant table, so it stays good for the whole run and is not to be
// freed. An unknown name gives null, which the caller has to check.
const ShaderModule* shaderModule(std::string_view name) {
    // The loop variable has to be a reference, since its address is returned; a copy would end
    // with the loop.
    for (const ShaderModule& m : kModules)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace zq
