#pragma once
// The standard cells' hooks into the features (trainees, hero records by team number, the gallery's
// reward, the gift check's icons, the quality names of star tiers) and the device's blood setting, wired
// once per Game, and the not-enough tips' hooks (the gift check, the dispatcher, the diamond shop, the
// low-hero scan and the capacity price).

namespace zq {

class Game;

void wireCells(Game& game);

}  // namespace zq
