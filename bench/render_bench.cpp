// The cost of one offscreen frame of the CPU renderer at design size (720 x 1280), through SdlRenderer
// as the client's window loop draws it.
//
//   RenderScreen             a typical screen: a full-screen background picture scaled to fit, a top bar,
//                            a grid of icons, scale-9 buttons with titles, about thirty labels (some with
//                            outlines and shadows) and a table view of 12 visible cells
//   RenderTable/<rows>/1     a full-screen table view of that many rows loaded on demand (24 rows in view,
//                            only a screenful of cells exists)
//   RenderTable/<rows>/2     the same with every row's cell in the tree (load mode All): rows outside the
//                            view are skipped before drawing, so they cost only the walk over their nodes
//
// The "checksum" counter is a hash of the frame's pixels: a change of what is drawn shows there.
// ZQ_RENDER_BENCH_PNG=<folder> also writes each case's frame there as a PNG, to look at.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView2D.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;

// Pictures made in code and written as PNGs into a scratch folder, so they take the same decode-once path
// as the game's files.
PixelImage makePicture(int w, int h, uint32_t seed, bool roundAlpha) {
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            uint8_t a = 255;
            if (roundAlpha) {
                const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                a = d >= 1 ? 0 : d > 0.9f ? static_cast<uint8_t>((1 - d) * 10 * 255) : 255;
            }
            const uint8_t r = static_cast<uint8_t>((x * 255 / std::max(1, w - 1) + seed * 40) & 255);
            const uint8_t g = static_cast<uint8_t>((y * 255 / std::max(1, h - 1) + seed * 90) & 255);
            const uint8_t b = static_cast<uint8_t>(((x ^ y) + seed * 17) & 255);
            p[0] = static_cast<uint8_t>(r * a / 255);
            p[1] = static_cast<uint8_t>(g * a / 255);
            p[2] = static_cast<uint8_t>(b * a / 255);
            p[3] = a;
        }
    return img;
}

// A frame picture for scale-9: a 6-pixel border around a half-transparent middle.
PixelImage makeFrame(int w, int h, Color4B border, Color4B middle) {
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
            const Color4B c = edge ? border : middle;
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(c.r * c.a / 255);
            p[1] = static_cast<uint8_t>(c.g * c.a / 255);
            p[2] = static_cast<uint8_t>(c.b * c.a / 255);
            p[3] = c.a;
        }
    return img;
}

const std::string& pictureFolder() {
    static const std::string dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("zq_render_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        auto put = [&](const char* name, const PixelImage& img) { savePng(img, (d / name).string()); };
        put("bg.png", makePicture(540, 960, 1, false));
        for (int i = 0; i < 6; ++i) put(("icon" + std::to_string(i) + ".png").c_str(), makePicture(96, 96, 2 + i, true));
        put("button.png", makeFrame(64, 64, {230, 180, 60, 255}, {120, 60, 20, 230}));
        put("cell.png", makeFrame(48, 48, {90, 90, 120, 255}, {30, 30, 50, 200}));
        put("bar.png", makeFrame(32, 32, {20, 20, 20, 255}, {40, 40, 40, 220}));
        return d.string();
    }();
    return dir;
}

struct Backend {
    Director director;
    FileUtils files;
    std::shared_ptr<UiContext> ui = std::make_shared<UiContext>();
    std::unique_ptr<SdlRenderer> renderer;

    Backend() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        files.setSearchPaths({pictureFolder()});
        director.setFrameSize({720, 1280});
        director.setDesignResolution(720, 1280);
        ui->textures = std::make_shared<TextureCache>(files);
        ui->frames = std::make_shared<SpriteFrameCache>(files, *ui->textures);
        ui->shaders = std::make_shared<ShaderCache>();
        std::string error;
        renderer = SdlRenderer::create(director, RenderServices{.files = &files, .ui = ui, .fonts = nullptr},
                                       RendererSettings{}, RenderMode::Offscreen, &error);
        if (renderer) ui->metrics = renderer->textMetrics();
    }
};

NodePtr label(const UiContextPtr& ui, std::string text, float size, Vec2 at, Color4B color, Vec2 anchor = {0.5f, 0.5f}) {
    auto t = Text::create(std::move(text), "", size, ui);
    t->setTextColor(color);
    t->setAnchorPoint(anchor);
    t->setPosition(at);
    return t;
}

NodePtr picture(const UiContextPtr& ui, const std::string& name, Vec2 at, float scale = 1) {
    auto v = ImageView::create(name, TextureResType::Local, ui);
    v->setAnchorPoint({0.5f, 0.5f});
    v->setPosition(at);
    v->setScale(scale);
    return v;
}

constexpr float kRowHeight = 50;

// A row of the table: a scale-9 background, an icon and two texts.
TableViewCellPtr makeCell(const UiContextPtr& ui, size_t idx) {
    auto cell = TableViewCell::create();
    auto bg = ImageView::create("cell.png", TextureResType::Local, ui);
    bg->setScale9Enabled(true);
    bg->setCapInsets({6, 6, 36, 36});
    bg->ignoreContentAdaptWithSize(false);
    bg->setContentSize({700, kRowHeight - 4});
    bg->setAnchorPoint({0, 0});
    bg->setPosition(10, 2);
    cell->addChild(bg);
    cell->addChild(picture(ui, "icon" + std::to_string(idx % 6) + ".png", {40, kRowHeight / 2}, 0.4f));
    cell->addChild(label(ui, "第" + std::to_string(idx + 1) + "名 勇者之心", 22, {80, kRowHeight / 2}, {255, 255, 255, 255},
                         {0, 0.5f}));
    auto power = Text::create("战力 " + std::to_string(100000 + idx * 37), "", 20, ui);
    power->setTextColor({255, 220, 120, 255});
    power->enableOutline({0, 0, 0, 255}, 2);
    power->setAnchorPoint({1, 0.5f});
    power->setPosition(700, kRowHeight / 2);
    cell->addChild(power);
    return cell;
}

std::shared_ptr<TableView> makeTable(const UiContextPtr& ui, size_t rows, TableLoadMode mode, Size view) {
    auto t = TableView::create(view);
    t->setLoadMode(mode);
    t->setDirection(ScrollDirection::Vertical);
    t->setNumberOfCellsSource([rows](TableView&) { return rows; });
    t->setCellSizeSource([](TableView&, size_t) { return Size{720, kRowHeight}; });
    t->setCellProducer([ui](TableView& tv, size_t idx) {
        if (auto reused = tv.dequeueCell(0)) tv.getContainer()->removeChild(reused.get());
        return makeCell(ui, idx);
    });
    t->reloadData();
    return t;
}

ScenePtr typicalScreen(const UiContextPtr& ui) {
    auto scene = Scene::create();
    // Background art at three quarters of the design size, scaled up to fill the screen.
    auto bg = picture(ui, "bg.png", {360, 640}, 720.f / 540.f);
    scene->addChild(bg);

    // Top bar: a scale-9 strip, resource icons and their counts.
    auto bar = ImageView::create("bar.png", TextureResType::Local, ui);
    bar->setScale9Enabled(true);
    bar->setCapInsets({6, 6, 20, 20});
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize({720, 90});
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(360, 1235);
    scene->addChild(bar);
    for (int i = 0; i < 4; ++i) {
        scene->addChild(picture(ui, "icon" + std::to_string(i) + ".png", {40.f + i * 180, 1235}, 0.5f));
        scene->addChild(label(ui, std::to_string(12345 * (i + 1)), 22, {110.f + i * 180, 1235}, {255, 255, 255, 255}));
    }
    scene->addChild(label(ui, "冒险者公会 · 主城", 30, {360, 1170}, {255, 240, 200, 255}));

    // A grid of icons with their names under them.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            const int i = row * 6 + col;
            const Vec2 at{70.f + col * 116, 1080.f - row * 120};
            scene->addChild(picture(ui, "icon" + std::to_string(i % 6) + ".png", at, i % 2 ? 1.f : 0.85f));
            auto name = Text::create("英雄" + std::to_string(i + 1), "", 18, ui);
            name->setAnchorPoint({0.5f, 0.5f});
            name->setPosition({at.x, at.y - 56});
            name->enableShadow();
            scene->addChild(name);
        }

    // The table of the screen's lower half: 12 rows in view.
    auto table = makeTable(ui, 40, TableLoadMode::OnDemand, {720, 12 * kRowHeight});
    table->setPosition(0, 110);
    scene->addChild(table);

    // A row of buttons along the bottom, and a few hints above the table.
    const char* titles[] = {"出发", "背包", "英雄", "商城", "任务", "设置"};
    for (int i = 0; i < 6; ++i) {
        auto b = Button::create("button.png", "", "", TextureResType::Local, ui);
        b->setScale9Enabled(true);
        b->setCapInsets({6, 6, 52, 52});
        b->setContentSize({110, 70});
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition({62.f + i * 119, 55});
        b->setTitleText(titles[i]);
        b->setTitleFontSize(26);
        scene->addChild(b);
    }
    for (int i = 0; i < 3; ++i) {
        auto hint = Text::create("提示：点击英雄头像查看详情与装备" + std::to_string(i), "", 20, ui);
        hint->setTextColor({200, 230, 255, 255});
        hint->enableOutline({20, 20, 60, 255}, 1);
        hint->setAnchorPoint({0.5f, 0.5f});
        hint->setPosition({360, 765.f - i * 28});
        scene->addChild(hint);
    }
    return scene;
}

ScenePtr tableScreen(const UiContextPtr& ui, size_t rows, TableLoadMode mode) {
    auto scene = Scene::create();
    auto table = makeTable(ui, rows, mode, {720, 1200});
    table->setPosition(0, 40);
    // Somewhere in the middle of the list.
    table->setContentOffset({0, table->minContainerOffset().y + static_cast<float>(rows / 2) * kRowHeight});
    scene->addChild(table);
    return scene;
}

double checksum(const PixelImage& img) {
    uint32_t h = 2166136261u;
    for (uint8_t b : img.rgba) h = (h ^ b) * 16777619u;
    return static_cast<double>(h);
}

void runFrames(benchmark::State& state, Backend& b, const std::string& name) {
    if (!b.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    b.director.step(1.0 / 60);
    PixelImagePtr frame = b.renderer->renderFrame();  // warm: pictures decoded, lines rendered
    for (auto _ : state) {
        frame.reset();  // as the window loop does: the frame is shown and let go
        frame = b.renderer->renderFrame();
        benchmark::DoNotOptimize(frame->rgba.data());
    }
    state.counters["checksum"] = checksum(*frame);
    if (const char* dir = std::getenv("ZQ_RENDER_BENCH_PNG")) savePng(*frame, std::string(dir) + "/" + name + ".png");
}

void RenderScreen(benchmark::State& state) {
    Backend b;
    b.director.runWithScene(typicalScreen(b.ui));
    runFrames(state, b, "screen");
}
BENCHMARK(RenderScreen)->Unit(benchmark::kMillisecond);

void RenderTable(benchmark::State& state) {
    Backend b;
    const auto rows = static_cast<size_t>(state.range(0));
    const auto mode = static_cast<TableLoadMode>(state.range(1));
    b.director.runWithScene(tableScreen(b.ui, rows, mode));
    runFrames(state, b, "table_" + std::to_string(rows) + "_" + std::to_string(state.range(1)));
}
BENCHMARK(RenderTable)->Args({10000, 1})->Args({10000, 2})->Unit(benchmark::kMillisecond);

}  // namespace
