#pragma once
// The city hub's services that the shared bars call: the corner taps and the city's red points; and the
// shared small rules of the city module: the diamond price of missing goods and the number guard.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "game/core/Define.h"
#include "game/core/GSound.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

class pnlMgr;
class ScreenBars;

// The item at that slot (1 to 5) of the last built left list: the first top-up item opens
// giftFirstRecharge while max_point is 1 or less and cumulative above (nothing while it is absent or -1:
// the record has not come, or the offer is over), the novice item
// giftNovice, the surprise item giftTrigger; the timed item and an empty slot do nothing.
void clickLeftTopButton(int slot, const ScreenBars& bars, pnlMgr& panels, dataMgr& store);
// The item at that slot of the last built right list, with the tune "33011" once: the activities item
// opens activityBegin, the mall item the first mall page whose red dot shows (else mallGold).
void clickRightTopButton(int slot, const ScreenBars& bars, pnlMgr& panels, GSound* sound,
                         const std::function<bool(MallType)>& mallPageRedDot = {});

// Idle drops have run for 10 hours or more: bgn_time of blockDrops above 0 and the server time at least
// 10 x 3600 s past it.
bool isShowRedPoint_city_blockHangup(const RuleContext& ctx);
inline constexpr double kIdleRedPointSeconds = 10 * 3600;

// A card flip about the vertical axis: the front turns away (-90 degrees over `time`) and is hidden, then
// the back, set edge-on at -270 degrees, turns face-on over the next `time` and the callback runs. The
// front stays hidden at -90 degrees; flipping it again starts by setting its rotation back to 0.
void playTurnAnimation(eng::Node* front, eng::Node* back, std::function<void()> callback, float time);

}  // namespace zq
