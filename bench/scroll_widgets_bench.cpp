// The carousels, the page list and the styled texts under load.
//
//   CarouselDragFrame/<ids>      one frame of a finger dragging a seven-slot carousel to and fro; counter:
//                                item widgets alive (one per slot whatever the ids)
//   CarouselDragRatio            the 100,000-id carousel's frame against a 10-id one's; fails above 1.5 times
//                                or with more widgets than slots
//   PageListSwipes               a page list of 10,000 items swiped page after page; fails when it ever
//                                holds more than three pages of items
//   MarkupLabelSet               a 5,000-character markup label set and laid out; fails at a mean of 20 ms
//                                or more
//   MarkupTypingFrame            one typing frame of that label; counter: nodes started per frame (what a
//                                frame costs is the nodes it starts)
//   RichTextFormat               1,000 rich-text runs added and formatted; fails at a mean of 5 ms or more

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/ui/Layout.h"
#include "game/ui/widget/PageList.h"
#include "game/ui/widget/RichLabel.h"
#include "game/ui/widget/RichTextEx.h"
#include "game/ui/widget/SelectList.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Stage {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>(1000, 1000, 0);
    eng::Director director{clock};
    eng::ScenePtr scene = eng::Scene::create();
    eng::Vec2 finger{360, 150};
    Stage() {
        director.runWithScene(scene);
        director.step(0);
    }
    void step() {
        clock->advance(1.0 / 60);
        director.step(1.0 / 60);
    }
    zq::WidgetEnv env() { return zq::WidgetEnv{.director = &director}; }
};

eng::NodePtr item(int) {
    auto l = eng::Layout::create();
    l->setContentSize({100, 100});
    l->setAnchorPoint({0.5f, 0.5f});
    return l;
}

// A carousel of `ids` ids held by a finger that drags it to and fro, 13 points a frame.
struct CarouselBench : Stage {
    std::shared_ptr<zq::SelectList> list;
    float travelled = 0;
    float direction = 1;
    explicit CarouselBench(int ids) {
        list = zq::SelectList::create(
            env(),
            {.max = ids, .size = {720, 300}, .rate = 130, .create = item, .set = [](eng::Node& n, int id) {
                 n.setTag(id);
             }});
        scene->addChild(list);
        list->setSelect(std::min(ids, 5));
        director.getEventDispatcher().injectTouchBegan(0, finger);
        finger.x -= 20;  // past the scroll start
        director.getEventDispatcher().injectTouchMoved(0, finger);
    }
    void frame() {
        // Across four items and back, whatever the id count.
        if (travelled + 13 > 520) direction = -1;
        if (travelled - 13 < 0) direction = 1;
        travelled += direction * 13;
        finger.x -= direction * 13;
        director.getEventDispatcher().injectTouchMoved(0, finger);
        step();
    }
};

void CarouselDragFrame(benchmark::State& state) {
    CarouselBench b(static_cast<int>(state.range(0)));
    for (int i = 0; i < 200; ++i) b.frame();
    for (auto _ : state) b.frame();
    state.counters["widgets"] = static_cast<double>(b.list->itemCount());
    if (b.list->itemCount() > 7) state.SkipWithError("more item widgets than slots");
}
BENCHMARK(CarouselDragFrame)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

double carouselMean(int ids, size_t* widgets) {
    CarouselBench b(ids);
    for (int i = 0; i < 300; ++i) b.frame();
    const auto start = Clock::now();
    constexpr int kFrames = 3000;
    for (int i = 0; i < kFrames; ++i) b.frame();
    *widgets = b.list->itemCount();
    return msSince(start) * 1000 / kFrames;
}

void CarouselDragRatio(benchmark::State& state) {
    double few = 1e18, many = 1e18;
    size_t widgets = 0, w10 = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            few = std::min(few, carouselMean(10, &w10));
            many = std::min(many, carouselMean(100000, &widgets));
        }
    }
    state.counters["ids10_us"] = few;
    state.counters["ids100k_us"] = many;
    state.counters["ratio"] = many / few;
    if (many / few > 1.5) state.SkipWithError("the 100,000-id frame is above 1.5 times the 10-id one");
    if (widgets > 7 || w10 > 7) state.SkipWithError("more item widgets than slots");
}
BENCHMARK(CarouselDragRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

void PageListSwipes(benchmark::State& state) {
    Stage s;
    auto list = zq::PageList::create(s.env(), {.size = {600, 400},
                                               .oneSize = {100, 100},
                                               .create = item,
                                               .set = [](eng::Node& n, int id) { n.setTag(id); },
                                               .LR = 10,
                                               .TB = 10});
    s.scene->addChild(list);
    list->refresh(10000, 1);
    size_t most = 0;
    auto& d = s.director.getEventDispatcher();
    for (auto _ : state) {
        // One page to the left: 8 moves of 40 and the settle.
        eng::Vec2 at{500, 200};
        d.injectTouchBegan(0, at);
        for (int i = 0; i < 8; ++i) {
            at.x -= 40;
            d.injectTouchMoved(0, at);
            s.step();
        }
        d.injectTouchEnded(0, at);
        for (int i = 0; i < 8; ++i) s.step();
        most = std::max(most, list->itemsHeld());
        if (list->getCurId() >= list->maxPage) list->setSelect(1);
    }
    state.counters["items_held"] = static_cast<double>(most);
    state.counters["three_pages"] = 3.0 * list->onePageCount;
    if (most > static_cast<size_t>(3 * list->onePageCount)) state.SkipWithError("more than three pages held");
}
BENCHMARK(PageListSwipes)->Unit(benchmark::kMillisecond);

// 5,000 characters shown, 13 in every 30 in tagged runs.
std::string longMarkup() {
    std::string text;
    for (size_t shown = 0; shown < 5000; shown += 30)
        text += "plain words and [fontColor=ffd447 fontSize=24]coloured ones[/fontColor] ";
    return text;
}

void MarkupLabelSet(benchmark::State& state) {
    const std::string text = longMarkup();
    double worst = 0, total = 0;
    size_t nodes = 0, runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto l = zq::RichLabel::create({.dimensions = {600, 0}, .text = text});
        const double ms = msSince(start);
        worst = std::max(worst, ms);
        total += ms;
        ++runs;
        nodes = l->nodes().size();
    }
    const double mean = total / static_cast<double>(std::max<size_t>(1, runs));
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["mean_ms"] = mean;
    state.counters["worst_ms"] = worst;
    if (mean >= 20) state.SkipWithError("setting and laying out took 20 ms or more");
}
BENCHMARK(MarkupLabelSet)->Unit(benchmark::kMillisecond);

void MarkupTypingFrame(benchmark::State& state) {
    Stage s;
    auto l = zq::RichLabel::create({.dimensions = {600, 0}, .text = longMarkup()});
    s.scene->addChild(l);
    l->playFadeInAnim(60);
    size_t most = 0;
    for (auto _ : state) {
        if (!l->isRunningAmim()) {
            state.PauseTiming();
            l->playFadeInAnim(60);
            state.ResumeTiming();
        }
        const size_t before = l->startedCount();
        s.step();
        if (l->startedCount() >= before) most = std::max(most, l->startedCount() - before);
    }
    state.counters["nodes"] = static_cast<double>(l->nodes().size());
    // 60 characters a second at 60 frames a second: a frame starts about one node.
    state.counters["most_started_in_a_frame"] = static_cast<double>(most);
    if (most > 2) state.SkipWithError("a typing frame started more nodes than its time asks for");
}
BENCHMARK(MarkupTypingFrame)->Unit(benchmark::kMicrosecond);

void RichTextFormat(benchmark::State& state) {
    double worst = 0, total = 0;
    size_t formats = 0;
    for (auto _ : state) {
        std::vector<zq::RichRun> runs;
        runs.reserve(1000);
        for (int i = 0; i < 1000; ++i)
            runs.push_back({.str = "run " + std::to_string(i) + " ", .color = eng::Color3B{255, 200, 0}});
        const auto start = Clock::now();
        auto rt = zq::RichTextEx::create(nullptr, zq::RichTextEx::Record{.size = {600, 0}});
        rt->addMany(runs, true);
        const double ms = msSince(start);
        worst = std::max(worst, ms);
        total += ms;
        ++formats;
    }
    const double mean = total / static_cast<double>(std::max<size_t>(1, formats));
    state.counters["mean_ms"] = mean;
    state.counters["worst_ms"] = worst;
    if (mean >= 5) state.SkipWithError("1,000 runs took 5 ms or more to format");
}
BENCHMARK(RichTextFormat)->Unit(benchmark::kMillisecond);

}  // namespace
