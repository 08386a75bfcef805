#pragma once
// The feature rules' screen services over a Game, as far as its screens exist: the campaign's panel
// opens are logged until the panel manager opens them, its toasts go through the request client's toast.

#include "game/campaign/AttackButton.h"
#include "game/city/FuncDispatch.h"
#include "game/tasks/TaskJumps.h"

namespace zq {

class Game;

// The Game must outlive the result.
CampaignUi campaignUiOf(Game& game);

// The dispatcher's hooks: panels through the panel manager, routes through the router, shops, the music
// played once, the lock sound, the tutorial highlight of the running scene, centre toasts and the
// leaderboard summary request. Made while the Game is built: each hook reaches the Game when it runs.
FuncDispatchHooks funcDispatchHooksOf(Game& game);

// What the task and investment jumps drive: the function dispatcher, the bottom pages, panels and routes,
// the campaign's attack button, the union shop and the union queries. The Game must outlive the result.
TaskJumpEnv taskJumpEnvOf(Game& game);

}  // namespace zq
