// The leaderboards and their milestones.
//
// Rules of this server:
// - Six boards by category: 1 Syndicate, 2 Mafia, 3 Brotherhood, 4 Street faction points, 5 the tower (the
//   highest floor: the player's tower record's level, 0 until the tower keeps one), 6 the campaign (the
//   Total of the last cleared stage node).
// - Faction points: a won stage fight gives each faction board 500 points for every hero of that faction
//   in the line-up (Force 1, 2, 4, 8 to boards 1 to 4). Kept as the player's "board_points" [four].
// - The population: twenty generated players (world "leader_boards".population [{user {user_id from
//   20500001, name, avatar, usr_lvl}, points [four], floor, total}]), made once from a fixed seed; they
//   stand on the boards beside every real player and are the first achievers of the steps their scores
//   reach when they are made.
// - Milestones: the t_kd_cfg_monument steps of a board. When a score first reaches a step's Param the
//   server records the achiever and the time (the first five kept, world "leader_boards".first
//   {category: {target: [{user_id, op_time}]}}), raises the board's top_target (the highest target
//   reached) and, for a first achiever, pushes "NtfLeaderBoard" with the board to every player (each its
//   own my_score and claims). Each login pushes the player's six boards.
// - ReqLeaderBoardAction {action, category, target}:
//   1: {list}: one leader per board with a score above 0 [{idx = category, user, score}].
//   2 {category}: {category, list: the first 50 by score (ties: the lower user id) [{idx = rank, user,
//      score}], my_rank (-1 without a score)}.
//   3 {category}: {category, list: the reached steps [{idx = target, user = the first achiever}]}.
//   4 {category, target}: {category, list: the first five [{idx, user, op_time}]} (empty for a step not
//      reached).
//   5 {category, target}: the claim; refused, nothing changed: no such step of the board kBoardNoStep
//      (6501), a step nobody reached kBoardNotReached (6502), a step claimed before kBoardClaimed (6503).
//      Gives the step's Reward; {category, target, bonused [target], drops}. Persisted.
//   Another action, or a category outside 1 to 6, kNotFound.

#include <algorithm>
#include <random>

#include "game/config/CfgMgr.h"
#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kBoards = 6;
constexpr std::int64_t kFactionBoards = 4;
constexpr std::int64_t kBoardTower = 5;
constexpr std::int64_t kBoardStages = 6;
constexpr std::int64_t kPointsPerHero = 500;
constexpr std::size_t kRankingCap = 50;
constexpr std::size_t kFirstKept = 5;
constexpr std::int64_t kFirstPopulationId = 20500001;
constexpr std::int64_t kPopulation = 20;
constexpr std::uint64_t kPopulationSeed = 59;
constexpr std::uint32_t kBoardNoStep = 6501;
constexpr std::uint32_t kBoardNotReached = 6502;
constexpr std::uint32_t kBoardClaimed = 6503;

const char* const kPopulationNames[] = {"Aldo",   "Brisa", "Corvin", "Dara", "Emrys", "Fenna",
                                        "Gideon", "Hale",  "Ilse",   "Jory", "Kaia",  "Lucan",
                                        "Mira",   "Nico",  "Oona",   "Pell"};

const json& playersOf(World& world) {
    json& players = world.root()["players"];
    if (!players.is_object()) players = json::object();
    return players;
}

bool isBoard(std::int64_t category) {
    return category >= 1 && category <= kBoards;
}

std::vector<const zq::conf::t_kd_cfg_monument_row*> stepsOf(const zq::CfgMgr* cfg, std::int64_t category) {
    std::vector<const zq::conf::t_kd_cfg_monument_row*> steps;
    if (!cfg) return steps;
    for (const auto& row : cfg->t_kd_cfg_monument())
        if (row.Type == category) steps.push_back(&row);
    std::sort(steps.begin(), steps.end(), [](const auto* a, const auto* b) { return a->Param < b->Param; });
    return steps;
}

std::int64_t stageTotal(const zq::CfgMgr* cfg, const json& player) {
    const std::int64_t node = clearedNodeOf(player);
    const auto* row = cfg && node > 0 ? cfg->get_t_kd_cfg_stage_point_by(node) : nullptr;
    return row ? row->Total : 0;
}

// A real player's score on a board.
std::int64_t scoreOf(const zq::CfgMgr* cfg, const json& player, std::int64_t category) {
    if (category == kBoardTower) {
        const json tower = player.value("tower", json::object());
        return fieldInt(tower, "level");
    }
    if (category == kBoardStages) return stageTotal(cfg, player);
    const json points = player.value("board_points", json::array());
    const auto at = static_cast<std::size_t>(category - 1);
    return points.is_array() && at < points.size() ? jsonInt(points[at], 0) : 0;
}

json boardUser(const json& player, std::int64_t userId) {
    const UserView user = userOf(player);
    return {{"user_id", userId},
            {"name", user.name()},
            {"avatar", user.avatar(1)},
            {"usr_lvl", user.level(1)},
            {"born_srvr", user.bornServer()}};
}

struct Standing {
    json user;
    std::int64_t score = 0;
};

json& boardsOf(World& world) {
    json& boards = world.root()["leader_boards"];
    if (!boards.is_object()) boards = json::object();
    if (!boards.contains("first") || !boards["first"].is_object()) boards["first"] = json::object();
    if (!boards.contains("top") || !boards["top"].is_object()) boards["top"] = json::object();
    return boards;
}

// The first five of a step (made empty when missing).
json& firstAchievers(json& boards, std::int64_t category, std::int64_t target) {
    json& byTarget = boards["first"][std::to_string(category)];
    if (!byTarget.is_object()) byTarget = json::object();
    json& list = byTarget[std::to_string(target)];
    if (!list.is_array()) list = json::array();
    return list;
}

std::int64_t topOf(const json& boards, std::int64_t category) {
    return jsonInt(boards["top"].value(std::to_string(category), json()), 0);
}

// Records `userId` on every step its score reaches; the boards whose steps got a first achiever.
std::set<std::int64_t> reach(World& world, const zq::CfgMgr* cfg, std::int64_t userId, std::int64_t category,
                             std::int64_t score, std::int64_t now) {
    std::set<std::int64_t> raised;
    json& boards = boardsOf(world);
    for (const auto* step : stepsOf(cfg, category)) {
        if (step->Param > score) break;
        json& first = firstAchievers(boards, category, step->Param);
        const bool have = std::any_of(first.begin(), first.end(), [&](const json& e) {
            return jsonInt(e.value("user_id", json()), 0) == userId;
        });
        if (have || first.size() >= kFirstKept) continue;
        if (first.empty()) raised.insert(category);
        first.push_back({{"user_id", userId}, {"op_time", now}});
        boards["top"][std::to_string(category)] = std::max(topOf(boards, category), step->Param);
        world.markDirty();
    }
    return raised;
}

// The generated players, made once with their first achievements.
const json& populationOf(World& world, const zq::CfgMgr* cfg, std::int64_t now) {
    json& boards = boardsOf(world);
    if (boards.contains("population") && boards["population"].is_array()) return boards["population"];
    boards["population"] = json::array();
    std::mt19937_64 rng(kPopulationSeed);
    for (std::int64_t i = 0; i < kPopulation; ++i) {
        json points = json::array();
        for (std::int64_t b = 0; b < kFactionBoards; ++b)
            points.push_back(static_cast<std::int64_t>(rng() % 9000));
        const std::string name = std::string(kPopulationNames[i % std::size(kPopulationNames)]) +
                                 (i >= std::ssize(kPopulationNames) ? std::to_string(i) : "");
        boards["population"].push_back({{"user",
                                         {{"user_id", kFirstPopulationId + i},
                                          {"name", name},
                                          {"avatar", 1 + static_cast<std::int64_t>(rng() % 4)},
                                          {"usr_lvl", 5 + static_cast<std::int64_t>(rng() % 40)},
                                          {"born_srvr", 1}}},
                                        {"points", std::move(points)},
                                        {"floor", static_cast<std::int64_t>(rng() % 12)},
                                        {"total", static_cast<std::int64_t>(rng() % 30)}});
    }
    for (const json& p : boards["population"])
        for (std::int64_t c = 1; c <= kBoards; ++c) {
            const std::int64_t score = c == kBoardTower ? jsonInt(p["floor"], 0)
                                       : c == kBoardStages
                                           ? jsonInt(p["total"], 0)
                                           : jsonInt(p["points"][static_cast<std::size_t>(c - 1)], 0);
            reach(world, cfg, jsonInt(p["user"]["user_id"], 0), c, score, now);
        }
    world.markDirty();
    return world.root()["leader_boards"]["population"];
}

std::vector<Standing> standings(World& world, const zq::CfgMgr* cfg, std::int64_t category,
                                std::int64_t now) {
    std::vector<Standing> all;
    for (const json& p : populationOf(world, cfg, now)) {
        const std::int64_t score = category == kBoardTower ? jsonInt(p["floor"], 0)
                                   : category == kBoardStages
                                       ? jsonInt(p["total"], 0)
                                       : jsonInt(p["points"][static_cast<std::size_t>(category - 1)], 0);
        if (score > 0) all.push_back({p["user"], score});
    }
    for (const auto& [id, player] : playersOf(world).items()) {
        const std::int64_t score = scoreOf(cfg, player, category);
        if (score > 0) all.push_back({boardUser(player, std::stoll(id)), score});
    }
    std::sort(all.begin(), all.end(), [](const Standing& a, const Standing& b) {
        if (a.score != b.score) return a.score > b.score;
        return jsonInt(a.user["user_id"], 0) < jsonInt(b.user["user_id"], 0);
    });
    return all;
}

// Any player's user record: a real player's or a generated one's.
json anyUser(World& world, std::int64_t userId) {
    if (const json* player = world.findPlayer(userId)) return boardUser(*player, userId);
    const json& boards = world.root()["leader_boards"];
    for (const json& p : boards.value("population", json::array()))
        if (jsonInt(p["user"]["user_id"], 0) == userId) return p["user"];
    return {{"user_id", userId}};
}

json claimsOf(const json& player, std::int64_t category) {
    const json all = player.value("board_bonused", json::object());
    const json list = all.is_object() ? all.value(std::to_string(category), json::array()) : json::array();
    return list.is_array() ? list : json::array();
}

json boardRecord(World& world, const zq::CfgMgr* cfg, const json& player, std::int64_t category) {
    return {{"category", category},
            {"my_score", scoreOf(cfg, player, category)},
            {"top_target", topOf(boardsOf(world), category)},
            {"bonused", claimsOf(player, category)}};
}

// Every player's own record of the boards that got a first achiever.
std::vector<Reply::Routed> announce(World& world, const zq::CfgMgr* cfg,
                                    const std::set<std::int64_t>& raised) {
    std::vector<Reply::Routed> out;
    if (raised.empty()) return out;
    for (const auto& [id, player] : playersOf(world).items()) {
        json records = json::array();
        for (std::int64_t c : raised) records.push_back(boardRecord(world, cfg, player, c));
        out.push_back({.name = "NtfLeaderBoard",
                       .fields = {{"leader_board", std::move(records)}},
                       .users = {std::stoll(id)}});
    }
    return out;
}

Reply claimStep(HandlerContext& ctx, json& player, std::int64_t category, std::int64_t target) {
    const auto steps = stepsOf(ctx.catalogue, category);
    const auto step =
        std::find_if(steps.begin(), steps.end(), [&](const auto* s) { return s->Param == target; });
    if (step == steps.end()) return {.result = kBoardNoStep};
    if (firstAchievers(boardsOf(ctx.world), category, target).empty()) return {.result = kBoardNotReached};
    json claims = claimsOf(player, category);
    for (const json& t : claims)
        if (jsonInt(t, 0) == target) return {.result = kBoardClaimed};
    claims.push_back(target);
    if (!player.contains("board_bonused") || !player["board_bonused"].is_object())
        player["board_bonused"] = json::object();
    player["board_bonused"][std::to_string(category)] = claims;
    json drops = rewardDrops(player, (*step)->Reward);
    ctx.world.markDirty();
    return {.fields = {{"category", category},
                       {"target", target},
                       {"bonused", json::array({target})},
                       {"drops", std::move(drops)}}};
}

}  // namespace

Reply onLeaderBoardAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t now = ctx.clock.now();
    if (action == 1) {
        json list = json::array();
        for (std::int64_t c = 1; c <= kBoards; ++c) {
            const auto all = standings(ctx.world, ctx.catalogue, c, now);
            if (!all.empty())
                list.push_back({{"idx", c}, {"user", all.front().user}, {"score", all.front().score}});
        }
        return {.fields = {{"list", std::move(list)}}};
    }
    const std::int64_t category = jsonInt(request.value("category", json()), 0);
    if (!isBoard(category)) return {.result = result::kNotFound};
    const std::int64_t target = jsonInt(request.value("target", json()), 0);
    switch (action) {
        case 2: {
            const auto all = standings(ctx.world, ctx.catalogue, category, now);
            json list = json::array();
            std::int64_t mine = -1;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (jsonInt(all[i].user["user_id"], 0) == *ctx.session.userId)
                    mine = static_cast<std::int64_t>(i) + 1;
                if (i < kRankingCap)
                    list.push_back({{"idx", i + 1}, {"user", all[i].user}, {"score", all[i].score}});
            }
            return {.fields = {{"category", category}, {"list", std::move(list)}, {"my_rank", mine}}};
        }
        case 3: {
            populationOf(ctx.world, ctx.catalogue, now);
            json list = json::array();
            json& boards = boardsOf(ctx.world);
            for (const auto* step : stepsOf(ctx.catalogue, category)) {
                const json& first = firstAchievers(boards, category, step->Param);
                if (first.empty()) continue;
                list.push_back(
                    {{"idx", step->Param}, {"user", anyUser(ctx.world, jsonInt(first[0]["user_id"], 0))}});
            }
            return {.fields = {{"category", category}, {"list", std::move(list)}}};
        }
        case 4: {
            populationOf(ctx.world, ctx.catalogue, now);
            json list = json::array();
            std::int64_t idx = 0;
            for (const json& e : firstAchievers(boardsOf(ctx.world), category, target))
                list.push_back({{"idx", ++idx},
                                {"user", anyUser(ctx.world, jsonInt(e["user_id"], 0))},
                                {"op_time", e["op_time"]}});
            return {.fields = {{"category", category}, {"list", std::move(list)}}};
        }
        case 5:
            populationOf(ctx.world, ctx.catalogue, now);
            return claimStep(ctx, *player, category, target);
        default:
            return {.result = result::kNotFound};
    }
}

void boardsAfterStageWin(HandlerContext& ctx, json& player, const json& teamHeros, Reply& reply) {
    populationOf(ctx.world, ctx.catalogue, ctx.clock.now());
    json& points = player["board_points"];
    if (!points.is_array()) points = json::array();
    while (points.size() < static_cast<std::size_t>(kFactionBoards)) points.push_back(0);
    if (teamHeros.is_array() && ctx.catalogue)
        for (const json& entry : teamHeros) {
            const json* hero = findHero(player, jsonInt(entry.value("seqno", json()), 0));
            const auto* row =
                hero ? ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(hero->value("gid", json()), 0)) : nullptr;
            if (!row) continue;
            for (std::int64_t b = 0; b < kFactionBoards; ++b)
                if (row->Force == (std::int64_t{1} << b))
                    points[static_cast<std::size_t>(b)] =
                        jsonInt(points[static_cast<std::size_t>(b)], 0) + kPointsPerHero;
        }
    ctx.world.markDirty();
    for (auto& r : boardsReached(ctx.world, ctx.catalogue, *ctx.session.userId, ctx.clock.now()))
        reply.routed.push_back(std::move(r));
}

std::vector<Reply::Routed> boardsReached(World& world, const zq::CfgMgr* catalogue, std::int64_t userId,
                                         std::int64_t now) {
    const json* player = world.findPlayer(userId);
    if (!player) return {};
    populationOf(world, catalogue, now);
    std::set<std::int64_t> raised;
    for (std::int64_t c = 1; c <= kBoards; ++c)
        raised.merge(reach(world, catalogue, userId, c, scoreOf(catalogue, *player, c), now));
    return announce(world, catalogue, raised);
}

std::vector<std::pair<json, std::int64_t>> towerClimbers(World& world, const zq::CfgMgr* catalogue,
                                                         std::int64_t now) {
    std::vector<std::pair<json, std::int64_t>> out;
    for (const json& p : populationOf(world, catalogue, now))
        out.emplace_back(p["user"], jsonInt(p["floor"], 0));
    return out;
}

std::vector<std::pair<std::string, json>> leaderBoardLoginPushes(HandlerContext& ctx, const json& player) {
    populationOf(ctx.world, ctx.catalogue, ctx.clock.now());
    json records = json::array();
    for (std::int64_t c = 1; c <= kBoards; ++c)
        records.push_back(boardRecord(ctx.world, ctx.catalogue, player, c));
    return {{"NtfLeaderBoard", {{"leader_board", std::move(records)}}}};
}

void registerArenaRankHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqLeaderBoardAction", .needsLogin = true, .handler = &onLeaderBoardAction});
}

}  // namespace standin
