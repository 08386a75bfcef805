#pragma once
// Screen tests over a whole Game: a started game with the fixture panels and a screen driver on its
// virtual clock; and the every-panel check, which later screens join by registering their panels.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "engine/core/BuildPaths.h"
#include "game/app/GameScreens.h"
#include "game/core/JsonFront.h"
#include "game/core/ErrorHook.h"
#include "game/ui/FixturePanels.h"
#include "game/ui/LayoutCheck.h"

namespace zq::test {

// What the screens leave in the game: entries, registrations and nodes that must come back to where they
// were once a panel has closed.
struct Footprint {
    size_t scheduled = 0, handles = 0, busListeners = 0, handlers = 0, sceneNodes = 0, touchListeners = 0;
    size_t shown = 0, all = 0, full = 0, pop = 0, back = 0;
    int guard = 0;

    static size_t nodesUnder(const eng::Node& n) {
        size_t count = 1;
        for (const auto& c : n.getChildren()) count += nodesUnder(*c);
        return count;
    }
    static Footprint of(Game& game) {
        Footprint f;
        f.scheduled = game.host.director.getScheduler().size();
        f.handles = game.handles.heldCount();
        f.busListeners = game.gevent.listenerCount();
        f.handlers = game.runtime.otherHandler.size();
        f.sceneNodes = game.sceneMgr.get() ? nodesUnder(*game.sceneMgr.get()) : 0;
        f.touchListeners = game.host.director.getEventDispatcher().listenersInOrder().size();
        f.shown = game.pnlMgr.getSize();
        f.all = game.allPanelMgr.size();
        f.full = game.fullPanelMgr.size();
        f.pop = game.popPanelMgr.size();
        f.back = game.keyMgr.size();
        f.guard = game.runtime.returnKey.count();
        return f;
    }
    // "" when equal, else the fields that differ.
    std::string diff(const Footprint& o) const {
        std::ostringstream out;
        auto one = [&](const char* name, auto a, auto b) {
            if (a != b) out << name << " " << a << " -> " << b << "; ";
        };
        one("scheduler entries", scheduled, o.scheduled);
        one("handles", handles, o.handles);
        one("bus listeners", busListeners, o.busListeners);
        one("otherHandler keys", handlers, o.handlers);
        one("scene nodes", sceneNodes, o.sceneNodes);
        one("touch and key listeners", touchListeners, o.touchListeners);
        one("shown panels", shown, o.shown);
        one("all-panel entries", all, o.all);
        one("full-screen entries", full, o.full);
        one("popup entries", pop, o.pop);
        one("back-key entries", back, o.back);
        one("guard", guard, o.guard);
        return out.str();
    }
};

// The screens under test open over the login scene without its screen: its staged loading would empty the
// data store under them. The scene opens it once it runs, a frame or two after the start.
inline void skipLoginScreen(Game& game, const std::function<void()>& frame) {
    for (int i = 0; i < 10 && !game.pnlMgr.isShow("login"); ++i) frame();
    game.pnlMgr.close("login", true, true);
}

// Error-hook reports so far: each is one error line on the console.
inline size_t errorReports(const TestHost& host) {
    size_t n = 0;
    for (const std::string& l : host.console) n += l.find(ErrorHook::kErrorLinePrefix) != std::string::npos;
    return n;
}

// The open parameters a panel's real opener gives it, from tests/fixtures/screens/params/<name>.json
// (shared with tools/contactsheet.sh); none for a panel without a file.
inline PanelParams everyPanelParams(std::string_view name) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/screens/params/" + std::string(name) + ".json",
                     std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    Result<Value> params = jsonDecode(text.str());
    EXPECT_TRUE(static_cast<bool>(params)) << name << "'s open parameters do not parse";
    return params ? PanelParams(params.value()) : PanelParams();
}

// The offer popups close at once while no offer of theirs is on sale.
inline bool closesWithoutItsData(std::string_view name) {
    return name == "giftNovice" || name == "giftTrigger" || name == "turntableWish";
}

// A cleared campaign node past every stage: every feature a node opens is open.
inline constexpr int64_t kAllOpen = 99999999;

// Opens and closes every registered panel with default parameters, then releases it; every fault is an
// EXPECT failure naming the panel. Prints, per panel, the pictures no file provides.
inline constexpr double kTuneSettles = 4.0;
// `settle`, when given, runs before each measure until the replies of what was sent are in: a server on
// another thread answers in its own time, whatever the virtual clock says. `measureFill`: the popups' frames
// are checked for empty bands, which only a store holding the player's data can fill. `routeFetch`, when
// given, runs before each panel opens with its name: what the panel's route fetches and stores first.
inline void openAndCloseEveryPanel(Game& game, TestHost& host, ScreenDriver& screen, const std::string& where,
                                   const std::function<void()>& settle = {}, bool measureFill = false,
                                   const std::function<void(const std::string&)>& routeFetch = {}) {
    const std::vector<std::string> names = game.panels.names();
    ASSERT_FALSE(names.empty());
    // A tutorial step or a story a panel starts on opening stays on the scene after it: the tutorial has
    // tests of its own.
    game.guideLines.isOpenGuide = false;
    game.guideLines.story = {};
    // A city page's first opening closes every other panel and cancels what they left running: measure from
    // after it.
    for (const std::string& page : bottomNameTable) {
        if (!game.panels.find(page)) continue;
        screen.open(page);
        screen.close(page);
        game.pnlMgr.close(page, false, true);
    }
    for (const std::string& name : names) {
        if (!game.popInfo.find(name)) {
            ADD_FAILURE() << where << ": panel " << name << " is registered but has no popInfo row";
            continue;
        }
        // Each panel from a settled screen: a city page's opening plays the page's tune, whose fade-in runs
        // a few seconds.
        screen.wait(kTuneSettles);
        if (settle) settle();
        const Footprint before = Footprint::of(game);
        const size_t reports = errorReports(host);
        if (routeFetch) routeFetch(name);
        const std::vector<std::string> shownBefore = screen.shown();
        screen.open(name, everyPanelParams(name));
        if (!closesWithoutItsData(name)) {
            EXPECT_TRUE(game.pnlMgr.isShow(name)) << where << ": " << name << " did not open";
        }
        screen.wait(0.5);  // popups settle, first timers run
        // A panel that asks the server on open (a player's card, its profile) is measured with the reply.
        if (settle) settle();
        Panel* panel = game.pnlMgr.get(name);
        if (panel) {
            EXPECT_TRUE(panel->missingChildren().empty())
                << where << ": " << name << " misses " << panel->missingChildren().front();
            // Without it the popup opens and closes with no animation, logging an error each time.
            if (const PanelRow* row = game.popInfo.find(name); row && row->popupType() != 0) {
                EXPECT_NE(panel->child(row->animNodeName()), nullptr)
                    << where << ": popup " << name << " has no animation child " << row->animNodeName();
            }
            const std::vector<std::string> pictures = ScreenDriver::picturesNotFound(panel->node());
            std::cout << "[ pictures ] " << where << " " << name << ":";
            if (pictures.empty()) std::cout << " (all found)";
            for (const std::string& p : pictures) std::cout << " " << p;
            std::cout << "\n";
            // The sample art draws every picture a shipped panel names (tools/artgen/art.json); the test
            // fixtures' own pictures are not shipped.
            const std::vector<std::string>& fixtures = fixturePanelNames();
            if (std::find(fixtures.begin(), fixtures.end(), name) == fixtures.end()) {
                EXPECT_TRUE(pictures.empty()) << where << ": " << name << " names " << pictures.front()
                                              << ", which no generated picture provides";
                // What a player sees of the panel's fit: cut, overhanging, overlapping or off-screen.
                const PanelRow* row = game.popInfo.find(name);
                const eng::Node* popup = measureFill && row && row->popupType() != 0
                                             ? panel->child(row->animNodeName())
                                             : nullptr;
                for (const LayoutFault& fault :
                     checkLayout(panel->node(), name, game.host.director.getVisibleSize(), popup))
                    ADD_FAILURE() << "[ layout ] " << where << " " << name << " " << describe(fault);
            }
        }
        // What a reply brought up over it (a level-up note) goes with it.
        for (const std::string& over : screen.shown())
            if (over != name && std::find(shownBefore.begin(), shownBefore.end(), over) == shownBefore.end())
                screen.close(over);
        screen.close(name);
        screen.wait(0.1);
        // A screen with its own tune brings the earlier one back as it closes; that tune's fade-in is the
        // sound's, not something the screen left behind.
        for (int i = 0; i < 600 && game.gsound.fading(); ++i) screen.frame();
        // A panel that asks the server on open (the city overlay) is measured once the replies are in.
        if (settle) settle();
        for (int i = 0; i < 300 && game.pnlMgr.isShow("networkTips"); ++i) screen.frame();
        EXPECT_FALSE(game.pnlMgr.isShow(name)) << where << ": " << name << " did not close";
        EXPECT_EQ(Footprint::of(game).diff(before), "")
            << where << ": " << name << " left something behind when closed";
        if (Panel* cached = game.pnlMgr.isExist(name)) {
            EXPECT_EQ(cached->ownedCount(), 0u) << where << ": " << name;
        }
        game.pnlMgr.close(name, false, true);
        EXPECT_EQ(game.pnlMgr.isExist(name), nullptr) << where << ": " << name << " was not released";
        EXPECT_EQ(Footprint::of(game).diff(before), "")
            << where << ": " << name << " left something behind when released";
        EXPECT_EQ(errorReports(host), reports) << where << ": " << name << " reported an error:\n"
                                               << host.console.back();
    }
}

// A started Game with the fixture panels, and a driver on its virtual clock.
struct ScreenGame : HostedGame {
    explicit ScreenGame(const std::string& prefix = "screen-") : HostedGame(prefix) {}

    void SetUp() override {
        start([this](Game& g) {
            registerFixturePanels(g.popInfo, g.panels, journal);
            if (wiring) wiring(g);
        });
        screens = std::make_unique<GameScreens>(game(), [this](double dt) {
            host.clock->advance(dt);
            gameHost->frame(dt);
        });
        skipLoginScreen(game(), [this] { screen().frame(); });
        screen().wait(0.1);  // the scene's standard nodes
        // A fresh player would meet the first tutorial line and the campaign's stories on every screen;
        // the screens' own tests go without them unless they ask.
        if (!tutorialOn) {
            game().guideLines.isOpenGuide = false;
            game().guideLines.story = {};
        }
    }
    void TearDown() override { screens.reset(); }

    ScreenDriver& screen() { return screens->driver(); }

    // The shown grid items ("item1".."item9") below a list, in the order of their entry tags.
    std::vector<eng::Node*> gridCells(std::string_view listPath) {
        std::vector<std::pair<int, eng::Node*>> found;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                if (c->getName().rfind("item", 0) == 0 && c->getName().size() == 5) {
                    if (c->isVisible()) found.emplace_back(c->getTag(), c.get());
                } else {
                    walk(*c);
                }
            }
        };
        if (eng::Node* list = screen().find(listPath)) walk(*list);
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<eng::Node*> out;
        for (auto& [tag, node] : found) out.push_back(node);
        return out;
    }

    std::shared_ptr<FixtureJournal> journal = std::make_shared<FixtureJournal>();
    GameHost::Wiring wiring;  // more wiring a test adds before SetUp
    bool tutorialOn = false;  // the tutorial's steps and the stories run (set before SetUp)
    std::unique_ptr<GameScreens> screens;
};

}  // namespace zq::test
