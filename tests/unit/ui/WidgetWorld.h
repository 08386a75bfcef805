#pragma once
// The list widgets on a running scene: a director on a manual clock, layouts over the shipped resources,
// the click sound on a recording audio engine, the widgets' log lines, and a finger that presses, moves
// and lifts through the engine's touch dispatcher with frames between its moves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/ui/UiFactories.h"
#include "game/core/GSound.h"
#include "game/ui/FixturePanels.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq::test {

struct WidgetWorld {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
    eng::Director director{clock};
    eng::ScenePtr scene = eng::Scene::create();
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    eng::LayoutReader layouts{files};
    eng::RecordingAudioEngine audio;
    GSound sound{audio, director.getScheduler()};
    std::vector<std::string> logLines;

    WidgetWorld() {
        files.setSearchPaths({ZQ_RES_DIR, std::string(kFixtureSearchPath)});
        eng::registerUiWidgets(layouts.factories(), ui);
        director.runWithScene(scene);
        step(0);
    }

    WidgetEnv env() {
        return WidgetEnv{
            .layouts = &layouts,
            .log = LogHook{[this](LogHook::Level, std::string_view l) { logLines.emplace_back(l); }},
            .sound = &sound,
            .director = &director};
    }

    void step(double dt) {
        clock->advance(dt);
        director.step(dt);
    }
    static constexpr double kFrame = 1.0 / 60;
    // Frames of 1/60 s until `seconds` have passed.
    void wait(double seconds) {
        for (double left = seconds; left > 1e-9; left -= kFrame) step(std::min(left, kFrame));
    }
    double now() const { return director.getTotalTime(); }

    // One finger, a frame after each move.
    struct Finger {
        WidgetWorld& w;
        eng::Vec2 at;
        int id = 0;
        void press(eng::Vec2 p) {
            at = p;
            w.director.getEventDispatcher().injectTouchBegan(id, at);
        }
        void moveBy(eng::Vec2 d, int moves = 1) {
            for (int i = 0; i < moves; ++i) {
                at = at + d / static_cast<float>(moves);
                w.director.getEventDispatcher().injectTouchMoved(id, at);
                w.step(kFrame);
            }
        }
        void lift() { w.director.getEventDispatcher().injectTouchEnded(id, at); }
    };
    Finger finger() { return Finger{*this, {}, 0}; }

    size_t logCount(std::string_view part) const {
        size_t n = 0;
        for (const std::string& l : logLines) n += l.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace zq::test
