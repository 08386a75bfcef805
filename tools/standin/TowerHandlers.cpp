// The tower and its boards.
//
// Rules of this server: a player's tower record is the world's "tower" object of the player ({level 0}
// before the first climb). Action 21 gives my_rank: the player's place among the players who have passed
// the top floor, ordered by user id (the world keeps no clear times), and no rank for a player below it.
// The other actions (boards, videos) answer empty lists; the leaderboards are RankHandlers.cpp.

#include "game/config/CfgMgr.h"
#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

json towerOf(const json& player) {
    json tower = player.value("tower", json::object());
    if (!tower.is_object()) tower = json::object();
    if (!tower.contains("level")) tower["level"] = 0;
    return tower;
}

}  // namespace

Reply onTowerAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action == 0) return {.fields = {{"tower", towerOf(*player)}}};
    if (action != 21) return {.fields = json::object()};
    const std::int64_t top = ctx.catalogue ? ctx.catalogue->indexes().getTowerMaxFloor() : 0;
    if (top <= 0 || jsonInt(towerOf(*player)["level"], 0) < top) return {.fields = json::object()};
    std::int64_t rank = 0;
    for (const auto& [id, other] : ctx.world.root()["players"].items()) {
        if (jsonInt(towerOf(other)["level"], 0) >= top) ++rank;
        if (jsonInt(json(id), 0) == *ctx.session.userId) break;
    }
    return {.fields = {{"my_rank", rank}}};
}

}  // namespace standin
