#pragma once
// What the city hub and the reward popups ask of the shops and the lucky wheel: opening a shop from its
// cached goods or a fresh query, and whether a wheel spin can be paid.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

struct GameApis;
class pnlMgr;

// ShopTypeBlack, ShopTypeHero and ShopTypeMaze: panel "shopLayer" {shopType} at once while the cached goods
// are not empty and the server time is before the shop's expired (not 0); nothing while expired is 0 (the
// shop is not open); otherwise "ReqStoreAction" action 0 with the shop's category, and the panel on an OK
// reply. ShopTypeUnion the same for a player in a union, queried while its goods are not yet known; nothing
// without a union. Any other type does nothing.
void openShop(const RuleContext& ctx, GameApis& apis, pnlMgr& panels, ShopType shopType);

// The store fields of a shop (goods, their expiry record) and its query category; nullptr for a type
// openShop does not open.
struct ShopQuery {
    std::string_view goods;
    std::string_view values;
    int64_t category;
};
const ShopQuery* shopQueryOf(ShopType shopType);

struct TurntableRecruitCheck {
    bool allowed = false;
    KdError code = KdError::KD_ERROR_NONE;
    GiftList missing;  // what the spin lacks
};
// The chip method: allowed when at least `count` chips of that wheel are held (ItemId_Chip1 for the normal
// wheel, ItemId_Chip2 for the advanced one). The diamond method: allowed when the published price of one
// spin times count is held; a wheel without a price is refused.
TurntableRecruitCheck isCanTurntableRecruit(const RuleContext& ctx, TurntableType type,
                                            TurntableRecruitMethod method, int64_t count);

// The chip item of a wheel.
constexpr ItemId turntableChip(TurntableType type) {
    return type == TurntableType::TurntableType1 ? ItemId::ItemId_Chip1 : ItemId::ItemId_Chip2;
}

}  // namespace zq
