#pragma once
// What one hero level-up costs and whether a hero may rise to a target level, answered without asking the
// server (which checks again). While the training base is locked, a target above 79 needs five heroes at
// the level the level table asks; once it is open, every target needs its five trainers at that level.
//
// A level step without a row cannot be priced: it has no cost, and a check that counts costs refuses it
// with KD_ERROR_DEFAULT, never lets it pass for free.

#include <cstdint>
#include <optional>
#include <utility>

#include "game/config/HeroCfg.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// Targets above this level are gated while the training base is locked.
inline constexpr int64_t kHeroLevelGateFrom = 79;
// How many heroes (or trainers) the gate needs.
inline constexpr int64_t kHeroLevelGateHeroes = 5;
// A level at a tier cap from which the next star tier is the only way on.
inline constexpr int64_t kHeroTopLevel = 240;

// The cost of rising from `level` by one; none (logged) for a level without a row.
std::optional<HeroLevelCost> getHeroLevelUpNeed(const RuleContext& ctx, int64_t level);

struct LevelUpNeed {
    KdError errorCode = KdError::KD_ERROR_DEFAULT;
    bool isHave = false;
    int64_t haveExp = 0, haveGold = 0, haveDust = 0;
    int64_t needExp = 0, needGold = 0, needDust = 0;
};
// One level-up from `level` (default the hero's own) against what is held: KD_ERROR_NONE when everything
// suffices, else the first shortfall of experience, gold, dust. KD_ERROR_DEFAULT with nothing needed when
// the step has no row or the hero is not held.
LevelUpNeed getNeedLevelUp_hero(const RuleContext& ctx, int64_t seqno,
                                std::optional<int64_t> level = std::nullopt);

// -1 while the training base is locked or has no trainer slot, 1 while fewer than five trainers are set,
// else the lowest level among the trainers held (-1 when none is).
int64_t getHeroTrainerMinLevel(const RuleContext& ctx);
// LimitLv of a level's row; none (logged) without one.
std::optional<int64_t> getNeedHeroTrainerMinLevelByLevel(const RuleContext& ctx, int64_t level);
// LimitLv of the row of the hero's own level: the level the gate messages print.
std::optional<int64_t> getNeedHeroTrainerMinLevel(const RuleContext& ctx, int64_t seqno);

// (allowed, code) for the hero rising to `to_level` (default its level + 1); the first failing check
// answers: trainee, tier cap, the gate, then with isConsiderOther the costs of every step summed. A hero
// not held, or a tier or gate row missing, answers (false, KD_ERROR_DEFAULT).
std::pair<bool, KdError> isCanLevelUp_hero(const RuleContext& ctx, int64_t seqno,
                                           bool isConsiderOther = false,
                                           std::optional<int64_t> to_level = std::nullopt);

}  // namespace zq
