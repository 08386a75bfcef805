// The business investment event: the player's record, the goals' progress and points, and investing.
//
// Rules of this server:
// - A player's record is "evt_invest_user" {thread 1, level 1, point 0, money 0, expired}, made at the
//   first login with expired = the world's root "invest_event".expired, or 30 days after that login when
//   the world sets none; the login reply carries it.
// - Goals are kept in "evt_invest_task" [{task_id, get_point, use_point}]. The goals of a level are Task1
//   then Task2 of its row (the level capped at the repeating level 6). Counting adds to every goal of the
//   current level of that Type, held at its Param3; each whole Param2 of progress not yet paid (get_point
//   - use_point) pays Score investment points into money and moves use_point on. Goals of Refresh 1 start
//   again each server day (UTC), of Refresh 2 each week (Monday 00:00 UTC). Types counted: 301 the first
//   login of a day, 302 / 303 the points of claimed daily / weekly tasks, and through the task categories:
//   311 quick idle, 312 friend gifts, 313 union boss fights, 314 arena fights, 315 dispatch missions,
//   321 equipment strengthenings, 323 summons, 333 campaign fights, 334 tower fights, 335 idle collections.
//   A count that changes the record pushes "NtfEvtInvest".
// - "ReqEvtInvest" action 0 answers the level's goals; action 1 is refused below 50 points (kPointsShort),
// else
//   takes 50 and adds 50 business value (one investment, one point of value per point spent); at the
//   level's Score it gives the level's Reward, raises the level and sets the value back to 0 (what passed
//   the threshold is not carried). Other actions are refused (kBadAction). Replies carry task, drops and
//   evt_invest_user.
// Every change is saved with the world.

#include <algorithm>

#include "game/config/CfgMgr.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kPointsShort = 5711;
constexpr std::uint32_t kBadAction = 5712;
constexpr std::int64_t kInvestCost = 50;
constexpr std::int64_t kLoopLevel = 6;
constexpr std::int64_t kDefaultDays = 30;
constexpr std::int64_t kTypeLogin = 301;

const zq::conf::t_kd_cfg_invest_row* investLevelRow(const zq::CfgMgr& cfg, const json& record) {
    const std::int64_t thread = jsonInt(record.value("thread", json()), 1);
    const std::int64_t level =
        std::clamp<std::int64_t>(jsonInt(record.value("level", json()), 1), 1, kLoopLevel);
    return cfg.get_t_kd_cfg_invest_by(30000 + thread * 100 + level);
}

std::vector<std::int64_t> goalsOf(const zq::conf::t_kd_cfg_invest_row* row) {
    std::vector<std::int64_t> ids;
    if (!row) return ids;
    ids.insert(ids.end(), row->Task1.begin(), row->Task1.end());
    ids.insert(ids.end(), row->Task2.begin(), row->Task2.end());
    return ids;
}

json& goalEntry(json& player, std::int64_t id) {
    json& list = listField(player, "evt_invest_task");
    for (json& e : list)
        if (e.is_object() && jsonInt(e.value("task_id", json()), -1) == id) return e;
    list.push_back({{"task_id", id}, {"get_point", 0}, {"use_point", 0}});
    return list.back();
}

// Starts the daily and weekly goals again when their period has turned; true when anything changed.
bool refreshGoals(const zq::CfgMgr& cfg, json& player, std::int64_t now) {
    json& stamp = player["evt_invest_reset"];
    if (!stamp.is_object()) stamp = json::object();
    const bool newDay = jsonInt(stamp.value("day", json()), 0) != dayStart(now);
    const bool newWeek = jsonInt(stamp.value("week", json()), 0) != weekStart(now);
    if (!newDay && !newWeek) return false;
    for (json& e : listField(player, "evt_invest_task")) {
        const auto* row = cfg.get_t_kd_cfg_invest_task_by(jsonInt(e.value("task_id", json()), 0));
        if (row && ((row->Refresh == 1 && newDay) || (row->Refresh == 2 && newWeek))) {
            e["get_point"] = 0;
            e["use_point"] = 0;
        }
    }
    stamp = {{"day", dayStart(now)}, {"week", weekStart(now)}};
    return true;
}

json goalList(const zq::CfgMgr& cfg, json& player) {
    json tasks = json::array();
    for (std::int64_t id : goalsOf(investLevelRow(cfg, player["evt_invest_user"])))
        tasks.push_back(goalEntry(player, id));
    return tasks;
}

}  // namespace

bool refreshInvestRecord(HandlerContext& ctx, json& player) {
    bool changed = false;
    const std::int64_t now = ctx.clock.now();
    if (!player.value("evt_invest_user", json()).is_object()) {
        std::int64_t expired =
            jsonInt(ctx.world.root().value("invest_event", json::object()).value("expired", json()), 0);
        if (expired <= 0) expired = now + kDefaultDays * kDaySeconds;
        player["evt_invest_user"] = {
            {"thread", 1}, {"level", 1}, {"point", 0}, {"money", 0}, {"expired", expired}};
        changed = true;
    }
    if (ctx.catalogue) {
        changed = refreshGoals(*ctx.catalogue, player, now) || changed;
        const std::int64_t today = dayStart(now);
        if (jsonInt(player.value("evt_invest_login_day", json()), 0) != today) {
            player["evt_invest_login_day"] = today;
            countInvestProgress(ctx, player, kTypeLogin, 1);
            changed = true;
        }
    }
    if (changed) ctx.world.markDirty();
    return changed;
}

std::optional<std::pair<std::string, json>> countInvestProgress(HandlerContext& ctx, json& player,
                                                                std::int64_t type, std::int64_t amount) {
    json& record = player["evt_invest_user"];
    if (!ctx.catalogue || amount <= 0 || !record.is_object()) return std::nullopt;
    const zq::CfgMgr& cfg = *ctx.catalogue;
    refreshGoals(cfg, player, ctx.clock.now());
    const json before = record;
    bool counted = false;
    for (std::int64_t id : goalsOf(investLevelRow(cfg, record))) {
        const auto* row = cfg.get_t_kd_cfg_invest_task_by(id);
        if (!row || row->Type != type) continue;
        json& e = goalEntry(player, id);
        const std::int64_t have = std::max<std::int64_t>(0, jsonInt(e.value("get_point", json()), 0));
        const std::int64_t now = std::min(row->Param3, have + amount);
        if (now == have) continue;
        e["get_point"] = now;
        counted = true;
        if (row->Param2 <= 0) continue;
        const std::int64_t paid = jsonInt(e.value("use_point", json()), 0);
        const std::int64_t awards = (now - paid) / row->Param2;
        if (awards <= 0) continue;
        e["use_point"] = paid + awards * row->Param2;
        record["money"] = jsonInt(record.value("money", json()), 0) + awards * row->Score;
    }
    if (counted) ctx.world.markDirty();
    if (record == before) return std::nullopt;
    return std::make_pair(std::string("NtfEvtInvest"), json{{"evt_invest_user", record}});
}

Reply onEvtInvest(HandlerContext& ctx, const json& request) {
    json* player = ctx.session.userId ? ctx.world.findPlayer(*ctx.session.userId) : nullptr;
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    refreshInvestRecord(ctx, *player);
    json& record = (*player)["evt_invest_user"];
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    json drops = {{"reason", 0}, {"details", json::array()}};
    if (action == 1) {
        const std::int64_t money = jsonInt(record.value("money", json()), 0);
        if (money < kInvestCost) return {.result = kPointsShort};
        const auto* row = investLevelRow(cfg, record);
        if (!row) return {.result = result::kServerError};
        record["money"] = money - kInvestCost;
        const std::int64_t point = jsonInt(record.value("point", json()), 0) + kInvestCost;
        if (point >= row->Score) {
            drops = rewardDrops(*player, row->Reward);
            record["level"] = jsonInt(record.value("level", json()), 1) + 1;
            record["point"] = 0;
        } else {
            record["point"] = point;
        }
        ctx.world.markDirty();
    } else if (action != 0) {
        return {.result = kBadAction};
    }
    return {.fields = {
                {"task", goalList(cfg, *player)}, {"drops", std::move(drops)}, {"evt_invest_user", record}}};
}

void registerTasksInvestHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqEvtInvest", .needsLogin = true, .handler = &onEvtInvest});
}

}  // namespace standin
