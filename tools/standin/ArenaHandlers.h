#pragma once
// The arena's answers (the ladder, the leaderboards, the championship) and what other features take from it.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerArenaChampionshipHandlers(HandlerTable& table);

void registerArenaHandlers(HandlerTable& table);
Reply onArenaUserAction(HandlerContext& ctx, const nlohmann::json& request);

void registerArenaRankHandlers(HandlerTable& table);

Reply onLeaderBoardAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onArenaUserChampionshipAction(HandlerContext& ctx, const nlohmann::json& request);
// The arena's login pushes: "NtfTipsEvent" reason 3 while an attack on the player waits unseen
// (ArenaHandlers.cpp).
std::vector<std::pair<std::string, nlohmann::json>> arenaLoginPushes(HandlerContext& ctx,
                                                                     nlohmann::json& player);
// The arena tip event's params: {season start, season end, rank (-1 before the first entry), best power}.
nlohmann::json arenaSeasonTip(const HandlerContext& ctx, const nlohmann::json& player);
// The leaderboards (ArenaRankHandlers.cpp). After a won stage fight with the line-up `teamHeros`: the faction
// points it earns and the milestones the player's scores reach, announced through reply.routed.
void boardsAfterStageWin(HandlerContext& ctx, nlohmann::json& player, const nlohmann::json& teamHeros,
                         Reply& reply);
// Records the milestones the player's scores reach now; the "NtfLeaderBoard" pushes to every player of the
// boards that got a first achiever.
std::vector<Reply::Routed> boardsReached(World& world, const zq::CfgMgr* catalogue, std::int64_t userId,
                                         std::int64_t now);
// The leaderboards' generated players as {user, tower floor}, in the order they were made (made once, with
// their first achievements, when missing). They climbed the tower before any real player.
std::vector<std::pair<nlohmann::json, std::int64_t>> towerClimbers(World& world, const zq::CfgMgr* catalogue,
                                                                   std::int64_t now);
// What the login announces of the boards: the player's six board records.
std::vector<std::pair<std::string, nlohmann::json>> leaderBoardLoginPushes(HandlerContext& ctx,
                                                                           const nlohmann::json& player);

}  // namespace standin
