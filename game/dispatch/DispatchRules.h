#pragma once
// Small rules of the dispatch missions without UI: a mission's client state, the stars of a mission quality,
// mission lookups, the dots of finished missions and of a new day, the task board building's bubble, the
// refresh price, the lending slots and the automatic hero pick.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Gift.h"
#include "game/data/NewHeroMarks.h"
#include "game/data/RuleContext.h"
#include "game/rules/LentHeroes.h"

namespace zq {

struct PushState;

inline constexpr int64_t TaskDispatchTypeUser = 1;
inline constexpr int64_t TaskDispatchTypeTeam = 2;
// The city building whose bubble names the missions' dots (the task board).
inline constexpr int64_t kTaskBoardStreet = 14012;

// 0 not started, 1 running, 2 finished (status 1 and the server time past expired; at expired it still
// runs). 0 without a kind or seqno, for another kind, a missing record or one without status.
int getTaskDispatchRewardState(const RuleContext& ctx, int64_t kind, int64_t seqno);
// Qualities 2, 4, 7, 11, 16 and 22 give 1 to 6 stars; any other gives 1.
int64_t getTaskDispatchStarByQuality(int64_t quality);
// The mission record of taskDispatchUser (kind 1) or taskDispatchTeam (kind 2); nullopt otherwise.
std::optional<Value> getTaskDispatchData(const RuleContext& ctx, int64_t kind, int64_t seqno);

// Some team dispatch mission has status 1 and an expiry before the server time.
bool isShowTaskTeamRed(const RuleContext& ctx);
// The same of the personal missions.
bool isShowTaskUserRed(const RuleContext& ctx);
// While the dispatch function is unlocked and a push state is given: whether the latest new day differs
// from the one the board last marked seen ("ShowTaskNewDay"), cached in the push state's flag.
bool isShowTaskNewDay(const RuleContext& ctx, UserSettings* settings, PushState* push);
// The task board building's bubble (through lan): a new day first, then a mission done; none on any other
// street or when neither holds.
std::optional<std::string> dispatchStreetDot(const RuleContext& ctx, UserSettings* settings, PushState* push,
                                             int64_t streetId);

// The paid refresh of the board: {cost type, 0, the row's first price}; none when the row cannot be read,
// which never makes the refresh free.
std::optional<Gift> getTaskDispatchRefreshCost(const RuleContext& ctx);

// The slots the player may lend heroes into, as the last lending reply stored them.
int64_t getTaskDispatchSlotMax(dataMgr& store);

// Automatic hero pick for dispatch missions: by VIP (9768 at 1 or more) or by the function's unlock.
bool isCanAutoDispatch_vip(dataMgr& store);
bool isCanAutoDispatch_funcType(const RuleContext& ctx);
bool isCanAutoDispatch(const RuleContext& ctx);

}  // namespace zq
