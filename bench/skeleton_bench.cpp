// The skeletal runtime over one fight's figures: ten figures of 20 bones (a body, two arms with weapons,
// two legs, a cape and hair, every bone keyed with bezier curves, the hip moving and the chest breathing)
// and two effects of 6 additive slots turning, growing and fading, on a 720 x 1280 frame.
//
//   SkeletonPose            one frame's time step and the poses of the twelve (what posing costs; the bar
//                           is 0.2 ms for the ten figures)
//   SkeletonFightFrame/1    the step, the poses and the frame drawn through the CPU raster over a backdrop
//   SkeletonFightFrame/0    the same frame with the figures and effects hidden: the difference is what
//                           drawing them costs
//
// The rigs show the render fixture's page picture (tests/fixtures/render/spine/figure.png).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Director.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Layout.h"

namespace {

// A figure: a root, a hip carrying a body chain and two legs, two arms off the chest; one slot a bone.
std::string benchFigureRig() {
    // One bone with its slot and picture: x, y and rotation are relative to the parent bone, and
    // region names the atlas picture it shows.
    struct Part {
        const char* name;
        const char* parent;
        float x, y, rotation;
        const char* region;
    };
    // A parent stands above its children here, and the bones are written out in this order. The 19
    // rows and the root make the 20 bones.
    const Part parts[] = {
        {"hip", "root", 0, 60, 0, "red"},         {"torso", "hip", 0, 20, 0, "red"},
        {"chest", "torso", 0, 25, 0, "red"},      {"neck", "chest", 0, 20, 0, "split"},
        {"head", "neck", 0, 15, 0, "split"},      {"hair", "head", -4, 10, 20, "glow"},
        {"armL", "chest", -14, 12, 150, "green"}, {"foreL", "armL", 22, 0, -20, "green"},
        {"handL", "foreL", 20, 0, 0, "glow"},     {"armR", "chest", 14, 12, 30, "green"},
        {"foreR", "armR", 22, 0, 20, "green"},    {"handR", "foreR", 20, 0, 0, "glow"},
        {"weapon", "handR", 8, 0, 90, "split"},   {"thighL", "hip", -8, -4, -100, "green"},
        {"shinL", "thighL", 26, 0, 10, "green"},  {"footL", "shinL", 24, 0, 80, "red"},
        {"thighR", "hip", 8, -4, -80, "green"},   {"shinR", "thighR", 26, 0, -10, "green"},
        {"footR", "shinR", 24, 0, 100, "red"},
    };
    // bones starts with the root, so each part can lead with a comma. The other three start empty
    // and test for that before adding one.
    std::string bones = R"([{"name": "root"})", slots, atts, keys;
    for (const Part& p : parts) {
        // The same name serves as bone, slot and attachment, which ties the three lists together.
        // Rename a part and its children's parent entries must follow.
        const std::string n = p.name;
        bones += R"(, {"name": ")" + n + R"(", "parent": ")" + p.parent + R"(", "x": )" +
                 std::to_string(p.x) + R"(, "y": )" + std::to_string(p.y) + R"(, "rotation": )" +
                 std::to_string(p.rotation) + "}";
        slots += std::string(slots.empty() ? "" : ", ") + R"({"name": ")" + n + R"(", "bone": ")" + n +
                 R"(", "attachment": ")" + n + R"("})";
        atts += std::string(atts.empty() ? "" : ", ") + R"(")" + n + R"(": {")" + n + R"(": {"region": ")" +
                p.region + R"(", "x": 8, "width": 14, "height": 24}})";
        // A swing of 12 degrees and back. The last key repeats the first angle, so the loop has no
        // jump, and it carries no curve because no key follows it.
        keys +=
            std::string(keys.empty() ? "" : ", ") + R"(")" + n + R"(": {"rotate": [)" +
            R"({"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 0.6, "angle": 12, "curve": [0.25, 0, 0.75, 1]}, {"time": 1.2, "angle": 0}]})";
    }
    keys +=
        R"(, "hip": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.6, "x": 0, "y": -4}, {"time": 1.2, "x": 0, "y": 0}]},
              "chest": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 1.04, "y": 1.02}, {"time": 1.2, "x": 1, "y": 1}]})";
    // Closes the lists left open above. The duration equals the time of the last keys, 1.2 s.
    return R"({"skins": ["default"], "bones": )" + bones + "], \"slots\": [" + slots +
           R"(], "attachments": {"default": {)" + atts +
           R"(}}, "animations": {"idle": {"duration": 1.2, "bones": {)" + keys + "}}}}";
}

// An effect: six additive glows on spokes turning and growing, fading out.
std::string benchEffectRig() {
    std::string bones = R"([{"name": "root"})", slots, atts, keys;
    for (int i = 0; i < 6; ++i) {
        const std::string n = "ray" + std::to_string(i);
        // The spokes stand 60 degrees apart, from ray0 at 0 to ray5 at 300.
        bones +=
            R"(, {"name": ")" + n + R"(", "parent": "root", "rotation": )" + std::to_string(i * 60) + "}";
        slots += std::string(slots.empty() ? "" : ", ") + R"({"name": ")" + n + R"(", "bone": ")" + n +
                 R"(", "attachment": "glow", "blend": "additive"})";
        // Centred 30 out along its spoke and 40 wide, a glow covers 10 to 50 from the root at
        // scale 1, and 15 to 75 at the final scale of 1.5.
        atts += std::string(atts.empty() ? "" : ", ") + R"(")" + n +
                R"(": {"glow": {"x": 30, "width": 40, "height": 16}})";
        // Keys without a curve run linearly: at 0.4 s a ray has turned 45 degrees and is at scale
        // 1.
        keys +=
            std::string(keys.empty() ? "" : ", ") + R"(")" + n +
            R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 90}], "scale": [{"time": 0, "x": 0.5, "y": 0.5}, {"time": 0.8, "x": 1.5, "y": 1.5}]})";
    }
    // Colour keys belong to slots, not bones, so they are gathered apart and go into the
    // animation's own slots object. Only the last two hex digits, the alpha, change.
    std::string colours;
    for (int i = 0; i < 6; ++i)
        colours += std::string(colours.empty() ? "" : ", ") + R"("ray)" + std::to_string(i) +
                   R"(": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.8, "color": "ffffff00"}]})";
    return R"({"bones": )" + bones + "], \"slots\": [" + slots + R"(], "attachments": {"default": {)" + atts +
           R"(}}, "animations": {"burst": {"duration": 0.8, "bones": {)" + keys + "}, \"slots\": {" +
           colours + "}}}}";
}

// The scene both benchmarks share. The renderer is given a pointer to files, so files is declared
// before it and outlives it on destruction.
struct BenchFight {
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    std::unique_ptr<eng::SceneRenderer> renderer;
    eng::Director director;
    eng::ScenePtr scene = eng::Scene::create();
    std::vector<std::shared_ptr<eng::SkeletonNode>> figures, effects;
    eng::PixelImage canvas{720, 1280};

    // Builds the stage, then the figures and effects. If a rig fails to load it returns early with
    // both vectors empty, so callers must check ready() before anything else.
    BenchFight() {
        files.setSearchPaths({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/render"});
        ui->textures = std::make_shared<eng::TextureCache>(files);
        renderer = std::make_unique<eng::SceneRenderer>(
            eng::RenderServices{.files = &files, .ui = ui, .fonts = nullptr});
        // Frame, design resolution and canvas have the same size, so the scene is drawn at one to
        // one.
        director.setFrameSize({720, 1280});
        director.setDesignResolution(720, 1280);
        director.runWithScene(scene);
        // Added first, so it lies beneath the figures, and show() leaves it alone: the run with
        // hidden figures still draws it.
        auto backdrop = eng::Layout::create();
        backdrop->setContentSize({720, 1280});
        backdrop->setBackGroundColorType(eng::BackGroundColorType::Gradient);
        backdrop->setBackGroundColor({40, 60, 90}, {90, 70, 50});
        scene->addChild(backdrop);
        const std::string atlasText = files.readResource("spine/figure.atlas").value_or("");
        auto atlas = eng::SkeletonAtlas::parse(atlasText, nullptr);
        // Parses a rig and links its regions to the atlas; the callback answers yes for whatever
        // page it is asked about. A failed parse comes back as null and is caught below.
        auto make = [&](const std::string& text) {
            std::shared_ptr<eng::SkeletonData> d = eng::SkeletonData::parse(text, "bench", nullptr);
            if (d && atlas)
                d->linkAtlas(*atlas, "spine/figure.atlas", [](const std::string&) { return true; });
            return d;
        };
        auto figure = make(benchFigureRig()), effect = make(benchEffectRig());
        if (!figure || !figure->hasRig() || !effect || !effect->hasRig()) return;
        for (int i = 0; i < 10; ++i) {
            // All ten nodes are created from the one parsed rig. They stand three to a row: i = 7
            // is column 1, row 2, at 360, 650.
            auto n = eng::SkeletonNode::create(figure);
            n->setPosition(130.f + 230.f * static_cast<float>(i % 3),
                           250.f + 200.f * static_cast<float>(i / 3));
            n->setMirrored(i >= 5, false);
            // Set before the update below, so that there is an animation to move forward: the last
            // figure starts 0.9 s into its 1.2 s loop.
            n->setAnimation(0, "idle", true);
            n->update(0.1f * static_cast<float>(i));  // out of step with one another, as in a fight
            scene->addChild(n);
            figures.push_back(n);
        }
        for (int i = 0; i < 2; ++i) {
            auto n = eng::SkeletonNode::create(effect);
            n->setPosition(250.f + 220.f * static_cast<float>(i), 700);
            n->setAnimation(0, "burst", true);
            scene->addChild(n);
            effects.push_back(n);
        }
    }
    bool ready() const { return figures.size() == 10 && effects.size() == 2; }
    // Bones of a single figure, not of all ten. front() needs a figure, so call it only when
    // ready() holds.
    int bones() const { return static_cast<int>(figures.front()->getData().bones.size()); }
    // Asks for the poses without drawing; DoNotOptimize keeps the compiler from dropping results
    // that nobody reads.
    void pose() {
        for (auto& f : figures) benchmark::DoNotOptimize(f->getPose());
        for (auto& e : effects) benchmark::DoNotOptimize(e->getPose());
    }
    void show(bool on) {
        for (auto& f : figures) f->setVisible(on);
        for (auto& e : effects) e->setVisible(on);
    }
};

void BM_SkeletonPose(benchmark::State& state) {
    BenchFight fight;
    if (!fight.ready()) {
        state.SkipWithError("the rigs did not load");
        return;
    }
    for (auto _ : state) {
        // Time moves first, so the poses asked for next belong to the new moment. At 60 steps a
        // second the idle loop repeats after 72 iterations and the burst after 48.
        fight.director.step(1.0 / 60);
        fight.pose();
    }
    state.counters["bones"] = fight.bones();
}
BENCHMARK(BM_SkeletonPose)->Unit(benchmark::kMicrosecond);

void BM_SkeletonFightFrame(benchmark::State& state) {
    BenchFight fight;
    if (!fight.ready()) {
        state.SkipWithError("the rigs did not load");
        return;
    }
    const bool shown = state.range(0) != 0;
    // Set once before the warm-up, so the whole run, its first render included, has the same
    // things visible.
    fight.show(shown);
    fight.renderer->render(*fight.scene, fight.canvas, {0, 0, 0, 255});  // warm: the page decoded
    for (auto _ : state) {
        fight.director.step(1.0 / 60);
        fight.renderer->render(*fight.scene, fight.canvas, {0, 0, 0, 255});
        fight.renderer->endFrame();
        // Marks the canvas pixels as used, so the drawing counts as work with a result.
        benchmark::DoNotOptimize(fight.canvas.rgba.data());
    }
    state.SetLabel(shown ? "figures shown" : "figures hidden");
}
// Each argument builds its own fight, so the two runs start from the same state and their times
// can be subtracted.
BENCHMARK(BM_SkeletonFightFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
