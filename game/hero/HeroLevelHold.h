#pragma once
// The level-up area of an own hero's detail page, as rules: how far holding the level-up button may run
// ahead on the client, which multiple of 20 the quick level-up offers, and what one level-up attempt does.
// The page keeps a shown level and a shown stock that run ahead of the stored ones during a hold; these
// functions take them as arguments and read everything else from the store and tables.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// The hold never runs past this level while the main tutorial stands on its level-up step.
inline constexpr int64_t kHeroTutorialHoldCap = 5;
// The quick level-up offers multiples of this, at least this far above the shown level.
inline constexpr int64_t kQuickLevelStep = 20;
// The colour of a held amount beside its level-up cost: red when short of the cost, white when enough.
inline constexpr eng::Color4B kLevelCostShort{255, 0, 0, 255};
inline constexpr eng::Color4B kLevelCostEnough{255, 255, 255, 255};

struct LevelStock {
    int64_t exp = 0, gold = 0, dust = 0;
    bool operator==(const LevelStock&) const = default;
};

// The owned gold, experience and dust.
LevelStock heldLevelStock(const RuleContext& ctx);

struct HoldTargets {
    // The level up to which a hold may run; -1 when the hero may not level.
    int64_t targetMaxLevel = -1;
    // The quick level-up's target, or none.
    std::optional<int64_t> targetLevel;
    bool operator==(const HoldTargets&) const = default;
};

// The hold limit and quick target of the hero shown at `showLevel` with `stock`. `tutorialCap` holds the
// hold at kHeroTutorialHoldCap. The quick target first follows the hold; once the trainers' lowest level
// falls below a level's LimitLv it goes on alone, priced at the cost of leaving the level where the hold
// stopped, and it is lowered to the fourth-highest trainer's level before rounding down to a multiple of
// 20. A level step without a row stops the run before it and leaves no quick target.
HoldTargets getLevelUpHoldTargets(const RuleContext& ctx, int64_t seqno, int64_t showLevel, LevelStock stock,
                                  bool tutorialCap);

// Why an attempt was made: the button was released, or a hold ended for a reason of its own.
enum class LevelUpAttempt : int {
    Released = 1,    // the finger lifted off the button
    OutOfStock = 2,  // a hold without the stock for the next level (also the default)
    ReachedMax = 3,  // a hold reached targetMaxLevel
    DustLevel = 4,   // a hold stands on a level that costs dust
    BeforeDust = 5,  // a hold stops before the first level that costs dust
};

struct LevelUpPlan {
    enum class Action { ConfirmDust, Send, Refuse };
    Action action = Action::Refuse;
    // Send: the target level, none for one level.
    std::optional<int64_t> target;
    // Send: the request carries the tutorial step's progress (the rise to level 5).
    bool withProgress = false;
    // Refuse: the refusal code whose toast shows.
    KdError code = KdError::KD_ERROR_DEFAULT;
    // Refuse for dust: the dust tutorial trigger is due (leaving the shown level needs more than is shown).
    bool dustTrigger = false;
    bool operator==(const LevelUpPlan&) const = default;
};

// What one attempt does for the hero shown at `showLevel` with `showDust`: confirm a dust level in the
// popup, send the level-up, or refuse with a code.
LevelUpPlan planLevelUpAttempt(const RuleContext& ctx, int64_t seqno, LevelUpAttempt mode, int64_t showLevel,
                               int64_t showDust);

// The toast of a refused level-up; none for the cap codes.
std::optional<std::string> levelUpRefusal(const RuleContext& rules, KdError code, int64_t seqno);

}  // namespace zq
