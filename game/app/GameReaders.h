#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
// What several features' screens read of a Game, wired once per Game: the city's red-dot sources, a hero's
// name and the friends button's news (the feature services lend them on).

namespace zq {

class Game;

// What the city's red dots read of this game.
struct CityDotSources;
CityDotSources cityDotSourcesOf(Game& game);

// What the city overlay and the campaign page both show: a hero's name (none without its row), and whether
// the friends button has news (applications, points, loans).
std::function<std::optional<std::string>(int64_t heroId)> heroNameOf(Game& game);
std::function<bool()> friendNewsOf(Game& game);

}  // namespace zq
