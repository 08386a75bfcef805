#pragma once
// The toolkit's fixture panel "fixtureToolkit", one of the fixture panels (FixturePanels.h): a localised
// layout text and a plain one, a counting button, tappable cells in a scrolling list, a long-press button, a
// card dragged after a move, a row that slides open on a swipe, an edit box over a layout background, an
// animation whose skeleton is missing (the fallback stands in), a loading bar with its tip, a text cut to a
// width, and a button that shields the panel and opens a box above it.
//
// What it saw lands in its labels and in the journal as "fixtureToolkit.<what>" lines.

#include <memory>

#include "game/ui/FixturePanels.h"

namespace zq {

inline constexpr std::string_view kToolkitFixture = "fixtureToolkit";
// The long text lblAuto shows cut to kToolkitAutoWidth.
inline constexpr std::string_view kToolkitAutoText =
    "A long line of plain text that the fixture cuts to fit the width it has on the screen";
inline constexpr float kToolkitAutoWidth = 500;
inline constexpr float kToolkitRowSlide = 119;

void registerToolkitFixture(popInfo& rows, PanelFactory& panels, std::shared_ptr<FixtureJournal> journal);

}  // namespace zq
