#pragma once
// A generated skeleton: bones, slots, region attachments drawn by the generator, keyed timelines, and the
// timing description it was built from; written as the skeleton file, its atlas and the atlas's page.
//
// Index
// - RigBone, RigSlot, RigRegion, RigAttachment   the setup pose and the pictures
// - RigKey, RigColorKey, RigAttachmentKey        keys of the bone and slot timelines
// - RigAnimation                                 one animation: its description entry kept as it stands,
//                                                plus the timelines built for it
// - Rig                                          the whole; writeRig draws the regions, packs the page and
//                                                gives the three files' bytes
//
// Units are those of the skeleton file: pixels, degrees counter-clockwise, y up, seconds. Keys are added in
// any order and written sorted by time, clamped into [0, duration].

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/artgen/Brush.h"

namespace artgen {

struct RigBone {
    std::string name, parent;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct RigSlot {
    std::string name, bone, attachment;  // attachment: the setup one, empty for none
    Rgba color{255, 255, 255, 255};
    bool additive = false;
};

// A picture of the page, drawn into a canvas of its size.
struct RigRegion {
    std::string name;
    int w = 0, h = 0;
    std::function<void(Canvas&)> draw;
};

struct RigAttachment {
    std::string slot, name, region;
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

// A rotate key uses `a` (degrees); translate and scale keys `a` and `b` (x and y). `curve` shapes the
// segment to the next key: "linear", "stepped" or "ease" (a cubic bezier easing in and out).
struct RigKey {
    float time = 0, a = 0, b = 0;
    std::string curve = "ease";
};

struct RigColorKey {
    float time = 0;
    Rgba color;
    std::string curve = "linear";
};

struct RigAttachmentKey {
    float time = 0;
    std::optional<std::string> name;  // none hides the slot
};

struct RigBoneTimelines {
    std::vector<RigKey> rotate, translate, scale;
};

struct RigSlotTimelines {
    std::vector<RigAttachmentKey> attachment;
    std::vector<RigColorKey> color;
};

struct RigAnimation {
    std::string name;
    float duration = 0;
    std::vector<float> hits;      // the times of its "hit" events, for the motion to meet them
    nlohmann::ordered_json kept;  // the description's entry, written unchanged beside the timelines
    std::map<std::string, RigBoneTimelines> bones;
    std::map<std::string, RigSlotTimelines> slots;

    // The first hit, or `fraction` of the duration when it has none.
    float hitOr(float fraction) const { return hits.empty() ? duration * fraction : hits.front(); }
    void rotate(const std::string& bone, float time, float angle, std::string curve = "ease");
    void translate(const std::string& bone, float time, float x, float y, std::string curve = "ease");
    void scale(const std::string& bone, float time, float x, float y, std::string curve = "ease");
    void color(const std::string& slot, float time, Rgba c, std::string curve = "linear");
    void show(const std::string& slot, float time, std::optional<std::string> attachment);
};

struct Rig {
    std::string path;                  // the resource name without extension: "spine/fight/440100"
    nlohmann::ordered_json described;  // the description file as read
    std::vector<RigBone> bones;
    std::vector<RigSlot> slots;
    std::vector<RigRegion> regions;
    std::vector<RigAttachment> attachments;
    std::vector<RigAnimation> animations;  // in the description's order
    float mixDefault = 0.1f;

    RigBone& bone(std::string name, std::string parent, float x, float y, float rotation = 0);
    RigSlot& slot(std::string name, std::string bone, std::string attachment, bool additive = false);
    // A region and the attachment showing it in a slot, `w` x `h` pixels centred on (x, y) of the bone.
    void part(const std::string& slot, const std::string& name, int w, int h, float x, float y,
              std::function<void(Canvas&)> draw, float rotation = 0);
    // The same for a soft picture (a glow, rays) stored at half its size in the page and shown stretched.
    void softPart(const std::string& slot, const std::string& name, int w, int h, float x, float y,
                  std::function<void(Canvas&)> draw);
};

struct RigFiles {
    std::string skeleton, atlas;  // texts
    eng::PixelImage page;
    std::string pageName;  // beside the atlas
};

// Draws the regions and packs them in one page; the atlas names the page "<stem>_page.png", apart from the
// stills "<stem>.png" and "<stem>_<animation>.png" that interface pictures may hold under the same stem.
RigFiles writeRig(const Rig& rig, TextPainter* text);

}  // namespace artgen
