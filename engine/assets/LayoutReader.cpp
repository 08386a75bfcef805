/*
 * Turns JSON layout documents into node trees and timeline data. The load calls fetch a parsed
 * document through parsedFile, which keeps it with the file's path, size and write time, and
 * buildParsed then makes a new tree from it for each load. The timeline is parsed once per
 * document and shared by its users. A bad key, track or child costs a warning or is passed over,
 * while a document that is missing, is not JSON or has no root object fails the load with an error
 * text.
 */
#include "engine/assets/LayoutReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace eng {

using nlohmann::json;

// The copy is given the same props_ as the original, and the JSON behind it is const, so neither
// node can change it for the other.
NodePtr LayoutNode::createClone() const {
    auto n = std::make_shared<LayoutNode>(kind_, props_);
    copyNodeProperties(*n);
    return n;
}

namespace {

// A coordinate: a number, or a text "NN%" read as a fraction.
struct Coord {
    float value = 0;
    bool percent = false;
};

// Reads 40 as the plain value 40 and "50%" as the fraction 0.5 with percent set. Other text gives
// nullopt.
std::optional<Coord> readCoord(const json& v) {
    if (v.is_number()) return Coord{v.get<float>(), false};
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() < 2 || s.back() != '%') return std::nullopt;
        try {
            size_t used = 0;
            float f = std::stof(s.substr(0, s.size() - 1), &used);
            // stof stops at the first character it cannot use. For "5x%" it uses one character of
            // two, so the text is refused.
            if (used != s.size() - 1) return std::nullopt;
            return Coord{f / 100, true};
        } catch (...) {
            // stof throws when there is no number at all or when it is out of range.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> readVec2(const json& v) {
    // A single number serves both axes, so a scale of 2 means 2 by 2.
    if (v.is_number()) return Vec2{v.get<float>(), v.get<float>()};
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    return Vec2{v[0].get<float>(), v[1].get<float>()};
}

std::optional<Vec3> readVec3(const json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    for (auto& e : v)
        if (!e.is_number()) return std::nullopt;
    return Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Needs at least three whole numbers and ignores further ones. Each is clamped, so 300 becomes
// 255; a fraction such as 0.5 makes the whole colour bad.
std::optional<Color3B> readColor(const json& v) {
    if (!v.is_array() || v.size() < 3) return std::nullopt;
    uint8_t c[3];
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number_integer()) return std::nullopt;
        c[i] = static_cast<uint8_t>(std::clamp(v[i].get<int>(), 0, 255));
    }
    return Color3B{c[0], c[1], c[2]};
}

// Collects messages that name the node they concern. It holds references only, so the list and the
// name must outlive it.
class Warn {
public:
    Warn(std::vector<std::string>& out, const std::string& where) : out_(out), where_(where) {}
    void operator()(std::string_view key) { out_.push_back(where_ + ": bad \"" + std::string(key) + "\""); }

private:
    std::vector<std::string>& out_;
    const std::string& where_;
};

// Applies the keys that are shared by all node kinds. A key that is absent or of the wrong type
// leaves the node's value as it was, so whatever a factory set on the node stays in force.
void applyCommon(Node& n, const json& j, std::vector<std::string>& warnings) {
    std::string where = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "(unnamed)";
    Warn bad(warnings, where);
    auto has = [&](const char* k) { return j.contains(k); };

    if (has("name")) {
        if (j["name"].is_string()) n.setName(j["name"].get<std::string>()); else bad("name");
    }
    if (has("tag")) {
        if (j["tag"].is_number_integer()) n.setTag(j["tag"].get<int>()); else bad("tag");
    }
    if (has("z")) {
        if (j["z"].is_number_integer()) n.setLocalZOrder(j["z"].get<int>()); else bad("z");
    }
    if (has("globalZ")) {
        if (j["globalZ"].is_number()) n.setGlobalZOrder(j["globalZ"].get<float>()); else bad("globalZ");
    }
    // Gathers the percent parts of size and position, which are handed to the node together after
    // both keys are read. The size ["50%", 40] stores a width fraction of 0.5 here and sets the
    // height to 40 at once.
    PercentLayout pct;
    bool anyPct = false;
    if (has("size")) {
        const json& v = j["size"];
        std::optional<Coord> w, h;
        if (v.is_array() && v.size() == 2) w = readCoord(v[0]), h = readCoord(v[1]);
        // Both parts must be readable; one bad part leaves the other unapplied too.
        if (w && h) {
            // Starting from the current size means a percent part keeps the node's present number
            // in the plain size.
            Size s = n.getContentSize();
            if (w->percent) pct.width = w->value, anyPct = true; else s.width = w->value;
            if (h->percent) pct.height = h->value, anyPct = true; else s.height = h->value;
            n.setContentSize(s);
        } else {
            bad("size");
        }
    }
    if (has("position")) {
        const json& v = j["position"];
        std::optional<Coord> x, y;
        if (v.is_array() && v.size() == 2) x = readCoord(v[0]), y = readCoord(v[1]);
        if (x && y) {
            Vec2 p = n.getPosition();
            if (x->percent) pct.x = x->value, anyPct = true; else p.x = x->value;
            if (y->percent) pct.y = y->value, anyPct = true; else p.y = y->value;
            n.setPosition(p);
        } else {
            bad("position");
        }
    }
    if (anyPct) n.setPercentLayout(pct);
    if (has("anchor")) {
        if (auto a = readVec2(j["anchor"])) n.setAnchorPoint(*a); else bad("anchor");
    }
    if (has("scale")) {
        if (auto s = readVec2(j["scale"])) n.setScale(s->x, s->y); else bad("scale");
    }
    if (has("rotation")) {
        if (j["rotation"].is_number()) n.setRotation(j["rotation"].get<float>()); else bad("rotation");
    }
    if (has("rotation3D")) {
        if (auto r = readVec3(j["rotation3D"])) n.setRotation3D(*r); else bad("rotation3D");
    }
    if (has("skew")) {
        if (auto s = readVec2(j["skew"])) {
            n.setSkewX(s->x);
            n.setSkewY(s->y);
        } else {
            bad("skew");
        }
    }
    if (has("visible")) {
        if (j["visible"].is_boolean()) n.setVisible(j["visible"].get<bool>()); else bad("visible");
    }
    if (has("opacity")) {
        if (j["opacity"].is_number_integer())
            n.setOpacity(static_cast<uint8_t>(std::clamp(j["opacity"].get<int>(), 0, 255)));
        else
            bad("opacity");
    }
    if (has("color")) {
        if (auto c = readColor(j["color"])) n.setColor(*c); else bad("color");
    }
    if (has("cascadeOpacity")) {
        if (j["cascadeOpacity"].is_boolean()) n.setCascadeOpacityEnabled(j["cascadeOpacity"].get<bool>()); else bad("cascadeOpacity");
    }
    if (has("cascadeColor")) {
        if (j["cascadeColor"].is_boolean()) n.setCascadeColorEnabled(j["cascadeColor"].get<bool>()); else bad("cascadeColor");
    }
    if (has("grey")) {
        if (j["grey"].is_boolean()) n.setGrey(j["grey"].get<bool>()); else bad("grey");
    }
    if (has("cameraMask")) {
        // Non-negative whole numbers parse as unsigned, so a negative mask ends in the warning.
        // The cast keeps the low 16 bits.
        if (j["cameraMask"].is_number_unsigned()) n.setCameraMask(static_cast<uint16_t>(j["cameraMask"].get<unsigned>()), false);
        else bad("cameraMask");
    }
    if (has("custom")) {
        if (j["custom"].is_string()) n.setCustomProperty(j["custom"].get<std::string>()); else bad("custom");
    }
}

// The match is exact, including case. For nullopt parseTimeline skips the whole track.
std::optional<TrackProperty> trackProperty(std::string_view s) {
    static const std::pair<std::string_view, TrackProperty> names[] = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
        {"rotation", TrackProperty::Rotation}, {"skew", TrackProperty::Skew},
        {"opacity", TrackProperty::Opacity},   {"visible", TrackProperty::Visible},
        {"color", TrackProperty::Color},       {"anchor", TrackProperty::Anchor},
    };
    for (auto& [n, p] : names)
        if (n == s) return p;
    return std::nullopt;
}

}  // namespace

// Builds one node and, by recursion, everything below it. The result is null only when the JSON is
// not an object, which buildParsed relies on for the root.
NodePtr LayoutReader::buildNode(const json& j, std::vector<std::string>& warnings) const {
    if (!j.is_object()) {
        warnings.push_back("a node that is not an object was skipped");
        return nullptr;
    }
    std::string kind = j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : "Node";
    const NodeFactory* factory = factories_.find(kind);
    NodePtr n;
    // A factory may return null; the node is then made as if no factory were registered for the
    // kind.
    if (factory && factory->create) n = factory->create(kind, j);
    if (!n) {
        if (kind == "Node") {
            n = Node::create();
        } else {
            json props = j;
            // The children become nodes of their own below, so keeping their JSON here would only
            // store the subtree a second time.
            props.erase("children");
            n = std::make_shared<LayoutNode>(kind, std::make_shared<const json>(std::move(props)));
        }
    }
    applyCommon(*n, j, warnings);
    if (j.contains("children")) {
        const json& kids = j["children"];
        if (kids.is_array()) {
            // Each child has had its own "z" applied by the time it returns, so addChild gets the
            // final order. Entries that gave no node are left out.
            for (auto& k : kids)
                if (NodePtr c = buildNode(k, warnings)) n->addChild(c, c->getLocalZOrder());
        } else {
            warnings.push_back(n->getName() + ": bad \"children\"");
        }
    }
    // Runs last, when the shared keys are applied and the children attached, so finish can work on
    // the complete subtree. Children are finished before their parent.
    if (factory && factory->finish) factory->finish(*n, j);
    return n;
}

// Never returns null: what cannot be used falls back to a default or is skipped, and a timeline
// that is not an object gives empty data.
std::shared_ptr<const TimelineData> LayoutReader::parseTimeline(const json& t, std::vector<std::string>& warnings) {
    auto data = std::make_shared<TimelineData>();
    if (!t.is_object()) {
        warnings.push_back("timeline: not an object");
        return data;
    }
    auto num = [&](const json& o, const char* k, float def) {
        return o.contains(k) && o[k].is_number() ? o[k].get<float>() : def;
    };
    auto integer = [&](const json& o, const char* k, int def) {
        return o.contains(k) && o[k].is_number_integer() ? o[k].get<int>() : def;
    };
    auto text = [&](const json& o, const char* k) {
        return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : std::string();
    };
    data->fps = num(t, "fps", 60);
    if (data->fps <= 0) data->fps = 60;
    data->duration = std::max(0, integer(t, "duration", 0));
    data->speed = num(t, "speed", 1);
    if (t.contains("animations") && t["animations"].is_array())
        for (auto& a : t["animations"]) {
            if (!a.is_object() || text(a, "name").empty()) {
                warnings.push_back("timeline: an animation without a name was skipped");
                continue;
            }
            data->animations.push_back({text(a, "name"), integer(a, "start", 0), integer(a, "end", 0)});
        }
    if (t.contains("tracks") && t["tracks"].is_array())
        for (auto& tr : t["tracks"]) {
            auto prop = tr.is_object() ? trackProperty(text(tr, "property")) : std::nullopt;
            if (!prop) {
                warnings.push_back("timeline: a track with an unknown property was skipped");
                continue;
            }
            TimelineTrack track{.node = text(tr, "node"), .property = *prop, .frames = {}};
            if (tr.contains("frames") && tr["frames"].is_array())
                for (auto& f : tr["frames"]) {
                    // A frame without a whole frame number is dropped with no warning, and the
                    // rest of the track stays.
                    if (!f.is_object() || !f.contains("frame") || !f["frame"].is_number_integer()) continue;
                    Keyframe k;
                    k.frame = f["frame"].get<int>();
                    // The conditional yields a temporary, either a copy of the value or a null
                    // JSON, and the reference keeps it alive. Null matches no branch below, so the
                    // keyframe keeps its defaults.
                    const json& v = f.contains("value") ? f["value"] : json();
                    if (v.is_boolean()) k.a = v.get<bool>() ? 1 : 0;
                    else if (v.is_number()) k.a = k.b = v.get<float>();
                    else if (v.is_array()) {
                        float* dst[3] = {&k.a, &k.b, &k.c};
                        // Takes at most three entries; one that is not a number leaves its
                        // component at the default.
                        for (size_t i = 0; i < v.size() && i < 3; ++i)
                            if (v[i].is_number()) *dst[i] = v[i].get<float>();
                    }
                    if (f.contains("tween") && f["tween"].is_boolean()) k.tween = f["tween"].get<bool>();
                    // Must come after "tween" is read, as it overrides it: visibility is on or off
                    // and has no values in between.
                    if (*prop == TrackProperty::Visible) k.tween = false;
                    if (auto e = easeTypeByName(text(f, "ease"))) k.ease = *e;
                    track.frames.push_back(k);
                }
            // Files may list frames in any order. The stable sort keeps keyframes with the same
            // frame number in file order.
            std::stable_sort(track.frames.begin(), track.frames.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
            data->tracks.push_back(std::move(track));
        }
    if (t.contains("events") && t["events"].is_array())
        for (auto& e : t["events"]) {
            if (!e.is_object() || text(e, "name").empty() || !e.contains("frame") || !e["frame"].is_number_integer()) {
                warnings.push_back("timeline: an event without a name or frame was skipped");
                continue;
            }
            data->events.push_back({e["frame"].get<int>(), text(e, "name"), text(e, "node")});
        }
    std::stable_sort(data->events.begin(), data->events.end(),
                     [](const TimelineEventFrame& a, const TimelineEventFrame& b) { return a.frame < b.frame; });
    return data;
}

// A layout file as read: where it was found and in which state, its document and its parsed timeline.
struct LayoutReader::ParsedFile {
    std::string fullPath;
    // Write time and size together tell whether the file on disk is still the one parsed here.
    int64_t writtenSeconds = 0;
    int64_t writtenNanoseconds = 0;
    std::uintmax_t bytes = 0;
    json doc;
    // Stays null when the document has no "timeline" key.
    std::shared_ptr<const TimelineData> timeline;
    // Kept with the file because the timeline is parsed once, while every load has to report its
    // warnings.
    std::vector<std::string> timelineWarnings;
};

namespace {

// Must pass before buildParsed, which indexes "root" on a const document, where a missing key is
// undefined behaviour. Parsing without exceptions marks broken text as discarded, which is caught
// first.
bool checkLayoutDocument(const json& doc, std::string_view source, std::string& error) {
    if (doc.is_discarded() || !doc.is_object()) {
        error = "layout " + std::string(source) + ": not a JSON object";
        return false;
    }
    auto root = doc.find("root");
    if (root == doc.end() || !root->is_object()) {
        error = "layout " + std::string(source) + ": no root node";
        return false;
    }
    return true;
}

}  // namespace

LayoutLoad LayoutReader::buildParsed(const ParsedFile& parsed, std::string_view source) const {
    LayoutLoad out;
    out.root = buildNode(parsed.doc["root"], out.warnings);
    // Runs once the whole tree is joined, and before the hook, so the hook sees a tree that is
    // already laid out.
    out.root->doLayout();
    if (builtHook_) builtHook_(*out.root);
    out.timeline = parsed.timeline;
    // The kept warnings are copied, so the prefix added below goes on the copies and does not pile
    // up in the kept file over repeated loads.
    out.warnings.insert(out.warnings.end(), parsed.timelineWarnings.begin(), parsed.timelineWarnings.end());
    for (auto& w : out.warnings) w = "layout " + std::string(source) + ": " + w;
    return out;
}

LayoutLoad LayoutReader::loadFromString(std::string_view text, std::string_view source) const {
    ParsedFile parsed;
    // With exceptions off, broken text gives a discarded value instead of a throw.
    parsed.doc = json::parse(text, nullptr, false);
    LayoutLoad out;
    if (!checkLayoutDocument(parsed.doc, source, out.error)) return out;
    if (auto t = parsed.doc.find("timeline"); t != parsed.doc.end())
        parsed.timeline = parseTimeline(*t, parsed.timelineWarnings);
    return buildParsed(parsed, source);
}

namespace {

// A resource found along the search paths (as FileUtils::fullPathFor finds it), with its state.
struct FoundFile {
    std::string fullPath;
    int64_t writtenSeconds = 0;
    int64_t writtenNanoseconds = 0;
    std::uintmax_t bytes = 0;
};

// One status call per path tried gives where the file is, its size and its last write: a layout is asked
// for at every cell built, and three calls a time (is it there, when written, how big) made cells that
// scroll in cost mostly system calls. Only a regular file counts, as only a file's size can be read.
std::optional<FoundFile> findLayoutFile(const FileUtils& files, std::string_view name) {
    auto statOf = [](const std::string& path) -> std::optional<FoundFile> {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        FoundFile f;
        // For a folder or other special file the path stays empty, which marks the name as taken
        // but not usable.
        if (S_ISREG(st.st_mode)) {
            f.fullPath = path;
            f.writtenSeconds = st.st_mtim.tv_sec;
            f.writtenNanoseconds = st.st_mtim.tv_nsec;
            f.bytes = static_cast<std::uintmax_t>(st.st_size);
        }
        return f;  // there, with an empty path when it is not a file
    };
    std::optional<FoundFile> found;
    if (!name.empty() && name.front() == '/') {
        // c_str() would end at an embedded NUL, and stat would then look at a different, shorter
        // path.
        if (name.find('\0') == std::string_view::npos) found = statOf(std::string(name));
    } else if (FileUtils::isSafeRelativeName(name)) {
        for (const std::string& dir : files.searchPaths()) {
            found = statOf(dir.empty() ? std::string(name) : dir + "/" + std::string(name));
            // The first path that exists ends the search even when it is a folder, so the name
            // then counts as not found although a later search path may hold a file.
            if (found) break;
        }
    }
    if (!found || found->fullPath.empty()) return std::nullopt;
    return found;
}

}  // namespace

// Answers in one of three ways: at once when no file change was noted since the last check, after
// a status check when the file is still the same, or by reading and parsing it anew.
std::shared_ptr<const LayoutReader::ParsedFile> LayoutReader::parsedFile(std::string_view path,
                                                                         std::string& error) const {
    // Taken before the file is looked at. A change noted during the read then leaves the entry
    // with an older number, and the next call checks again.
    const uint64_t generation = FileUtils::filesGeneration();
    auto it = parsed_.find(path);
    if (it != parsed_.end() && it->second.checkedAt == generation) return it->second.file;
    const std::optional<FoundFile> found = findLayoutFile(files_, path);
    if (!found) {
        error = "layout " + std::string(path) + ": file not found";
        return nullptr;
    }
    if (it != parsed_.end()) {
        const ParsedFile& kept = *it->second.file;
        if (kept.fullPath == found->fullPath && kept.writtenSeconds == found->writtenSeconds &&
            kept.writtenNanoseconds == found->writtenNanoseconds && kept.bytes == found->bytes) {
            // The counter also rises for unrelated files. Moving the entry up to the present
            // number saves the status check until the next change.
            it->second.checkedAt = generation;
            return it->second.file;
        }
    }

    auto text = FileUtils::readFile(found->fullPath);
    if (!text) {
        error = "layout " + std::string(path) + ": file not found";
        return nullptr;
    }
    auto parsed = std::make_shared<ParsedFile>();
    parsed->fullPath = found->fullPath;
    parsed->writtenSeconds = found->writtenSeconds;
    parsed->writtenNanoseconds = found->writtenNanoseconds;
    parsed->bytes = found->bytes;
    parsed->doc = json::parse(*text, nullptr, false);
    // A broken file is not kept: it is read again next time, as it may be mended meanwhile.
    if (!checkLayoutDocument(parsed->doc, path, error)) return nullptr;
    if (auto t = parsed->doc.find("timeline"); t != parsed->doc.end())
        parsed->timeline = parseTimeline(*t, parsed->timelineWarnings);
    std::shared_ptr<const ParsedFile> kept = std::move(parsed);
    // Replaces an older entry for the same path. Whoever still holds the old document keeps it
    // alive through its shared pointer.
    parsed_.insert_or_assign(std::string(path), Kept{kept, generation});
    return kept;
}

LayoutLoad LayoutReader::loadFile(std::string_view path) const {
    LayoutLoad out;
    // This local pointer keeps the document alive during the build, even if a factory or the hook
    // loads layouts and the entry is replaced.
    auto parsed = parsedFile(path, out.error);
    if (!parsed) return out;
    return buildParsed(*parsed, path);
}

LayoutLoad LayoutReader::load(std::string_view name) const {
    return loadFile("layouts/" + std::string(name) + ".json");
}

std::shared_ptr<Timeline> LayoutReader::createTimeline(std::string_view name) const {
    std::string error;
    // Uses the same path text as load, so both share one kept document. The error text is dropped:
    // a failed file and a layout without a timeline both give null.
    auto parsed = parsedFile("layouts/" + std::string(name) + ".json", error);
    if (!parsed || !parsed->timeline) return nullptr;
    return Timeline::create(parsed->timeline);
}

}  // namespace eng
