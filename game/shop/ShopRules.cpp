/*
 * Joins a fixed table of the four currency shops with the state the store holds for them, to tell
 * which shops are open, what they sell and when their goods renew. The rules find a shop's row
 * through shopInfoOf and take the store field names from it, so an unknown type ends in an empty
 * or false answer. The expiry gives the seconds left, and these give the countdown in the tip. The
 * store is read and not changed.
 */
#include "game/shop/ShopRules.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/Formats.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/UnionRules.h"

namespace zq {

namespace {

// Row order is the order getValidShopList returns, and so the tab order of the shop screen. An
// unlock of 0 makes isValidShop test union membership instead of a function type.
constexpr ShopInfo kShops[] = {
    {ShopType::ShopTypeBlack, "shopBlack", "shopBlackOther", ItemId::ItemId_Gold,
     num(FuncType::FuncType_BlackShop), true},
    {ShopType::ShopTypeHero, "shopHero", "shopHeroOther", ItemId::ItemId_ContractCoin,
     num(FuncType::FuncType_HeroShop), false},
    {ShopType::ShopTypeUnion, "shopUnion", "shopUnionOther", ItemId::ItemId_UnionCoin, 0, true},
    {ShopType::ShopTypeMaze, "shopMaze", "shopMazeOther", ItemId::ItemId_MazeCoin,
     num(FuncType::FuncType_MazeShop), false},
};

bool isClosedRecord(const RuleContext& ctx, const ShopInfo& shop) {
    const Value state = ctx.store.get(shop.values);
    if (state.size() == 0) return false;
    const Value* expired = state.find("expired");
    return expired && expired->asNumber(0) == 0;
}

}  // namespace

const ShopInfo* shopInfoOf(ShopType type) {
    for (const ShopInfo& shop : kShops)
        if (shop.type == type) return &shop;
    return nullptr;
}

const ShopInfo* shopInfoOf(int64_t type) {
    for (const ShopInfo& shop : kShops)
        if (num(shop.type) == type) return &shop;
    return nullptr;
}

bool isValidShop(const RuleContext& ctx, ShopType type) {
    const ShopInfo* shop = shopInfoOf(type);
    if (!shop) return false;
    const bool unlocked = shop->unlock == 0 ? isJoinUnion(ctx.store) : isUnlock_FuncType(ctx, shop->unlock);
    return unlocked && !isClosedRecord(ctx, *shop);
}

bool isValidShop_blackSlop(const RuleContext& ctx) {
    return isValidShop(ctx, ShopType::ShopTypeBlack);
}
bool isValidShop_heroSlop(const RuleContext& ctx) {
    return isValidShop(ctx, ShopType::ShopTypeHero);
}
bool isValidShop_unionSlop(const RuleContext& ctx) {
    return isValidShop(ctx, ShopType::ShopTypeUnion);
}
bool isValidShop_labyrinth(const RuleContext& ctx) {
    return isValidShop(ctx, ShopType::ShopTypeMaze);
}

std::vector<ShopType> getValidShopList(const RuleContext& ctx) {
    std::vector<ShopType> open;
    for (const ShopInfo& shop : kShops)
        if (isValidShop(ctx, shop.type)) open.push_back(shop.type);
    return open;
}

std::optional<double> shopExpiry(const RuleContext& ctx, ShopType type) {
    const ShopInfo* shop = shopInfoOf(type);
    const Value* expired = shop ? ctx.store.peek(shop->values, "expired") : nullptr;
    if (!expired || !expired->isNumber()) return std::nullopt;
    return expired->asNumber(0);
}

std::vector<int64_t> shopGoodsKeys(const RuleContext& ctx, ShopType type) {
    std::vector<int64_t> keys;
    const ShopInfo* shop = shopInfoOf(type);
    if (!shop) return keys;
    const Value goods = ctx.store.get(shop->goods);
    const Table* table = goods.table();
    if (!table) return keys;
    for (const auto& [key, good] : *table) {
        // A key that is no integer is passed over silently. A good that lacks a part is skipped on
        // its own, so the rest of the shop still shows.
        if (!key.isInt()) continue;
        if (!good.isTable() || !good.getTable("bonus").isTable() || !good.getTable("price").isTable()) {
            ctx.log.warn(fmt::format("{}: goods {} without bonus or price skipped", shop->goods, key.asInt()));
            continue;
        }
        keys.push_back(key.asInt());
    }
    // The screen pairs goods into rows by their place in this list, so the order must not depend
    // on how the table iterates.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<double> shopSecondsLeft(const RuleContext& ctx, ShopType type) {
    const std::optional<double> expiry = shopExpiry(ctx, type);
    if (!expiry) return std::nullopt;
    // An expiry of 100 at time 130 gives 0, not -30.
    return std::max(0.0, *expiry - ctx.now());
}

std::vector<ShopTipRun> shopTipRuns(const RuleContext& ctx, ShopType type) {
    const ShopInfo* shop = shopInfoOf(type);
    const std::optional<double> left = shopSecondsLeft(ctx, type);
    if (!shop || !left) return {};
    const std::string countdown = ctx.text.lan("刷新倒计时:{1}", {Value(getLeftTime(*left))});
    if (!shop->tiered) return {{countdown, kShopTipGreen}};
    // For a tiered shop a missing key_node empties the whole tip, countdown included, while a
    // key_node of 0 brings the top-grade note.
    const Value* keyNode = ctx.store.peek(shop->values, "key_node");
    if (!keyNode) return {};
    if (keyNode->asInt(0) == 0)
        return {{countdown + "\n ", kShopTipWhite}, {ctx.text.lan("恭喜，您已获得最高等级的货物"), kShopTipWhite}};
    // The template is fetched unfilled because the stage needs a run of its own colour.
    const Value raw = ctx.text._getLanStr(Value("{1}，刷新商店将有机会出现更高级的货物"));
    const std::string templ = raw.isString() ? std::string(raw.str()) : std::string();
    const size_t at = templ.find("{1}");
    if (at == std::string::npos) return {};
    const std::string stage = ctx.text.lan("通关关卡{1}", {Value(getBlockNodeSeqno(ctx, keyNode->asInt(0)))});
    std::vector<ShopTipRun> runs{{countdown + "\n ", kShopTipGreen}};
    if (at > 0) runs.push_back({templ.substr(0, at), kShopTipWhite});
    runs.push_back({stage, kShopTipRed});
    // Skips the three bytes of the marker. With the marker at 0 the runs are countdown, stage and
    // rest; with it at 10, the first 10 bytes form a white run before the stage.
    runs.push_back({templ.substr(at + 3), kShopTipWhite});
    return runs;
}

}  // namespace zq
