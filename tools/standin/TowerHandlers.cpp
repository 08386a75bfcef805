// The tower and its boards.
//
// Rules of this server: a player's tower record is the world's "tower" object of the player ({level 0}
// before the first climb). Action 21 gives my_rank: the player's place among the players who have passed
// the top floor, ordered by user id (the world keeps no clear times), and no rank for a player below it.
// Action 51 buys one golden bullet for the client's bullet price (row 52036, in its cost type; 5 when it
// cannot be read, 4 when the diamonds are short): the tower's bullet count rises by one, is saved, and
// the tower comes back with the drops.
// Action 31 gives video, the kept clears of the floor the player is offered (its level + 1), oldest first,
// from every player (ReplayStore.h); action 41 the report of the clear video_idx of that floor, kNotFound
// for an index it does not keep. Replays change nothing.
// The other actions (boards) answer empty lists; the leaderboards are RankHandlers.cpp.

#include "game/config/CfgMgr.h"
#include "game/config/PriceCfg.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ReplayStore.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kBuyBullet = 51;
constexpr std::int64_t kFloorReplays = 31;
constexpr std::int64_t kFloorReplay = 41;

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
    if (action == kBuyBullet) {
        if (!ctx.catalogue) return {.result = result::kServerError};
        const std::optional<zq::Gift> cost = zq::PriceCfg(*ctx.catalogue).cost(zq::PriceKind::TowerBullet);
        if (!cost) return {.result = result::kNoPurchase};
        const Payment paid = payPrice(*player, cost->category, cost->id, cost->count);
        if (paid.refusal) return {.result = paid.refusal};
        json tower = towerOf(*player);
        tower["bullet"] = jsonInt(tower.value("bullet", json()), 0) + 1;
        (*player)["tower"] = tower;
        ctx.world.markDirty();
        json details = json::array();
        if (paid.detail) details.push_back(*paid.detail);
        return {.fields = {{"tower", tower}, {"drops", {{"reason", 0}, {"details", std::move(details)}}}}};
    }
    if (action == kFloorReplays || action == kFloorReplay) {
        const std::int64_t floor = jsonInt(towerOf(*player)["level"], 0) + 1;
        if (action == kFloorReplays)
            return {.fields = {{"video", listClears(ctx.world, Shelf::Tower, floor)}}};
        const json* report =
            clearReport(ctx.world, Shelf::Tower, floor, jsonInt(request.value("video_idx", json()), 0));
        if (!report) return {.result = result::kNotFound};
        return {.fields = {{"report", *report}}};
    }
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
