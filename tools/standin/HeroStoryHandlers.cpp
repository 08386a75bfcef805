// The heroes' one-time story reward ("ReqTakeHeroGainBonus" {hero_gain = a hero code}).
//
// Rules of this server:
//   The code must be among the player's gained codes (hero_gain), one of its tiers must stand above 1 star,
//   and it must not be in hero_gain_bonused yet; else kStoryNotOpen and nothing changes. The reward is
//   kStoryDiamonds diamonds; the code joins hero_gain_bonused. The reply's drops (reason 0) hold one detail:
//   the diamonds, carrying hero_gain_bonused [code] so the client records the code. Persisted.

#include <algorithm>

#include "game/config/CfgMgr.h"

#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kStoryDiamonds = 100;
constexpr std::uint32_t kStoryNotOpen = 15;

bool codeListed(const json& list, std::int64_t code) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [code](const json& c) { return jsonInt(c, 0) == code; });
}

bool hasTierAboveOneStar(const zq::CfgMgr& cfg, std::int64_t code) {
    for (const auto& row : cfg.t_kd_cfg_hero())
        if (row.Code == code && row.Star > 1) return true;
    return false;
}

}  // namespace

Reply onTakeHeroGainBonus(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (!ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t code = fieldInt(request, "hero_gain");
    json& taken = (*player)["hero_gain_bonused"];
    if (!taken.is_array()) taken = json::array();
    if (code == 0 || !codeListed(player->value("hero_gain", json::array()), code) ||
        codeListed(taken, code) || !hasTierAboveOneStar(*ctx.catalogue, code))
        return {.result = kStoryNotOpen};
    taken.push_back(code);
    json detail = changeDiamond(*player, kStoryDiamonds);
    detail["hero_gain_bonused"] = json::array({code});
    ctx.world.markDirty();
    return {.fields = {{"drops", {{"reason", 0}, {"details", json::array({detail})}}}}};
}

void registerHeroStoryHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqTakeHeroGainBonus", .needsLogin = true, .handler = &onTakeHeroGainBonus});
}

}  // namespace standin
