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
// Action 11 fights the floor level + 1 with team_heros, checked as FightTeam.h says (one borrowed hero while
// cnt_mercenary_tower is 0): refused with kTowerNoBullet while the tower holds no golden bullet, with
// kNotFound when the floor has no row or enemy group. One bullet is taken for every fight; the floor's enemy
// group fights the team (seeded by the player's fight counter). A win raises level by one, gives the
// floor's Reward, and its RewardFirst (a floor is won once), as drops and as the attacker's booty in the
// report, and keeps the report among the floor's clears. Reply {is_win, tower, drops, report}. Persisted.
// The other actions (boards) answer empty lists; the leaderboards are RankHandlers.cpp.

#include "game/config/CfgMgr.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ReplayStore.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kBuyBullet = 51;
constexpr std::int64_t kFloorReplays = 31;
constexpr std::int64_t kFloorReplay = 41;
constexpr std::int64_t kFight = 11;
constexpr std::uint32_t kTowerNoBullet = 4601;
constexpr std::string_view kLoanCount = "cnt_mercenary_tower";

json towerOf(const json& player) {
    json tower = player.value("tower", json::object());
    if (!tower.is_object()) tower = json::object();
    if (!tower.contains("level")) tower["level"] = 0;
    return tower;
}

Reply fight(HandlerContext& ctx, json& player, const json& request) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    json tower = towerOf(player);
    if (jsonInt(tower.value("bullet", json()), 0) <= 0) return {.result = kTowerNoBullet};
    const std::int64_t floor = jsonInt(tower["level"], 0) + 1;
    const auto* row = cfg.get_t_kd_cfg_tower_by(89000 + floor);
    auto enemy = row ? npcGroupSide(cfg, row->Npc) : std::nullopt;
    if (!enemy) {
        ctx.log.warn("TowerAction: floor {} has no row or enemy group", floor);
        return {.result = result::kNotFound};
    }
    const FightTeam team = checkFightTeam(cfg, player, request.value("team_heros", json()), {}, kLoanCount);
    if (team.refusal != 0) return {.result = team.refusal};
    tower["bullet"] = jsonInt(tower.value("bullet", json()), 0) - 1;
    json bonuses = json::array();
    for (const auto* list : {&row->Reward, &row->RewardFirst})
        for (const zq::Gift& g : *list)
            if (g.count > 0) bonuses.push_back({{"cat", g.category}, {"gid", g.id}, {"num", g.count}});
    SimFight sim;
    sim.attacker.user = fightUserOf(*ctx.session.userId, player);
    sim.attacker.heroes = team.heroes;
    sim.defender = std::move(*enemy);
    sim.field = FightField::Tower;
    sim.para = {floor};
    sim.seed = nextFightSeed(player);
    countLoanUse(player, team, kLoanCount);
    // The booty shows what a win gives; a loss carries none.
    SimFight won = sim;
    won.bonuses = bonuses;
    json report = simulateFight(cfg, won);
    const bool isWin = jsonInt(report.value("result", json()), 0) == 1;
    if (!isWin) report = simulateFight(cfg, sim);
    json details = json::array();
    if (isWin) {
        tower["level"] = floor;
        details = giveFightBonuses(ctx, player, bonuses, "TowerAction");
        keepClear(ctx.world, Shelf::Tower, floor, player, team.heroes, team.power, report);
    }
    player["tower"] = tower;
    ctx.world.markDirty();
    return {.fields = {{"is_win", isWin},
                       {"tower", tower},
                       {"drops", {{"reason", 0}, {"details", std::move(details)}}},
                       {"report", std::move(report)}}};
}

}  // namespace

Reply onTowerAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action == 0) return {.fields = {{"tower", towerOf(*player)}}};
    if (action == kFight) return fight(ctx, *player, request);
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
