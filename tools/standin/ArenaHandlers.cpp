// The arena and the championship.
//
// Rules of this server: both run in seasons of one week starting Monday 00:00 UTC; the arena's season
// closes two hours before the week ends (its rewards are counted then), the championship's runs the whole
// week. Queries answer the season and the player's standing; the lists (opponents, log, ranking, past
// champions, fights) are empty until those features keep any.
//
// Arena fights, action 11 {target_uid, team_heros}: a player's arena record is its "arena" {arena_user
// {point (1000 before the first fight), rank, ticket_cur}, free_day}. Refused outside the season with
// kArenaClosed. A fight takes the day's free challenge (free_day, the UTC day it was used) or else one
// ticket of ticket_cur (kArenaNoTicket when neither is left). The opponent: a target_uid below 10 is the
// guard group of that id (NpcGroupCfg, point 1000, nothing kept for it); any other the player of that id
// with its arena defence team (team 1) fighting; kNotFound for none, for the player itself or for a
// player without a defence team. The line-up is checked as FightTeam.h says (no loans). Points: the
// winner takes k = clamp(16 + (loser's point - winner's point) / 50, 4, 32) from the loser, whose point
// does not fall below 0 (a draw or a defender win is the defender's win). Ranks: 1 + the players whose
// point is higher. Reply {arena_user, arena_fight {atk_chg_point, def_chg_point, def_point, atk_point,
// is_attacker, is_win}, atk_rank_b4, target (the other players with a defence team and guard groups 1
// to 9, each {user, point}), report}. Persisted.

#include <algorithm>

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kWeek = 7 * 24 * 3600;
constexpr std::int64_t kArenaCloses = 2 * 3600;
constexpr std::int64_t kArenaFight = 11;
constexpr std::int64_t kStartPoint = 1000;
constexpr std::int64_t kGuardBelow = 10;
constexpr std::int64_t kDefenceTeam = 1;
constexpr std::uint32_t kArenaClosed = 4901;
constexpr std::uint32_t kArenaNoTicket = 4902;

json& arenaUserOf(json& player) {
    json& arena = player["arena"];
    if (!arena.is_object()) arena = json::object();
    json& user = arena["arena_user"];
    if (!user.is_object()) user = json::object();
    if (!user.contains("point")) user["point"] = kStartPoint;
    return user;
}

std::int64_t pointOf(const json& player) {
    const json arena = player.value("arena", json::object());
    const json user = arena.is_object() ? arena.value("arena_user", json::object()) : json::object();
    return user.is_object() ? jsonInt(user.value("point", json()), kStartPoint) : kStartPoint;
}

std::int64_t rankOf(const World& world, std::int64_t point) {
    std::int64_t rank = 1;
    const auto players = world.root().find("players");
    if (players == world.root().end() || !players->is_object()) return rank;
    for (const auto& [id, other] : players->items())
        if (other.is_object() && other.contains("arena") && pointOf(other) > point) ++rank;
    return rank;
}

const json* defenceTeam(const json& player) {
    const auto teams = player.find("teams");
    if (teams == player.end() || !teams->is_array()) return nullptr;
    for (const json& t : *teams)
        if (t.is_object() && jsonInt(t.value("team", json()), 0) == kDefenceTeam && t.contains("team_heros"))
            return &t["team_heros"];
    return nullptr;
}

json targetUser(std::int64_t id, const json& player) {
    const json user = player.value("user", json::object());
    return {{"user_id", id},
            {"name", user.is_object() ? user.value("name", std::string()) : std::string()},
            {"avatar", user.is_object() ? jsonInt(user.value("avatar", json()), 0) : 0},
            {"usr_lvl", user.is_object() ? jsonInt(user.value("usr_lvl", json()), 0) : 0}};
}

json offeredTargets(HandlerContext& ctx, std::int64_t self) {
    json out = json::array();
    for (std::int64_t g = 1; g < kGuardBelow; ++g)
        if (ctx.catalogue && npcGroupSide(*ctx.catalogue, g))
            out.push_back({{"user", {{"user_id", g}}}, {"point", kStartPoint}});
    const json& root = ctx.world.root();
    const auto players = root.find("players");
    if (players == root.end() || !players->is_object()) return out;
    for (const auto& [key, other] : players->items()) {
        const std::int64_t id = jsonInt(json(key), 0);
        if (id != self && other.is_object() && defenceTeam(other))
            out.push_back({{"user", targetUser(id, other)}, {"point", pointOf(other)}});
    }
    return out;
}

// The defender's side from its defence team: its held heroes at their positions; entries it no longer
// holds take no part.
SimSide defenceSide(const zq::CfgMgr& cfg, std::int64_t id, json& other, const json& entries) {
    SimSide side;
    side.user = fightUserOf(id, other);
    for (const json& e : entries) {
        const std::int64_t seqno = e.is_object() ? jsonInt(e.value("seqno", json()), 0) : 0;
        const json* hero = seqno ? findHero(other, seqno) : nullptr;
        if (!hero || !cfg.get_t_kd_cfg_hero_by(jsonInt(hero->value("gid", json()), 0))) continue;
        side.heroes.push_back({.gid = jsonInt(hero->value("gid", json()), 0),
                               .position = jsonInt(e.value("position", json()), 0),
                               .level = jsonInt(hero->value("level", json()), 1),
                               .hp = std::nullopt,
                               .fury = 0});
    }
    return side;
}

Reply fight(HandlerContext& ctx, json& player, const json& request) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    const std::int64_t now = ctx.clock.now();
    const std::int64_t bgn = weekStart(now);
    if (now >= bgn + kWeek - kArenaCloses) return {.result = kArenaClosed};
    const std::int64_t self = *ctx.session.userId;
    const std::int64_t targetId = jsonInt(request.value("target_uid", json()), 0);
    json* other = nullptr;
    std::optional<SimSide> defender;
    if (targetId > 0 && targetId < kGuardBelow) {
        defender = npcGroupSide(cfg, targetId);
    } else if (targetId != self && (other = ctx.world.findPlayer(targetId))) {
        if (const json* entries = defenceTeam(*other))
            defender = defenceSide(cfg, targetId, *other, *entries);
    }
    if (!defender || defender->heroes.empty()) return {.result = result::kNotFound};
    json& arena = player["arena"];
    if (!arena.is_object()) arena = json::object();
    const std::int64_t today = jsonInt(newDayFields(now)["today_zero"], 0);
    const bool free = jsonInt(arena.value("free_day", json()), 0) != today;
    const json userBefore = arena.value("arena_user", json::object());
    const std::int64_t tickets =
        userBefore.is_object() ? jsonInt(userBefore.value("ticket_cur", json()), 0) : 0;
    if (!free && tickets <= 0) return {.result = kArenaNoTicket};
    const FightTeam team = checkFightTeam(cfg, player, request.value("team_heros", json()), {}, std::nullopt);
    if (team.refusal != 0) return {.result = team.refusal};

    const std::int64_t atkPoint = pointOf(player);
    const std::int64_t defPoint = other ? pointOf(*other) : kStartPoint;
    const std::int64_t rankBefore = rankOf(ctx.world, atkPoint);
    SimFight sim;
    sim.attacker.user = fightUserOf(self, player);
    sim.attacker.heroes = team.heroes;
    sim.defender = std::move(*defender);
    sim.field = FightField::Arena;
    sim.para = {targetId};
    sim.seed = nextFightSeed(player);
    json report = simulateFight(cfg, sim);
    const bool isWin = jsonInt(report.value("result", json()), 0) == 1;
    const std::int64_t winner = isWin ? atkPoint : defPoint, loser = isWin ? defPoint : atkPoint;
    const std::int64_t k = std::clamp<std::int64_t>(16 + (loser - winner) / 50, 4, 32);
    const std::int64_t lost = std::min(k, loser);
    const std::int64_t atkChange = isWin ? k : -lost, defChange = isWin ? -lost : k;

    if (free) arena["free_day"] = today;
    json& mine = arenaUserOf(player);
    if (!free) mine["ticket_cur"] = tickets - 1;
    mine["point"] = atkPoint + atkChange;
    if (other) arenaUserOf(*other)["point"] = defPoint + defChange;
    mine["rank"] = rankOf(ctx.world, atkPoint + atkChange);
    if (other) arenaUserOf(*other)["rank"] = rankOf(ctx.world, defPoint + defChange);
    mine["season_bgn"] = bgn;
    mine["season_end"] = bgn + kWeek - kArenaCloses;
    ctx.world.markDirty();
    return {.fields = {{"arena_user", mine},
                       {"arena_fight",
                        {{"atk_chg_point", atkChange},
                         {"def_chg_point", defChange},
                         {"def_point", defPoint + defChange},
                         {"atk_point", atkPoint + atkChange},
                         {"is_attacker", true},
                         {"is_win", isWin}}},
                       {"atk_rank_b4", rankBefore},
                       {"target", offeredTargets(ctx, self)},
                       {"report", std::move(report)}}};
}

}  // namespace

Reply onArenaUserAction(HandlerContext& ctx, const json& request) {
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action == kArenaFight) {
        json* player = ctx.world.findPlayer(*ctx.session.userId);
        if (!player) return {.result = result::kServerError};
        return fight(ctx, *player, request);
    }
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
