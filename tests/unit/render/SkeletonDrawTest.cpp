// Skeletons drawn through the CPU raster: each shown attachment is its atlas region over its posed quad
// (bone world transform x attachment offset), tinted, additive where its slot blends so, and a malformed
// file draws nothing with one log line. The fixture figure (tests/fixtures/render/spine/figure) stands at
// (100, 100) of a 200 x 200 canvas: a red torso 16 x 32 centred 20 above its origin, a green arm 30 to the
// right of the torso, a hat above it (its region stored turned in the page: yellow on top, cyan below) and
// a grey glow added over the torso's middle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/assets/Skeleton.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Director.h"

namespace eng {
namespace {

using test::colorNear;
using test::pixelAt;

constexpr Color4B kTorso{220, 30, 30, 255};
constexpr Color4B kArm{30, 200, 40, 255};
constexpr Color4B kHatTop{240, 220, 0, 255};
constexpr Color4B kHatBottom{0, 200, 220, 255};
constexpr Color4B kTorsoGlowing{255, 90, 90, 255};  // the torso with the glow's 60 added

struct FigureStage : test::RenderFixture {
    SkeletonCache cache{files, ui->textures.get()};
    std::vector<std::string> log;
    Director director;
    ScenePtr scene = Scene::create();

    FigureStage() {
        cache.setLog([this](const std::string& line) { log.push_back(line); });
        director.runWithScene(scene);
    }
    std::shared_ptr<SkeletonNode> place(const std::string& key, Vec2 at = {100, 100}) {
        std::string error;
        auto data = cache.load(key, key + ".skel", key + ".atlas", &error);
        EXPECT_NE(data, nullptr) << error;
        if (!data) return nullptr;
        auto node = SkeletonNode::create(data);
        node->setPosition(at);
        scene->addChild(node);
        return node;
    }
    PixelImage frame() { return draw(*scene, 200, 200); }
};

TEST(SkeletonDraw, TheSetupPoseShowsEachRegionWhereItsBoneAndOffsetPutIt) {
    FigureStage s;
    auto figure = s.place("spine/figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(figure->getContentSize(), (Size{46, 72})) << "the setup pose's bounds, torso to arm and hat";
    const PixelImage img = s.frame();
    struct Spot {
        const char* what;
        Vec2 at;
        Color4B colour;
    };
    for (const Spot& p :
         {Spot{"torso", {95, 108}, kTorso}, Spot{"glow added over the torso", {100, 120}, kTorsoGlowing},
          Spot{"arm", {130, 120}, kArm}, Spot{"top of the turned hat region", {100, 170}, kHatTop},
          Spot{"bottom of the hat", {100, 150}, kHatBottom}, Spot{"nothing", {50, 50}, test::kBlack},
          Spot{"between torso and arm", {115, 120}, test::kBlack}}) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(colorNear(pixelAt(img, p.at.x, p.at.y), p.colour, 4));
    }
}

TEST(SkeletonDraw, AnimationsMoveThePicturesAndLooksTintSwapAndMirrorThem) {
    FigureStage s;
    auto figure = s.place("spine/figure");
    ASSERT_NE(figure, nullptr);
    const PixelImage setup = s.frame();
    figure->setAnimation(0, "idle", true);
    s.director.step(0.5);
    const PixelImage mid = s.frame();
    EXPECT_GT(test::pixelsDifferentFrom(mid, {0, 0, 200, 200}, test::kBlack), 1000) << "not blank";
    // Halfway: the torso has jumped 20 right (a stepped key) and the arm has turned 45 degrees.
    EXPECT_TRUE(colorNear(pixelAt(mid, 115, 108), kTorso, 4));
    EXPECT_TRUE(colorNear(pixelAt(mid, 150, 120), kArm, 4));
    EXPECT_TRUE(colorNear(pixelAt(mid, 141, 128), kArm, 4)) << "along the turned arm";
    EXPECT_TRUE(colorNear(pixelAt(mid, 150, 134), test::kBlack, 4)) << "where the upright arm reached";
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) changed += !(setup.straightAt(x, y) == mid.straightAt(x, y));
    EXPECT_GT(changed, 300);

    figure->clearTracks();
    figure->setColor({255, 128, 255});
    EXPECT_TRUE(colorNear(pixelAt(s.frame(), 130, 120), {30, 100, 40, 255}, 4)) << "the node's colour tints";
    figure->setColor({255, 255, 255});
    figure->setOpacity(128);
    EXPECT_TRUE(colorNear(pixelAt(s.frame(), 130, 120), {15, 100, 20, 255}, 4)) << "faded over black";
    figure->setOpacity(255);
    ASSERT_TRUE(figure->setSkin("gold"));
    EXPECT_TRUE(colorNear(pixelAt(s.frame(), 95, 108), {60, 60, 60, 255}, 4)) << "the gold skin's torso";
    EXPECT_TRUE(colorNear(pixelAt(s.frame(), 130, 120), kArm, 4)) << "the arm falls back to the default skin";
    figure->setMirrored(true, false);
    const PixelImage mirrored = s.frame();
    EXPECT_TRUE(colorNear(pixelAt(mirrored, 70, 120), kArm, 4));
    EXPECT_TRUE(colorNear(pixelAt(mirrored, 130, 120), test::kBlack, 4));
}

TEST(SkeletonDraw, TwoColourTintFillsTheTexelsDarkPartsWithTheSlotsDarkColour) {
    // spine/tinted: the torso's slot has a blue dark colour, the glow's (added) a green one, the arm none.
    // Each texel t draws light * t + dark * (1 - t): the torso's (220, 30, 30) becomes (220, 30, 255).
    FigureStage s;
    std::string error;
    auto data = s.cache.load("spine/tinted", "spine/tinted.skel", "spine/figure.atlas", &error);
    ASSERT_NE(data, nullptr) << error;
    auto figure = SkeletonNode::create(data);
    figure->setPosition({100, 100});
    s.scene->addChild(figure);
    const PixelImage plain = s.frame();
    figure->setTwoColorTint(true);
    const PixelImage tinted = s.frame();
    struct Spot {
        const char* what;
        Vec2 at;
        Color4B off, on;
    };
    for (const Spot& p : {Spot{"torso", {95, 108}, kTorso, {220, 30, 255, 255}},
                          Spot{"added glow", {100, 160}, {60, 60, 60, 255}, {60, 255, 60, 255}},
                          Spot{"arm, no dark colour", {130, 120}, kArm, kArm}}) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(colorNear(pixelAt(plain, p.at.x, p.at.y), p.off, 4))
            << "tinting off: the dark colour unused";
        EXPECT_TRUE(colorNear(pixelAt(tinted, p.at.x, p.at.y), p.on, 4));
    }
    // Faded, the dark part fades with the light one (premultiplied): half of each over black.
    figure->setOpacity(128);
    EXPECT_TRUE(colorNear(pixelAt(s.frame(), 95, 108), {110, 15, 128, 255}, 4));
    figure->setOpacity(255);

    // Drawing only what changed sees the tint go.
    PixelImage kept(200, 200);
    s.renderer->renderChanged(*s.scene, kept, test::kBlack);
    figure->setTwoColorTint(false);
    s.renderer->renderChanged(*s.scene, kept, test::kBlack);
    EXPECT_TRUE(colorNear(pixelAt(kept, 95, 108), kTorso, 4));
    figure->setTwoColorTint(true);

    // The arm's slot has no dark colour: its pixels are the very bytes drawn without tinting; and a
    // figure none of whose slots has one draws byte for byte as before with tinting on.
    for (int y = 100; y < 150; ++y)
        for (int x = 120; x < 140; ++x)
            ASSERT_EQ(pixelAt(plain, x, y), pixelAt(tinted, x, y)) << x << ", " << y;
    figure->removeFromParent();
    auto untinted = s.place("spine/figure");
    ASSERT_NE(untinted, nullptr);
    const PixelImage before = s.frame();
    untinted->setTwoColorTint(true);
    EXPECT_EQ(s.frame().rgba, before.rgba);
}

TEST(SkeletonDraw, SlotTimelinesHideFadeAndReorderAttachments) {
    FigureStage s;
    auto figure = s.place("spine/figure");
    ASSERT_NE(figure, nullptr);
    figure->setAnimation(0, "wave", false);
    s.director.step(0.1);
    EXPECT_TRUE(colorNear(pixelAt(s.frame(), 130, 120), kArm, 4)) << "turning about its bone, still shown";
    s.director.step(0.4);
    const PixelImage end = s.frame();
    for (int x = 110; x < 160; ++x)
        ASSERT_TRUE(colorNear(pixelAt(end, static_cast<float>(x), 120), test::kBlack, 4))
            << "hidden at " << x;
    // The torso faded to half and turned red only, drawn over the glow now that the order changed.
    EXPECT_TRUE(colorNear(pixelAt(end, 95, 108), {110, 0, 0, 255}, 4));
    EXPECT_TRUE(colorNear(pixelAt(end, 100, 120), {140, 30, 30, 255}, 4));
}

TEST(SkeletonDraw, TheCullingBoundsArePosedAndAFigureWithoutARigDrawsNothing) {
    FigureStage s;
    auto figure = s.place("spine/figure", {-27, 100});
    ASSERT_NE(figure, nullptr);
    // Only the arm reaches into the canvas from a figure standing off its left edge.
    const PixelImage img = s.frame();
    EXPECT_TRUE(colorNear(pixelAt(img, 3, 120), kArm, 4));
    const Rect bounds = figure->getPoseBounds();
    EXPECT_EQ(bounds.size, (Size{46, 72}));
    figure->removeFromParent();

    // Today's files without a rig: their timing plays, nothing is drawn, not even a box.
    FileUtils files;
    files.setSearchPaths({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/engine"});
    SkeletonCache engineCache(files);
    auto hero =
        SkeletonNode::create(engineCache.load("hero", "spine/test/hero.skel", "spine/test/hero.atlas"));
    ASSERT_NE(hero, nullptr);
    hero->setPosition(100, 100);
    hero->setAnimation(0, "1000", true);
    s.scene->addChild(hero);
    s.director.step(0.2);
    EXPECT_EQ(test::pixelsDifferentFrom(s.frame(), {0, 0, 200, 200}, test::kBlack), 0);
}

// A scratch folder holding one skeleton and its atlas, beside the fixture page picture.
std::string scratchFigure(const std::string& name, const std::string& skel, const std::string& atlas) {
    const char* base = std::getenv("ZQ_TEST_TMP");
    const std::string dir = std::string(base ? base : "/tmp") + "/skeleton-draw/" + name;
    FileUtils::removeDirectory(dir);
    FileUtils::createDirectory(dir + "/spine");
    EXPECT_TRUE(FileUtils::writeFile(dir + "/spine/bad.skel", skel));
    EXPECT_TRUE(FileUtils::writeFile(dir + "/spine/bad.atlas", atlas));
    const auto png = FileUtils::readFile(test::kRenderFixtures + "/spine/figure.png");
    EXPECT_TRUE(png && FileUtils::writeFile(dir + "/spine/figure.png", *png));
    return dir;
}

TEST(SkeletonDraw, AMalformedFileIsRefusedWithOneLineNamingFileAndFieldAndDrawsNothing) {
    const std::string atlas = "figure.png\nsize: 64,32\nred\n  xy: 0, 0\n  size: 16, 32\n";
    // A rig around one slot showing "red"; each case breaks one thing.
    auto rig = [](const std::string& bones, const std::string& extra = "") {
        return R"({"bones": )" + bones +
               R"(, "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
               "attachments": {"default": {"s": {"a": {"region": "red"}}}},
               "animations": {"hit": {"duration": 1, "events": [{"time": 0.4, "name": "hit"}])" +
               extra + "}}}";
    };
    const std::string bones = R"([{"name": "root"}])";
    struct Case {
        const char* name;
        std::string skel;
        std::string atlas;
        std::string line;
    };
    const Case cases[] = {
        {"Sound", rig(bones), atlas, ""},
        {"UnknownParent", rig(R"([{"name": "root"}, {"name": "arm", "parent": "hand"}])"), atlas,
         "skeleton spine/bad: bones[1] \"arm\".parent: unknown bone \"hand\""},
        {"Cycle", rig(R"([{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}])"),
         atlas,
         "skeleton spine/bad: bones[1] \"a\".parent: bone \"b\" comes after it (parents go first; a cycle?)"},
        {"MissingRegion", rig(bones), "figure.png\nsize: 64,32\nblue\n  xy: 0, 0\n  size: 16, 32\n",
         "skeleton spine/bad: atlas spine/bad.atlas: no region \"red\" (attachment \"a\")"},
        {"TimelineOnAMissingBone",
         rig(bones, R"(, "bones": {"tail": {"rotate": [{"time": 0, "angle": 5}]}})"), atlas,
         "skeleton spine/bad: animations.hit.bones.tail: not a bone"},
        {"KeysOutOfOrder",
         rig(bones, R"(, "bones": {"root": {"translate": [{"time": 0.6, "x": 1}, {"time": 0.3, "x": 2}]}})"),
         atlas, "skeleton spine/bad: animations.hit.bones.root.translate[1].time: keys out of order"},
        {"NumberOutOfRange", rig(R"([{"name": "root", "rotation": -1e300}])"), atlas,
         "skeleton spine/bad: bones[0] \"root\".rotation: not a finite number within range"},
        {"NaNInTheAtlas", rig(bones), "figure.png\nsize: 64,32\nred\n  xy: nan, 0\n  size: 16, 32\n",
         "skeleton spine/bad: atlas spine/bad.atlas: line 4: region \"red\": xy: not two pixel numbers"},
        {"MissingPagePicture", rig(bones), "nowhere.png\nsize: 64,32\nred\n  xy: 0, 0\n  size: 16, 32\n",
         "skeleton spine/bad: atlas spine/bad.atlas: page picture spine/nowhere.png not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureStage s;
        s.files.setSearchPaths({scratchFigure(c.name, c.skel, c.atlas)});
        auto figure = s.place("spine/bad");
        ASSERT_NE(figure, nullptr) << "the timing still loads";
        EXPECT_EQ(s.log, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        figure->setAnimation(0, "hit", true);
        int hits = 0;
        figure->setEventListener([&](SkeletonNode&, const SkeletonEvent&) { ++hits; });
        s.director.step(0.5);
        EXPECT_EQ(hits, 1) << "its events still fire on time";
        const int drawn = test::pixelsDifferentFrom(s.frame(), {0, 0, 200, 200}, test::kBlack);
        EXPECT_EQ(drawn, c.line.empty() ? 16 * 32 : 0);
        // Loaded again from the cache: no second line.
        s.place("spine/bad");
        EXPECT_EQ(s.log.size(), c.line.empty() ? 0u : 1u);
    }
    // Not JSON at all (a NaN is no JSON number): no skeleton, the caller's fallback takes its place.
    FigureStage s;
    s.files.setSearchPaths({scratchFigure("NotJson", R"({"bones": [{"name": "root", "x": NaN}]})", atlas)});
    std::string error;
    EXPECT_EQ(s.cache.load("spine/bad", "spine/bad.skel", "spine/bad.atlas", &error), nullptr);
    EXPECT_EQ(error, "skeleton spine/bad: not a JSON object");
}

}  // namespace
}  // namespace eng
