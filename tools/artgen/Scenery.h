#pragma once
// The places of the sample art: the pictures a screen lays under its controls and figures so that it
// reads as somewhere, drawn from the design rows that say where things stand.
//
// Index
// - Districts      the campaign's district maps (the road through the stage nodes, blocks of buildings,
//                  trees and lamps), the foreground under the map's controls, the cars on its road
// - Fights         the ground under a fight, one per district and one per mode
// - City           the street strips of the city map (the boulevard, the cars' cross street, the verges
//                  that fill the tilted view), its kerbside decorations and the buildings' hit areas
// - Summons        the pools' backdrops and the camp pools' featured heroes
// - Story          the opening story's pictures, one a line
// - Boards         the tower's and the labyrinth's boards
//
// Everything is drawn from its arguments and a seed of its name, so a picture comes out the same on every
// run. No picture carries text: every word a player reads is the screen's.

#include <functional>

#include "game/ui/ResPaths.h"
#include "tools/artgen/Brush.h"
#include "tools/artgen/Look.h"

namespace zq {
class CfgMgr;
}

namespace artgen {

using AddPicture = std::function<void(const zq::PicPath&, Size2, std::function<void(Canvas&)>)>;

// Claims every scenery picture through `add`; the planner runs it first, so these names are drawn here
// and nowhere else.
void planScenery(const zq::CfgMgr& cfg, const Palette& pal, const AddPicture& add);

}  // namespace artgen
