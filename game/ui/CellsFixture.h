#pragma once
// The cells' fixture panel "fixtureCells", one of the fixture panels (FixturePanels.h): a grid of each
// standard cell kind over the player's own data. Rows from the top:
//   heads     headBag01 cells over the first held heroes; the first one's head picture is tappable
//             (isTouchEnabled on every fill), the others carry the same handler but are filled without it
//   list      headBag02 cells over the same heroes; a tap toggles the selection alone, btnRefill fills
//             the whole grid again (selections off)
//   items     bagItem cells over the held items with their counts, refilled when the items change
//   equipment bagItem cells over the held pieces (category 8 by number), a diamond gift and an empty slot
//   cards     card cells of the first heroes, a skill cell, a halo bar
// Taps land in lblTapped and in the journal as "fixtureCells.tap:<seqno>" and "fixtureCells.select:<i>".

#include <memory>

#include "game/ui/FixturePanels.h"

namespace zq {

inline constexpr std::string_view kCellsFixture = "fixtureCells";
inline constexpr int kCellsFixtureColumns = 6;

void registerCellsFixture(popInfo& rows, PanelFactory& panels, std::shared_ptr<FixtureJournal> journal);

}  // namespace zq
