#pragma once
// Pictures that name what a screen shows where a plain box stood before:
//
// | kind       | picture |
// |------------|---------|
// | `camp`     | a faction's card: its emblem (`glyph`, the faction's symbol) on a disc of its colour |
// | `empty`    | an empty list's picture: an open, empty crate with a few motes of dust over it |
// | `wheel`    | the lucky wheel's disc: eight sectors in two tones of its colour round a hub |
// | `wheelRim` | the wheel's lit rim: a gold ring with lamps, its middle clear |
// | `needle`   | the wheel's pointer: a hub at the top and a needle pointing down from it |
// | `victory`  | a cleared run's emblem: a trophy over a maze's walls, with laurels |
//
// And the pictures the rules name by a design row: country flags drawn from the country's code, and the
// task icons drawn from what the task counts. Each depends only on its entry or its row.

#include <cstdint>
#include <string_view>

#include "tools/artgen/Brush.h"
#include "tools/artgen/Look.h"

namespace artgen {

// Draws an icon kind; false for a kind it does not know.
bool drawIcon(Canvas& c, const Palette& pal, const NamedPicture& p);
bool knownIconKind(std::string_view kind);

// The flag of the country a code names (a simplified flag of its colours and sign, no letters); an
// unknown code gets a plain pennant in the game's colours.
void drawCountryFlag(Canvas& c, const Palette& pal, std::string_view code);
// The icon of a daily or weekly task by its kind (the row's Type, what the task counts).
void drawTaskIcon(Canvas& c, const Palette& pal, int64_t kind);

}  // namespace artgen
