#pragma once
// The standard cells' hooks into the features (trainees, hero records by team number, the gallery's
// reward, the gift check's icons, the quality names of star tiers) and the device's blood setting, wired
// once per Game.

namespace zq {

class Game;

void wireCells(Game& game);

}  // namespace zq
