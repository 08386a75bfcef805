#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
// The scenes of a Game and the shared bars' hooks into the features, wired once per Game.
//
// Sections
//   wireScenes   the scene table: "login", "city" (the city hub's scene) and "empty" (the teardown scene)
//   wireBars     what the bars read and do: unlocks, red points, offers, the corner taps, the buy button

namespace zq {

class Game;

void wireScenes(Game& game);
// What the city's red dots read of this game.
struct CityDotSources;
CityDotSources cityDotSourcesOf(Game& game);
void wireBars(Game& game);
// The campaign page and its friend popup over the game's chat, tutorial, functions and router.
void wireCampaign(Game& game);
// The chat screen and the conversation over the chat manager.
void wireChatScreens(Game& game);

// What the city overlay and the campaign page both show: a hero's name (none without its row), and whether
// the friends button has news (applications, points, loans).
std::function<std::optional<std::string>(int64_t heroId)> heroNameOf(Game& game);
std::function<bool()> friendNewsOf(Game& game);

}  // namespace zq
