#pragma once
// Moves the table of a shown panel (its "myTableView" child) straight to a content offset, the way a long
// fling would leave it: the scroll benchmarks of whole screens share it so each frame does the same work.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/ui/ScrollView2D.h"
#include "game/ui/Panel.h"

namespace bench {

// The span the table scrolls of whole screens move over, which the shortest list each shows covers.
inline constexpr int kTableScrollSpan = 1900;

// `travelled` grows without end; the offset wraps inside `range` points. Nothing for a missing panel.
inline void scrollPanelTable(zq::Panel* panel, float travelled, int range) {
    if (!panel) return;
    eng::Node* list = panel->node().findChildByName("myTableView");
    if (!list) return;
    for (const auto& c : list->getChildren())
        if (auto* view = dynamic_cast<eng::ScrollView2D*>(c.get()))
            view->setContentOffset({0, -static_cast<float>(static_cast<int>(travelled) % range)});
}

// The table view of a shown panel's "myTableView" child; null for a missing panel or table.
inline eng::ScrollView2D* panelTableView(zq::Panel* panel) {
    eng::Node* list = panel ? panel->node().findChildByName("myTableView") : nullptr;
    if (!list) return nullptr;
    for (const auto& c : list->getChildren())
        if (auto* view = dynamic_cast<eng::ScrollView2D*>(c.get())) return view;
    return nullptr;
}

// Each iteration moves `view` 7 points further through its whole scrollable range (wrapping at the end)
// and draws one frame, so a long list is crossed end to end; the container's cell count is kept as the
// "cells" counter (cells built on demand stay few however long the list).
template <class Frame>
void scrollEachFrame(benchmark::State& state, eng::ScrollView2D* view, Frame&& frame) {
    if (!view) {
        state.SkipWithError("no list");
        return;
    }
    const float lowest = view->minContainerOffset().y;
    const float span = std::max(-lowest, 1.f);
    float travelled = 0;
    for (auto _ : state) {
        travelled += 7;
        view->setContentOffset(
            {0, lowest + static_cast<float>(static_cast<int>(travelled) % static_cast<int>(span))});
        frame();
    }
    const eng::Node* container = view->getContainer();
    state.counters["cells"] = container ? static_cast<double>(container->getChildren().size()) : -1;
}

// Each iteration moves the shown panel's table `step` points further, wrapping inside `range`, and draws
// one frame; the table's cell count is kept as the "cells" counter. A missing panel skips with an error.
template <class Frame>
void scrollPanelEachFrame(benchmark::State& state, zq::Panel* panel, int range, float step, Frame&& frame) {
    if (!panel) {
        state.SkipWithError("no panel");
        return;
    }
    float travelled = 0;
    for (auto _ : state) {
        travelled += step;
        scrollPanelTable(panel, travelled, range);
        frame();
    }
    size_t cells = 0;
    if (eng::Node* list = panel->node().findChildByName("myTableView"))
        for (const auto& c : list->getChildren())
            if (auto* view = dynamic_cast<eng::ScrollView2D*>(c.get()))
                cells = view->getContainer() ? view->getContainer()->getChildren().size() : 0;
    state.counters["cells"] = static_cast<double>(cells);
}

}  // namespace bench
