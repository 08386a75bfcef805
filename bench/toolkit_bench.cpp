// The UI toolkit's per-build and per-touch work.
//
//   BindLayout/<nodes>          one binding walk over a layout of that many nodes (containers, texts of which
//                               half are keys of the text-id table and are localised every time, buttons,
//                               pictures): linear, and under 2 ms at 5,000 nodes
//   IsNonePosKept               the transparency hit test on a picture already kept in the reference store
//                               (among 200 other kept objects): under 1 us
//   SetAutoText/<font>          a 10,000-character text cut to a 500-wide label, with the headless metrics
//                               and with the font the renderer draws with: under 1 ms
//   DelayRemove/<children>      a container of that many children freed by delayRemove, timed frame by frame
//                               until the last child is gone: "maxFrameMs" (the slowest frame) under 2 ms at
//                               10,000 children
//   BlurQuarterCapture          an opening's blurred capture as the CPU raster draws it over a typical screen
//                               (720 x 1280): the quarter-size snapshot (180 x 320) and the frame that blurs
//                               it with the settings every opening uses (radius 6, 6 samples) and shows it,
//                               under 50 ms; "plainFrameMs" is that screen's frame without an opening

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/FontText.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactories.h"
#include "game/core/Lang.h"
#include "game/core/OnceScheduler.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/NodeExt.h"
#include "game/ui/RenderCapture.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UiCommon.h"
#include "game/ui/WidgetUtils.h"
#include "tests/unit/render/RenderScreens.h"

namespace {

// A text-id table whose one key translates to itself, so that every walk localises the same texts again.
class SelfLang final : public zq::LangSource {
public:
    std::optional<int64_t> textId(std::string_view source) const override {
        if (source == "确定") return 480828;
        return std::nullopt;
    }
    std::optional<zq::Value> langField(int64_t, std::string_view) const override { return zq::Value("确定"); }
};

// Rows of a container holding a text (a key or not), a button and a picture: four nodes a row.
nlohmann::json layoutOf(int nodes) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; 4 * i < nodes; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({{"kind", "Layout"},
                        {"name", "row" + n},
                        {"size", {600, 80}},
                        {"children",
                         {{{"kind", "Text"}, {"name", "lbl" + n}, {"text", i % 2 ? "确定" : "Row " + n}},
                          {{"kind", "Button"}, {"name", "btn" + n}, {"title", "Go"}},
                          {{"kind", "ImageView"}, {"name", "img" + n}, {"image", "ui/image/row.png"}}}}});
    }
    return {{"root", {{"kind", "Layout"}, {"name", "root"}, {"children", rows}}}};
}

void BindLayout(benchmark::State& state) {
    eng::FileUtils files;
    eng::LayoutReader layouts(files);
    eng::registerUiWidgets(layouts.factories(), nullptr);
    eng::SkeletonCache skeletons(files);
    SelfLang lang;
    zq::TextLookup text(lang, "en");
    const int nodes = static_cast<int>(state.range(0));
    eng::LayoutLoad load = layouts.loadFromString(layoutOf(nodes).dump(), "bench");
    if (!load) {
        state.SkipWithError(load.error.c_str());
        return;
    }
    const zq::BindEnv env{.text = &text, .skeletons = &skeletons};
    for (auto _ : state) {
        zq::BoundChildren fields;
        zq::iterChild(fields, *load.root, env);
        benchmark::DoNotOptimize(fields.size());
    }
    state.SetComplexityN(nodes);
    state.counters["nodes"] = nodes;
}
BENCHMARK(BindLayout)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void IsNonePosKept(benchmark::State& state) {
    eng::FileUtils files;
    files.setSearchPaths({std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/screens"});
    zq::refMgr refs;
    for (int i = 0; i < 200; ++i)
        refs.retain(std::make_shared<int>(i), "ui/image/city/building" + std::to_string(i));
    const std::string path = "images/alpha-39-40.png";
    if (!zq::isNonePos(refs, files, path, {0.5f, 1.5f})) {
        state.SkipWithError("the fixture picture did not load");
        return;
    }
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zq::isNonePos(refs, files, path, {x, 1.5f}));
        x = x > 1.5f ? 0 : x + 0.25f;
    }
}
BENCHMARK(IsNonePosKept)->Unit(benchmark::kNanosecond);

void SetAutoText(benchmark::State& state, bool font) {
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    if (font) {
        std::string error;
        auto fonts = eng::FontLibrary::open({}, &error);
        if (!fonts) {
            state.SkipWithError(error.c_str());
            return;
        }
        ui->metrics = std::make_shared<eng::FontTextMetrics>(fonts);
    }
    std::string text;
    for (int i = 0; eng::utf8Length(text) < 10'000; ++i) text += i % 7 ? "word " : "名字 ";
    auto label = eng::Text::create("", "Arial", 24, ui);
    for (auto _ : state) {
        zq::setAutoText(*label, text, 500);
        benchmark::DoNotOptimize(label->getString().size());
    }
    state.counters["chars"] = static_cast<double>(eng::utf8Length(text));
}
BENCHMARK_CAPTURE(SetAutoText, headless, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SetAutoText, font, true)->Unit(benchmark::kMicrosecond);

void DelayRemove(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    double slowest = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
        eng::Director director(clock);
        eng::ScenePtr scene = eng::Scene::create();
        director.runWithScene(scene);
        zq::EngineOnceScheduler once(director.getScheduler());
        auto ctrl = eng::Node::create();
        for (int i = 0; i < children; ++i) ctrl->addChild(eng::Node::create());
        scene->addChild(ctrl);
        std::weak_ptr<eng::Node> gone = ctrl;
        state.ResumeTiming();
        auto timed = [&](auto&& work) {
            const auto t0 = std::chrono::steady_clock::now();
            work();
            slowest = std::max(
                slowest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        };
        timed([&] { zq::delayRemove(ctrl, once, *clock); });
        ctrl.reset();
        for (frames = 0; !gone.expired() && frames < 10 * children; ++frames)
            timed([&] {
                clock->advance(1.0 / 60);
                director.step(1.0 / 60);
            });
    }
    state.counters["maxFrameMs"] = slowest;
    state.counters["frames"] = frames;
}
BENCHMARK(DelayRemove)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BlurQuarterCapture(benchmark::State& state) {
    // The CPU raster on a typical screen at design size, as screenshots and the window without
    // acceleration draw.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::Director director;
    eng::FileUtils files;
    files.setSearchPaths({eng::screens::screenPictureFolder()});
    director.setFrameSize({720, 1280});
    director.setDesignResolution(720, 1280);
    auto ui = std::make_shared<eng::UiContext>();
    ui->textures = std::make_shared<eng::TextureCache>(files);
    ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
    ui->shaders = std::make_shared<eng::ShaderCache>();
    std::string error;
    auto renderer =
        eng::SdlRenderer::create(director, eng::RenderServices{.files = &files, .ui = ui, .fonts = nullptr},
                                 eng::RendererSettings{}, eng::RenderMode::Offscreen, &error);
    if (!renderer) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    renderer->installTextMetrics();
    ui->metrics = renderer->textMetrics();
    eng::ScenePtr scene = eng::screens::typicalScreen(ui);
    auto layer = eng::Node::create();
    scene->addChild(layer, 100);
    director.runWithScene(scene);
    director.step(1.0 / 60);
    renderer->renderFrame();  // warm: pictures decoded, lines rendered
    auto timedFrame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(renderer->renderFrame().get());
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    const double plain = timedFrame();

    // An opening: the quarter-size snapshot, and the frame that blurs it into its target and shows it.
    for (auto _ : state) {
        eng::SpritePtr picture = zq::captureWithBlur(director, ui, *layer, {720, 1280});
        benchmark::DoNotOptimize(renderer->renderFrame().get());
        state.PauseTiming();
        director.step(1.0 / 60);  // the snapshot sprite leaves
        picture->removeFromParent(true);
        picture.reset();
        renderer->renderFrame();  // the target lets go
        state.ResumeTiming();
    }
    state.counters["plainFrameMs"] = plain;
}
BENCHMARK(BlurQuarterCapture)->Unit(benchmark::kMillisecond);

}  // namespace
