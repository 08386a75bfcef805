#pragma once
// Fixture panels of the list widgets, for the screen tests, the screenshot runs and the benchmarks; they
// join the other fixture panels (FixturePanels.h) and are registered only where those are.
//
//   fixtureLists   a table of "rows" rows (default 30) with its scroll bar, a tab group of three tabs and a
//                  grid of "items" items (default 12). Bounces count in lblBounce, row taps in lblTaps,
//                  the selected tab in lblTab.
//   fixtureGrid    a grid of "items" entries (default 10,000) in the recycled-window load mode.
// Each event of their widgets goes to the journal as "<panel>.<event>" and, when a test sets it, to the
// otherHandler key "<panel>_event" (argument: the event text), which runs inside the event itself.

#include <memory>

#include "game/ui/FixturePanels.h"

namespace zq {

void registerWidgetFixturePanels(popInfo& rows, PanelFactory& panels,
                                 std::shared_ptr<FixtureJournal> journal);

}  // namespace zq
