// The campaign's idle income.
//
// Rules of this server: idle income accrues from blockDrops.bgn_time (set to the server time at the first
// query) at the rates of the player's last cleared node, for at most kIdleCapSeconds; action 4 reports it
// without collecting. A player who has cleared no node earns nothing. Other actions answer empty records.

#include "game/config/StageCfg.h"
#include "tools/standin/Handlers.h"

#include <algorithm>

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kIdleCapSeconds = 12 * 3600;

}  // namespace

Reply onBlockAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (jsonInt(request.value("action", json()), 0) != 4) return {.fields = json::object()};
    json& block = (*player)["block"];
    if (!block.is_object()) block = json::object();
    json& drops = block["block_drops"];
    if (!drops.is_object()) drops = json::object();
    const std::int64_t now = ctx.clock.now();
    if (jsonInt(drops.value("bgn_time", json()), 0) <= 0) {
        drops["bgn_time"] = now;
        ctx.world.markDirty();
    }
    const std::int64_t since =
        std::clamp<std::int64_t>(now - jsonInt(drops["bgn_time"], now), 0, kIdleCapSeconds);
    json details = json::array();
    const std::int64_t node = jsonInt(block.value("clr_node", json()), 0);
    const auto* row = ctx.catalogue && node > 0 ? ctx.catalogue->get_t_kd_cfg_stage_point_by(node) : nullptr;
    if (row)
        for (const zq::Gift& g : zq::idleTimeGifts(*row, since, 19))
            details.push_back({{"cat", g.category}, {"gid", g.id}, {"num", g.count}});
    return {.fields = {{"block", {{"block_drops", {{"bgn_time", drops["bgn_time"]}}}}},
                       {"drops", {{"reason", 0}, {"details", details}}}}};
}

}  // namespace standin
