#pragma once
// The feature rules' screen services over a Game, as far as its screens exist: the campaign's panel
// opens are logged until the panel manager opens them, its toasts go through the request client's toast.

#include "game/campaign/AttackButton.h"

namespace zq {

class Game;

// The Game must outlive the result.
CampaignUi campaignUiOf(Game& game);

}  // namespace zq
