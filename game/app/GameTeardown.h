#pragma once
// The teardown scene ("empty"), which a logout and a restart pass through: it closes the network layer and
// clears what the store, the chat and union managers, the reset timers and the picture caches hold, then
// restarts the director. It composes several features' state, so the application adds it.

namespace zq {

class Game;

void addTeardownScene(Game& game);

}  // namespace zq
