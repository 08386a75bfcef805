#pragma once
// The go buttons of tasks and investment goals: the unlock check of the target function, then a bottom
// page, a function as the city runs it, the campaign's attack button, or the row a feature registered for
// the jump (JumpRows.h). What the jumps drive comes in as hooks, so the rules stay free of screens.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/ui/JumpRows.h"

namespace zq {

// Task tables as the jump numbers them: 1 daily, 2 weekly, 3 achievement (no jump fields), 4 novice.
inline constexpr int kJumpTableDaily = 1;
inline constexpr int kJumpTableWeekly = 2;
inline constexpr int kJumpTableAchieve = 3;
inline constexpr int kJumpTableNovice = 4;

// The go button of a daily, weekly or novice task by its row's Jump and JParam2. A task without a row
// only logs.
void execTaskGoToByBigType(const RuleContext& ctx, const TaskJumpEnv& env, int64_t taskId,
                           int table = kJumpTableDaily);

// The go button of an investment goal: a type of the table (the env's, or the rows given) closes the event
// screens, then runs its row; one outside it (331 among them) does nothing at all.
void execInvestGoToByType(const TaskJumpEnv& env, int64_t type);
void execInvestGoToByType(const TaskJumpEnv& env, int64_t type, const std::vector<InvestJumpRow>& rows);

}  // namespace zq
