// Frame cost of the engine core: one Director step over a scene of 10,000 nodes of which 1,000 run
// actions, with a few timers and skeletons, as a busy screen has.

#include <benchmark/benchmark.h>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"

namespace {

struct BusyScene {
    eng::Director director;
    eng::ScenePtr scene = eng::Scene::create();

    BusyScene(int nodes, int withActions) {
        director.runWithScene(scene);
        const int perParent = 100;
        eng::NodePtr parent;
        int acting = 0;
        for (int i = 0; i < nodes; ++i) {
            if (i % perParent == 0) {
                parent = eng::Node::create();
                scene->addChild(parent);
                ++i;
            }
            auto n = eng::Node::create();
            n->setContentSize({40, 40});
            n->setPosition(static_cast<float>(i % 720), static_cast<float>(i % 1280));
            parent->addChild(n, i % 3);
            if (acting < withActions && i % (nodes / withActions) == 1) {
                ++acting;
                auto there = eng::easeAction(eng::EaseType::SineInOut, eng::MoveBy::create(0.5f, {30, 0}));
                auto back = eng::MoveBy::create(0.5f, {-30, 0});
                n->runAction(eng::RepeatForever::create(eng::Sequence::create(there, back)));
            }
        }
        for (int i = 0; i < 20; ++i) director.getScheduler().scheduleRepeat([](float) {}, 0.1f * (i + 1));
    }
};

void BM_DirectorStep(benchmark::State& state) {
    BusyScene busy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) busy.director.step(1.0 / 60);
    state.counters["actions"] = static_cast<double>(busy.director.getActionManager().size());
}
BENCHMARK(BM_DirectorStep)->Args({10000, 1000})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

// A touch on the same scene: the dispatcher walks the tree for the listeners in draw order.
void BM_TouchOnBusyScene(benchmark::State& state) {
    BusyScene busy(10000, 0);
    int listeners = 0;
    for (auto& group : busy.scene->getChildren())
        for (auto& n : group->getChildren())
            if (++listeners % 50 == 0) {
                auto l = eng::TouchListener::create();
                l->onTouchBegan = [](const eng::Touch&) { return false; };
                n->addEventListener(l);
            }
    for (auto _ : state) {
        busy.director.getEventDispatcher().injectTouchBegan(0, {100, 100});
        busy.director.getEventDispatcher().injectTouchEnded(0, {100, 100});
    }
}
BENCHMARK(BM_TouchOnBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
