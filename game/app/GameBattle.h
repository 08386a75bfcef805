#pragma once
// The fight playback's wiring: builds the battle manager and fills the soft restart's battle hooks, which
// keep the manager for the Game's life; battleManagerOf finds it again through the Game for its own tools
// (tests, benchmarks).

namespace zq {

class BattleManager;
class Game;

void wireBattle(Game& game);
// The playback of a Game wired by wireBattle; null for any other.
BattleManager* battleManagerOf(const Game& game);

}  // namespace zq
