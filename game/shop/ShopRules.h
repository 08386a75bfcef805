#pragma once
// The four currency shops: which are open and in which order the shop screen lists them, each shop's
// store fields, currency and title, and the goods keys of a shop in the order its screen shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

struct ShopInfo {
    ShopType type;
    std::string_view goods;   // the goods entry, keyed by idx
    std::string_view values;  // expired, and key_node and refreshed where `tiered`
    ItemId currency;          // what the coin bar shows
    int64_t unlock;           // the function type; 0 for the union shop, open to union members
    bool tiered;              // the refresh price rises with `refreshed`; the state carries key_node
};
// The shop of a type; nullptr for any other type (ShopTypeInMaze among them).
const ShopInfo* shopInfoOf(ShopType type);
const ShopInfo* shopInfoOf(int64_t type);

// Open: its unlock condition holds and its state is not a closed record (one holding values whose expired
// is 0). A state never filled, or one without expired, counts as open.
bool isValidShop_blackSlop(const RuleContext& ctx);
bool isValidShop_heroSlop(const RuleContext& ctx);
bool isValidShop_unionSlop(const RuleContext& ctx);
bool isValidShop_labyrinth(const RuleContext& ctx);
bool isValidShop(const RuleContext& ctx, ShopType type);
// The open shops in the fixed order black market, hero shop, union shop, maze shop.
std::vector<ShopType> getValidShopList(const RuleContext& ctx);

// The union home's shop dot never shows.
constexpr bool isShowRedPoint_unionShop() {
    return false;
}

// The stored expiry of a shop's goods; none when the state has no expired.
std::optional<double> shopExpiry(const RuleContext& ctx, ShopType type);
// The idx keys of the shop's goods entry, ascending; goods without `bonus` or `price` are left out with a
// log line.
std::vector<int64_t> shopGoodsKeys(const RuleContext& ctx, ShopType type);

// The shop screen's tip above the goods: the countdown to the renewal, and for the black market and union
// shop the stage that unlocks better goods (red) or the top-grade note. Empty for a shop without expired.
struct ShopTipRun {
    std::string text;
    Rgb color;
};
inline constexpr Rgb kShopTipGreen{31, 178, 6};
inline constexpr Rgb kShopTipRed{239, 75, 53};
inline constexpr Rgb kShopTipWhite{255, 255, 255};
std::vector<ShopTipRun> shopTipRuns(const RuleContext& ctx, ShopType type);
// Seconds until the shop's goods renew, at least 0; none without expired.
std::optional<double> shopSecondsLeft(const RuleContext& ctx, ShopType type);

}  // namespace zq
