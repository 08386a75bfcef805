#pragma once
// The function dispatcher's hooks over a Game, which builds the dispatcher before its features register.

#include "game/city/FuncDispatch.h"

namespace zq {

class Game;

// The dispatcher's hooks: panels through the panel manager, routes through the router, shops, the music
// played once, the lock sound, the tutorial highlight of the running scene, centre toasts and the
// leaderboard summary request. Made while the Game is built: each hook reaches the Game when it runs.
FuncDispatchHooks funcDispatchHooksOf(Game& game);

}  // namespace zq
