#pragma once
// Skeleton data: our JSON skeleton format, parsed into what posing reads by index.
//
// Index
// - The file format (below)
// - SkeletonColor, SkeletonAffine     colours as floats; the 2D affine maps of bones and attachments
// - SkeletonBoneData, SkeletonSlotData, SkeletonRegionAttachment, SkeletonAttachmentName
// - Timelines                         bone rotate / translate / scale, slot colour / attachment, draw order
// - SkeletonAnimation                 duration, events, timelines
// - SkeletonData                      the whole file: timing (size, skins, animations, events) and the rig
//
// File format. The skeleton file (named "<path>.skel") is JSON. What every file has:
//   {
//     "size": [w, h],                        the pose's bounds, centred on the node's origin; when absent
//                                            (or [0, 0]) the bounds of the setup pose
//     "skins": ["default", "gold"],          the first is the skin in use at creation
//     "animations": {
//       "1000": {"duration": 1.2,
//                "events": [{"time": 0.4, "name": "hit", "int": 0, "float": 0, "string": ""}]}
//     }
//   }
// Event "time" is seconds from the animation's start, within [0, duration]. A file without animations, or
// with an animation without a finite duration of 0 or more, is no skeleton.
//
// The rig, all optional (a file without it plays its timing and draws nothing):
//   "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 40, "rotation": 0,
//              "scaleX": 1, "scaleY": 1, "shearX": 0, "shearY": 0, "length": 30}]
//       parents before children; the first bone is the root and the only one without a parent; numbers
//       default to 0, scales to 1
//   "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "ffffffff", "dark": "000000",
//              "blend": "normal"}]
//       in setup draw order, back to front; "attachment" the setup one (absent or null: none); "blend"
//       "normal" or "additive"
//   "attachments": {skin: {slot: {name: {"region": "body", "x": 0, "y": 0, "rotation": 0, "scaleX": 1,
//                   "scaleY": 1, "width": 40, "height": 60, "color": "ffffffff"}}}}
//       region attachments: a quad of width x height centred on its offset in its slot's bone space,
//       showing the atlas region (default: the attachment's name; width and height default to the
//       region's). A skin other than "default" falls back to "default" for a slot it lacks.
//   "mix": {"default": 0.15, "pairs": [{"from": "idle", "to": "attack", "duration": 0.1}]}
//   and per animation:
//     "bones": {bone: {"rotate": [{"time": 0, "angle": 0, "curve": "linear"}],
//                      "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y": 1}]}}
//     "slots": {slot: {"attachment": [{"time": 0, "name": "body"}, {"time": 0.5, "name": null}],
//                      "color": [{"time": 0, "color": "ffffffff"}]}}
//     "drawOrder": [{"time": 0.5, "order": ["slotB", "slotA"]}]
// Units: pixels, degrees counter-clockwise, y up, seconds. A keyed bone value is relative to the bone's
// setup value (rotate adds, translate adds, scale multiplies); colours and attachments are as keyed. The
// "curve" of a key shapes the segment to the next key: "linear" (default), "stepped", or a cubic bezier
// [cx1, cy1, cx2, cy2] over normalised time and value (cx1 and cx2 held within [0, 1]). Keys are in
// increasing time (equal times allowed: a jump) within [0, duration]. Before its first key a timeline
// leaves its channel as it is. A draw-order key lists slots in the order they take: the listed slots
// fill, in that order, the places they have in the setup order; the others keep theirs.
//
// A rig that is malformed (an unknown parent or a parent after its child, an unknown bone or slot, an
// attachment no skin has, a missing atlas region, keys out of order, numbers that are not finite) is
// dropped whole: the file keeps its timing, draws nothing, and `rigError` names the field.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/SkeletonAtlas.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Math.h"

namespace eng {

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
    SkeletonColor operator*(const SkeletonColor& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const SkeletonColor&) const = default;
};

// x' = a x + b y + x0, y' = c x + d y + y0: the columns (a, c) and (b, d) are the images of the axes.
struct SkeletonAffine {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    // This map after `o`.
    SkeletonAffine operator*(const SkeletonAffine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,     c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.x + b * o.y + x, c * o.x + d * o.y + y};
    }
    Mat4 toMat4() const;
    // Translation, then rotation (degrees) and scale about the origin.
    static SkeletonAffine place(float x, float y, float rotation, float scaleX, float scaleY);
};

// What a bone's local transform is made of; a pose holds one per bone.
struct SkeletonBoneLocal {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    SkeletonAffine toAffine() const;
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // before this bone; -1 for the root
    float length = 0;
    SkeletonBoneLocal setup;
};

struct SkeletonRegionAttachment {
    std::string name;
    std::string region;
    float width = 0, height = 0;
    SkeletonColor color;
    SkeletonAffine offset;  // the quad's centred space into its bone's space
    SpriteFramePtr frame;   // the atlas region, once linked
    Rect quad() const { return {-width / 2, -height / 2, width, height}; }
};

// One attachment name of a slot: what the default skin shows under it, and what other skins show instead.
struct SkeletonAttachmentName {
    std::string name;
    int fallback = -1;                        // attachment index, -1: the default skin has none
    std::vector<std::pair<int, int>> bySkin;  // (skin index, attachment index)
    int resolve(int skin) const {
        for (const auto& [s, a] : bySkin)
            if (s == skin) return a;
        return fallback;
    }
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    int attachment = -1;  // the setup attachment: an index into names, -1 none
    SkeletonColor color;
    SkeletonColor dark{0, 0, 0, 1};  // drawn where the node has two-colour tinting on
    bool additive = false;
    std::vector<SkeletonAttachmentName> names;
};

// ---- Timelines ------------------------------------------------------------------------------------------

struct SkeletonCurve {
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    uint32_t samples = 0;  // Bezier: the first of its points in the animation's table
};

struct SkeletonBoneTimeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Kind::Rotate;
    std::vector<float> times;
    std::vector<float> values;  // one a key (rotate) or two (translate, scale)
    std::vector<SkeletonCurve> curves;
};

struct SkeletonColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<SkeletonColor> values;
    std::vector<SkeletonCurve> curves;
};

struct SkeletonAttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> names;  // index into the slot's names, -1 none
};

struct SkeletonDrawOrderKey {
    float time = 0;
    std::vector<int> slots;   // the listed slots in their new order
    std::vector<int> places;  // the places they fill: their setup places, ascending
};

// ---- Animations and the data ----------------------------------------------------------------------------

struct SkeletonEventData {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEventData> events;  // sorted by time
    int index = 0;                          // in the data's animations, by name
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonColorTimeline> colors;
    std::vector<SkeletonAttachmentTimeline> attachments;
    std::vector<SkeletonDrawOrderKey> drawOrder;
    std::vector<Vec2> bezier;  // kSkeletonBezierPoints points of each bezier curve, from (0, 0) to (1, 1)
    // The eased fraction of a segment at the linear fraction p (0 to 1).
    float ease(const SkeletonCurve& c, float p) const;
};

inline constexpr uint32_t kSkeletonBezierPoints = 17;

struct SkeletonMixPair {
    int from = 0, to = 0;  // animation indices
    float duration = 0;
};

struct SkeletonData {
    std::string key;
    Size size;
    bool sizeGiven = false;  // the file gave a size (not [0, 0]): the rig's bounds do not replace it
    std::vector<std::string> skins;
    std::map<std::string, SkeletonAnimation, std::less<>> animations;

    // ---- The rig (empty without one) ----
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonRegionAttachment> attachments;
    float mixDefault = 0;
    std::vector<SkeletonMixPair> mixPairs;
    // Where the skeleton's origin lies in the node's box, as fractions of its size: the middle for a
    // given size, else where the setup pose's bounds put it.
    Vec2 anchor{0.5f, 0.5f};
    // Why the file's rig was dropped; empty when it was sound or there was none.
    std::string rigError;

    bool hasRig() const { return !bones.empty(); }
    const SkeletonAnimation* findAnimation(std::string_view name) const {
        auto it = animations.find(name);
        return it == animations.end() ? nullptr : &it->second;
    }
    // The fade from one animation into the next on a track, in seconds.
    float mixDuration(const SkeletonAnimation& from, const SkeletonAnimation& to) const;

    // Parses the JSON text; null (with error set) when it is not a skeleton. A malformed rig leaves the
    // timing loaded and sets rigError. The rig's regions are not linked yet (see linkAtlas).
    static std::shared_ptr<SkeletonData> parse(std::string_view text, std::string key, std::string* error);
    // Gives every attachment its atlas region as a sprite frame on its page picture (a resource name
    // beside the atlas file). A region, or a page picture `pictureExists` does not find, that is not there
    // drops the rig (rigError). `texture`, when given, makes the frames' page textures.
    void linkAtlas(const SkeletonAtlas& atlas, std::string_view atlasPath,
                   const std::function<bool(const std::string&)>& pictureExists,
                   const std::function<TexturePtr(const std::string&)>& texture = {});
    // Drops the rig, keeping the timing, with the reason.
    void dropRig(std::string why);
    // Without a given size, the size and anchor become those of the setup pose's bounds.
    void settleSize();
};

// The world transform of every bone from the bones' local values (one a bone, in bone order).
void skeletonWorld(const std::vector<SkeletonBoneData>& bones, const SkeletonBoneLocal* locals,
                   SkeletonAffine* world);

}  // namespace eng
