// The rigs the build generates (tools/artgen into gen/res) from the skeleton descriptions under
// tools/artgen/rigs: every description has its skeleton, atlas and page where the client's resource roots
// find them, and each rig holds together (parents before children, slots on bones, every attachment's
// region in the atlas and inside its page, keys in time order within the duration, every animation moving
// something between its start and its middle) while keeping the description's animation names, durations
// and events exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Skeleton.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Scene.h"
#include "engine/render/Pixels.h"
#include "engine/ui/Sprite.h"
#include "game/config/StageCfg.h"
#include "game/ui/ResPaths.h"
#include "unit/config/CfgTestFiles.h"
#include "unit/render/RenderTestSupport.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Compares the generated rigs with their descriptions in two ways: as raw JSON and atlas text, and
// as pictures drawn by the runtime. In the raw pass descriptions() lists the sources, readAtlas()
// parses the pages, and rigFaults() returns lines of text that the test turns into failures, with
// keyedAt() sampling the timelines. The drawing tests load a rig through a skeleton cache, pose a
// node, render it to a canvas and count the pixels that differ. The tests share no mutable state:
// each sets its own search paths before it reads a resource.
const std::string kRigsDir = std::string(ZQ_SOURCE_DIR) + "/tools/artgen/rigs";

// One picture's place in a page, in pixels. The width and height are those of the upright picture,
// so a rotated region covers h by w pixels of the page. Fields the atlas leaves out stay zero,
// which rigFaults() reports for a missing size.
struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;
    bool rotate = false;
};

// One picture file and the regions cut from it. The picture name is relative to the atlas's own
// folder, and a region name listed twice within a page ends up as one entry.
struct AtlasPage {
    std::string picture;
    int w = 0, h = 0;
    std::map<std::string, AtlasRegion> regions;
};

// Reads the text atlas into its pages; the error names the line that does not read.
std::vector<AtlasPage> readAtlas(const std::string& text, std::string& error) {
    // On an error the pages read so far are returned along with the message, so a caller has to
    // look at the error as well as at the result.
    std::vector<AtlasPage> pages;
    std::istringstream in(text);
    std::string line, region;
    // The value still carries the blank after its colon; %d skips it, so " 12, 34" gives 12 and
    // 34. Fewer than two numbers counts as a failure.
    auto pair = [](const std::string& v, int& a, int& b) {
        return std::sscanf(v.c_str(), "%d , %d", &a, &b) == 2 || std::sscanf(v.c_str(), "%d,%d", &a, &b) == 2;
    };
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // Indentation decides who owns a field: fields at the left margin belong to the page,
        // indented ones to the region named last.
        const bool indented = line[0] == ' ';
        const std::string body = line.substr(line.find_first_not_of(' '));
        const size_t colon = body.find(':');
        if (!indented && colon == std::string::npos) {
            // A name without a colon at the left margin is a page or a region. The first one is
            // taken as a page whatever its ending; after that only names ending in ".png" open a
            // new page, so "hero.png" starts a page and "hero" a region.
            if (pages.empty() || (body.size() > 4 && body.substr(body.size() - 4) == ".png")) {
                pages.emplace_back();
                pages.back().picture = body;
                // Forgetting the region makes an indented field that follows a page line directly
                // an error, rather than letting it land in a region of the page before.
                region.clear();
            } else {
                // Creates the entry and remembers its name in one step, so a region with no fields
                // at all still appears, with zero size, and the indented lines that follow know
                // where to go.
                pages.back().regions[region = body];
            }
            continue;
        }
        if (pages.empty()) return error = "a field before the page line: " + line, pages;
        const std::string key = body.substr(0, colon), value = body.substr(colon + 1);
        // The size is the one page field accepted; another field at the left margin falls through
        // to the "unexpected" error below.
        if (!indented && key == "size") {
            if (!pair(value, pages.back().w, pages.back().h)) return error = "page size: " + line, pages;
        } else if (indented && !region.empty()) {
            // Region keys other than xy, size and rotate are passed over without an error.
            AtlasRegion& r = pages.back().regions[region];
            if (key == "xy" && !pair(value, r.x, r.y)) return error = "xy: " + line, pages;
            if (key == "size" && !pair(value, r.w, r.h)) return error = "size: " + line, pages;
            // Only the word "true" turns rotation on; a rotation written as a number reads as not
            // rotated.
            if (key == "rotate") r.rotate = value.find("true") != std::string::npos;
        } else {
            return error = "unexpected: " + line, pages;
        }
    }
    return pages;
}

std::vector<std::string> descriptions() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kRigsDir))
        if (e.is_regular_file() && e.path().extension() == ".skel")
            out.push_back(fs::relative(e.path(), kRigsDir).generic_string());
    // Directory iteration has no fixed order; sorting keeps the order of failures the same from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A keyed number at time t: the first key's before it, the last one's after, and between two keys the
// segment's curve (linear, stepped, or a bezier over normalised time and value).
double keyedAt(const json& keys, const std::string& field, double t,
               double (*read)(const json&, const std::string&)) {
    if (keys.empty()) return 0;
    // Also settles a time equal to the first key's, so the loop below starts with t past the first
    // key.
    if (t <= keys.front().value("time", 0.0)) return read(keys.front(), field);
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const json &k = keys[i], &next = keys[i + 1];
        const double t0 = k.value("time", 0.0), t1 = next.value("time", 0.0);
        // A time exactly on a key belongs to the segment that starts there. Past this line t0 <= t
        // < t1 holds for keys in time order, so the division below cannot be by zero.
        if (t >= t1) continue;
        // The share of the segment that has passed. With keys at 0 and 2 holding 0 and 10, t = 0.5
        // gives u = 0.25 and, on a linear curve, the value 2.5.
        double u = (t - t0) / (t1 - t0);
        const json curve = k.value("curve", json("linear"));
        // A stepped key holds its own value until the next one. A curve that is neither "stepped"
        // nor a list of four numbers leaves u as it is, which is linear.
        if (curve == "stepped") {
            u = 0;
        } else if (curve.is_array() && curve.size() == 4) {
            const double cx1 = curve[0], cy1 = curve[1], cx2 = curve[2], cy2 = curve[3];
            // One coordinate of a cubic bezier whose ends are fixed at 0 and 1, so only the two
            // control values are needed.
            auto at = [](double p1, double p2, double m) {
                return 3 * (1 - m) * (1 - m) * m * p1 + 3 * (1 - m) * m * m * p2 + m * m * m;
            };
            // The curve gives time and value both as functions of a parameter, so the parameter
            // whose time is u has to be found first. Halving the interval 40 times narrows it far
            // below the thresholds used here; it relies on the time coordinate rising along the
            // curve, as it does with cx1 and cx2 between 0 and 1.
            double lo = 0, hi = 1;
            for (int step = 0; step < 40; ++step) (at(cx1, cx2, (lo + hi) / 2) < u ? lo : hi) = (lo + hi) / 2;
            // From here u is a share of the value change, no longer of time. It may leave 0 to 1
            // when the control values overshoot.
            u = at(cy1, cy2, (lo + hi) / 2);
        }
        return read(k, field) + (read(next, field) - read(k, field)) * u;
    }
    return read(keys.back(), field);
}
// A field the key leaves out reads as 0, so callers check that the field is present before they
// compare.
double numberField(const json& key, const std::string& field) {
    return key.value(field, 0.0);
}
// Takes the last two hex digits of an eight-digit color, so "ffffff80" gives 128. A missing color,
// or one of another length, counts as fully opaque, 255. The field name is unused and is there to
// fit the reader signature of keyedAt().
double alphaField(const json& key, const std::string&) {
    const std::string c = key.value("color", std::string("ffffffff"));
    return c.size() == 8 ? std::stoi(c.substr(6), nullptr, 16) : 255;
}

// What a rig breaks, one line each, so a failure lists them all.
std::vector<std::string> rigFaults(const json& desc, const json& rig, const std::vector<AtlasPage>& pages,
                                   const std::map<std::string, std::pair<int, int>>& pictureSizes) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& f) { faults.push_back(f); };

    // Filled while the bones are walked, so at each bone it holds only the earlier ones. That is
    // what turns a plain lookup into the check that parents come first, and it also catches a bone
    // that names itself as parent.
    std::set<std::string> bones;
    if (!rig.contains("bones") || !rig["bones"].is_array() || rig["bones"].empty()) fault("no bones");
    // Defaults stand in for missing lists, so the remaining checks still run and one call reports
    // as much as it can.
    const json boneList = rig.value("bones", json::array()), slotList = rig.value("slots", json::array());
    for (const json& b : boneList) {
        const std::string name = b.value("name", "");
        if (name.empty() || bones.count(name)) fault("bone name missing or twice: " + name);
        if (b.contains("parent") && !bones.count(b["parent"].get<std::string>()))
            fault("bone " + name + " comes before its parent " + b["parent"].get<std::string>());
        if (!bones.empty() && !b.contains("parent")) fault("bone " + name + " is a second root");
        bones.insert(name);
    }
    std::set<std::string> regions;
    for (const AtlasPage& p : pages) {
        // The caller leaves out pages it could not read or decode, so both cases show up here as a
        // missing page.
        auto size = pictureSizes.find(p.picture);
        if (size == pictureSizes.end())
            fault("the page " + p.picture + " is missing");
        else if (size->second != std::pair{p.w, p.h})
            fault("the page " + p.picture + " is not the size its atlas says");
        for (const auto& [name, r] : p.regions) {
            regions.insert(name);
            // A rotated region swaps its sides on the page. One of 30 x 50 placed at x = 80
            // reaches 130 when rotated, outside a page 128 wide, but only 110 when upright.
            const int w = r.rotate ? r.h : r.w, h = r.rotate ? r.w : r.h;
            if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + w > p.w || r.y + h > p.h)
                fault("region " + name + " lies outside its page");
        }
    }
    // The names are merged over all skins, so an attachment counts as present for a slot when at
    // least one skin has it. The slot and animation checks below read this map and have to come
    // after it is filled.
    std::map<std::string, std::set<std::string>> attachments;  // by slot
    size_t attachmentCount = 0;
    const json skins = rig.value("attachments", json::object());
    for (const auto& [skin, slots] : skins.items())
        for (const auto& [slot, named] : slots.items())
            for (const auto& [name, a] : named.items()) {
                attachments[slot].insert(name);
                ++attachmentCount;
                if (!regions.count(a.value("region", "")))
                    fault("attachment " + slot + "/" + name + " shows a region the atlas lacks");
                if (!(a.value("width", 0.0) > 0) || !(a.value("height", 0.0) > 0))
                    fault("attachment " + slot + "/" + name + " has no size");
            }
    if (attachmentCount == 0) fault("no attachments");
    std::set<std::string> slots;
    for (const json& s : slotList) {
        const std::string name = s.value("name", "");
        slots.insert(name);
        if (!bones.count(s.value("bone", ""))) fault("slot " + name + " names no bone");
        // The lookup makes an empty set for a slot without attachments, so a starting attachment
        // there is reported too.
        if (s.contains("attachment") && !attachments[name].count(s["attachment"].get<std::string>()))
            fault("slot " + name + " starts with an attachment it does not have");
        const std::string blend = s.value("blend", "normal");
        if (blend != "normal" && blend != "additive") fault("slot " + name + " blends as " + blend);
    }

    // The description is const, and indexing a const JSON object needs the key to exist, so a
    // description must have "animations".
    const json& described = desc["animations"];
    const json& made = rig.value("animations", json::object());
    // Together with the search by name below this pins the two sets of names to each other: a
    // missing one is named there, and an extra one shows as a different count.
    if (made.size() != described.size()) fault("the animations differ in number from the description's");
    for (const auto& [name, d] : described.items()) {
        if (!made.contains(name)) {
            fault("animation " + name + " is missing");
            continue;
        }
        const json& a = made[name];
        // Compared exactly, with no tolerance. A rig without a duration reads as -1 and so fails
        // against a real one.
        if (a.value("duration", -1.0) != d["duration"].get<double>())
            fault("animation " + name + " changed duration");
        if (a.value("events", json::array()) != d.value("events", json::array()))
            fault("animation " + name + " changed its events");
        // Each key of the description must come back with an equal value, while the rig may add
        // keys of its own, such as the bone and slot timelines.
        for (const auto& [key, v] : d.items())
            if (a.value(key, json()) != v) fault("animation " + name + " changed its " + key);
        const double duration = d["duration"].get<double>();
        size_t timelines = 0;
        auto keysInOrder = [&](const json& keys, const std::string& what) {
            // Starting below zero lets a first key at 0 pass. Times must then rise strictly, so
            // two keys at the same time are a fault, and a key without a time reads as -1 and is
            // reported as outside the duration.
            double last = -1;
            for (const json& k : keys) {
                const double t = k.value("time", -1.0);
                if (!(t >= 0 && t <= duration + 1e-9)) fault(what + " has a key outside the duration");
                if (!(t > last)) fault(what + " has keys out of order");
                last = t;
            }
            ++timelines;
        };
        const json boneLines = a.value("bones", json::object()), slotLines = a.value("slots", json::object());
        for (const auto& [bone, lines] : boneLines.items()) {
            if (!bones.count(bone)) fault("animation " + name + " keys the missing bone " + bone);
            for (const auto& [kind, keys] : lines.items()) keysInOrder(keys, name + "/" + bone + "/" + kind);
        }
        for (const auto& [slot, lines] : slotLines.items()) {
            if (!slots.count(slot)) fault("animation " + name + " keys the missing slot " + slot);
            for (const auto& [kind, keys] : lines.items()) {
                keysInOrder(keys, name + "/" + slot + "/" + kind);
                if (kind == "attachment")
                    for (const json& k : keys)
                        if (k["name"].is_string() && !attachments[slot].count(k["name"].get<std::string>()))
                            fault("animation " + name + " shows an attachment " + slot + " lacks");
            }
        }
        if (timelines == 0) fault("animation " + name + " moves nothing");
        // Something looks different half way through: a bone moved, a slot shown, hidden or faded.
        bool changes = false;
        const double middle = duration / 2;
        for (const auto& [bone, lines] : boneLines.items())
            for (const auto& [kind, keys] : lines.items()) {
                // The smallest difference that counts as movement: 0.02 for a scale, where 1 to
                // 1.01 is too little, and one whole unit for other kinds, so a turn from 0 to 1
                // counts.
                const double least = kind == "scale" ? 0.02 : 1.0;
                for (const char* field : {"angle", "x", "y"})
                    if (keys.front().contains(field) &&
                        std::abs(keyedAt(keys, field, 0, numberField) -
                                 keyedAt(keys, field, middle, numberField)) >= least)
                        changes = true;
            }
        for (const auto& [slot, lines] : slotLines.items()) {
            // Only alpha is compared, so a change of tint alone does not count. A fade from 255 to
            // 240 is 15 steps and still too small.
            if (lines.contains("color") && std::abs(keyedAt(lines["color"], "", 0, alphaField) -
                                                    keyedAt(lines["color"], "", middle, alphaField)) >= 16)
                changes = true;
            if (lines.contains("attachment")) {
                json first, half;
                // Attachments switch without blending, so the last key at or before a time
                // decides. With "a" at 0 and "b" at 0.4 in an animation of length 1, first is "a"
                // and half is "b". Both stay null until a key is reached.
                for (const json& k : lines["attachment"]) {
                    if (k.value("time", 0.0) <= 0) first = k["name"];
                    if (k.value("time", 0.0) <= middle) half = k["name"];
                }
                if (first != half) changes = true;
            }
        }
        if (!changes) fault("animation " + name + " looks the same at its start and half way through");
    }
    return faults;
}

TEST(SampleRigs, EveryDescriptionBecomesARigThatHoldsTogetherAndKeepsItsTimings) {
    eng::FileUtils files;
    files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
    const std::vector<std::string> all = descriptions();
    // Without a floor on the count, an empty folder would let the loop below pass with nothing
    // checked.
    ASSERT_GT(all.size(), 200u) << "the descriptions under " << kRigsDir;
    size_t checked = 0;
    for (const std::string& file : all) {
        SCOPED_TRACE(file);
        const std::string path = file.substr(0, file.size() - 5);
        auto descText = eng::FileUtils::readFile(kRigsDir + "/" + file);
        ASSERT_TRUE(descText);
        const json desc = json::parse(*descText);
        EXPECT_FALSE(fs::exists(std::string(ZQ_RES_DIR) + "/" + file))
            << "the description also lies under res/, where it would shadow the rig";
        auto rigText = files.readResource(path + ".skel");
        auto atlasText = files.readResource(path + ".atlas");
        ASSERT_TRUE(rigText && atlasText) << "the build wrote no rig for " << path;
        // Parsed without exceptions, so broken text becomes a discarded value that the next line
        // reports with the rig's path.
        const json rig = json::parse(*rigText, nullptr, false);
        ASSERT_FALSE(rig.is_discarded()) << path << ".skel is not JSON";
        std::string error;
        const std::vector<AtlasPage> pages = readAtlas(*atlasText, error);
        EXPECT_EQ(error, "") << path << ".atlas";
        ASSERT_FALSE(pages.empty()) << path << ".atlas has no page";
        std::map<std::string, std::pair<int, int>> sizes;
        // Without a slash rfind gives npos, and adding 1 wraps to 0, so the folder is empty and
        // the picture is looked up at the root.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        for (const AtlasPage& p : pages)
            if (auto bytes = files.readResource(folder + p.picture))
                if (auto img = eng::decodeImage(*bytes)) sizes[p.picture] = {img->width, img->height};
        // Faults are added without stopping, so one run lists those of each rig it reaches. The
        // assertions above, in contrast, end the whole test at the first file that breaks them.
        for (const std::string& f : rigFaults(desc, rig, pages, sizes)) ADD_FAILURE() << path << ": " << f;
        ++checked;
    }
    EXPECT_EQ(checked, all.size());
}

// Every rig loads through the runtime with bones and attachments, each animation draws something at its
// start and something else half way through, and its events are the description's.
TEST(SampleRigs, EveryRigLoadsAndEachAnimationDrawsAndMovesWithItsEventsAsDescribed) {
    eng::test::RenderFixture stage;
    stage.files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
    eng::SkeletonCache cache{stage.files, stage.ui->textures.get()};
    std::vector<std::string> log;
    // Gathers what the cache reports over all the loads; the check after the loops expects nothing
    // at all.
    cache.setLog([&](const std::string& line) { log.push_back(line); });
    constexpr eng::Color4B kBackdrop{90, 90, 90, 255};  // so shadows and glows both show
    size_t animations = 0;
    for (const std::string& file : descriptions()) {
        SCOPED_TRACE(file);
        const std::string path = file.substr(0, file.size() - 5);
        const json desc = json::parse(*eng::FileUtils::readFile(kRigsDir + "/" + file));
        std::string error;
        auto data = cache.load(path, path + ".skel", path + ".atlas", &error);
        ASSERT_NE(data, nullptr) << error;
        EXPECT_EQ(data->rigError, "");
        EXPECT_FALSE(data->bones.empty());
        EXPECT_FALSE(data->attachments.empty());
        ASSERT_EQ(data->animations.size(), desc["animations"].size());
        for (const auto& [name, d] : desc["animations"].items()) {
            SCOPED_TRACE(name);
            const eng::SkeletonAnimation* a = data->findAnimation(name);
            ASSERT_NE(a, nullptr);
            // The runtime holds this as a float, hence the near-equal comparison here, where
            // rigFaults() compares the JSON numbers exactly.
            EXPECT_FLOAT_EQ(a->duration, d["duration"].get<float>());
            json events = d.value("events", json::array());
            // The runtime's events are expected in time order, so the description's are sorted
            // before they are matched by index. The stable sort keeps events at the same time in
            // the order they were written.
            std::stable_sort(events.begin(), events.end(),
                             [](const json& x, const json& y) { return x["time"] < y["time"]; });
            ASSERT_EQ(a->events.size(), events.size());
            for (size_t i = 0; i < events.size(); ++i) {
                EXPECT_FLOAT_EQ(a->events[i].time, events[i]["time"].get<float>());
                EXPECT_EQ(a->events[i].name, events[i]["name"].get<std::string>());
                EXPECT_EQ(a->events[i].intValue, events[i].value("int", 0));
                EXPECT_FLOAT_EQ(a->events[i].floatValue, events[i].value("float", 0.f));
                EXPECT_EQ(a->events[i].stringValue, events[i].value("string", std::string()));
            }

            // A fresh scene and node for each animation keep the pose of the one before from
            // showing in this one.
            auto scene = eng::Scene::create();
            auto node = eng::SkeletonNode::create(data);
            scene->addChild(node);
            ASSERT_TRUE(node->setAnimation(0, name, false));
            // A step of zero comes before the bounds and the first picture are taken, without
            // moving the animation on.
            node->update(0);
            // A square canvas round the setup bounds with room for the motion, the skeleton's bounds in its
            // middle.
            const eng::Rect b = node->getPoseBounds();
            const eng::Vec2 anchor = node->getAnchorPointInPoints();
            // Twice the longer side plus 80, held between 96 and 1024: bounds of 100 x 150 give
            // 380, and empty bounds give 96.
            const int side =
                std::clamp(static_cast<int>(std::max(b.size.width, b.size.height) * 2) + 80, 96, 1024);
            // Moves the middle of the bounds to the middle of the canvas. With side 380, a bounds
            // middle at 50 and an anchor at 20, x becomes 190 - 30 = 160, and the drawn middle
            // lands on 160 - 20 + 50 = 190.
            node->setPosition({side / 2.f - (b.midX() - anchor.x), side / 2.f - (b.midY() - anchor.y)});
            // Drawn small: whether anything shows and moves needs no detail.
            auto near = [](eng::Color4B p, eng::Color4B q) {
                return std::abs(p.r - q.r) <= 8 && std::abs(p.g - q.g) <= 8 && std::abs(p.b - q.b) <= 8;
            };
            // Canvases up to 160 are drawn at full size and larger ones shrunk to about 160, so a
            // side of 380 gets a scale near 0.42. Positions stay in unscaled units, since the
            // renderer applies the scale.
            const float scale = std::min(1.f, 160.f / static_cast<float>(side));
            const int px = static_cast<int>(std::ceil(static_cast<float>(side) * scale));
            auto frame = [&] {
                eng::PixelImage canvas(px, px);
                stage.renderer->render(*scene, canvas, kBackdrop, scale);
                return canvas;
            };
            const eng::PixelImage start = frame();
            // The update takes elapsed time, and the start picture has to be rendered before it,
            // because both frames draw the same node.
            node->update(a->duration / 2);
            const eng::PixelImage middle = frame();
            int shown = 0, changed = 0;
            for (int y = 0; y < px; ++y)
                for (int x = 0; x < px; ++x) {
                    shown += !near(start.straightAt(x, y), kBackdrop);
                    changed += !near(start.straightAt(x, y), middle.straightAt(x, y));
                }
            EXPECT_GT(shown, 4) << "nothing drawn at the start";
            EXPECT_GT(changed, 4) << "the middle looks like the start";
            ++animations;
        }
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_GT(animations, 1000u);
}

// The screens' skeletons that had no description before the rigs came get one with the animations their
// screens play: the city's sea and harbour pieces, the login's plane, the level-up title's entry, a dialogue
// figure and the bloodless stance of the player's own view.
TEST(SampleRigs, TheSkeletonsTheScreensPlayHaveTheAnimationsTheyPlay) {
    eng::FileUtils files;
    files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
    // Resource paths without their ending, each with the animations it must have at least; a rig
    // may hold more.
    const std::map<std::string, std::vector<std::string>> played = {
        {"spine/city/431063", {"1"}},
        {"spine/city/431065", {"1"}},
        {"spine/city/431066", {"1", "2"}},
        {"spine/ui/431101", {"4"}},
        {"spine/ui/431103", {"1", "2", "3", "4"}},
        {"spine/ui/435024", {"1", "2"}},
        {"spine/fight/442457", {"1003"}},
        {"spine/fight/442452", {"1002", "b1002"}},
        {"spine/ui/towerNum", {"1", "2", "3", "4", "5", "6"}}};
    for (const auto& [path, names] : played) {
        auto text = files.readResource(path + ".skel");
        ASSERT_TRUE(text) << path;
        const json rig = json::parse(*text);
        for (const std::string& n : names)
            EXPECT_TRUE(rig["animations"].contains(n)) << path << " plays " << n;
    }
}

// The summon card's effect layers stay on a revealed card as its tier glow: whatever the layer plays, by
// the end of an entry or fog and all through a loop, the hero's face in the card's middle shows through
// and the glow lights the card's edge.
TEST(SampleRigs, TheSummonCardsLastingGlowLightsItsEdgeAndLeavesTheFaceClear) {
    eng::test::RenderFixture stage;
    stage.files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
    eng::SkeletonCache cache{stage.files, stage.ui->textures.get()};
    std::string error;
    auto data = cache.load("spine/ui/summonCardFx", "spine/ui/summonCardFx.skel",
                           "spine/ui/summonCardFx.atlas", &error);
    ASSERT_NE(data, nullptr) << error;
    constexpr eng::Color4B kBackdrop{90, 90, 90, 255};
    constexpr int kW = 240, kH = 320;  // the 170 x 240 card in the middle
    struct Case {
        const char* name;
        bool loop;
    };
    // The second value says whether the layer loops, and it also decides below which moments are
    // looked at and whether the edge is checked.
    const Case cases[] = {{"1", true},   {"2", true},   {"3", true},   {"21", false},
                          {"22", false}, {"23", false}, {"12", false}, {"13", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = eng::Scene::create();
        auto node = eng::SkeletonNode::create(data);
        scene->addChild(node);
        node->setPosition({kW / 2.f, kH / 2.f});
        ASSERT_TRUE(node->setAnimation(0, c.name, c.loop));
        const float duration = data->findAnimation(c.name)->duration;
        // A loop at its start, a quarter and its middle; an entry or fog once it has played.
        const std::vector<float> steps = c.loop ? std::vector<float>{0, duration / 4, duration / 4}
                                                : std::vector<float>{duration * 0.999f};
        for (float step : steps) {
            node->update(step);
            eng::PixelImage canvas(kW, kH);
            stage.renderer->render(*scene, canvas, kBackdrop, 1);
            int face = 0, faceLit = 0, edgeLit = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const eng::Color4B p = canvas.straightAt(x, y);
                    // Lit means a summed difference from the backdrop of more than 24 over the
                    // three channels, so a darker pixel counts as well as a brighter one.
                    const bool lit = std::abs(p.r - kBackdrop.r) + std::abs(p.g - kBackdrop.g) +
                                         std::abs(p.b - kBackdrop.b) >
                                     24;
                    const int dx = std::abs(x - kW / 2), dy = std::abs(y - kH / 2);
                    // The box for the face spans 109 x 169 pixels, 18421 in all, well inside the
                    // card's half size of 85 x 120.
                    if (dx < 55 && dy < 85) {
                        ++face;
                        faceLit += lit;
                    }
                    // Two strips of 13 columns, left and right, straddle the card's side edge at
                    // 85 from the middle. Stopping at 100 rows up and down keeps the corners out.
                    if (dx >= 80 && dx <= 92 && dy < 100) edgeLit += lit;
                }
            // Fewer than one pixel in twenty may be lit, which is at most 921 of the 18421.
            // Multiplying instead of dividing avoids rounding.
            EXPECT_LT(faceLit * 20, face) << "the glow covers the hero's face at " << step;
            // The edge is required only of loops; an entry or fog just has to leave the face
            // clear.
            if (c.loop) {
                EXPECT_GT(edgeLit, 100) << "the loop lights no edge at " << step;
            }
        }
    }
}

// Every stage node of the world shows a marker of its own kind in each state: a big node the track the
// marker rule names in the skeleton it names, another node the plain picture the rule names (none once
// cleared). No two of these pictures look alike, so a locked node, the current one and a cleared one,
// and a boss beside a troops post, read apart on the map.
TEST(SampleRigs, TheMapMarkersTellANodesKindAndStateApart) {
    ShippedCatalogue world{true};
    eng::test::RenderFixture stage;
    stage.files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
    eng::SkeletonCache cache{stage.files, stage.ui->textures.get()};
    constexpr int kSide = 120;
    constexpr eng::Color4B kGround{70, 80, 60, 255};
    // Each distinct picture is drawn once, however many nodes share it, so the comparison at the
    // end never sets a picture against itself.
    std::map<std::string, eng::PixelImage> drawn;  // by "animation track" or picture name
    auto draw = [&](const eng::NodePtr& node) {
        auto scene = eng::Scene::create();
        scene->addChild(node);
        node->setPosition({kSide / 2.f, kSide / 2.f});
        eng::PixelImage canvas(kSide, kSide);
        stage.renderer->render(*scene, canvas, kGround, 1);
        return canvas;
    };
    const NodeMarkState states[] = {NodeMarkState::NotReached, NodeMarkState::Current,
                                    NodeMarkState::Cleared};
    for (const auto& row : world.cfg.t_kd_cfg_stage_point())
        for (const NodeMarkState state : states) {
            SCOPED_TRACE(testing::Message() << "node " << row.Id << " state " << static_cast<int>(state));
            if (!isBigNode(row.Type)) {
                const std::string icon(nodePlainIcon(state));
                // An empty name means that this state shows no picture, so there is nothing to
                // draw or compare.
                if (icon.empty() || drawn.count(icon)) continue;
                const auto full = stage.files.fullPathFor(icon);
                // A lookup that hands the name back unchanged counts as not found, just like an
                // empty result.
                ASSERT_TRUE(full && *full != icon) << icon << " is not drawn";
                drawn.emplace(icon, draw(eng::Sprite::createWithFile(icon, stage.ui)));
                continue;
            }
            const auto marker = nodeMarker(row.Type, row.Comic, state);
            ASSERT_TRUE(marker) << "a big node without a marker";
            const std::string key = marker->animation + " " + marker->track;
            // Tested before loading, so a marker shared by many nodes costs one load and one
            // drawing.
            if (drawn.count(key)) continue;
            std::string error;
            auto data = cache.load(marker->animation, marker->animation + ".skel",
                                   marker->animation + ".atlas", &error);
            ASSERT_NE(data, nullptr) << error;
            ASSERT_NE(data->findAnimation(marker->track), nullptr) << key;
            auto node = eng::SkeletonNode::create(data);
            ASSERT_TRUE(node->setAnimation(0, marker->track, true));
            node->update(0);
            drawn.emplace(key, draw(node));
        }
    // With too few pictures the pairs below would prove little, and with none the loops would pass
    // without comparing.
    ASSERT_GE(drawn.size(), 4u) << "the plain markers and at least two kinds of big node";
    for (auto a = drawn.begin(); a != drawn.end(); ++a)
        for (auto b = std::next(a); b != drawn.end(); ++b) {
            int differ = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    const eng::Color4B p = a->second.straightAt(x, y), q = b->second.straightAt(x, y);
                    // The comparison binds tighter than +=, so this adds 1 for a pixel whose three
                    // channel differences sum to more than 48.
                    differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
                }
            // One fiftieth of the 120 x 120 canvas is 288, so at least 289 pixels have to differ.
            EXPECT_GT(differ, kSide * kSide / 50) << a->first << " and " << b->first << " look alike";
        }
}

}  // namespace
}  // namespace zq
