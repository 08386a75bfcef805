#pragma once
// Opening a shop from its stored goods or a fresh query, and whether a lucky-wheel spin can be paid.

#include <cstdint>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

struct GameApis;
class pnlMgr;

// Panel "shopLayer" {shopType} at once while goods are stored and the stored expired lies ahead; nothing
// while expired is 0 (the shop is closed); otherwise (no goods, no expired, or the expiry passed)
// "ReqStoreAction" action 0 with the shop's category, and the panel on an OK reply. The union shop does
// nothing for a player without a union; any other type nothing at all.
void openShop(const RuleContext& ctx, GameApis& apis, pnlMgr& panels, ShopType shopType);

struct TurntableRecruitCheck {
    bool allowed = false;
    KdError code = KdError::KD_ERROR_NONE;
    GiftList costs;  // the diamonds a refused diamond spin needs; empty otherwise
};
// The chip method: allowed when at least `count` chips of that wheel are held (KD_ERROR_COUNTS). The
// diamond method: allowed when the published price of one spin times count is held
// (KD_ERROR_NOT_ENOUGH_DIAMOND, with the whole price as the cost). A wheel without a price, any other
// method and a count below 1 are refused with KD_ERROR_DEFAULT: never a free spin.
TurntableRecruitCheck isCanTurntableRecruit(const RuleContext& ctx, TurntableType type,
                                            TurntableRecruitMethod method, int64_t count = 1);

// The chip item of a wheel.
constexpr ItemId turntableChip(TurntableType type) {
    return type == TurntableType::TurntableType1 ? ItemId::ItemId_Chip1 : ItemId::ItemId_Chip2;
}

}  // namespace zq
