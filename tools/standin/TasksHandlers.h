#pragma once
// The tasks' answers (daily, weekly, achievements, novice, holiday, investment) and their counters.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerTasksHandlers(HandlerTable& table);
Reply onTaskDailyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskWeeklyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskAchieveAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onTaskNoviceAction(HandlerContext& ctx, const nlohmann::json& request);

void registerTasksHolidayHandlers(HandlerTable& table);
Reply onEvtExchange(HandlerContext& ctx, const nlohmann::json& request);

void registerTasksInvestHandlers(HandlerTable& table);
Reply onEvtInvest(HandlerContext& ctx, const nlohmann::json& request);

// The task book as the login reply carries it: both task periods brought up to now, task_novice_expired
// and the sign-in record; true when the player changed (then marked to be saved).
bool refreshTaskBook(HandlerContext& ctx, nlohmann::json& player);
// Counts amount toward the daily and weekly tasks of a category (TasksHandlers.cpp lists them); the
// "NtfTaskDaily" / "NtfTaskWeekly" updates to push, one per period whose level has such a task.
std::vector<std::pair<std::string, nlohmann::json>> countTaskProgress(HandlerContext& ctx,
                                                                      nlohmann::json& player,
                                                                      std::int64_t category,
                                                                      std::int64_t amount = 1);
// The task kinds of the daily and weekly task tables (their Type) that this server's handlers cause, each
// counted by the handler of the action it names.
namespace task_kind {
inline constexpr std::int64_t kHeroLevelUp = 11;      // "ReqHeroLevelUp"
inline constexpr std::int64_t kArenaFight = 18;       // "ReqArenaUserAction" action 11
inline constexpr std::int64_t kTowerFight = 19;       // "ReqTowerAction", a fight
inline constexpr std::int64_t kSummon = 20;           // "ReqHeroRecruit", a draw: per hero drawn
inline constexpr std::int64_t kEquipStrengthen = 21;  // "ReqEquipUpgrade"
inline constexpr std::int64_t kIdleCollect = 22;      // "ReqBlockAction" action 5
inline constexpr std::int64_t kCampaignFight = 23;    // "ReqBlockAction" action 1, won or lost
inline constexpr std::int64_t kFriendGift = 24;       // "ReqFriendPoint": per friend sent a point
inline constexpr std::int64_t kUnionBossFight = 25;   // "ReqAllyBossFight"
inline constexpr std::int64_t kDispatchStart = 26;    // the dispatch board's request, a mission sent
inline constexpr std::int64_t kBlackMarketBuy = 27;   // "ReqStoreAction" action 1 in the black market
inline constexpr std::int64_t kHeroStarUp = 28;       // "ReqBatchHeroGradate": per hero raised
inline constexpr std::int64_t kDispatchFinish = 29;   // the dispatch board's request, a mission claimed
inline constexpr std::int64_t kUnionShopBuy = 30;     // "ReqStoreAction" action 1 in the union shop
inline constexpr std::int64_t kQuickIdle = 31;        // "ReqBlockAction" action 6
inline constexpr std::int64_t kAll[] = {kHeroLevelUp,     kArenaFight,    kTowerFight,     kSummon,
                                        kEquipStrengthen, kIdleCollect,   kCampaignFight,  kFriendGift,
                                        kUnionBossFight,  kDispatchStart, kBlackMarketBuy, kHeroStarUp,
                                        kDispatchFinish,  kUnionShopBuy,  kQuickIdle};
}  // namespace task_kind
// Counts amount toward the asking player's tasks of a kind when the reply succeeded; the task pushes go
// before the reply. The one way handlers count their tasks.
void countTask(HandlerContext& ctx, Reply& reply, std::int64_t kind, std::int64_t amount = 1);
// At a server day end: the periods that rolled over, as task pushes with reason 0.
std::vector<std::pair<std::string, nlohmann::json>> taskNewDayPushes(World& world,
                                                                     const zq::CfgMgr* catalogue,
                                                                     std::int64_t userId, std::int64_t now);
// The new-day push's additional record while a labyrinth season runs ({labyrinth_bgn}), else null.
nlohmann::json labyrinthSeason(std::int64_t now);
// The "NtfThemeEvents" body for the player now: the holiday's parts while its theme runs, and the summon
// event's drops_recruit (one push, as each replaces every part the client holds).
nlohmann::json themeEventsFields(const World& world, std::int64_t now, const nlohmann::json& player);
// The next second after now at which a holiday window opens or closes; 0 for none.
std::int64_t nextThemeChange(const World& world, std::int64_t now);
// The coupons a holiday source drops for amount (heroes summoned, idle seconds collected, daily chests
// claimed) while the theme and the source's window run: the item detail given, or none.
std::optional<nlohmann::json> holidayCoupons(HandlerContext& ctx, nlohmann::json& player,
                                             const std::string& source, std::int64_t amount);
// The first bonus of the holiday daily-task bonus's entry for a chest position, given while the theme and
// that source run: its drop detail, or none.
std::optional<nlohmann::json> dailyChestBonus(HandlerContext& ctx, nlohmann::json& player,
                                              std::int64_t position);
// "ReqTakeEventBonus" event 1, the 7-day login (TasksHandlers.cpp).
Reply onSevenDayLogin(HandlerContext& ctx, const nlohmann::json& request);
// Makes the investment record at the first login, restarts the daily and weekly goals and counts the day's
// login; true when the player changed.
bool refreshInvestRecord(HandlerContext& ctx, nlohmann::json& player);
// Counts amount toward the current level's goals of an investment goal type; "NtfEvtInvest" when the
// record (the points paid) changed.
std::optional<std::pair<std::string, nlohmann::json>> countInvestProgress(HandlerContext& ctx,
                                                                          nlohmann::json& player,
                                                                          std::int64_t type,
                                                                          std::int64_t amount = 1);

}  // namespace standin
