// The tower and its boards.
//
// Rules of this server: a player's tower record is the world's "tower" object of the player, InfoTower
// {level, has_passed, bullet, next_supply, bullet_max, cycle_supply}; a player who never climbed starts at
// level 0 with 10 of 10 golden bullets. Bullets refill by one every cycle_supply (1800) seconds while below
// bullet_max: next_supply is the server second of the next one, 0 while full. The refill is brought up to
// the server's clock before every action, so every reply carries the record as it stands now; the world
// keeps it as the last fight or purchase left it.
// has_passed tells whether level has reached the top floor of the table.
// Action 0 answers the record. Action 21 answers rank, the top 50 players by level (higher first, then by
// user id) {idx (place), user, tower_level} among the players who have passed a floor, and my_rank: the
// player's place among them, -1 beyond the fiftieth or when not listed; a player who has passed the top
// floor stands before every player below it, so the place is also the order of completion the tower screen
// shows. Action 22 answers monument, the first clearer of every floor {idx (floor), user, team_power},
// highest floor first, from the world's "tower_monument" {floor: {user, team_power}}; the leaderboards'
// generated players (ArenaRankHandlers.cpp), who stand on their floors before anyone plays, are the first
// clearers of the floors they reached.
// Action 51 buys one golden bullet for the client's bullet price (row 52036, in its cost type; 5 when it
// cannot be read, 4 when the diamonds are short): the count rises by one, even past bullet_max (the refill
// then waits until it has fallen below again), is saved, and the tower comes back with what was paid.
// Action 31 gives video, the kept clears of the floor the player is offered (its level + 1), oldest first,
// from every player (ReplayStore.h); action 41 the report of the clear video_idx of that floor, kNotFound
// for an index it does not keep. Replays change nothing.
// Action 11 fights the floor level + 1 with team_heros, checked as FightTeam.h says (one borrowed hero while
// cnt_mercenary_tower is 0): refused with kTowerFinished once level has reached the top floor, with
// kTowerNoBullet while the tower holds no golden bullet, with kNotFound when the floor has no row or enemy
// group. One bullet is taken for every fight (the refill starts a cycle from now when the count falls below
// the maximum); the floor's enemy group fights the team (seeded by the player's fight counter). A win raises
// level by one, gives the floor's Reward, and its RewardFirst (a floor is won once), as drops and as the
// attacker's booty in the report, keeps the report among the floor's clears and, when the floor has no
// first clearer yet, makes the player its first clearer. Reply {is_win, tower, drops, report}. Persisted.
// Other actions answer an empty reply; the leaderboards are ArenaRankHandlers.cpp.

#include <algorithm>

#include "game/config/CfgMgr.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ReplayStore.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/TowerHandlers.h"
#include "tools/standin/TutorialHandlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kBuyBullet = 51;
constexpr std::int64_t kFloorReplays = 31;
constexpr std::int64_t kFloorReplay = 41;
constexpr std::int64_t kTowerFight = 11;
constexpr std::int64_t kRank = 21;
constexpr std::int64_t kMonument = 22;
constexpr std::int64_t kClimberPowerPerLevel = 150;
constexpr std::uint32_t kTowerNoBullet = 4601;
constexpr std::string_view kTowerLoanCount = "cnt_mercenary_tower";

constexpr std::uint32_t kTowerFinished = 4602;
constexpr std::int64_t kBulletMax = 10;
constexpr std::int64_t kCycleSupply = 1800;
constexpr size_t kRankListed = 50;

// The highest Level of the floor table (the server's catalogue builds no client indexes).
std::int64_t topFloor(const HandlerContext& ctx) {
    std::int64_t top = 0;
    if (ctx.catalogue)
        for (const auto& row : ctx.catalogue->t_kd_cfg_tower()) top = std::max(top, row.Level);
    return top;
}

// The stored record with every field, as the player's own tower starts.
json towerOf(const json& player) {
    json tower = player.value("tower", json::object());
    if (!tower.is_object()) tower = json::object();
    const std::pair<const char*, std::int64_t> defaults[] = {{"level", 0},
                                                             {"bullet", kBulletMax},
                                                             {"bullet_max", kBulletMax},
                                                             {"cycle_supply", kCycleSupply},
                                                             {"next_supply", 0}};
    for (const auto& [key, value] : defaults)
        if (!tower.contains(key)) tower[key] = value;
    return tower;
}

// The refills due by now added; next_supply 0 once full.
void refill(json& tower, std::int64_t now) {
    const std::int64_t max = jsonInt(tower["bullet_max"], kBulletMax);
    const std::int64_t cycle = jsonInt(tower["cycle_supply"], kCycleSupply);
    std::int64_t bullet = jsonInt(tower["bullet"], 0);
    std::int64_t next = jsonInt(tower["next_supply"], 0);
    if (bullet >= max || cycle <= 0) {
        next = 0;
    } else if (next <= 0) {
        next = now + cycle;
    } else if (now >= next) {
        const std::int64_t due = 1 + (now - next) / cycle;
        bullet = std::min(max, bullet + due);
        next = bullet >= max ? 0 : next + due * cycle;
    }
    tower["bullet"] = bullet;
    tower["next_supply"] = next;
}

// The record brought up to now. The refill follows from the stored record alone, so it is saved only by
// the actions that change the tower (a fight, a purchase); a refused fight leaves the world as it was.
json currentTower(const HandlerContext& ctx, const json& player) {
    json tower = towerOf(player);
    refill(tower, ctx.clock.now());
    const std::int64_t top = topFloor(ctx);
    tower["has_passed"] = top > 0 && jsonInt(tower["level"], 0) >= top;
    return tower;
}

json towerRanking(HandlerContext& ctx, std::int64_t me, std::int64_t& myRank) {
    struct Entry {
        std::int64_t level, userId;
        const json* player;
    };
    std::vector<Entry> all;
    for (const auto& [id, other] : ctx.world.root()["players"].items()) {
        const std::int64_t level = jsonInt(towerOf(other)["level"], 0);
        if (level > 0) all.push_back({level, jsonInt(json(id), 0), &other});
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.level != b.level ? a.level > b.level : a.userId < b.userId;
    });
    myRank = -1;
    json rows = json::array();
    for (size_t i = 0; i < all.size() && i < kRankListed; ++i) {
        const auto place = static_cast<std::int64_t>(i + 1);
        if (all[i].userId == me) myRank = place;
        json user = gameUserOf(*all[i].player);
        user["user_id"] = all[i].userId;
        rows.push_back({{"idx", place}, {"user", std::move(user)}, {"tower_level", all[i].level}});
    }
    return rows;
}

json monumentOf(const World& world) {
    std::vector<std::pair<std::int64_t, const json*>> floors;
    if (const auto* kept =
            world.root().contains("tower_monument") ? &world.root()["tower_monument"] : nullptr;
        kept && kept->is_object())
        for (const auto& [floor, first] : kept->items()) floors.emplace_back(jsonInt(json(floor), 0), &first);
    std::sort(floors.begin(), floors.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    json rows = json::array();
    for (const auto& [floor, first] : floors)
        rows.push_back({{"idx", floor},
                        {"user", first->value("user", json::object())},
                        {"team_power", jsonInt(first->value("team_power", json()), 0)}});
    return rows;
}

void keepFirstClearer(World& world, std::int64_t floor, const json& user, std::int64_t teamPower) {
    json& kept = world.root()["tower_monument"];
    if (!kept.is_object()) kept = json::object();
    const std::string key = std::to_string(floor);
    if (kept.contains(key)) return;
    kept[key] = {{"user", user}, {"team_power", teamPower}};
    world.markDirty();
}

// The leaderboards' generated players stand on their floors from the start, so each floor one of them
// reached has its first clearer: the first of them, in the order they were made, to stand that high,
// with a team of kClimberPowerPerLevel a player level. Kept like any other first clear.
void keepClimbersFirstClears(HandlerContext& ctx) {
    for (const auto& [user, floor] : towerClimbers(ctx.world, ctx.catalogue, ctx.clock.now()))
        for (std::int64_t f = 1; f <= floor; ++f)
            keepFirstClearer(ctx.world, f, user,
                             kClimberPowerPerLevel * jsonInt(user.value("usr_lvl", json()), 1));
}

Reply towerFight(HandlerContext& ctx, json& player, const json& request) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    json tower = currentTower(ctx, player);
    const std::int64_t top = topFloor(ctx);
    if (top > 0 && jsonInt(tower["level"], 0) >= top) return {.result = kTowerFinished};
    if (jsonInt(tower["bullet"], 0) <= 0) return {.result = kTowerNoBullet};
    const std::int64_t floor = jsonInt(tower["level"], 0) + 1;
    const auto* row = cfg.get_t_kd_cfg_tower_by(89000 + floor);
    auto enemy = row ? npcGroupSide(cfg, row->Npc) : std::nullopt;
    if (!enemy) {
        ctx.log.warn("TowerAction: floor {} has no row or enemy group", floor);
        return {.result = result::kNotFound};
    }
    const FightTeam team =
        checkFightTeam(cfg, player, request.value("team_heros", json()), {}, kTowerLoanCount);
    if (team.refusal != 0) return {.result = team.refusal};
    tower["bullet"] = jsonInt(tower["bullet"], 0) - 1;
    refill(tower, ctx.clock.now());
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
    countLoanUse(player, team, kTowerLoanCount);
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
        json user = gameUserOf(player);
        user["user_id"] = *ctx.session.userId;
        keepClimbersFirstClears(ctx);  // they were there before the player
        keepFirstClearer(ctx.world, floor, user, team.power);
        tower["has_passed"] = top > 0 && floor >= top;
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
    const json tower = currentTower(ctx, *player);
    if (action == 0) return {.fields = {{"tower", tower}}};
    if (action == kTowerFight) {
        Reply reply = towerFight(ctx, *player, request);
        countTask(ctx, reply, task_kind::kTowerFight);
        return reply;
    }
    if (action == kBuyBullet) {
        if (!ctx.catalogue) return {.result = result::kServerError};
        const std::optional<zq::Gift> cost = zq::PriceCfg(*ctx.catalogue).cost(zq::PriceKind::TowerBullet);
        if (!cost) return {.result = result::kNoPurchase};
        const Payment payment = payPrice(*player, cost->category, cost->id, cost->count);
        if (payment.refusal) return {.result = payment.refusal};
        json bought = tower;
        bought["bullet"] = jsonInt(bought["bullet"], 0) + 1;
        refill(bought, ctx.clock.now());
        (*player)["tower"] = bought;
        ctx.world.markDirty();
        json fields = {{"tower", bought}};
        Paid paid;
        paid.add(payment.detail);
        paid.into(*player, fields);
        return {.fields = std::move(fields)};
    }
    if (action == kFloorReplays || action == kFloorReplay) {
        const std::int64_t floor = jsonInt(tower["level"], 0) + 1;
        if (action == kFloorReplays)
            return {.fields = {{"video", listClears(ctx.world, Shelf::Tower, floor)}}};
        const json* report =
            clearReport(ctx.world, Shelf::Tower, floor, jsonInt(request.value("video_idx", json()), 0));
        if (!report) return {.result = result::kNotFound};
        return {.fields = {{"report", *report}}};
    }
    if (action == kRank) {
        std::int64_t myRank = -1;
        json rows = towerRanking(ctx, *ctx.session.userId, myRank);
        return {.fields = {{"tower", tower}, {"rank", std::move(rows)}, {"my_rank", myRank}}};
    }
    if (action == kMonument) {
        keepClimbersFirstClears(ctx);
        return {.fields = {{"tower", tower}, {"monument", monumentOf(ctx.world)}}};
    }
    return {.fields = json::object()};
}

void registerTowerHandlers(HandlerTable& table) {
    table.push_back(
        {.request = "ReqTowerAction", .needsLogin = true, .handler = &withKeyValues<&onTowerAction>});
}

}  // namespace standin
