// The cost of one frame at design size (720 x 1280) of the screens in tests/unit/render/RenderScreens.h, side
// by side through the window's two drawing paths (the `path` argument):
//
//   path 0   the CPU raster, as screenshots and the window without acceleration draw (renderFrame)
//   path 1   SDL's 2D renderer on SDL's own software renderer (what CI can measure: no GPU there)
//   path 2   SDL's 2D renderer on the accelerated renderer SDL picks (skipped where it has none), even where
//            its OpenGL runs on the CPU; its label names it. A frame of paths 1 and 2 is timed until the
//            renderer has drawn it (one pixel read back).
//   path 3   the road a window takes here by itself (SDL's accelerated renderer on a GPU, the CPU raster
//            where there is none or its OpenGL is emulated on the CPU), a whole frame drawn and presented
//            (on the CPU raster: copied whole into the window's surface and shown); its label names the
//            road and why
//
// The CPU raster draws a frame in horizontal bands on a few threads (SceneRenderer::setRasterThreads); the
// label of path 0 says how many. RenderScreenThreads/<n> and RenderCityPageThreads/<n> draw the same frames
// on n threads.
//
//   RenderScreen             a typical screen: a full-screen background picture scaled to fit, a top bar,
//                            a grid of icons, scale-9 buttons with titles, about thirty labels (some with
//                            outlines and shadows) and a table view of 12 visible cells
//   RenderFeatures           one of each drawing feature: turned pictures, timers, grey, highlight and blur,
//                            a render texture, clipping layouts and nodes, a faded group
//   RenderWidgetsLayout      the engine's full widget fixture layout (every widget kind)
//   RenderTable/<rows>/1     a full-screen table view of that many rows loaded on demand (24 rows in view,
//                            only a screenful of cells exists)
//   RenderTable/<rows>/2     the same with every row's cell in the tree (load mode All): rows outside the
//                            view are skipped before drawing, so they cost only the walk over their nodes
//   RenderCityPage           the game's city page over a whole headless Game: the street map with its
//                            buildings and name plates under the city overlay
//   RenderFightScreen        the game's battle screen over a whole headless Game in the middle of a skill's
//                            show: ten cards, the cast figure on its backdrop, the strikes' numbers
//   RenderFightResult        the victory screen over the field the fight ended on (cpu raster)
//   RenderFightStandIn       what a fight frame with ten posed figures and two effects asks of image():
//                            over the background, ten groups of twenty turned, scaled and tinted pictures
//                            (a figure's posed parts) and two large half-clear turned pictures (effects);
//                            a stand-in until the figures themselves can be drawn here
//   RenderStreetPage         the campaign page over a whole headless Game: the district map (its overlay,
//                            the road with its cars, the stage markers) over the district's foreground
//   RenderStreetWorld        the same page's world view: the city's tiles with the road through the
//                            districts, under the district icons and shades
//
// The steady state of a window on the CPU raster, where only what changed since the last frame is drawn
// (SceneRenderer::renderChanged into a kept canvas); the game's or the script's step between frames is not
// timed. Counters: "redrawn_%" the share of the canvas drawn anew per frame, "full_frames" how many were
// drawn whole, "exact" 1 when the kept canvas equals a full drawing of the last frame.
//
//   RenderCityPageSteady            the city page as the game runs it, frame after frame
//   RenderCityPageStill             the city page with nothing stepped: an unchanged frame
//   RenderScreenTick                the typical screen where one countdown label ticks every frame
//   RenderFightScreenSteady         the battle screen's fight at x1 as the game runs it, from a skill's show
//   RenderFightResultSteady         the victory screen over the field, its reveal running
//   RenderFightStandInSteady/<n>    the fight stand-in where n of the ten figures move their parts every
//                                   frame (all ten: a fight's busiest frame; two: a duel among idle ones)
//   RenderCityPageWindow/<path>     the running city page in a window, path 2 (SDL's accelerated renderer,
//                                   each frame drawn whole until drawn, not yet presented) beside path 3
//                                   (the window's own road, each frame presented as the window loop does)
//   RenderStreetPageSteady          the campaign page as the game runs it, its cars driving
//   RenderStreetPageStill           the campaign page with nothing stepped: an unchanged frame
//
// Windows are made by SDL's offscreen video driver, or by the one ZQ_RENDER_BENCH_VIDEO names (x11 under
// Xvfb: what showing a frame on a display costs).
// The "checksum" counter is a hash of the frame's pixels: a change of what is drawn shows there.
// ZQ_RENDER_BENCH_PNG=<folder> also writes each case's frame there as a PNG, to look at.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/FightReports.h"
#include "bench/support/HeadlessGame.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/city/CityBg.h"
#include "game/core/Define.h"
#include "tests/unit/render/RenderScreens.h"

namespace {

enum Path { kCpu = 0, kSdlSoftware = 1, kSdlDefault = 2, kWindowRoad = 3 };

// A renderer of the path over the director and UI context; null where the path has no renderer here.
std::unique_ptr<eng::SdlRenderer> makeRenderer(Path p, eng::Director& director, eng::FileUtils& files,
                                               const std::shared_ptr<eng::UiContext>& ui) {
    const char* video = std::getenv("ZQ_RENDER_BENCH_VIDEO");
    setenv("SDL_VIDEODRIVER", video && *video ? video : "offscreen", 1);
    if (p == kSdlSoftware)
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    else
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    std::string error;
    eng::RendererSettings settings;
    settings.sdlOnCpuGl = p == kSdlDefault;
    auto renderer = eng::SdlRenderer::create(
        director, eng::RenderServices{.files = &files, .ui = ui, .fonts = nullptr}, settings,
        p == kCpu ? eng::RenderMode::Offscreen : eng::RenderMode::Window, &error);
    if (!renderer) return renderer;
    ui->metrics = renderer->textMetrics();
    renderer->installTextMetrics();
    if (p != kCpu && !renderer->openWindow(&error)) renderer.reset();
    if (renderer && (p == kSdlSoftware || p == kSdlDefault) && !renderer->accelerated()) renderer.reset();
    return renderer;
}

eng::PixelImagePtr drawFrame(Path path, eng::SdlRenderer& renderer, bool pixels) {
    if (path == kCpu) return renderer.renderFrame();
    if (path == kWindowRoad && !pixels) {
        // A whole frame as the window shows it: nothing kept from the frame before.
        renderer.scene().forgetKeptFrame();
        renderer.present();
        return nullptr;
    }
    return renderer.drawWindowFrame(pixels);
}

std::string pathLabel(Path path, eng::SdlRenderer& renderer) {
    if (path == kCpu) return "cpu raster, " + std::to_string(renderer.scene().rasterThreads()) + " threads";
    if (path == kWindowRoad) return "window: " + renderer.describeDrawing();
    return renderer.gpuDevice()->name();
}

struct Backend {
    eng::Director director;
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    std::unique_ptr<eng::SdlRenderer> renderer;
    Path path;

    explicit Backend(Path p, std::vector<std::string> searchPaths = {eng::screens::screenPictureFolder()})
        : path(p) {
        files.setSearchPaths(std::move(searchPaths));
        director.setFrameSize({720, 1280});
        director.setDesignResolution(720, 1280);
        ui->textures = std::make_shared<eng::TextureCache>(files);
        ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
        ui->shaders = std::make_shared<eng::ShaderCache>();
        renderer = makeRenderer(p, director, files, ui);
    }
    void step() { director.step(1.0 / 60); }
    eng::PixelImagePtr frame(bool pixels) { return drawFrame(path, *renderer, pixels); }
};

// The city page of a started headless Game, drawn with the Game's own UI context.
struct CityBackend {
    bench::HeadlessGame game{"render-city"};
    std::unique_ptr<eng::SdlRenderer> renderer;
    Path path;

    explicit CityBackend(Path p) : path(p) {
        renderer = makeRenderer(p, game.director, game.files, game.game().ui);
        if (!renderer) return;
        // The name plates are frames of the shared sheet, which the login's staged loading caches.
        game.game().ui->frames->addSpriteFramesWithFile("ui/plist/common.plist");
        game.game().data.set("block", "clr_node", zq::Value(99999999));
        game.game().sceneMgr.switchTo("city");
        for (int i = 0; i < 30; ++i) game.frame();
        game.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_CITY));
        for (int i = 0; i < 60; ++i) game.frame();
        if (!zq::getCityBg(game.game().sceneMgr.get())) renderer.reset();
    }
    void step() { game.frame(); }
    eng::PixelImagePtr frame(bool pixels) { return drawFrame(path, *renderer, pixels); }
};

// The battle screen of a started headless Game, its playback at x1: `rounds` rounds in which the first
// attacker casts its skill on three defenders and everyone else strikes across.
struct FightBackend {
    bench::HeadlessGame game{"render-fight"};
    std::unique_ptr<eng::SdlRenderer> renderer;
    Path path;

    static zq::BattleReport report(int rounds) {
        using namespace zq;
        BattleReport r = bench::fullTeamsReport(40);
        for (int i = 1; i <= rounds; ++i) {
            ReportRound round;
            round.round = i;
            for (int a = 0; a < 10; ++a) {
                ReportAction act;
                act.party = a % 2 + 1;
                act.position = a / 2 + 1;
                act.action = a == 0 ? 4 : 1;
                act.fury = 20;
                ReportEffect e{.effect_id = 1, .target = {}};
                for (int k = 0; k < (a == 0 ? 3 : 1); ++k)
                    e.target.push_back(ReportTarget{.position = (a / 2 + k) % 5 + 1,
                                                    .party = 3 - act.party,
                                                    .is_hit = true,
                                                    .is_cri = a == 3,
                                                    .hp_chg = -1234,
                                                    .hp_cur = 1'000'000 - 1234 * i,
                                                    .fury = 30,
                                                    .effect_id = 0,
                                                    .buff = {}});
                act.on_atk.push_back(std::move(e));
                round.action.push_back(std::move(act));
            }
            r.round.push_back(std::move(round));
        }
        return r;
    }

    // `toResult`: on to the end, the victory over the field it leaves; else into the first skill's show,
    // its strikes' numbers in the air.
    FightBackend(Path p, bool toResult) : path(p) {
        renderer = makeRenderer(p, game.director, game.files, game.game().ui);
        if (!renderer) return;
        game.skipLoginScreen();
        zq::BattleManager& mgr = *zq::battleManagerOf(game.game().states);
        mgr.setTimeScale(toResult ? 25 : 100);
        mgr.setMsg(zq::PlaybackRequest{
            .report = report(toResult ? 1 : 30),
            .battleType = zq::BattleType::BattleTypeBlock,
            .resultData = zq::Value::record({{"blockNodeId", zq::Value(int64_t{1010111})}}),
            .closeCallback = {}});
        auto numbersUp = [&] {
            eng::Node* layer = mgr.screen() ? mgr.screen()->effectLayer("numbers") : nullptr;
            return mgr.fightState() == "ATTACK" && layer && layer->getChildrenCount() > 0;
        };
        for (int f = 0; f < 60 * 60; ++f) {
            if (toResult ? game.game().pnlMgr.isShow("battleVictory") : numbersUp()) break;
            game.frame();
        }
        for (int f = 0; f < (toResult ? 150 : 2); ++f) game.frame();
        if (toResult ? !game.game().pnlMgr.isShow("battleVictory") : mgr.fightState() != "ATTACK")
            renderer.reset();
    }
    void step() { game.frame(); }
    eng::PixelImagePtr frame(bool pixels) { return drawFrame(path, *renderer, pixels); }
};

double checksum(const eng::PixelImage& img) {
    uint32_t h = 2166136261u;
    for (uint8_t b : img.rgba) h = (h ^ b) * 16777619u;
    return static_cast<double>(h);
}

template <class B>
void runFrames(benchmark::State& state, B& b, const std::string& name) {
    if (!b.renderer) {
        state.SkipWithError(b.path == kCpu ? "no renderer" : "SDL has no such renderer here");
        return;
    }
    b.step();
    eng::PixelImagePtr frame = b.frame(true);  // warm: pictures decoded and uploaded, lines rendered
    for (auto _ : state) {
        frame.reset();  // as the window loop does: the frame is shown and let go
        frame = b.frame(false);
        benchmark::DoNotOptimize(frame.get());
    }
    frame = b.frame(true);
    state.counters["checksum"] = checksum(*frame);
    state.SetLabel(pathLabel(b.path, *b.renderer));
    const std::string suffix = b.path == kCpu           ? "_cpu"
                               : b.path == kSdlSoftware ? "_sdl_software"
                               : b.path == kSdlDefault  ? "_sdl_default"
                                                        : "_window";
    if (const char* dir = std::getenv("ZQ_RENDER_BENCH_PNG"))
        eng::savePng(*frame, std::string(dir) + "/" + name + suffix + ".png");
}

// Frames drawn into a kept canvas where they changed, `change` run untimed before each.
void runChangedFrames(benchmark::State& state, eng::SdlRenderer* renderer, eng::Director& director,
                      const std::string& name, const std::function<void(int)>& change) {
    if (!renderer || !director.getRunningScene()) {
        state.SkipWithError("no renderer");
        return;
    }
    eng::SceneRenderer& scene = renderer->scene();
    eng::PixelImage canvas(720, 1280);
    const eng::Color4B clear{0, 0, 0, 255};
    change(0);
    scene.renderChanged(*director.getRunningScene(), canvas, clear);  // warm, and the first full frame
    scene.endFrame();
    double pixels = 0, frames = 0, full = 0;
    int i = 1;
    for (auto _ : state) {
        state.PauseTiming();
        change(i++);
        state.ResumeTiming();
        const eng::Redrawn r = scene.renderChanged(*director.getRunningScene(), canvas, clear);
        scene.endFrame();
        pixels += static_cast<double>(r.pixels());
        full += r.full;
        ++frames;
    }
    state.counters["redrawn_%"] = frames > 0 ? 100 * pixels / frames / (720.0 * 1280) : 0;
    state.counters["full_frames"] = full;
    eng::PixelImage whole(720, 1280);
    scene.render(*director.getRunningScene(), whole, clear);
    state.counters["exact"] = whole.rgba == canvas.rgba ? 1 : 0;
    state.counters["checksum"] = checksum(canvas);
    state.SetLabel("cpu raster, changed only");
    if (const char* dir = std::getenv("ZQ_RENDER_BENCH_PNG"))
        eng::savePng(canvas, std::string(dir) + "/" + name + ".png");
}

Path pathArg(const benchmark::State& state, int i) {
    return static_cast<Path>(state.range(i));
}

void RenderScreen(benchmark::State& state) {
    Backend b(pathArg(state, 0));
    if (b.renderer) b.director.runWithScene(eng::screens::typicalScreen(b.ui));
    runFrames(state, b, "screen");
}
BENCHMARK(RenderScreen)->ArgName("path")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void RenderScreenThreads(benchmark::State& state) {
    Backend b(kCpu);
    if (b.renderer) {
        b.renderer->scene().setRasterThreads(static_cast<int>(state.range(0)));
        b.director.runWithScene(eng::screens::typicalScreen(b.ui));
    }
    runFrames(state, b, "screen_threads");
}
BENCHMARK(RenderScreenThreads)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void RenderFeatures(benchmark::State& state) {
    Backend b(pathArg(state, 0));
    if (b.renderer) b.director.runWithScene(eng::screens::featureScreen(b.ui));
    runFrames(state, b, "features");
}
BENCHMARK(RenderFeatures)->ArgName("path")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void RenderWidgetsLayout(benchmark::State& state) {
    Backend b(pathArg(state, 0), {std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/engine/ui"});
    if (b.renderer) {
        auto scene = eng::Scene::create();
        if (eng::NodePtr root = eng::screens::loadLayout(b.files, b.ui, "uiWidgets")) scene->addChild(root);
        b.director.runWithScene(scene);
    }
    runFrames(state, b, "widgets");
}
BENCHMARK(RenderWidgetsLayout)->ArgName("path")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void RenderTable(benchmark::State& state) {
    Backend b(pathArg(state, 2));
    const auto rows = static_cast<size_t>(state.range(0));
    const auto mode = static_cast<eng::TableLoadMode>(state.range(1));
    if (b.renderer) b.director.runWithScene(eng::screens::tableScreen(b.ui, rows, mode));
    runFrames(state, b, "table_" + std::to_string(rows) + "_" + std::to_string(state.range(1)));
}
BENCHMARK(RenderTable)
    ->ArgNames({"rows", "mode", "path"})
    ->ArgsProduct({{10000}, {1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Ten figures of twenty parts each, every part turned and tinted its own way, and two effects.
eng::ScenePtr fightStandIn(const eng::UiContextPtr& ui) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::screens::picture(ui, "bg.png", {360, 640}, 720.f / 540.f));
    for (int figure = 0; figure < 10; ++figure) {
        const eng::Vec2 at{figure % 2 ? 500.f : 220.f, 250.f + (figure / 2) * 200.f};
        for (int part = 0; part < 20; ++part) {
            auto p = eng::screens::picture(ui, "icon" + std::to_string((figure + part) % 6) + ".png",
                                           {at.x + (part % 5 - 2) * 22.f, at.y + (part / 5 - 2) * 30.f},
                                           0.45f + 0.03f * (part % 7));
            p->setRotation(static_cast<float>((figure * 37 + part * 53) % 360));
            p->setColor({static_cast<uint8_t>(200 + part * 2), static_cast<uint8_t>(255 - figure * 9), 230});
            scene->addChild(p);
        }
    }
    for (int effect = 0; effect < 2; ++effect) {
        auto e = eng::screens::picture(ui, "icon" + std::to_string(effect) + ".png",
                                       {360, 450.f + effect * 400}, 3.2f);
        e->setRotation(effect ? 25.f : -40.f);
        e->setOpacity(150);
        scene->addChild(e);
    }
    return scene;
}

void RenderFightStandIn(benchmark::State& state) {
    Backend b(pathArg(state, 0));
    if (b.renderer) b.director.runWithScene(fightStandIn(b.ui));
    runFrames(state, b, "fight_stand_in");
}
BENCHMARK(RenderFightStandIn)->ArgName("path")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void RenderFightScreen(benchmark::State& state) {
    FightBackend b(pathArg(state, 0), false);
    runFrames(state, b, "fight_skill");
}
BENCHMARK(RenderFightScreen)->ArgName("path")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void RenderFightResult(benchmark::State& state) {
    FightBackend b(kCpu, true);
    runFrames(state, b, "fight_result");
}
BENCHMARK(RenderFightResult)->Unit(benchmark::kMillisecond);

void RenderCityPage(benchmark::State& state) {
    CityBackend b(pathArg(state, 0));
    runFrames(state, b, "city");
}
BENCHMARK(RenderCityPage)->ArgName("path")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void RenderCityPageThreads(benchmark::State& state) {
    CityBackend b(kCpu);
    if (b.renderer) b.renderer->scene().setRasterThreads(static_cast<int>(state.range(0)));
    runFrames(state, b, "city_threads");
}
BENCHMARK(RenderCityPageThreads)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void RenderCityPageWindow(benchmark::State& state) {
    CityBackend b(pathArg(state, 0));
    if (!b.renderer) {
        state.SkipWithError("SDL has no such renderer here");
        return;
    }
    b.step();
    b.renderer->present();  // warm: pictures decoded and uploaded, the kept frame drawn
    for (auto _ : state) {
        state.PauseTiming();
        b.step();
        state.ResumeTiming();
        if (b.path == kWindowRoad)
            b.renderer->present();
        else
            b.renderer->drawWindowFrame(false);
    }
    state.SetLabel(pathLabel(b.path, *b.renderer));
}
BENCHMARK(RenderCityPageWindow)->ArgName("path")->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void RenderCityPageSteady(benchmark::State& state) {
    CityBackend b(kCpu);
    runChangedFrames(state, b.renderer.get(), b.game.director, "city_steady", [&](int) { b.step(); });
}
BENCHMARK(RenderCityPageSteady)->Unit(benchmark::kMillisecond);

void RenderCityPageStill(benchmark::State& state) {
    CityBackend b(kCpu);
    runChangedFrames(state, b.renderer.get(), b.game.director, "city_still", [](int) {});
}
BENCHMARK(RenderCityPageStill)->Unit(benchmark::kMillisecond);

void RenderFightScreenSteady(benchmark::State& state) {
    FightBackend b(kCpu, false);
    runChangedFrames(state, b.renderer.get(), b.game.director, "fight_skill_steady", [&](int) { b.step(); });
}
BENCHMARK(RenderFightScreenSteady)->Unit(benchmark::kMillisecond);

void RenderFightResultSteady(benchmark::State& state) {
    FightBackend b(kCpu, true);
    runChangedFrames(state, b.renderer.get(), b.game.director, "fight_result_steady", [&](int) { b.step(); });
}
BENCHMARK(RenderFightResultSteady)->Unit(benchmark::kMillisecond);

void RenderScreenTick(benchmark::State& state) {
    Backend b(kCpu);
    std::shared_ptr<eng::Text> countdown;
    if (b.renderer) {
        eng::ScenePtr scene = eng::screens::typicalScreen(b.ui);
        countdown = eng::Text::create("05:00", "", 24, b.ui);
        countdown->setPosition(560, 1120);
        scene->addChild(countdown);
        b.director.runWithScene(scene);
        b.step();
    }
    runChangedFrames(state, b.renderer.get(), b.director, "screen_tick", [&](int i) {
        if (countdown) countdown->setString("04:" + std::to_string(10 + i % 50));
    });
}
BENCHMARK(RenderScreenTick)->Unit(benchmark::kMillisecond);

void RenderFightStandInSteady(benchmark::State& state) {
    Backend b(kCpu);
    const int moving = static_cast<int>(state.range(0));
    eng::ScenePtr scene;
    if (b.renderer) {
        scene = fightStandIn(b.ui);
        b.director.runWithScene(scene);
        b.step();
    }
    runChangedFrames(state, b.renderer.get(), b.director, "fight_steady_" + std::to_string(moving),
                     [&](int i) {
                         if (!scene) return;
                         // The background is child 0; then twenty parts per figure; the two effects last.
                         const auto& kids = scene->getChildren();
                         for (int figure = 0; figure < moving; ++figure)
                             for (int part = 0; part < 20; ++part) {
                                 eng::Node& p = *kids[static_cast<size_t>(1 + figure * 20 + part)];
                                 p.setRotation(p.getRotation() + 1.5f);
                                 p.setPositionY(p.getPositionY() + (i % 2 ? 0.5f : -0.5f));
                             }
                         if (moving == 10)
                             for (size_t e = kids.size() - 2; e < kids.size(); ++e)
                                 kids[e]->setOpacity(static_cast<uint8_t>(110 + (i * 7) % 120));
                     });
}
BENCHMARK(RenderFightStandInSteady)->ArgName("moving")->Arg(10)->Arg(2)->Unit(benchmark::kMillisecond);

// The campaign page of a started headless Game: a player in the first district, its map shown.
struct StreetBackend {
    bench::HeadlessGame game{"render-street"};
    std::unique_ptr<eng::SdlRenderer> renderer;
    Path path;

    // `world`: the page's world view (its city tiles, the 30 district icons and the shades), reached by the
    // page's back button.
    explicit StreetBackend(Path p, bool world = false) : path(p) {
        renderer = makeRenderer(p, game.director, game.files, game.game().ui);
        if (!renderer) return;
        game.game().ui->frames->addSpriteFramesWithFile("ui/plist/common.plist");
        game.skipLoginScreen();
        game.game().data.set("user", "usr_level", zq::Value(12));
        game.game().data.set("block", "clr_node", zq::Value(1010532));
        game.game().data.set("block", "cur_node", zq::Value(1010611));
        game.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_STREET));
        for (int i = 0; i < 120; ++i) game.frame();
        if (!game.game().pnlMgr.isShow("street2")) renderer.reset();
        if (!renderer || !world) return;
        if (auto* page = game.game().pnlMgr.get("street2"))
            if (auto* back = dynamic_cast<eng::Widget*>(page->root()->findChildByName("goBack"))) {
                const eng::Vec2 at = back->convertToWorldSpaceAR({0, 0});
                game.director.getEventDispatcher().injectTouchBegan(0, at);
                game.director.getEventDispatcher().injectTouchEnded(0, at);
            }
        for (int i = 0; i < 180; ++i) game.frame();
    }
    void step() { game.frame(); }
    eng::PixelImagePtr frame(bool pixels) { return drawFrame(path, *renderer, pixels); }
};

void RenderStreetPage(benchmark::State& state) {
    StreetBackend b(pathArg(state, 0));
    runFrames(state, b, "street");
}
BENCHMARK(RenderStreetPage)->ArgName("path")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// The world view of the campaign page: the city tiles under the district icons and shades.
void RenderStreetWorld(benchmark::State& state) {
    StreetBackend b(pathArg(state, 0), true);
    runFrames(state, b, "street_world");
}
BENCHMARK(RenderStreetWorld)->ArgName("path")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void RenderStreetPageSteady(benchmark::State& state) {
    StreetBackend b(kCpu);
    runChangedFrames(state, b.renderer.get(), b.game.director, "street_steady", [&](int) { b.step(); });
}
BENCHMARK(RenderStreetPageSteady)->Unit(benchmark::kMillisecond);

void RenderStreetPageStill(benchmark::State& state) {
    StreetBackend b(kCpu);
    runChangedFrames(state, b.renderer.get(), b.game.director, "street_still", [](int) {});
}
BENCHMARK(RenderStreetPageStill)->Unit(benchmark::kMillisecond);

}  // namespace
