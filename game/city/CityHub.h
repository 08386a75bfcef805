#pragma once
// The city hub's services that the shared bars call: the unlock tip, the corner taps and the city's red
// points.

#include <cstdint>
#include <functional>
#include <string>

#include "game/core/Define.h"
#include "game/core/GSound.h"
#include "game/data/RuleContext.h"

namespace zq {

class pnlMgr;
class ScreenBars;

using ToastFn = std::function<void(const std::string& text, int type)>;

// The centre toast that names the stage node to clear for a locked function, with the refusal sound.
// A function without an unlock row, or one that never opens by progress, has no stage to name: nothing.
void showFuncTypeUnlockTips(const RuleContext& ctx, const ToastFn& toast, GSound* sound, int64_t funcType);

// The item at that slot (1 to 5) of the last built left list: the first top-up item opens
// giftFirstRecharge while max_point is 1 or less and cumulative above (nothing at -1), the novice item
// giftNovice, the surprise item giftTrigger; the timed item and an empty slot do nothing.
void clickLeftTopButton(int slot, const ScreenBars& bars, pnlMgr& panels, dataMgr& store);
// The item at that slot of the last built right list, with the tune "33011" once: the activities item
// opens activityBegin, the mall item the first mall page whose red dot shows (else mallGold).
void clickRightTopButton(int slot, const ScreenBars& bars, pnlMgr& panels, GSound* sound,
                         const std::function<bool(MallType)>& mallPageRedDot = {});

// Idle drops have run for 10 hours or more: bgn_time of blockDrops above 0 and the server time at least
// 10 x 3600 s past it.
bool isShowRedPoint_city_blockHangup(const RuleContext& ctx);
inline constexpr double kHangUpRedPointSeconds = 10 * 3600;

}  // namespace zq
