// Every skeleton the game names, as the client loads it: from the resource roots (the generated rig, its
// atlas and page) through the skeleton cache, posed and drawn through the CPU raster. Each has bones and
// attachments and a rig the runtime accepts; every animation draws something at its start and something
// else half way through; its animations, durations and events are those of its description
// (tools/artgen/rigs), which hold the timing the screens and fights rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Skeleton.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"
#include "game/ui/ResPaths.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Points into the source tree and not at the resource roots, because the descriptions are what the
// loaded rigs are compared with.
const std::string kEveryRigDescriptions = std::string(ZQ_SOURCE_DIR) + "/tools/artgen/rigs";
constexpr int kEveryRigCanvas = 160;

// The stems ("spine/fight/401127") of every description.
std::vector<std::string> everyRigStem() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kEveryRigDescriptions))
        if (e.is_regular_file() && e.path().extension() == ".skel") {
            // The path is made relative with forward slashes on every platform, since the stem is
            // also used as the cache key and as the base of the resource names.
            std::string rel = fs::relative(e.path(), kEveryRigDescriptions).generic_string();
            // Cuts the five characters of ".skel", so "spine/fight/401127.skel" becomes
            // "spine/fight/401127".
            out.push_back(rel.substr(0, rel.size() - 5));
        }
    // Directory iteration has no defined order; sorting makes the runs and their failure output
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Members are destroyed in reverse order, so the file access and the textures declared first
// outlive the renderer and the cache that use them.
struct EveryRigStage {
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    std::unique_ptr<eng::SceneRenderer> renderer;
    std::unique_ptr<eng::SkeletonCache> cache;
    std::vector<std::string> log;

    EveryRigStage() {
        // The search roots are set before the texture, frame and skeleton caches are built over
        // the same file access.
        files.setSearchPaths(resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR));
        ui->textures = std::make_shared<eng::TextureCache>(files);
        ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
        renderer = std::make_unique<eng::SceneRenderer>(
            eng::RenderServices{.files = &files, .ui = ui, .fonts = nullptr});
        cache = std::make_unique<eng::SkeletonCache>(files, ui->textures.get());
        // The callback captures this, so the stage must stay where it was built. The test reads
        // the collected lines at its very end.
        cache->setLog([this](const std::string& line) { log.push_back(line); });
    }

    // The node at a time of an animation, scaled and placed so that `bounds` (node space) fills the canvas.
    eng::PixelImage draw(const std::shared_ptr<eng::SkeletonNode>& node, eng::Rect bounds) {
        auto scene = eng::Scene::create();
        const float side = std::max(bounds.size.width, bounds.size.height);
        // Fits the longer side into 152 pixels, leaving a margin of 4 at each edge: bounds of 304
        // by 100 give a scale of 0.5. Empty bounds would divide by zero, so they use 1.
        const float scale = side > 0 ? (kEveryRigCanvas - 8) / side : 1;
        auto holder = eng::Node::create();
        holder->setScale(scale);
        // Moves the centre of the bounds to pixel 80. With a midX of 100 and a scale of 0.5 the
        // holder sits at 30, and 30 + 50 = 80.
        holder->setPosition(kEveryRigCanvas / 2.f - (bounds.midX()) * scale,
                            kEveryRigCanvas / 2.f - (bounds.midY()) * scale);
        scene->addChild(holder);
        node->setPosition(node->getAnchorPointInPoints());  // node space as the holder's
        holder->addChild(node);
        eng::PixelImage canvas(kEveryRigCanvas, kEveryRigCanvas);
        // Opaque black is the background that everyRigDrawn measures against.
        renderer->render(*scene, canvas, {0, 0, 0, 255});
        // Detaches the node from the holder, which belongs to this call alone, so the caller gets
        // it back without a parent.
        node->removeFromParent();
        return canvas;
    }
};

int everyRigDrawn(const eng::PixelImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const eng::Color4B c = img.straightAt(x, y);
            // A pixel counts once any channel exceeds 6, so traces barely above the black
            // background are ignored.
            n += c.r > 6 || c.g > 6 || c.b > 6;
        }
    return n;
}

int everyRigChanged(const eng::PixelImage& a, const eng::PixelImage& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const eng::Color4B p = a.straightAt(x, y), q = b.straightAt(x, y);
            // Adds up the differences of the three channels and ignores small ones: 8 in each
            // makes 24 and does not count, 9 + 8 + 8 = 25 does. Both images must have the same
            // size, as b is read with a's coordinates.
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
        }
    return n;
}

eng::Rect everyRigUnion(eng::Rect a, eng::Rect b) {
    // An empty rectangle is skipped and not merged, because its position would otherwise stretch
    // the result towards a place where nothing is drawn.
    if (!(a.size.width > 0 && a.size.height > 0)) return b;
    if (!(b.size.width > 0 && b.size.height > 0)) return a;
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

TEST(EverySkeleton, LoadsDrawsEveryAnimationMovingAndKeepsItsDescribedTiming) {
    const std::vector<std::string> stems = everyRigStem();
    // Without this floor an empty or misplaced description folder would let the test pass with no
    // rig loaded.
    ASSERT_GT(stems.size(), 100u);
    EveryRigStage s;
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        std::string error;
        auto data = s.cache->load(stem, stem + ".skel", stem + ".atlas", &error);
        ASSERT_NE(data, nullptr) << error;
        EXPECT_EQ(data->rigError, "");
        EXPECT_FALSE(data->bones.empty());
        EXPECT_FALSE(data->attachments.empty());

        const std::optional<std::string> text =
            eng::FileUtils::readFile(kEveryRigDescriptions + "/" + stem + ".skel");
        ASSERT_TRUE(text);
        const json desc = json::parse(*text);
        // Equal counts, together with finding each described name below, mean that the rig has no
        // animation beyond those described.
        ASSERT_EQ(data->animations.size(), desc["animations"].size());
        for (const auto& [name, d] : desc["animations"].items()) {
            SCOPED_TRACE(name);
            const eng::SkeletonAnimation* a = data->findAnimation(name);
            ASSERT_NE(a, nullptr);
            EXPECT_FLOAT_EQ(a->duration, d["duration"].get<float>());
            std::vector<std::string> want, got;
            for (const json& e : d.value("events", json::array()))
                want.push_back(e.value("name", "") + "@" + std::to_string(e.value("time", 0.f)) + "/" +
                               std::to_string(e.value("int", 0)) + "/" +
                               std::to_string(e.value("float", 0.f)) + "/" + e.value("string", ""));
            for (const eng::SkeletonEventData& e : a->events)
                got.push_back(e.name + "@" + std::to_string(e.time) + "/" + std::to_string(e.intValue) + "/" +
                              std::to_string(e.floatValue) + "/" + e.stringValue);
            // Both lists are sorted because the order in which events are listed is not part of
            // the comparison.
            std::stable_sort(want.begin(), want.end());
            std::stable_sort(got.begin(), got.end());
            EXPECT_EQ(got, want);

            auto node = eng::SkeletonNode::create(data);
            ASSERT_TRUE(node->setAnimation(0, name, false));
            // An update by zero applies the first pose, so the bounds read next belong to the
            // start of the animation.
            node->update(0);
            const eng::Rect startBounds = node->getPoseBounds();
            // A second node over the same data holds the half-way pose, so both poses exist
            // together and their joint bounds are known before either is drawn.
            auto later = eng::SkeletonNode::create(data);
            later->setAnimation(0, name, false);
            later->update(a->duration / 2);
            // Both pictures use this one frame. Fitting each pose to its own bounds would scale
            // and centre away a plain move or growth, and the two could look the same.
            const eng::Rect frame = everyRigUnion(startBounds, later->getPoseBounds());
            const eng::PixelImage start = s.draw(node, frame);
            const eng::PixelImage middle = s.draw(later, frame);
            EXPECT_GT(everyRigDrawn(start) + everyRigDrawn(middle), 0) << "nothing drawn";
            EXPECT_GT(everyRigDrawn(start), 0) << "nothing drawn at the start";
            // Compares the start with half the duration, so an animation that is back in its first
            // pose at that moment fails even if it moves in between.
            EXPECT_GT(everyRigChanged(start, middle), 0) << "the same picture half way through";
        }
    }
    // Checked after all the rigs, so a single line logged by the cache for one of them fails the
    // test.
    EXPECT_EQ(s.log, std::vector<std::string>{});
}

}  // namespace
}  // namespace zq
