#pragma once
// Screens both drawing backends are compared and measured on (the backend comparison test and
// bench/render_bench.cpp share them):
//
//   typicalScreen     a hub-like screen: a full-screen background picture scaled to fit, a top bar, a grid of
//                     icons, scale-9 buttons with titles, about thirty labels (some with outlines and
//                     shadows) and a table view of 12 visible cells
//   tableScreen       a full-screen table view of many rows, loaded on demand or all in the tree
//   featureScreen     one of each drawing feature the layouts seldom show: turned and skewed pictures, a
//                     turned atlas frame, radial and bar timers, grey, highlight and blur, a render texture,
//                     a gradient, a turned clipping layout, an inverted clipping node, a faded group
//   loadLayout        a layout file of the fixtures, built with the engine's widget factories
//
// The screens' pictures are made in code and written as PNGs into a scratch folder (screenPictureFolder),
// so they take the same decode-once path as the game's files.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/assets/LayoutReader.h"
#include "engine/assets/ShaderCache.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/Pixels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView2D.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactories.h"

namespace eng::screens {

inline PixelImage makePicture(int w, int h, uint32_t seed, bool roundAlpha) {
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
inline PixelImage makeFrame(int w, int h, Color4B border, Color4B middle) {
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

inline const std::string& screenPictureFolder() {
    static const std::string dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("zq_render_screens_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        auto put = [&](const char* name, const PixelImage& img) { savePng(img, (d / name).string()); };
        put("bg.png", makePicture(540, 960, 1, false));
        for (int i = 0; i < 6; ++i)
            put(("icon" + std::to_string(i) + ".png").c_str(), makePicture(96, 96, 2 + i, true));
        put("button.png", makeFrame(64, 64, {230, 180, 60, 255}, {120, 60, 20, 230}));
        put("cell.png", makeFrame(48, 48, {90, 90, 120, 255}, {30, 30, 50, 200}));
        put("bar.png", makeFrame(32, 32, {20, 20, 20, 255}, {40, 40, 40, 220}));
        return d.string();
    }();
    return dir;
}

inline NodePtr label(const UiContextPtr& ui, std::string text, float size, Vec2 at, Color4B color,
                     Vec2 anchor = {0.5f, 0.5f}) {
    auto t = Text::create(std::move(text), "", size, ui);
    t->setTextColor(color);
    t->setAnchorPoint(anchor);
    t->setPosition(at);
    return t;
}

inline std::shared_ptr<ImageView> picture(const UiContextPtr& ui, const std::string& name, Vec2 at,
                                          float scale = 1) {
    auto v = ImageView::create(name, TextureResType::Local, ui);
    v->setAnchorPoint({0.5f, 0.5f});
    v->setPosition(at);
    v->setScale(scale);
    return v;
}

inline constexpr float kRowHeight = 50;

// A row of the table: a scale-9 background, an icon and two texts.
inline TableViewCellPtr makeCell(const UiContextPtr& ui, size_t idx) {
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
    cell->addChild(label(ui, "第" + std::to_string(idx + 1) + "名 勇者之心", 22, {80, kRowHeight / 2},
                         {255, 255, 255, 255}, {0, 0.5f}));
    auto power = Text::create("战力 " + std::to_string(100000 + idx * 37), "", 20, ui);
    power->setTextColor({255, 220, 120, 255});
    power->enableOutline({0, 0, 0, 255}, 2);
    power->setAnchorPoint({1, 0.5f});
    power->setPosition(700, kRowHeight / 2);
    cell->addChild(power);
    return cell;
}

inline std::shared_ptr<TableView> makeTable(const UiContextPtr& ui, size_t rows, TableLoadMode mode,
                                            Size view) {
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

inline ScenePtr typicalScreen(const UiContextPtr& ui) {
    auto scene = Scene::create();
    // Background art at three quarters of the design size, scaled up to fill the screen.
    scene->addChild(picture(ui, "bg.png", {360, 640}, 720.f / 540.f));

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
        scene->addChild(
            label(ui, std::to_string(12345 * (i + 1)), 22, {110.f + i * 180, 1235}, {255, 255, 255, 255}));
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

inline ScenePtr tableScreen(const UiContextPtr& ui, size_t rows, TableLoadMode mode) {
    auto scene = Scene::create();
    auto table = makeTable(ui, rows, mode, {720, 1200});
    table->setPosition(0, 40);
    // Somewhere in the middle of the list.
    table->setContentOffset({0, table->minContainerOffset().y + static_cast<float>(rows / 2) * kRowHeight});
    scene->addChild(table);
    return scene;
}

// Needs the shader cache of the context (grey, highlight, blur) and its render host (the render texture).
inline ScenePtr featureScreen(const UiContextPtr& ui) {
    auto scene = Scene::create();
    auto backdrop = Layout::create();
    backdrop->setBackGroundColorType(BackGroundColorType::Gradient);
    backdrop->setBackGroundColor({30, 40, 90}, {90, 20, 40});
    backdrop->setBackGroundColorVector({0.3f, 1});
    backdrop->setContentSize({720, 1280});
    scene->addChild(backdrop);

    // Turned, skewed and mirrored pictures.
    auto turned = picture(ui, "icon1.png", {120, 1150}, 1.2f);
    turned->setRotation(30);
    scene->addChild(turned);
    auto skewed = Sprite::createWithFile("icon2.png", ui);
    skewed->setPosition(300, 1150);
    skewed->setSkewX(20);
    scene->addChild(skewed);
    auto mirrored = Sprite::createWithFile("icon3.png", ui);
    mirrored->setPosition(480, 1150);
    mirrored->setFlippedX(true);
    mirrored->setScale(1.5f, 0.75f);
    scene->addChild(mirrored);

    // Timers: a radial one at two thirds, a reversed one at a quarter, a bar from the middle.
    auto timer = [&](ProgressTimerType type, float percent, bool reverse, Vec2 at) {
        auto t = ProgressTimer::create(Sprite::createWithFile("icon4.png", ui));
        t->setType(type);
        t->setReverseDirection(reverse);
        t->setContentSize({96, 96});
        t->setAnchorPoint({0.5f, 0.5f});
        t->setPosition(at);
        t->setScale(1.3f);
        if (type == ProgressTimerType::Bar) {
            t->setMidpoint({0.5f, 0.5f});
            t->setBarChangeRate({1, 0});
        }
        t->setPercentage(percent);
        scene->addChild(t);
    };
    timer(ProgressTimerType::Radial, 66, false, {120, 960});
    timer(ProgressTimerType::Radial, 25, true, {300, 960});
    timer(ProgressTimerType::Bar, 40, false, {480, 960});
    auto loading = LoadingBar::create("bar.png", 37, ui);
    loading->setScale9Enabled(true);
    loading->setCapInsets({6, 6, 20, 20});
    loading->ignoreContentAdaptWithSize(false);
    loading->setContentSize({200, 24});
    loading->setPosition({620, 960});
    scene->addChild(loading);

    // Grey, highlight and blur: the prepared copies.
    auto grey = picture(ui, "icon5.png", {120, 780});
    grey->setGrey(true);
    scene->addChild(grey);
    auto tinted = picture(ui, "icon0.png", {300, 780});
    tinted->setColor({255, 160, 80});
    tinted->setGrey(true);
    scene->addChild(tinted);
    if (ui->shaders) {
        ui->shaders->addProgram("highLight", "", "");
        ui->shaders->addProgram("blur", "", "");
        auto lit = picture(ui, "icon1.png", {480, 780});
        scene->addChild(lit);
        ui->shaders->setNodeProgram(*lit, "highLight");
        auto blurred = picture(ui, "icon2.png", {620, 780}, 1.2f);
        scene->addChild(blurred);
        if (ProgramStatePtr s = ui->shaders->setNodeProgram(*blurred, "blur")) {
            s->setUniformVec2("resolution", {96, 96});
            s->setUniformFloat("blurRadius", 4);
            s->setUniformFloat("sampleNum", 4);
        }
    }

    // A render texture holding two pictures (kept by an invisible holder), shown by the target's node.
    auto held = Node::create();
    held->setVisible(false);
    auto a = picture(ui, "icon3.png", {50, 60});
    auto b = picture(ui, "button.png", {110, 60});
    b->setOpacity(180);
    held->addChild(a);
    held->addChild(b);
    scene->addChild(held);
    auto rt = RenderTexture::create(160, 120, ui);
    rt->beginWithClear({20, 120, 60, 200});
    rt->visit(*a);
    rt->visit(*b);
    rt->end();
    rt->setPosition(50, 520);
    scene->addChild(rt);

    // A turned clipping layout and an inverted clipping node.
    auto window = Layout::create();
    window->setContentSize({140, 100});
    window->setAnchorPoint({0.5f, 0.5f});
    window->setPosition(360, 580);
    window->setRotation(-20);
    window->setClippingEnabled(true);
    auto inside = picture(ui, "bg.png", {70, 50}, 0.5f);
    window->addChild(inside);
    scene->addChild(window);
    auto stencil = Sprite::createWithFile("icon4.png", ui);
    auto clipper = ClippingNode::create(stencil);
    clipper->setInverted(true);
    clipper->setAlphaThreshold(0.5f);
    clipper->setPosition(580, 580);
    auto under = Layout::create();
    under->setBackGroundColorType(BackGroundColorType::Solid);
    under->setBackGroundColor({240, 200, 40});
    under->setContentSize({130, 130});
    under->setPosition({-65, -65});
    clipper->addChild(under);
    scene->addChild(clipper);

    // A picture tilted away under a perspective camera of its own (the tilted map's way of drawing).
    auto tilted = picture(ui, "bg.png", {360, 120}, 0.5f);
    tilted->setRotation3D({-45, 0, 0});
    tilted->setCameraMask(cameraMask(CameraFlag::User1));
    scene->addChild(tilted);
    auto camera = Camera::createPerspective(60, 720.f / 1280.f, 1, 5000);
    camera->setCameraFlag(CameraFlag::User1);
    camera->setViewport({720, 1280});
    camera->setPosition3D({360, 640, 640 / std::tan(kPi / 6)});
    scene->addChild(camera);

    // A faded group with a scale-9 button and texts.
    auto group = Node::create();
    group->setCascadeOpacityEnabled(true);
    group->setOpacity(150);
    group->setPosition(360, 380);
    auto button = Button::create("button.png", "", "", TextureResType::Local, ui);
    button->setScale9Enabled(true);
    button->setCapInsets({6, 6, 52, 52});
    button->setContentSize({300, 90});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setTitleText("开始战斗");
    button->setTitleFontSize(34);
    group->addChild(button);
    scene->addChild(group);
    auto outlined = label(ui, "描边与阴影的文字", 30, {360, 250}, {255, 230, 120, 255});
    static_cast<Text*>(outlined.get())->enableOutline({60, 20, 0, 255}, 2);
    static_cast<Text*>(outlined.get())->enableShadow();
    scene->addChild(outlined);
    return scene;
}

// A layout of a fixture folder ("layouts/<name>.json" along the files' search paths), or null.
inline NodePtr loadLayout(const FileUtils& files, const UiContextPtr& ui, std::string_view name,
                          std::string* error = nullptr) {
    LayoutReader reader(files);
    registerUiWidgets(reader.factories(), ui);
    LayoutLoad load = reader.load(name);
    if (!load && error) *error = load.error;
    return load.root;
}

}  // namespace eng::screens
