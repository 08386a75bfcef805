#pragma once
// The hero growth answers (star-ups, training, decompose, reset, rollback) and the trainers' upkeep.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerGrowthHandlers(HandlerTable& table);
Reply onBatchHeroGradate(HandlerContext& ctx, const nlohmann::json& request);

void registerGrowthRecycleHandlers(HandlerTable& table);
Reply onHeroDecompose(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroReset(HandlerContext& ctx, const nlohmann::json& request);
Reply onHeroRollback(HandlerContext& ctx, const nlohmann::json& request);

void registerGrowthTrainHandlers(HandlerTable& table);
Reply onHeroTrain(HandlerContext& ctx, const nlohmann::json& request);

// Takes the heroes out of every team and every training slot (a trainee slot so freed takes a hero at once).
void releaseHeroes(nlohmann::json& player, const std::vector<std::int64_t>& seqnos);
// Names the trainers again (GrowthHandlers.cpp); true when they or their lowest level changed.
bool refreshTrainers(nlohmann::json& player);
// The NtfHeroTrain push of the player's training record.
std::pair<std::string, nlohmann::json> heroTrainPush(const nlohmann::json& player);
// After heroes came, went or changed level: names the trainers again and, when they changed, adds the
// NtfHeroTrain push to the reply, trains every trainee at their new level (GrowthHandlers.cpp) and adds an
// NtfDrop of the trainees whose level moved, but for `answeredTrainee`, whose level the reply itself gives.
void afterHeroesChanged(HandlerContext& ctx, nlohmann::json& player, Reply& reply,
                        std::int64_t answeredTrainee = 0);

}  // namespace standin
