/*
 * Reads a skeleton from JSON in two layers of different strictness. parse first takes the timing
 * (size, skins, durations, events) and returns null when it cannot be used. It then numbers the
 * animations and hands the document to RigReader, which throws at the first bad field of the rig;
 * parse catches that and drops the rig but keeps the timing. linkAtlas comes afterwards, gives the
 * attachments their frames and can still drop the rig. The remaining functions are the maths of
 * bone transforms, easing between keys and mix times.
 */
#include "engine/assets/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/assets/SkeletonPose.h"

namespace eng {

using nlohmann::json;

namespace {

constexpr float kSkelDegrees = 3.14159265358979f / 180;
// Numbers beyond this are no pose anyone draws; refusing them keeps every product finite in floats.
constexpr double kSkelMaxMagnitude = 1e7;
// Key times may sit a hair past the duration once written in decimals.
constexpr float kSkelTimeSlack = 1e-4f;

// What refuses a rig: the field and the reason.
struct SkelFault {
    // The path to the value at fault, such as bones[2] "arm".parent; parse joins it with `why`
    // into the rig's error.
    std::string field;
    std::string why;
};

// The throw leaves the whole rig read at once, so the readers pass no error codes along. Because
// it never returns, callers can use an iterator or index right after the check that refuses a bad
// one.
[[noreturn]] void skelRefuse(std::string field, std::string why) {
    throw SkelFault{std::move(field), std::move(why)};
}

std::string skelQuoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// A number of an object, `fallback` when absent.
float skelNumber(const json& obj, const char* key, float fallback, const std::string& field) {
    // An absent key gives the fallback, but a key that is present with null is refused as not a
    // number.
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) skelRefuse(field + "." + key, "not a number");
    const double v = it->get<double>();
    // The range is checked on the double, before narrowing: 1e300 is refused here instead of
    // overflowing the float.
    if (!std::isfinite(v) || std::fabs(v) > kSkelMaxMagnitude)
        skelRefuse(field + "." + key, "not a finite number within range");
    return static_cast<float>(v);
}

int skelHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" (or "rrggbb", opaque).
SkeletonColor skelColor(const json& obj, const char* key, SkeletonColor fallback, const std::string& field) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string f = field + "." + key;
    if (!it->is_string()) skelRefuse(f, "not a colour text");
    const std::string& s = it->get_ref<const std::string&>();
    if (s.size() != 6 && s.size() != 8) skelRefuse(f, "not rrggbb or rrggbbaa");
    // Alpha starts at 1 and stays there when six digits are given: "ff8000" reads as 1, 0.502, 0,
    // 1.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = skelHex(s[2 * i]), lo = skelHex(s[2 * i + 1]);
        if (hi < 0 || lo < 0) skelRefuse(f, "not hexadecimal");
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

const json* skelObject(const json& obj, const char* key, const std::string& field) {
    // Absent and null both mean "not there" and give a null pointer; a value of another type
    // refuses the rig. The pointer leads into the document and is valid while that lives.
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_object()) skelRefuse(field + "." + key, "not an object");
    return &*it;
}

const json* skelArray(const json& obj, const char* key, const std::string& field) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_array()) skelRefuse(field + "." + key, "not a list");
    return &*it;
}

// A name field: a text that is not empty.
std::string skelName(const json& obj, const char* key, const std::string& field) {
    // An absent name is refused too, so for an optional one the caller tests for the key first, as
    // readAttachments does with "region".
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        skelRefuse(field + "." + key, "not a name");
    return it->get<std::string>();
}

// A checked number as a float, for the timing fields (durations): nullopt when absent, wrong or not finite.
std::optional<float> skelFinite(const json& v) {
    // Reports by nullopt and does not throw, because parse calls it outside its try block, where
    // nothing would catch a SkelFault.
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kSkelMaxMagnitude) return std::nullopt;
    return static_cast<float>(d);
}

// Everything a rig is read with: the data and its names by index.
class RigReader {
public:
    // The reader writes straight into the caller's data, so a throw leaves a partly filled rig
    // behind. Whoever catches it must clear that, as parse does with dropRig.
    explicit RigReader(SkeletonData& d) : d_(d) {}

    void read(const json& doc) {
        // The order matters. Slots look up bones, attachments look up slots, and the setup
        // attachments can be resolved once the skins have given the slots their names. Animations
        // need the bones, slots and names. readMix relies on the animation indices, which parse
        // sets before it calls this.
        readBones(doc);
        readSlots(doc);
        readAttachments(doc);
        linkSetupAttachments();
        readMix(doc);
        if (const json* anims = skelObject(doc, "animations", "skeleton"))
            for (auto& [name, a] : anims->items()) readAnimation(name, a);
    }

private:
    // Fills the bones so that a parent has a lower index than its children, with bone 0 as the
    // single root. skeletonWorld depends on that order.
    void readBones(const json& doc) {
        const json* list = skelArray(doc, "bones", "skeleton");
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& b = (*list)[i];
            std::string field = "bones[" + std::to_string(i) + "]";
            if (!b.is_object()) skelRefuse(field, "not an object");
            SkeletonBoneData bone;
            bone.name = skelName(b, "name", field);
            field += " " + skelQuoted(bone.name);
            if (boneIndex_.count(bone.name)) skelRefuse(field, "named twice");
            auto parent = b.find("parent");
            if (parent != b.end() && !parent->is_null()) {
                if (!parent->is_string()) skelRefuse(field + ".parent", "not a name");
                const std::string& p = parent->get_ref<const std::string&>();
                // The map holds just the bones before this one, so a parent listed later, or the
                // bone itself, is not found. That rules out cycles without a separate search.
                auto found = boneIndex_.find(p);
                if (found == boneIndex_.end()) {
                    // The rig is refused either way; this search through the list tells a parent
                    // in the wrong place from one that does not exist, for the message.
                    const bool later = std::any_of(list->begin(), list->end(), [&](const json& o) {
                        auto n = o.is_object() ? o.find("name") : o.end();
                        return o.is_object() && n != o.end() && n->is_string() && *n == p;
                    });
                    skelRefuse(field + ".parent", later ? "bone " + skelQuoted(p) +
                                                              " comes after it (parents go first; a cycle?)"
                                                        : "unknown bone " + skelQuoted(p));
                }
                if (i == 0) skelRefuse(field + ".parent", "the first bone is the root and has none");
                bone.parent = found->second;
            } else if (i > 0) {
                skelRefuse(field + ".parent", "missing: only the first bone is a root");
            }
            // Scales default to 1 and the rest to 0, so a bone with just a name and a parent sits
            // on its parent unturned and at the same size.
            SkeletonBoneLocal& s = bone.setup;
            s.x = skelNumber(b, "x", 0, field);
            s.y = skelNumber(b, "y", 0, field);
            s.rotation = skelNumber(b, "rotation", 0, field);
            s.scaleX = skelNumber(b, "scaleX", 1, field);
            s.scaleY = skelNumber(b, "scaleY", 1, field);
            s.shearX = skelNumber(b, "shearX", 0, field);
            s.shearY = skelNumber(b, "shearY", 0, field);
            bone.length = skelNumber(b, "length", 0, field);
            // The size before the push is the index the new bone is about to get.
            boneIndex_.emplace(bone.name, static_cast<int>(d_.bones.size()));
            d_.bones.push_back(std::move(bone));
        }
    }

    // A slot's place in the list becomes its index, which timelines and draw orders use later. The
    // bone must be known already, so readBones runs first.
    void readSlots(const json& doc) {
        const json* list = skelArray(doc, "slots", "skeleton");
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& s = (*list)[i];
            std::string field = "slots[" + std::to_string(i) + "]";
            if (!s.is_object()) skelRefuse(field, "not an object");
            SkeletonSlotData slot;
            slot.name = skelName(s, "name", field);
            field += " " + skelQuoted(slot.name);
            if (slotIndex_.count(slot.name)) skelRefuse(field, "named twice");
            const std::string bone = skelName(s, "bone", field);
            auto b = boneIndex_.find(bone);
            if (b == boneIndex_.end()) skelRefuse(field + ".bone", "unknown bone " + skelQuoted(bone));
            slot.bone = b->second;
            slot.color = skelColor(s, "color", {}, field);
            slot.dark = skelColor(s, "dark", {0, 0, 0, 1}, field);
            // Without the key the slot blends normally; a value other than the two names, null
            // included, is refused.
            if (auto blend = s.find("blend"); blend != s.end()) {
                if (*blend == "additive")
                    slot.additive = true;
                else if (*blend != "normal")
                    skelRefuse(field + ".blend", "not \"normal\" or \"additive\"");
            }
            // The name can't be resolved yet, as the attachments are read after the slots. Each
            // slot adds one entry, an empty one when it shows nothing, so setupNames_ keeps the
            // same indices as the slots.
            if (auto a = s.find("attachment"); a != s.end() && !a->is_null()) {
                if (!a->is_string() || a->get_ref<const std::string&>().empty())
                    skelRefuse(field + ".attachment", "not a name");
                setupNames_.push_back(a->get<std::string>());
            } else {
                setupNames_.emplace_back();
            }
            slotIndex_.emplace(slot.name, static_cast<int>(d_.slots.size()));
            d_.slots.push_back(std::move(slot));
        }
    }

    int skinIndex(const std::string& name) const {
        for (size_t i = 0; i < d_.skins.size(); ++i)
            if (d_.skins[i] == name) return static_cast<int>(i);
        return -1;
    }

    // Finds the name or adds it at the end. Names are not removed or reordered while reading, so
    // an index handed out earlier stays right.
    int nameIndex(SkeletonSlotData& slot, const std::string& name) {
        for (size_t i = 0; i < slot.names.size(); ++i)
            if (slot.names[i].name == name) return static_cast<int>(i);
        slot.names.push_back({.name = name, .fallback = -1, .bySkin = {}});
        return static_cast<int>(slot.names.size()) - 1;
    }

    // An existing name of the slot, or -1.
    static int knownName(const SkeletonSlotData& slot, std::string_view name) {
        // Looks up without adding, so a setup or timeline that names an attachment no skin has is
        // refused and does not create an empty name.
        for (size_t i = 0; i < slot.names.size(); ++i)
            if (slot.names[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Gathers what the skins put under one attachment name of a slot into one entry. Suppose
    // "default" gives "cap" attachment 0, and the skin with index 1 gives its own "cap" as
    // attachment 1. The slot then has a single name "cap" with fallback 0 and the pair (1, 1) in
    // bySkin.
    void readAttachments(const json& doc) {
        const json* skins = skelObject(doc, "attachments", "skeleton");
        if (!skins) return;
        for (auto& [skinName, slots] : skins->items()) {
            const std::string field = "attachments." + skinName;
            const int skin = skinIndex(skinName);
            // "default" is accepted even when the list of skins lacks it; another skin has to be
            // listed, since its index is stored.
            if (skin < 0 && skinName != "default") skelRefuse(field, "not one of the skins");
            if (!slots.is_object()) skelRefuse(field, "not an object");
            for (auto& [slotName, names] : slots.items()) {
                const std::string slotField = field + "." + slotName;
                auto si = slotIndex_.find(slotName);
                if (si == slotIndex_.end()) skelRefuse(slotField, "not a slot");
                if (!names.is_object()) skelRefuse(slotField, "not an object");
                SkeletonSlotData& slot = d_.slots[static_cast<size_t>(si->second)];
                for (auto& [attName, a] : names.items()) {
                    const std::string af = slotField + "." + attName;
                    if (!a.is_object()) skelRefuse(af, "not an object");
                    if (auto type = a.find("type"); type != a.end() && *type != "region")
                        skelRefuse(af + ".type", "only region attachments are drawn");
                    SkeletonRegionAttachment att;
                    att.name = attName;
                    att.region = attName;
                    // The picture is the region of the attachment's own name unless "region" names
                    // another, which lets two attachments show the same one.
                    if (auto r = a.find("region"); r != a.end()) att.region = skelName(a, "region", af);
                    const float x = skelNumber(a, "x", 0, af), y = skelNumber(a, "y", 0, af);
                    const float rot = skelNumber(a, "rotation", 0, af);
                    const float sx = skelNumber(a, "scaleX", 1, af), sy = skelNumber(a, "scaleY", 1, af);
                    // Zero for both means no size was given; linkAtlas then takes the region's
                    // size.
                    att.width = skelNumber(a, "width", 0, af);
                    att.height = skelNumber(a, "height", 0, af);
                    if (att.width < 0 || att.height < 0) skelRefuse(af, "a negative width or height");
                    att.color = skelColor(a, "color", {}, af);
                    // The placement on the bone is fixed, so its sine and cosine are worked out
                    // once, here.
                    att.offset = SkeletonAffine::place(x, y, rot, sx, sy);
                    const int index = static_cast<int>(d_.attachments.size());
                    d_.attachments.push_back(std::move(att));
                    SkeletonAttachmentName& n = slot.names[static_cast<size_t>(nameIndex(slot, attName))];
                    if (skinName == "default")
                        n.fallback = index;
                    else
                        n.bySkin.emplace_back(skin, index);
                    // A skin named "default" among the skins shows the default attachments as its own.
                }
            }
        }
    }

    // Turns the names kept by readSlots into indices into slot.names. A slot without a name keeps
    // the attachment value it was created with.
    void linkSetupAttachments() {
        for (size_t i = 0; i < d_.slots.size(); ++i) {
            if (setupNames_[i].empty()) continue;
            SkeletonSlotData& slot = d_.slots[i];
            slot.attachment = knownName(slot, setupNames_[i]);
            if (slot.attachment < 0)
                skelRefuse("slots[" + std::to_string(i) + "] " + skelQuoted(slot.name) + ".attachment",
                           "no skin has " + skelQuoted(setupNames_[i]));
        }
    }

    int animationIndex(const std::string& name) const {
        auto it = d_.animations.find(name);
        return it == d_.animations.end() ? -1 : it->second.index;
    }

    // Reads the fade times, both the default and those for pairs. A pair has a direction: "walk"
    // to "run" says nothing about "run" to "walk". A pair written without a duration gets 0, and
    // mixDuration then returns 0 for it, not the default.
    void readMix(const json& doc) {
        const json* mix = skelObject(doc, "mix", "skeleton");
        if (!mix) return;
        d_.mixDefault = skelNumber(*mix, "default", 0, "mix");
        if (d_.mixDefault < 0) skelRefuse("mix.default", "negative");
        const json* pairs = skelArray(*mix, "pairs", "mix");
        if (!pairs) return;
        for (size_t i = 0; i < pairs->size(); ++i) {
            const json& p = (*pairs)[i];
            const std::string field = "mix.pairs[" + std::to_string(i) + "]";
            if (!p.is_object()) skelRefuse(field, "not an object");
            const std::string from = skelName(p, "from", field), to = skelName(p, "to", field);
            SkeletonMixPair pair{.from = animationIndex(from), .to = animationIndex(to), .duration = 0};
            if (pair.from < 0) skelRefuse(field + ".from", "unknown animation " + skelQuoted(from));
            if (pair.to < 0) skelRefuse(field + ".to", "unknown animation " + skelQuoted(to));
            pair.duration = skelNumber(p, "duration", 0, field);
            if (pair.duration < 0) skelRefuse(field + ".duration", "negative");
            d_.mixPairs.push_back(pair);
        }
    }

    // The key times of a timeline: within the animation, in increasing order.
    static float keyTime(const json& key, const std::string& field, float duration, float before) {
        const float t = skelNumber(key, "time", 0, field);
        // With a duration of 1, a key at 1.00005 passes and is stored as 1, while one at 1.01 is
        // refused. Equal times are allowed. A key without a time counts as 0, so it fits only
        // where the keys before it are at 0 as well.
        if (t < 0 || t > duration + kSkelTimeSlack) skelRefuse(field + ".time", "outside the animation");
        if (t < before) skelRefuse(field + ".time", "keys out of order");
        return std::min(t, duration);
    }

    static SkeletonCurve keyCurve(const json& key, const std::string& field, SkeletonAnimation& anim) {
        auto it = key.find("curve");
        // No curve, null and "linear" mean the same: a default curve, with nothing added to the
        // samples.
        if (it == key.end() || it->is_null() || *it == "linear") return {};
        if (*it == "stepped") return {.kind = SkeletonCurve::Kind::Stepped, .samples = 0};
        if (!it->is_array() || it->size() != 4)
            skelRefuse(field + ".curve", "not linear, stepped or a bezier");
        float c[4];
        for (size_t i = 0; i < 4; ++i) {
            const auto v = skelFinite((*it)[i]);
            if (!v) skelRefuse(field + ".curve", "not four finite numbers");
            c[i] = *v;
        }
        // Handles held within [0, 1] in time keep the curve's time running forwards, so it is a function.
        const float x1 = std::clamp(c[0], 0.f, 1.f), y1 = c[1], x2 = std::clamp(c[2], 0.f, 1.f), y2 = c[3];
        // `samples` is the offset of the curve's first point in the animation's shared list. An
        // offset stays right when the vector grows and moves its memory; a pointer would not.
        SkeletonCurve curve{.kind = SkeletonCurve::Kind::Bezier,
                            .samples = static_cast<uint32_t>(anim.bezier.size())};
        for (uint32_t i = 0; i < kSkeletonBezierPoints; ++i) {
            // The curve runs from (0, 0) to (1, 1), so the first end adds nothing and the last
            // adds just k3. At t = 0.5 the weights are 0.375, 0.375 and 0.125; handles (0.25, 0)
            // and (0.75, 1) then give (0.5, 0.5). Dividing by the count less one puts samples
            // exactly on both ends.
            const float t = static_cast<float>(i) / (kSkeletonBezierPoints - 1), u = 1 - t;
            const float k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
            anim.bezier.push_back({k1 * x1 + k2 * x2 + k3, k1 * y1 + k2 * y2 + k3});
        }
        return curve;
    }

    // Adds the timelines to an animation that parse has already created with its duration, which
    // keyTime needs. Bones, slots and attachment names are resolved to indices here, so an unknown
    // one is refused while loading and need not be looked for during play.
    void readAnimation(const std::string& name, const json& a) {
        auto found = d_.animations.find(name);
        if (found == d_.animations.end() || !a.is_object()) return;
        SkeletonAnimation& anim = found->second;
        const std::string field = "animations." + name;
        if (const json* bones = skelObject(a, "bones", field))
            for (auto& [boneName, timelines] : bones->items()) {
                const std::string bf = field + ".bones." + boneName;
                auto b = boneIndex_.find(boneName);
                if (b == boneIndex_.end()) skelRefuse(bf, "not a bone");
                if (!timelines.is_object()) skelRefuse(bf, "not an object");
                using Kind = SkeletonBoneTimeline::Kind;
                // Timelines are stored in this fixed order of kinds, whatever order the file has;
                // other keys of the bone are passed over.
                for (auto [kindName, kind] :
                     {std::pair{"rotate", Kind::Rotate}, std::pair{"translate", Kind::Translate},
                      std::pair{"scale", Kind::Scale}}) {
                    const json* keys = skelArray(timelines, kindName, bf);
                    // An empty list adds no timeline, so a stored timeline has at least one key
                    // and reading its first or last is valid.
                    if (!keys || keys->empty()) continue;
                    SkeletonBoneTimeline tl{
                        .bone = b->second, .kind = kind, .times = {}, .values = {}, .curves = {}};
                    // A coordinate missing from a scale key means 1; with 0 it would flatten the
                    // bone.
                    const float unit = kind == Kind::Scale ? 1.f : 0.f;
                    for (size_t i = 0; i < keys->size(); ++i) {
                        const json& k = (*keys)[i];
                        const std::string kf = bf + "." + kindName + "[" + std::to_string(i) + "]";
                        if (!k.is_object()) skelRefuse(kf, "not an object");
                        tl.times.push_back(
                            keyTime(k, kf, anim.duration, tl.times.empty() ? 0 : tl.times.back()));
                        // A rotate key stores one number and the other kinds two. Key i of a
                        // rotation is values[i]; key i of a translation or scale is values[2i] and
                        // values[2i + 1].
                        if (kind == Kind::Rotate) {
                            tl.values.push_back(skelNumber(k, "angle", 0, kf));
                        } else {
                            tl.values.push_back(skelNumber(k, "x", unit, kf));
                            tl.values.push_back(skelNumber(k, "y", unit, kf));
                        }
                        // One curve goes in for each key, linear ones included, so curves and
                        // times share their index.
                        tl.curves.push_back(keyCurve(k, kf, anim));
                    }
                    anim.bones.push_back(std::move(tl));
                }
            }
        if (const json* slots = skelObject(a, "slots", field))
            for (auto& [slotName, timelines] : slots->items()) {
                const std::string sf = field + ".slots." + slotName;
                auto s = slotIndex_.find(slotName);
                if (s == slotIndex_.end()) skelRefuse(sf, "not a slot");
                if (!timelines.is_object()) skelRefuse(sf, "not an object");
                const SkeletonSlotData& slot = d_.slots[static_cast<size_t>(s->second)];
                if (const json* keys = skelArray(timelines, "attachment", sf); keys && !keys->empty()) {
                    // This timeline has no curves, since there is nothing between two attachments
                    // to ease.
                    SkeletonAttachmentTimeline tl{.slot = s->second, .times = {}, .names = {}};
                    for (size_t i = 0; i < keys->size(); ++i) {
                        const json& k = (*keys)[i];
                        const std::string kf = sf + ".attachment[" + std::to_string(i) + "]";
                        if (!k.is_object()) skelRefuse(kf, "not an object");
                        tl.times.push_back(
                            keyTime(k, kf, anim.duration, tl.times.empty() ? 0 : tl.times.back()));
                        auto n = k.find("name");
                        // A key with no name, or with null, is stored as -1, which is no index
                        // into slot.names and stands for no attachment.
                        if (n == k.end() || n->is_null()) {
                            tl.names.push_back(-1);
                            continue;
                        }
                        if (!n->is_string()) skelRefuse(kf + ".name", "not a name or null");
                        // The key keeps the index of the name and not of an attachment, so which
                        // skin's version it means stays open until a skin is chosen.
                        const int index = knownName(slot, n->get_ref<const std::string&>());
                        if (index < 0)
                            skelRefuse(kf + ".name", "no skin has " + skelQuoted(n->get<std::string>()));
                        tl.names.push_back(index);
                    }
                    anim.attachments.push_back(std::move(tl));
                }
                if (const json* keys = skelArray(timelines, "color", sf); keys && !keys->empty()) {
                    SkeletonColorTimeline tl{.slot = s->second, .times = {}, .values = {}, .curves = {}};
                    for (size_t i = 0; i < keys->size(); ++i) {
                        const json& k = (*keys)[i];
                        const std::string kf = sf + ".color[" + std::to_string(i) + "]";
                        if (!k.is_object()) skelRefuse(kf, "not an object");
                        tl.times.push_back(
                            keyTime(k, kf, anim.duration, tl.times.empty() ? 0 : tl.times.back()));
                        tl.values.push_back(skelColor(k, "color", {}, kf));
                        tl.curves.push_back(keyCurve(k, kf, anim));
                    }
                    anim.colors.push_back(std::move(tl));
                }
            }
        // A key may name just some of the slots; those it leaves out appear in neither of its
        // lists.
        if (const json* keys = skelArray(a, "drawOrder", field))
            for (size_t i = 0; i < keys->size(); ++i) {
                const json& k = (*keys)[i];
                const std::string kf = field + ".drawOrder[" + std::to_string(i) + "]";
                if (!k.is_object()) skelRefuse(kf, "not an object");
                SkeletonDrawOrderKey key;
                key.time =
                    keyTime(k, kf, anim.duration, anim.drawOrder.empty() ? 0 : anim.drawOrder.back().time);
                const json* order = skelArray(k, "order", kf);
                if (!order) skelRefuse(kf + ".order", "missing");
                for (const json& n : *order) {
                    auto s =
                        n.is_string() ? slotIndex_.find(n.get_ref<const std::string&>()) : slotIndex_.end();
                    if (s == slotIndex_.end())
                        skelRefuse(kf + ".order", "names " + n.dump() + ", not a slot");
                    // A slot named twice would also put its place into `places` twice.
                    if (std::find(key.slots.begin(), key.slots.end(), s->second) != key.slots.end())
                        skelRefuse(kf + ".order", "names " + n.dump() + " twice");
                    key.slots.push_back(s->second);
                }
                // `places` is the same set of indices sorted. The order 4, 1, 2 gives slots {4, 1,
                // 2} and places {1, 2, 4}: read side by side, slot 4 goes to place 1, slot 1 to
                // place 2 and slot 2 to place 4. Both lists have the same length.
                key.places = key.slots;
                std::sort(key.places.begin(), key.places.end());
                anim.drawOrder.push_back(std::move(key));
            }
    }

    SkeletonData& d_;
    // Names matter only while reading; the data itself refers to bones and slots by index, and
    // these maps go with the reader.
    std::unordered_map<std::string, int> boneIndex_, slotIndex_;
    // The setup attachment's name for each slot, by slot index; empty for none.
    std::vector<std::string> setupNames_;
};

}  // namespace

// Sets the parts that act in the plane; the other elements keep what a new Mat4 holds.
Mat4 SkeletonAffine::toMat4() const {
    Mat4 m;
    m.at(0, 0) = a, m.at(0, 1) = b, m.at(0, 3) = x;
    m.at(1, 0) = c, m.at(1, 1) = d, m.at(1, 3) = y;
    return m;
}

// Scales first, then turns, then moves. With a rotation of 90 and scaleX 2 the point (1, 0) lands
// at (x, y + 2).
SkeletonAffine SkeletonAffine::place(float x, float y, float rotation, float scaleX, float scaleY) {
    const float r = rotation * kSkelDegrees, cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
}

SkeletonAffine SkeletonBoneLocal::toAffine() const {
    // Shear turns each axis on its own: the x axis by rotation + shearX, the y axis by rotation +
    // shearY. Equal shears act as extra rotation, and without shear the result is the same as
    // place gives.
    const float rx = (rotation + shearX) * kSkelDegrees, ry = (rotation + shearY) * kSkelDegrees;
    return {
        std::cos(rx) * scaleX, -std::sin(ry) * scaleY, std::sin(rx) * scaleX, std::cos(ry) * scaleY, x, y};
}

// Chains the local transforms into world ones. Both arrays need an entry for each bone, in the
// bones' order.
void skeletonWorld(const std::vector<SkeletonBoneData>& bones, const SkeletonBoneLocal* locals,
                   SkeletonAffine* world) {
    for (size_t i = 0; i < bones.size(); ++i) {
        const SkeletonAffine local = locals[i].toAffine();
        const int p = bones[i].parent;
        // The parent's world transform is already written, because parents come first in the list.
        // With a parent at (10, 0) turned by 90, a child at x 5 stands at (10, 5).
        world[i] = p < 0 ? local : world[static_cast<size_t>(p)] * local;
    }
}

// Maps the progress p between two keys, 0 to 1, to the share of the way between their values.
// Stepped gives 0, which holds the earlier key's value. A bezier may give less than 0 or more than
// 1, since its handles are limited in time but not in value.
float SkeletonAnimation::ease(const SkeletonCurve& c, float p) const {
    switch (c.kind) {
        case SkeletonCurve::Kind::Linear:
            return p;
        case SkeletonCurve::Kind::Stepped:
            return 0;
        case SkeletonCurve::Kind::Bezier:
            break;
    }
    // The offset counts in this animation's own samples, so a curve must be eased by the animation
    // it was read for.
    const Vec2* pts = bezier.data() + c.samples;
    for (uint32_t i = 1; i < kSkeletonBezierPoints; ++i) {
        const Vec2 q = pts[i];
        // Finds the first sample at or past p; the last one takes what is left, so rounding at the
        // end cannot run past the samples.
        if (p > q.x && i + 1 < kSkeletonBezierPoints) continue;
        const Vec2 o = pts[i - 1];
        const float span = q.x - o.x;
        // Linear between the two samples: from (0.2, 0.1) to (0.4, 0.5), p = 0.25 gives 0.1 + 0.4
        // x 0.25 = 0.2. Samples that nearly share a time would divide by about zero, so the later
        // value is taken.
        return span > 1e-6f ? o.y + (q.y - o.y) * std::clamp((p - o.x) / span, 0.f, 1.f) : q.y;
    }
    return p;
}

float SkeletonData::mixDuration(const SkeletonAnimation& from, const SkeletonAnimation& to) const {
    // The first pair that matches wins. Animations are compared by index, so both must come from
    // this data.
    for (const SkeletonMixPair& p : mixPairs)
        if (p.from == from.index && p.to == to.index) return p.duration;
    return mixDefault;
}

// Takes away what draws and keeps what times: names, durations, events, indices and skins stay.
// Used for a fault in the file and for one found by linkAtlas.
void SkeletonData::dropRig(std::string why) {
    bones.clear();
    slots.clear();
    attachments.clear();
    mixPairs.clear();
    mixDefault = 0;
    // The timelines hold indices into the lists just emptied, so they have to go with them.
    for (auto& [name, a] : animations) {
        a.bones.clear();
        a.colors.clear();
        a.attachments.clear();
        a.drawOrder.clear();
        a.bezier.clear();
    }
    anchor = {0.5f, 0.5f};
    // A size measured from the setup pose goes with the rig; one the file gave stays.
    if (!sizeGiven) size = {};
    rigError = std::move(why);
}

// Measures the setup pose when the file gave no size. It runs at the end of parse and again after
// linkAtlas, which may have filled in attachment sizes.
void SkeletonData::settleSize() {
    if (sizeGiven || !hasRig()) return;
    const std::optional<Rect> bounds = SkeletonPose(*this).bounds(0);
    // Without an area to measure, size and anchor stay as they were, which also avoids dividing by
    // zero below.
    if (!bounds || !(bounds->size.width > 0 && bounds->size.height > 0)) return;
    size = bounds->size;
    // Puts the anchor where the skeleton's origin lies within the bounds. Bounds that start at
    // (-30, 0) and measure 60 x 100 give (0.5, 0), the middle of the lower edge.
    anchor = {-bounds->minX() / bounds->size.width, -bounds->minY() / bounds->size.height};
}

std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view text, std::string key,
                                                  std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<SkeletonData> {
        if (error) *error = "skeleton " + key + ": " + why;
        return nullptr;
    };
    // With exceptions turned off, broken text comes back as a discarded value, tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto data = std::make_shared<SkeletonData>();
    data->key = key;
    if (doc.contains("size")) {
        const json& s = doc["size"];
        std::optional<float> w, h;
        if (s.is_array() && s.size() == 2) w = skelFinite(s[0]), h = skelFinite(s[1]);
        if (!w || !h) return fail("bad size");
        data->size = {*w, *h};
        // A zero or negative size is not an error but counts as not given, so settleSize may
        // replace it.
        data->sizeGiven = *w > 0 && *h > 0;
    }
    if (doc.contains("skins")) {
        if (!doc["skins"].is_array()) return fail("bad skins");
        for (auto& s : doc["skins"])
            if (s.is_string()) data->skins.push_back(s.get<std::string>());
    }
    // There is at least one skin from here on, so skin index 0 is valid.
    if (data->skins.empty()) data->skins.push_back("default");
    if (!doc.contains("animations") || !doc["animations"].is_object()) return fail("no animations");
    for (auto& [name, a] : doc["animations"].items()) {
        // A duration is the one thing an animation must have; without it the whole load fails,
        // whereas a bad timeline costs only the rig.
        const std::optional<float> duration =
            a.is_object() && a.contains("duration") ? skelFinite(a["duration"]) : std::nullopt;
        if (!duration || *duration < 0) return fail("animation " + name + " has no duration");
        SkeletonAnimation anim;
        anim.name = name;
        anim.duration = *duration;
        if (a.contains("events") && a["events"].is_array())
            for (auto& e : a["events"]) {
                // Events are read leniently: one without a name is skipped, and a field of the
                // wrong type keeps its default.
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
                SkeletonEventData ev;
                ev.name = e["name"].get<std::string>();
                if (e.contains("time") && e["time"].is_number()) {
                    const double t = e["time"].get<double>();
                    // Held within the animation, so the track time can reach it: with a duration
                    // of 1.5, an event at 2 moves to 1.5.
                    ev.time = std::isnan(t) ? 0 : static_cast<float>(std::clamp<double>(t, 0, anim.duration));
                }
                if (e.contains("int") && e["int"].is_number_integer()) ev.intValue = e["int"].get<int>();
                if (e.contains("float") && e["float"].is_number()) {
                    const double f = e["float"].get<double>();
                    // Converting a double beyond the float range is undefined, so such a value is
                    // left out.
                    if (std::isfinite(f) && std::fabs(f) <= std::numeric_limits<float>::max())
                        ev.floatValue = static_cast<float>(f);
                }
                if (e.contains("string") && e["string"].is_string())
                    ev.stringValue = e["string"].get<std::string>();
                anim.events.push_back(std::move(ev));
            }
        // A stable sort keeps events of the same time in the order of the file.
        std::stable_sort(
            anim.events.begin(), anim.events.end(),
            [](const SkeletonEventData& x, const SkeletonEventData& y) { return x.time < y.time; });
        data->animations.emplace(name, std::move(anim));
    }
    // Numbered once the container is complete, so the indices follow its iteration order. This has
    // to come before RigReader, which stores them in the mix pairs.
    int index = 0;
    for (auto& [name, a] : data->animations) a.index = index++;

    // A fault in the rig does not fail the load. The caller gets data without a rig, and the
    // reason is in rigError and not in `error`.
    try {
        RigReader(*data).read(doc);
    } catch (const SkelFault& f) {
        data->dropRig("skeleton " + key + ": " + f.field + ": " + f.why);
    } catch (const json::exception& e) {
        data->dropRig("skeleton " + key + ": " + e.what());
    }
    data->settleSize();
    return data;
}

// Gives each attachment the sprite frame of its region. The first region or picture that is
// missing drops the whole rig, so an atlas is never linked by halves.
void SkeletonData::linkAtlas(const SkeletonAtlas& atlas, std::string_view atlasPath,
                             const std::function<bool(const std::string&)>& pictureExists,
                             const std::function<TexturePtr(const std::string&)>& texture) {
    if (!hasRig() || attachments.empty()) return;
    // The folder keeps its slash: for "rigs/hero.atlas" the page "hero.png" becomes
    // "rigs/hero.png". Without a slash in the path the folder is empty.
    const size_t slash = atlasPath.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view()
                                                             : atlasPath.substr(0, slash + 1));
    std::vector<std::string> pages;
    // Marks pages whose picture was already looked for, so each is asked about once; pages that no
    // attachment uses are not asked about.
    std::vector<char> checked(atlas.pages.size(), 0);
    for (const SkeletonAtlasPage& p : atlas.pages) pages.push_back(folder + p.file);
    std::map<std::string, SpriteFramePtr, std::less<>> frames;
    for (SkeletonRegionAttachment& a : attachments) {
        const SkeletonAtlasRegion* r = atlas.find(a.region);
        if (!r) {
            dropRig("skeleton " + key + ": atlas " + std::string(atlasPath) + ": no region " +
                    skelQuoted(a.region) + " (attachment " + skelQuoted(a.name) + ")");
            // dropRig has just emptied the list this loop runs over, so the loop must not go on.
            return;
        }
        const size_t page = static_cast<size_t>(r->page);
        if (!checked[page]) {
            // Both callbacks may be empty. Without this one pictures are taken as present; without
            // `texture` the frame has a null texture but still carries its page's path.
            if (pictureExists && !pictureExists(pages[page])) {
                dropRig("skeleton " + key + ": atlas " + std::string(atlasPath) + ": page picture " +
                        pages[page] + " not found");
                return;
            }
            checked[page] = 1;
        }
        auto f = frames.find(r->name);
        // Attachments that show the same region share one frame.
        if (f == frames.end()) {
            SpriteFrame frame{.name = r->name,
                              .textureName = pages[page],
                              .texture = texture ? texture(pages[page]) : nullptr,
                              .rect = r->rect,
                              .rotated = r->rotated,
                              .offset = {},
                              .originalSize = r->rect.size,
                              .atlas = std::string(atlasPath)};
            f = frames.emplace(r->name, std::make_shared<const SpriteFrame>(std::move(frame))).first;
        }
        a.frame = f->second;
        // Fills the size when neither side was given. If just one was, the other stays 0. The
        // region's size is the upright one, so a rotated region needs no swap.
        if (a.width <= 0 && a.height <= 0) a.width = r->rect.size.width, a.height = r->rect.size.height;
    }
    // Sizes filled in above change the bounds, so they are measured again.
    settleSize();
}

}  // namespace eng
