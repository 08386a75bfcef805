/*
 * Gathers a skeleton piece by piece and turns it into the bytes of three files. The builder calls
 * only append: nothing is sorted, clamped, rounded or drawn until writeRig, which works on copies
 * and leaves the Rig as it was. The draw callbacks first run there, so whatever they capture must
 * live until then. A region's name ties the outputs together: part gives the same name to the
 * picture and to the attachment showing it, and writeRig puts it in both atlas and skeleton.
 */
#include "tools/artgen/Rig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

namespace artgen {

namespace {

using ojson = nlohmann::ordered_json;

constexpr int kRegionPad = 2;  // clear pixels between regions, so bilinear reads at an edge stay inside

// Three decimals keep the files short and the same on every machine.
double round3(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    // Rounding -0.0004 gives negative zero, which equals 0 but would print as "-0.0"; this returns
    // plain zero instead.
    return r == 0 ? 0.0 : r;
}

// Key times round down, so a key at the end never lands past the duration.
double timeOf(float t) {
    // The small addend makes up for float error: 0.7f is really 0.69999999, which would floor to
    // 0.699 without it and gives 0.7 with it.
    return std::floor(static_cast<double>(t) * 1000.0 + 1e-4) / 1000.0;
}

// Two digits a channel, alpha last, so opaque white is "ffffffff"; the ninth byte holds the
// terminator.
std::string hex(Rgba c) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

// Only "ease" is translated, into the four control values of its bezier; other names pass through
// unchanged.
ojson curveOf(const std::string& curve) {
    if (curve == "ease") return ojson::array({0.42, 0, 0.58, 1});
    return curve;
}

// Works for any key type with a `time`. The duration must not be negative, since std::clamp needs
// its bounds in order.
template <class K>
void sortKeys(std::vector<K>& keys, float duration) {
    for (K& k : keys) k.time = std::clamp(k.time, 0.f, duration);
    // Stability matters after clamping: keys at 1.5 and 1.2 in a one-second animation both become
    // 1.0 and stay in the order they were added, so the last added survives below.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    // Two keys at one time would make a jump the runtime reads either way; the later one wins.
    std::vector<K> out;
    for (const K& k : keys) {
        // Times are compared as they will be written: 0.5001 and 0.5004 differ as floats but both
        // print as 0.5, so they count as one key.
        if (!out.empty() && timeOf(out.back().time) == timeOf(k.time))
            out.back() = k;
        else
            out.push_back(k);
    }
    keys = std::move(out);
}

// Takes the keys by value because sortKeys rewrites them. A null `b` leaves out the second value,
// for timelines that have just one.
ojson keysJson(std::vector<RigKey> keys, float duration, const char* a, const char* b) {
    sortKeys(keys, duration);
    ojson out = ojson::array();
    for (const RigKey& k : keys) {
        ojson j;
        j["time"] = timeOf(k.time);
        j[a] = round3(k.a);
        if (b) j[b] = round3(k.b);
        j["curve"] = curveOf(k.curve);
        out.push_back(std::move(j));
    }
    return out;
}

// Borrows the region from the Rig, whose region list must not change while these exist; x and y
// are its top left pixel in the page.
struct PlacedRegion {
    const RigRegion* region;
    int x, y;
};

}  // namespace

// The first key for a bone creates its timelines entry. The 0 fills `b`, which rotation leaves
// unused.
void RigAnimation::rotate(const std::string& bone, float time, float angle, std::string curve) {
    bones[bone].rotate.push_back({time, angle, 0, std::move(curve)});
}
void RigAnimation::translate(const std::string& bone, float time, float x, float y, std::string curve) {
    bones[bone].translate.push_back({time, x, y, std::move(curve)});
}
void RigAnimation::scale(const std::string& bone, float time, float x, float y, std::string curve) {
    bones[bone].scale.push_back({time, x, y, std::move(curve)});
}
void RigAnimation::color(const std::string& slot, float time, Rgba c, std::string curve) {
    slots[slot].color.push_back({time, c, std::move(curve)});
}
void RigAnimation::show(const std::string& slot, float time, std::optional<std::string> attachment) {
    slots[slot].attachment.push_back({time, std::move(attachment)});
}

// The reference is for setting scale or length right away; a later call may grow the vector and
// leave it dangling.
RigBone& Rig::bone(std::string name, std::string parent, float x, float y, float rotation) {
    bones.push_back(RigBone{std::move(name), std::move(parent), x, y, rotation});
    return bones.back();
}

RigSlot& Rig::slot(std::string name, std::string boneName, std::string attachment, bool additive) {
    slots.push_back(RigSlot{std::move(name), std::move(boneName), std::move(attachment)});
    slots.back().additive = additive;
    return slots.back();
}

// The region is at least one pixel each way so that it has a canvas, while the attachment keeps
// the size as given.
void Rig::part(const std::string& slotName, const std::string& name, int w, int h, float x, float y,
               std::function<void(Canvas&)> draw, float rotation) {
    const std::string region = slotName + "_" + name;
    regions.push_back(RigRegion{region, std::max(1, w), std::max(1, h), std::move(draw)});
    attachments.push_back(
        RigAttachment{slotName, name, region, x, y, rotation, static_cast<float>(w), static_cast<float>(h)});
}

// The callback gets the half-size canvas, so it must draw to that scale: 101 pixels wide is drawn
// at 50. The full size is then put back on the attachment, which relies on part having just
// appended it.
void Rig::softPart(const std::string& slotName, const std::string& name, int w, int h, float x, float y,
                   std::function<void(Canvas&)> draw) {
    part(slotName, name, std::max(1, w / 2), std::max(1, h / 2), x, y, std::move(draw));
    attachments.back().width = static_cast<float>(w);
    attachments.back().height = static_cast<float>(h);
}

RigFiles writeRig(const Rig& rig, TextPainter* text) {
    RigFiles files;
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the stem.
    const std::string stem = rig.path.substr(rig.path.rfind('/') + 1);

    // ---- The page: regions drawn and placed in rows, tallest first, then by name.
    std::vector<const RigRegion*> order;
    for (const RigRegion& r : rig.regions) order.push_back(&r);
    // The tie on name keeps the layout independent of the order in which parts were added.
    std::sort(order.begin(), order.end(), [](const RigRegion* a, const RigRegion* b) {
        return a->h != b->h ? a->h > b->h : a->name < b->name;
    });
    int area = 0;
    for (const RigRegion* r : order) area += (r->w + kRegionPad) * (r->h + kRegionPad);
    int widest = 0;
    for (const RigRegion* r : order) widest = std::max(widest, r->w + 2 * kRegionPad);
    // Aims at a roughly square page with 30% slack, but never narrower than the widest region with
    // both margins. One 100 x 50 region has a padded area of 5304, giving 84, so the widest, 104,
    // is used.
    const int rowWidth = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.3))));
    std::vector<PlacedRegion> placed;
    int x = kRegionPad, y = kRegionPad, rowH = 0, usedW = 0;
    for (const RigRegion* r : order) {
        if (x + r->w + kRegionPad > rowWidth) {
            x = kRegionPad;
            y += rowH + kRegionPad;
            rowH = 0;
        }
        placed.push_back({r, x, y});
        x += r->w + kRegionPad;
        rowH = std::max(rowH, r->h);
        usedW = std::max(usedW, x);
    }
    // x already includes the padding after the last region, so only the height adds it here. A rig
    // without regions still gets a 1 x 4 page.
    files.page = eng::PixelImage(std::max(1, usedW), std::max(1, y + rowH + kRegionPad));
    std::ostringstream atlas;
    files.pageName = stem + "_page.png";
    atlas << files.pageName << "\nsize: " << files.page.width << "," << files.page.height << "\n";
    std::sort(placed.begin(), placed.end(),
              [](const PlacedRegion& a, const PlacedRegion& b) { return a.region->name < b.region->name; });
    for (const PlacedRegion& p : placed) {
        // Each region has its own canvas, so strokes that run over its edge can't reach a
        // neighbour; the rows are then copied at four bytes a pixel.
        Canvas canvas(p.region->w, p.region->h, text);
        p.region->draw(canvas);
        const eng::PixelImage& img = canvas.image();
        for (int row = 0; row < img.height; ++row)
            std::memcpy(files.page.at(p.x, p.y + row), img.at(0, row), static_cast<size_t>(img.width) * 4);
        atlas << p.region->name << "\n  xy: " << p.x << ", " << p.y << "\n  size: " << img.width << ", "
              << img.height << "\n  rotate: false\n";
    }
    files.atlas = atlas.str();

    // ---- The skeleton: the description's fields first, as they stand, then the rig.
    ojson doc = rig.described;
    // The contains test must come first, as indexing a missing key would insert a null "size".
    if (doc.contains("size") && doc["size"].is_array() && doc["size"].size() == 2 && doc["size"][0] == 0 &&
        doc["size"][1] == 0)
        doc.erase("size");  // no stated bounds: the setup pose gives them
    ojson bones = ojson::array();
    // Values at their defaults are left out to keep the file short.
    for (const RigBone& b : rig.bones) {
        ojson j;
        j["name"] = b.name;
        if (!b.parent.empty()) j["parent"] = b.parent;
        if (b.x != 0) j["x"] = round3(b.x);
        if (b.y != 0) j["y"] = round3(b.y);
        if (b.rotation != 0) j["rotation"] = round3(b.rotation);
        if (b.scaleX != 1) j["scaleX"] = round3(b.scaleX);
        if (b.scaleY != 1) j["scaleY"] = round3(b.scaleY);
        if (b.length != 0) j["length"] = round3(b.length);
        bones.push_back(std::move(j));
    }
    doc["bones"] = std::move(bones);
    ojson slots = ojson::array();
    for (const RigSlot& s : rig.slots) {
        ojson j;
        j["name"] = s.name;
        j["bone"] = s.bone;
        if (!s.attachment.empty()) j["attachment"] = s.attachment;
        j["color"] = hex(s.color);
        j["blend"] = s.additive ? "additive" : "normal";
        slots.push_back(std::move(j));
    }
    doc["slots"] = std::move(slots);
    ojson skin = ojson::object();
    for (const RigAttachment& a : rig.attachments) {
        ojson j;
        j["region"] = a.region;
        j["x"] = round3(a.x);
        j["y"] = round3(a.y);
        if (a.rotation != 0) j["rotation"] = round3(a.rotation);
        j["width"] = round3(a.width);
        j["height"] = round3(a.height);
        // Keyed by slot, then attachment name; a repeated pair keeps the last one.
        skin[a.slot][a.name] = std::move(j);
    }
    doc["attachments"] = ojson{{"default", std::move(skin)}};
    // Rounding also removes float noise: 0.1f would otherwise be written as 0.10000000149.
    doc["mix"] = ojson{{"default", round3(rig.mixDefault)}};

    ojson animations = ojson::object();
    for (const RigAnimation& a : rig.animations) {
        ojson j = a.kept;
        ojson bonesJ = ojson::object();
        // The map yields names in sorted order, so the output doesn't depend on the order in which
        // keys were added.
        for (const auto& [name, t] : a.bones) {
            ojson b = ojson::object();
            if (!t.rotate.empty()) b["rotate"] = keysJson(t.rotate, a.duration, "angle", nullptr);
            if (!t.translate.empty()) b["translate"] = keysJson(t.translate, a.duration, "x", "y");
            if (!t.scale.empty()) b["scale"] = keysJson(t.scale, a.duration, "x", "y");
            bonesJ[name] = std::move(b);
        }
        if (!bonesJ.empty()) j["bones"] = std::move(bonesJ);
        ojson slotsJ = ojson::object();
        for (const auto& [name, t] : a.slots) {
            ojson s = ojson::object();
            if (!t.attachment.empty()) {
                std::vector<RigAttachmentKey> keys = t.attachment;
                sortKeys(keys, a.duration);
                ojson arr = ojson::array();
                for (const RigAttachmentKey& k : keys)
                    arr.push_back(
                        {{"time", timeOf(k.time)}, {"name", k.name ? ojson(*k.name) : ojson(nullptr)}});
                // A key without a name is written as an explicit null, which hides the slot from
                // that time on.
                s["attachment"] = std::move(arr);
            }
            if (!t.color.empty()) {
                std::vector<RigColorKey> keys = t.color;
                sortKeys(keys, a.duration);
                ojson arr = ojson::array();
                for (const RigColorKey& k : keys)
                    arr.push_back(
                        {{"time", timeOf(k.time)}, {"color", hex(k.color)}, {"curve", curveOf(k.curve)}});
                s["color"] = std::move(arr);
            }
            slotsJ[name] = std::move(s);
        }
        if (!slotsJ.empty()) j["slots"] = std::move(slotsJ);
        animations[a.name] = std::move(j);
    }
    doc["animations"] = std::move(animations);
    // Ordered JSON keeps insertion order, so equal rigs give equal text. dump throws if a string
    // isn't valid UTF-8.
    files.skeleton = doc.dump() + "\n";
    return files;
}

}  // namespace artgen
