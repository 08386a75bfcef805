// The arena and the championship.
//
// Rules of this server: both run in seasons of one week starting Monday 00:00 UTC; the arena's season
// closes two hours before the week ends (its rewards are counted then), the championship's runs the whole
// week. Queries answer the season and the player's standing; the lists (opponents, log, ranking, past
// champions, fights) are empty until those features keep any.

#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kWeek = 7 * 24 * 3600;
constexpr std::int64_t kArenaCloses = 2 * 3600;

}  // namespace

Reply onArenaUserAction(HandlerContext& ctx, const json& request) {
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action != 0) return {.fields = json::object()};
    const std::int64_t bgn = weekStart(ctx.clock.now());
    return {.fields = {{"arena_user", {{"season_bgn", bgn}, {"season_end", bgn + kWeek - kArenaCloses}}}}};
}

Reply onArenaUserChampionshipAction(HandlerContext& ctx, const json& request) {
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action != 0) return {.fields = {{"action", action}}};
    const std::int64_t bgn = weekStart(ctx.clock.now());
    return {.fields = {{"action", 0}, {"match", {{"season_bgn", bgn}, {"season_end", bgn + kWeek}}}}};
}

}  // namespace standin
