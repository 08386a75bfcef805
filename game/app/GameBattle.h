#pragma once
// The fight playback's wiring: builds the battle manager and fills the soft restart's battle hooks, which
// keep the manager for the Game's life.

namespace zq {

class Game;

void wireBattle(Game& game);

}  // namespace zq
