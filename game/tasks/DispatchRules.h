#pragma once
// Small rules the dispatch board, the city hub and the labyrinth share: a dispatch mission's client state,
// the stars of a mission quality, mission lookups, the finished-team-mission dot and the labyrinth's
// once-a-day dot.

#include <cstdint>
#include <optional>

#include "game/data/NewHeroMarks.h"
#include "game/data/RuleContext.h"
#include "game/rules/TaskDispatchCost.h"
#include "game/tasks/DispatchAid.h"

namespace zq {

inline constexpr int64_t TaskDispatchTypeUser = 1;
inline constexpr int64_t TaskDispatchTypeTeam = 2;

// 0 not started, 1 running, 2 finished (status 1 and the server time past expired; at expired it still
// runs). 0 without a kind or seqno, for another kind, a missing record or one without status.
int getTaskDispatchRewardState(const RuleContext& ctx, int64_t kind, int64_t seqno);
// Qualities 2, 4, 7, 11, 16 and 22 give 1 to 6 stars; any other gives 1.
int64_t getTaskDispatchStarByQuality(int64_t quality);
// The mission record of taskDispatchUser (kind 1) or taskDispatchTeam (kind 2); nullopt otherwise.
std::optional<Value> getTaskDispatchData(const RuleContext& ctx, int64_t kind, int64_t seqno);

// Some team dispatch mission has status 1 and an expiry before the server time.
bool isShowTaskTeamRed(const RuleContext& ctx);

// While its flag is unset or true and the last new-day push carries additional.labyrinth_bgn: whether the
// per-user setting "ShowPillageRed", read as a whole decimal number (other text: never seen), differs from
// that day end (through the flag); else false.
bool isShowLabyrinthRed(const RuleContext& ctx, UserSettings& settings, std::optional<bool>& isShowLabyrinth);

}  // namespace zq
