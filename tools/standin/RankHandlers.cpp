// The leaderboards.
//
// Rules of this server: action 1 (the summary of every board) lists the progress boards the player stands
// on, one entry {idx, score} each: the trial tower (idx 5, the tower level) once the player has climbed a
// floor, and the campaign (idx 6, the last cleared stage node) once a node is cleared; no player of this
// world is ranked against others there, so the list is the player's own standing and empty for a player
// with neither. The other actions answer an empty list of the category asked.

#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kBoardTower = 5;
constexpr std::int64_t kBoardCampaign = 6;

}  // namespace

Reply onLeaderBoardAction(HandlerContext& ctx, const json& request) {
    const std::int64_t category = jsonInt(request.value("category", json()), 1);
    if (jsonInt(request.value("action", json()), 0) != 1)
        return {.fields = {{"category", category}, {"list", json::array()}}};
    json list = json::array();
    if (const json* player = ctx.world.findPlayer(*ctx.session.userId)) {
        const json tower = player->value("tower", json::object());
        const std::int64_t level = tower.is_object() ? jsonInt(tower.value("level", json()), 0) : 0;
        if (level > 0) list.push_back({{"idx", kBoardTower}, {"score", level}});
        const json block = player->value("block", json::object());
        const std::int64_t node = block.is_object() ? jsonInt(block.value("clr_node", json()), 0) : 0;
        if (node > 0) list.push_back({{"idx", kBoardCampaign}, {"score", node}});
    }
    return {.fields = {{"category", category}, {"list", list}}};
}

}  // namespace standin
