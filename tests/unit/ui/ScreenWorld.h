/*
 * Builds a working panel system out of ordinary members, so a test declares one ScreenWorld and
 * can open panels at once. The constructor prepares resources, widgets, registry rows and panel
 * factories before it runs the scene, and later steps rely on the earlier ones. Time moves only
 * when step is called, by a test directly or through the screen driver's frame hook, so both share
 * one clock. What the manager and its panels send outwards through the hooks ends up in vectors
 * and a counter, while guideShown and cityBg are inputs a test can change at any moment.
 */
#pragma once
// The panel manager and everything it stands on, without a Game: a director on a manual clock running one
// scene, layouts over the shipped resources and the fixture screens, a data store, the shared tables, the
// registry (the shipped file plus the fixture rows), the stacks, the back key and a screen driver. Error
// reports and log lines are kept for the assertions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/ui/UiFactories.h"
#include "game/config/CfgMgr.h"
#include "game/core/Lang.h"
#include "game/ui/FixturePanels.h"
#include "game/ui/KeyMgr.h"
#include "game/ui/NetFeature.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenDriver.h"

namespace zq::test {

// The text-id table with one row, so the binding's localisation shows.
class OneTextLang final : public LangSource {
public:
    // The match is on the exact source text; any other text has no id, so a lookup that should
    // fail can be tested too.
    std::optional<int64_t> textId(std::string_view source) const override {
        if (source == "确定") return 480828;
        return std::nullopt;
    }
    // The requested field is ignored, so id 480828 yields "OK" whatever language the lookup asks
    // for.
    std::optional<Value> langField(int64_t id, std::string_view) const override {
        if (id == 480828) return Value("OK");
        return std::nullopt;
    }
};

// Members are constructed in the order they are declared, and the later ones are handed the
// earlier ones, so moving a declaration can pass on an object that does not exist yet. Many hooks
// capture this, so an instance must stay where it was built: a copy's hooks would still write to
// the first one.
struct ScreenWorld {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
    eng::Director director{clock};
    eng::ScenePtr scene = eng::Scene::create();
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    eng::LayoutReader layouts{files};
    eng::SkeletonCache skeletons{files};
    refMgr refs;
    OneTextLang langSource;
    TextLookup text{langSource, "en"};
    Define define;
    handleMgr handles;
    dataMgr data{handles};
    globalListenMgr listen{handles};
    OtherHandler otherHandler;
    GEvent gevent;
    ReturnKeyGuard guard;
    bool guideShown = false;
    std::vector<std::string> errors;
    std::vector<std::string> logLines;
    std::vector<ConfirmTipsParams> dialogs;
    int restarts = 0;
    std::vector<std::string> frameSheets;
    // The hooks read this pointer at each call, so a test may set it after construction. It does
    // not own the node, which has to outlive its use here.
    eng::Node* cityBg = nullptr;

    // The hook appends to logLines, which is declared above and therefore already exists if a line
    // is logged during construction.
    popInfo rows{LogHook{[this](LogHook::Level, std::string_view l) { logLines.emplace_back(l); }}};
    PanelFactory panels;
    std::shared_ptr<FixtureJournal> journal = std::make_shared<FixtureJournal>();
    PanelBars bars;
    allPanelMgr all;
    fullPanelMgr full{[this] { return cityBg; }};
    popPanelMgr pop;
    keyMgr keys{guard, keyMgr::Hooks{.isPlayingGuideAnim = [this] { return guideShown; }}};
    PanelContext ctx{
        .director = director,
        .layouts = layouts,
        .ui = ui,
        .define = define,
        .text = text,
        .data = data,
        .listen = listen,
        .otherHandler = otherHandler,
        .gevent = gevent,
        .returnKey = guard,
        .hooks = UiHooks{.restartSoft = [this] { ++restarts; },
                         .showConfirmTips = [this](ConfirmTipsParams p) { dialogs.push_back(std::move(p)); }},
        .reportError = [this](std::string_view m) { errors.emplace_back(m); },
        .log = LogHook{[this](LogHook::Level, std::string_view l) { logLines.emplace_back(l); }},
        .skeletons = &skeletons,
        .refs = &refs,
        .files = &files};
    pnlMgr mgr{
        ctx,
        rows,
        panels,
        all,
        full,
        pop,
        keys,
        bars,
        pnlMgr::Hooks{.scene = [this]() -> eng::Node* { return scene.get(); },
                      .cityBg = [this] { return cityBg; },
                      .removeSpriteFrames = [this](std::string_view s) { frameSheets.emplace_back(s); }}};
    // Frames asked for by the driver go through step, so they advance the clock as well as the
    // director.
    ScreenDriver screen{ScreenDriver::Target{.director = director,
                                             .panels = mgr,
                                             .all = all,
                                             .full = full,
                                             .pop = pop,
                                             .keys = keys,
                                             .frame = [this](double dt) { step(dt); }}};

    ScreenWorld() {
        // The search paths come first because the config reader on the next lines finds its files
        // through them; the fixture rows are then added to the registry already loaded.
        files.setSearchPaths({ZQ_RES_DIR, std::string(kFixtureSearchPath)});
        eng::registerUiWidgets(layouts.factories(), ui);
        rows.load(cfgReaderFor(files));
        registerFixturePanels(rows, panels, journal);
        FeatureRegistry features{.panels = panels};
        registerNetFeature(features);
        director.runWithScene(scene);
        // The scene's keyboard node, as the scene switch gives it.
        auto keyboard = eng::KeyListener::create();
        // Released keys reach the key manager by the scene's event dispatch, so a test can press
        // the back key as a player would rather than call the manager.
        keyboard->onKeyReleased = [this](eng::KeyCode k) { keys.onRelease(k); };
        scene->addEventListener(keyboard);
    }

    // The clock moves before the director, so anything run in this frame that reads the clock sees
    // the new time.
    void step(double dt) {
        clock->advance(dt);
        director.step(dt);
    }
    Panel* panel(std::string_view name) { return mgr.isExist(name); }
    template <class T>
    T* as(std::string_view name) {
        // Null means either that no such panel exists or that it has another type; dynamic_cast of
        // a null pointer is null too.
        return dynamic_cast<T*>(mgr.isExist(name));
    }
    size_t sceneNodes() const { return countNodes(*scene); }
    // The node itself is counted, so a scene without children gives 1. Comparing counts before and
    // after a panel's life shows whether nodes were left behind.
    static size_t countNodes(const eng::Node& n) {
        size_t c = 1;
        for (const auto& child : n.getChildren()) c += countNodes(*child);
        return c;
    }
};

}  // namespace zq::test
