// The task book: daily and weekly tasks with their chests, achievement and novice lines, the sign-in
// record, and the labyrinth season the new-day push announces.
//
// Rules of this server:
// - A player's periods are its "task_daily" and "task_weekly" (InfoTaskDaily records): usr_level is the
//   player level (user.usr_lvl) held within the level range the period's task table covers; point, taken
//   (bit Order - 1 per claimed chest); next_refresh the end of the server day (UTC) or week (Monday 00:00
//   UTC); progress one {category, progress} per task category of that level (missing ones are added at 0).
//   The login reply, every count and every claim first rolls a period whose next_refresh has come: point
//   0, taken 0, every category at 0, the next period's end. At each server day end the new-day push is
//   followed by "NtfTaskDaily" (and at the week end "NtfTaskWeekly") with reason 0 and the new record.
// - countTaskProgress adds to the category's entry of both periods (an entry already claimed, negative,
//   is left as it is) and pushes "NtfTaskDaily" / "NtfTaskWeekly" with reason 1 and the changed entries.
//   Categories, as the shipped tables name them: 11 hero level-ups, 18 arena fights, 19 tower fights,
//   20 summons, 21 equipment strengthenings, 22 idle income collected, 23 campaign fights, 24 friend
//   gifts, 25 union boss fights, 26 dispatch missions started, 27 black market purchases, 28 hero
//   star-ups, 29 dispatch missions finished, 30 union shop purchases, 31 quick idle uses. Each is counted
//   by the handler of its action through countTask (Handlers.h task_kind names the actions).
// - "ReqTaskDailyAction" / "ReqTaskWeeklyAction": action 2 claims the task of category param once its
//   progress reaches Param1 (the progress turns negative and the period gains the task's Score); action 1
//   claims the chest at position param (1 up) of the level's chests, by Order, once the points reach its
//   Score and while its bit is clear (the bit is set and its Reward given as drops). The medal pass runs
//   every week here, so a chest also gives its EventReward: gifts of category 10 are medal pass points,
//   the pass record travelling in a drop detail ({medal}). A daily chest also gives, while the holiday's
//   daily-task bonus (drops_task_daily) runs, the first bonus of that event's entry whose idx is the
//   position, and the holiday coupons of that source. Anything else is refused with kRefused and changes
//   nothing. The reply carries the period record and the drops.
// - Achievement lines are the player's "task_achieve" {point, taken, progress: [{thread, cur_step,
//   progress}]}, novice lines its "task_novice" {progress: [...]}; they reach the client at login and in
//   claim replies. "ReqTaskAchieveAction" / "ReqTaskNoviceAction" action 1 claims the current step of line
//   thread once its progress reaches the step's target (Param2 for achievements, Param1 for novice steps):
//   the step's Reward is given, the line moves to its next step with the count kept, and after its last
//   step the progress turns negative (finished). Refused: an achievement line not yet open (the player
//   level below its step 1's Level, or block.cur_node not past its StagePoint), a novice claim outside the
//   novice period or for a line whose Day the period has not reached (day 1 while six days or more are
//   left, day 7 in the last 24 hours), a step below its target or a finished line.
// - "ReqTakeEventBonus" event 1 [d]: the 7-day login. Refused for d outside 1 to 7, a day already claimed
//   (bit d - 1 of the player's bit_flag_evt_7days_login,
//   sent at login) or one not reached (day d needs more than (d - 1) days
//   since born_time; a player without born_time reaches none); else the day's Reward of
//   t_kd_cfg_novice_login (items and diamonds) is given, the bit set, and the reply carries event 1,
//   event_info [mask] and drops.
// - task_novice_expired is born_time + 7 days. "attendance" is {rounds: 0} for a player who never signed
//   in; "ReqAttendance" is not answered.
// - A labyrinth season runs from each Monday 00:00 UTC to Friday 24:00 UTC; while one runs the new-day
//   push carries additional.labyrinth_bgn, the season's start.
// Every change is saved.

#include <algorithm>
#include <set>

#include "game/config/CfgMgr.h"
#include "game/config/TaskCfg.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/MallHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kNoviceSeconds = 7 * kDaySeconds;
constexpr std::int64_t kSeasonDays = 5;
constexpr std::int64_t kClaimChest = 1;
constexpr std::int64_t kClaimTask = 2;
constexpr std::int64_t kClaimStep = 1;
constexpr std::int64_t kTaskUpdate = 1;
constexpr std::int64_t kTaskLogin = 0;
constexpr std::int64_t kMedalPointCategory = 10;
constexpr std::int64_t kSevenDayEvent = 1;

struct TaskPeriod {
    const char* field;  // the player's record, also the login reply's field
    const char* push;
    bool weekly;
};
constexpr TaskPeriod kDaily{"task_daily", "NtfTaskDaily", false};
constexpr TaskPeriod kWeekly{"task_weekly", "NtfTaskWeekly", true};

std::int64_t periodEnd(const TaskPeriod& p, std::int64_t now) {
    return p.weekly ? weekStart(now) + kWeekSeconds : dayStart(now) + kDaySeconds;
}

// A period's tasks and chests of one level: {Type, Param1, Score} and {Order, Score, Reward}.
struct TaskRow {
    std::int64_t type, target, score;
};
struct ChestRow {
    std::int64_t order, score;
    std::vector<zq::Gift> reward, eventReward;
};

template <class Rows>
std::pair<std::int64_t, std::int64_t> levelRange(const Rows& rows) {
    std::optional<std::pair<std::int64_t, std::int64_t>> range;
    for (const auto& r : rows)
        range = range ? std::pair{std::min(range->first, r.MinLev), std::max(range->second, r.MaxLev)}
                      : std::pair{r.MinLev, r.MaxLev};
    return range.value_or(std::pair<std::int64_t, std::int64_t>{0, 0});
}

// The rows of a level by Order, read from the tables themselves (the server builds no client indexes).
template <class Rows, class Row>
std::vector<const Row*> ofLevel(const Rows& rows, std::int64_t level) {
    std::vector<const Row*> out;
    for (const Row& r : rows)
        if (r.MinLev <= level && level <= r.MaxLev) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [](const Row* a, const Row* b) { return a->Order < b->Order; });
    return out;
}

std::vector<TaskRow> tasksOf(const zq::CfgMgr& cfg, const TaskPeriod& p, std::int64_t level) {
    std::vector<TaskRow> out;
    auto add = [&out](const auto* r) { out.push_back({r->Type, r->Param1, r->Score}); };
    if (p.weekly)
        for (const auto* r :
             ofLevel<decltype(cfg.t_kd_cfg_weekly_task()), zq::conf::t_kd_cfg_weekly_task_row>(
                 cfg.t_kd_cfg_weekly_task(), level))
            add(r);
    else
        for (const auto* r : ofLevel<decltype(cfg.t_kd_cfg_daily_task()), zq::conf::t_kd_cfg_daily_task_row>(
                 cfg.t_kd_cfg_daily_task(), level))
            add(r);
    return out;
}

std::vector<ChestRow> chestsOf(const zq::CfgMgr& cfg, const TaskPeriod& p, std::int64_t level) {
    std::vector<ChestRow> out;
    auto add = [&out](const auto* r) { out.push_back({r->Order, r->Score, r->Reward, r->EventReward}); };
    if (p.weekly)
        for (const auto* r :
             ofLevel<decltype(cfg.t_kd_cfg_weekly_reward()), zq::conf::t_kd_cfg_weekly_reward_row>(
                 cfg.t_kd_cfg_weekly_reward(), level))
            add(r);
    else
        for (const auto* r :
             ofLevel<decltype(cfg.t_kd_cfg_daily_reward()), zq::conf::t_kd_cfg_daily_reward_row>(
                 cfg.t_kd_cfg_daily_reward(), level))
            add(r);
    return out;
}

std::int64_t periodLevel(const zq::CfgMgr& cfg, const TaskPeriod& p, const json& player) {
    const std::int64_t level = userOf(player).level(1);
    const auto [lo, hi] =
        p.weekly ? levelRange(cfg.t_kd_cfg_weekly_task()) : levelRange(cfg.t_kd_cfg_daily_task());
    return std::clamp(level, lo, hi);
}

json& progressEntry(json& record, std::int64_t category) {
    json& list = record["progress"];
    if (!list.is_array()) list = json::array();
    for (json& e : list)
        if (e.is_object() && jsonInt(e.value("category", json()), -1) == category) return e;
    list.push_back({{"category", category}, {"progress", 0}});
    return list.back();
}

// Brings the period up to now: a new period when its end has come, the level and every category present.
// True when the record changed.
bool refreshPeriod(const zq::CfgMgr& cfg, const TaskPeriod& p, json& player, std::int64_t now) {
    json& record = player[p.field];
    const json before = record;
    if (!record.is_object()) record = json::object();
    if (jsonInt(record.value("next_refresh", json()), 0) <= now) {
        record["point"] = 0;
        record["taken"] = 0;
        record["progress"] = json::array();
        record["next_refresh"] = periodEnd(p, now);
    }
    const std::int64_t level = periodLevel(cfg, p, player);
    record["usr_level"] = level;
    for (const TaskRow& t : tasksOf(cfg, p, level)) progressEntry(record, t.type);
    return record != before;
}

// The investment goal type a task category also counts toward (TasksInvestHandlers.cpp); 0 for none.
std::int64_t investTypeOf(std::int64_t category) {
    switch (category) {
        case 18:
            return 314;
        case 19:
            return 334;
        case 20:
            return 323;
        case 21:
            return 321;
        case 22:
            return 335;
        case 23:
            return 333;
        case 24:
            return 312;
        case 25:
            return 313;
        case 26:
            return 315;
        case 31:
            return 311;
        default:
            return 0;
    }
}

Reply periodAction(HandlerContext& ctx, const json& request, const TaskPeriod& p) {
    json* player = asker(ctx);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    if (refreshPeriod(cfg, p, *player, ctx.clock.now())) ctx.world.markDirty();
    json& record = (*player)[p.field];
    const std::int64_t level = jsonInt(record["usr_level"], 0);
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t param = jsonInt(request.value("param", json()), 0);
    json drops = {{"reason", 0}, {"details", json::array()}};
    std::vector<std::pair<std::string, json>> pushes;
    if (action == kClaimTask) {
        const auto tasks = tasksOf(cfg, p, level);
        const auto it =
            std::find_if(tasks.begin(), tasks.end(), [param](const TaskRow& t) { return t.type == param; });
        if (it == tasks.end()) return {.result = result::kRefused};
        json& entry = progressEntry(record, param);
        const std::int64_t have = jsonInt(entry["progress"], 0);
        if (have < 0 || have < it->target) return {.result = result::kRefused};
        entry["progress"] = -std::max<std::int64_t>(have, 1);
        record["point"] = jsonInt(record.value("point", json()), 0) + it->score;
        // Task activity counts toward the investment goals of daily (302) and weekly (303) activity.
        if (auto invest = countInvestProgress(ctx, *player, p.weekly ? 303 : 302, it->score))
            pushes.push_back(std::move(*invest));
    } else if (action == kClaimChest) {
        const auto chests = chestsOf(cfg, p, level);
        if (param < 1 || param > static_cast<std::int64_t>(chests.size()))
            return {.result = result::kRefused};
        const ChestRow& chest = chests[static_cast<std::size_t>(param - 1)];
        const std::int64_t taken = jsonInt(record.value("taken", json()), 0);
        if (zq::claimedBit(taken, chest.order) || jsonInt(record.value("point", json()), 0) < chest.score)
            return {.result = result::kRefused};
        record["taken"] = taken | (std::int64_t{1} << (chest.order - 1));
        drops = rewardDrops(*player, chest.reward);
        json& details = drops["details"];
        std::int64_t medalPoints = 0;
        std::vector<zq::Gift> eventGifts;
        for (const zq::Gift& g : chest.eventReward) {
            if (g.category == kMedalPointCategory)
                medalPoints += g.count;
            else
                eventGifts.push_back(g);
        }
        // Held by name: a range over a member of the returned record would outlive the record.
        json eventDrops = rewardDrops(*player, eventGifts);
        for (json& d : eventDrops["details"]) details.push_back(std::move(d));
        if (auto pass = addMedalPoints(ctx, *player, medalPoints)) details.push_back(std::move(*pass));
        if (!p.weekly) {
            if (auto bonus = dailyChestBonus(ctx, *player, param)) details.push_back(std::move(*bonus));
            if (auto coupons = holidayCoupons(ctx, *player, "drops_task_daily", 1))
                details.push_back(std::move(*coupons));
        }
    } else {
        return {.result = result::kRefused};
    }
    ctx.world.markDirty();
    return {.fields = {{"drops", std::move(drops)}, {p.field, record}}, .pushes = std::move(pushes)};
}

// The novice day: 7 - whole days left, at least 1; 0 outside the period.
std::int64_t noviceDay(std::int64_t expired, std::int64_t now) {
    if (now >= expired) return 0;
    return std::max<std::int64_t>(7 - (expired - now) / kDaySeconds, 1);
}

struct LineKind {
    const char* field;  // task_achieve or task_novice
    bool novice;
};

json& lineEntry(json& book, std::int64_t thread) {
    json& list = book["progress"];
    if (!list.is_array()) list = json::array();
    for (json& e : list)
        if (e.is_object() && jsonInt(e.value("thread", json()), -1) == thread) return e;
    list.push_back({{"thread", thread}, {"cur_step", 1}, {"progress", 0}});
    return list.back();
}

Reply lineAction(HandlerContext& ctx, const json& request, const LineKind& kind) {
    json* player = asker(ctx);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    if (jsonInt(request.value("action", json()), 0) != kClaimStep) return {.result = result::kRefused};
    const std::int64_t thread = jsonInt(request.value("thread", json()), 0);
    const std::int64_t now = ctx.clock.now();
    const std::int64_t noviceEnd = jsonInt(player->value("born_time", json()), 0) + kNoviceSeconds;
    if (kind.novice && now >= noviceEnd) return {.result = result::kRefused};
    json& book = (*player)[kind.field];
    if (!book.is_object()) book = json::object();
    json& entry = lineEntry(book, thread);
    const std::int64_t step = zq::taskCurStep(jsonInt(entry.value("cur_step", json()), 0));
    const std::int64_t have = jsonInt(entry.value("progress", json()), 0);
    std::int64_t target = 0;
    std::vector<zq::Gift> reward;
    bool hasNext = false;
    if (kind.novice) {
        const auto* row = cfg.get_t_kd_cfg_novice_task_by(zq::noviceTaskId(thread, step));
        if (!row) return {.result = result::kNotFound};
        if (noviceDay(noviceEnd, now) < row->Day) return {.result = result::kRefused};
        target = row->Param1, reward = row->Reward;
        hasNext = cfg.get_t_kd_cfg_novice_task_by(zq::noviceTaskId(thread, step + 1)) != nullptr;
    } else {
        const auto* row = cfg.get_t_kd_cfg_main_task_by(zq::mainTaskId(thread, step));
        if (!row) return {.result = result::kNotFound};
        const auto* stepOne = cfg.get_t_kd_cfg_main_task_by(zq::mainTaskId(thread, 1));
        const std::int64_t level = userOf(*player).level(1);
        const std::int64_t node = currentNodeOf(*player).value_or(0);
        if (!stepOne || !zq::TaskCfg::achievementLineShown(*stepOne, level, node))
            return {.result = result::kRefused};
        target = row->Param2, reward = row->Reward;
        hasNext = cfg.get_t_kd_cfg_main_task_by(zq::mainTaskId(thread, step + 1)) != nullptr;
    }
    if (have < 0 || have < target) return {.result = result::kRefused};
    json drops = rewardDrops(*player, reward);
    if (hasNext)
        entry["cur_step"] = step + 1;
    else
        entry["progress"] = -std::max<std::int64_t>(have, 1);
    ctx.world.markDirty();
    json changed = book;
    changed["progress"] = json::array({entry});
    return {.fields = {{"drops", std::move(drops)}, {kind.field, std::move(changed)}}};
}

}  // namespace

bool refreshTaskBook(HandlerContext& ctx, json& player) {
    bool changed = false;
    if (ctx.catalogue)
        for (const TaskPeriod* p : {&kDaily, &kWeekly})
            changed = refreshPeriod(*ctx.catalogue, *p, player, ctx.clock.now()) || changed;
    const std::int64_t expired = jsonInt(player.value("born_time", json()), 0) + kNoviceSeconds;
    if (player.value("task_novice_expired", json()) != json(expired)) {
        player["task_novice_expired"] = expired;
        changed = true;
    }
    if (!player.contains("attendance") || !player["attendance"].is_object()) {
        player["attendance"] = {{"rounds", 0}};
        changed = true;
    }
    if (changed) ctx.world.markDirty();
    return changed;
}

void countTask(HandlerContext& ctx, Reply& reply, std::int64_t kind, std::int64_t amount) {
    if (reply.result != result::kOk || !ctx.session.userId) return;
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return;
    for (auto& push : countTaskProgress(ctx, *player, kind, amount)) reply.pushes.push_back(std::move(push));
}

std::vector<std::pair<std::string, json>> countTaskProgress(HandlerContext& ctx, json& player,
                                                            std::int64_t category, std::int64_t amount) {
    std::vector<std::pair<std::string, json>> pushes;
    if (!ctx.catalogue || amount <= 0) return pushes;
    for (const TaskPeriod* p : {&kDaily, &kWeekly}) {
        refreshPeriod(*ctx.catalogue, *p, player, ctx.clock.now());
        json& record = player[p->field];
        const auto tasks = tasksOf(*ctx.catalogue, *p, jsonInt(record["usr_level"], 0));
        if (std::none_of(tasks.begin(), tasks.end(),
                         [category](const TaskRow& t) { return t.type == category; }))
            continue;
        json& entry = progressEntry(record, category);
        const std::int64_t have = jsonInt(entry["progress"], 0);
        if (have < 0) continue;
        entry["progress"] = have + amount;
        json changed = record;
        changed["progress"] = json::array({entry});
        pushes.emplace_back(p->push, json{{"reason", kTaskUpdate}, {p->field, std::move(changed)}});
    }
    if (const std::int64_t type = investTypeOf(category); type != 0)
        if (auto invest = countInvestProgress(ctx, player, type, amount))
            pushes.push_back(std::move(*invest));
    ctx.world.markDirty();
    return pushes;
}

std::vector<std::pair<std::string, json>> taskNewDayPushes(World& world, const zq::CfgMgr* catalogue,
                                                           std::int64_t userId, std::int64_t now) {
    std::vector<std::pair<std::string, json>> pushes;
    json* player = world.findPlayer(userId);
    if (!player || !catalogue) return pushes;
    for (const TaskPeriod* p : {&kDaily, &kWeekly}) {
        const bool due = jsonInt((*player)[p->field].value("next_refresh", json()), 0) <= now;
        if (!refreshPeriod(*catalogue, *p, *player, now)) continue;
        world.markDirty();
        if (due) pushes.emplace_back(p->push, json{{"reason", kTaskLogin}, {p->field, (*player)[p->field]}});
    }
    return pushes;
}

json labyrinthSeason(std::int64_t now) {
    const std::int64_t begin = weekStart(now);
    if (now >= begin + kSeasonDays * kDaySeconds) return json();
    return {{"labyrinth_bgn", begin}};
}

Reply onTaskDailyAction(HandlerContext& ctx, const json& request) {
    return periodAction(ctx, request, kDaily);
}
Reply onTaskWeeklyAction(HandlerContext& ctx, const json& request) {
    return periodAction(ctx, request, kWeekly);
}
Reply onTaskAchieveAction(HandlerContext& ctx, const json& request) {
    return lineAction(ctx, request, LineKind{"task_achieve", false});
}
Reply onTaskNoviceAction(HandlerContext& ctx, const json& request) {
    return lineAction(ctx, request, LineKind{"task_novice", true});
}

Reply onSevenDayLogin(HandlerContext& ctx, const json& request) {
    json* player = asker(ctx);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const json& param = request.value("param", json::array());
    const std::int64_t day = param.is_array() && !param.empty() ? jsonInt(param[0], 0) : 0;
    if (day < 1 || day > 7) return {.result = result::kRefused};
    const std::int64_t mask = jsonInt(player->value("bit_flag_evt_7days_login", json()), 0);
    const std::int64_t born = jsonInt(player->value("born_time", json()), 0);
    if (zq::claimedBit(mask, day) || born <= 0 || ctx.clock.now() - born <= (day - 1) * kDaySeconds)
        return {.result = result::kRefused};
    const auto* row = ctx.catalogue->get_t_kd_cfg_novice_login_by(day);
    json drops = rewardDrops(*player, row ? row->Reward : std::vector<zq::Gift>{});
    const std::int64_t updated = mask | (std::int64_t{1} << (day - 1));
    (*player)["bit_flag_evt_7days_login"] = updated;
    ctx.world.markDirty();
    return {.fields = {{"event", kSevenDayEvent},
                       {"event_info", json::array({updated})},
                       {"drops", std::move(drops)}}};
}

void registerTasksHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqTaskDailyAction", .needsLogin = true, .handler = &onTaskDailyAction});
    table.push_back({.request = "ReqTaskWeeklyAction", .needsLogin = true, .handler = &onTaskWeeklyAction});
    table.push_back({.request = "ReqTaskAchieveAction", .needsLogin = true, .handler = &onTaskAchieveAction});
    table.push_back({.request = "ReqTaskNoviceAction", .needsLogin = true, .handler = &onTaskNoviceAction});
}

}  // namespace standin
