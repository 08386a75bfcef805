#pragma once
// Fixture panels of the pagers, carousels, map view and styled texts, for the screen tests, the screenshot
// runs and the benchmarks; registered with the list widgets' fixtures (WidgetFixturePanels.h).
//
//   fixtureScroll  a five-page pager (arrows btnPrev, btnNext; lblPage), a page list of "items" items
//                  (default 31) with dots (lblPageList), rich-text runs with a tappable one (lblTapped) and
//                  a markup label typing at "typing" characters a second (default 15).
//   fixtureMap     a map view of 2000 x 3000 (largest zoom 10) with animated moves (btnMove, btnHome;
//                  lblMap counts the finished ones), a carousel of "ids" ids (default 100,000) and a ring
//                  of 10 (lblCarousel).
// Each event goes to the journal as "<panel>.<event>" and to the otherHandler key "<panel>_event".

#include <memory>

#include "game/ui/FixturePanels.h"

namespace zq {

void registerScrollFixturePanels(popInfo& rows, PanelFactory& panels,
                                 std::shared_ptr<FixtureJournal> journal);

}  // namespace zq
