// The four currency shops, and the labyrinth run's shop.
//
// Rules of this server ("ReqStoreAction" {action, category, idx}); category is the shop: 1 black market,
// 2 hero shop, 3 maze shop, 4 union shop (else 1).
// - The goods each shop may offer are the world's "shops" {category: [good, ...]}, each good
//   {bonus {cat, gid, num}, price {cat, gid, num}, discount?}. A player's shop (store {category:
//   {refreshed, sold}}) shows kShown goods: the pool's entries from (user id + refreshed x kShown) on,
//   round the pool, numbered idx 1 to kShown; so a replay of the same world draws the same goods.
// - action 0: the shop as it stands. action 1 {idx}: buys a good not yet sold (1 for a sold or unknown
//   good) for its price held (4 diamonds short, 100000 + item an item short); the good's bonus is given.
// - action 2: a refresh for the client's price of that shop (black market and union shop by the number
//   of refreshes made, the hero and maze shops their first price; 5 when the price cannot be read); the
//   refresh count rises and the sold marks clear.
// Every change is saved; the reply carries the action, the category, the drops and the shop.
//
// "ReqLabyrinthAction" answers action 7 only (a good of the run's shop, pos 1 to 4): the player's lab_shop
// list {pos, bonus, price, has_buy} holds the goods; a good not yet bought is paid and given as above.
// Action 2 is the run's fight (LabyrinthHandlers.cpp). With no run, or any other action, it refuses with 1.

#include "game/config/PriceCfg.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kRefused = 1;
constexpr std::int64_t kLabyrinthFight = 2;
constexpr std::int64_t kShown = 6;
constexpr std::int64_t kBuyGood = 7;

const char* shopField(std::int64_t category) {
    switch (category) {
        case 1:
            return "store_market";
        case 2:
            return "store_hero";
        case 3:
            return "store_labyrinth";
        case 4:
            return "store_equip";
        default:
            return nullptr;
    }
}

json giftOf(const json& v) {
    return v.is_object() ? v : json::object();
}

// The player's shop record and the goods it shows now.
json shownGoods(const json& world, const json& shop, std::int64_t userId, std::int64_t category) {
    const json pools = world.value("shops", json::object());
    const json pool =
        pools.is_object() ? pools.value(std::to_string(category), json::array()) : json::array();
    json goods = json::array();
    if (!pool.is_array() || pool.empty()) return goods;
    const std::int64_t refreshed = jsonInt(shop.value("refreshed", json()), 0);
    const json sold = shop.value("sold", json::array());
    const auto n = static_cast<std::int64_t>(pool.size());
    for (std::int64_t i = 0; i < kShown && i < n; ++i) {
        const json& good = pool[static_cast<std::size_t>((userId + refreshed * kShown + i) % n)];
        const std::int64_t idx = i + 1;
        bool isSold = false;
        if (sold.is_array())
            for (const json& s : sold) isSold = isSold || jsonInt(s, 0) == idx;
        json shown = {{"idx", idx},
                      {"bonus", giftOf(good.value("bonus", json()))},
                      {"price", giftOf(good.value("price", json()))},
                      {"has_buy", isSold ? 1 : 0},
                      {"can_buy", isSold ? 0 : 1}};
        if (good.contains("discount")) shown["discount"] = good["discount"];
        goods.push_back(std::move(shown));
    }
    return goods;
}

std::optional<std::int64_t> refreshPrice(const zq::PriceCfg& prices, std::int64_t category,
                                         std::int64_t refreshed) {
    switch (category) {
        case 1:
            return prices.refreshPrice(zq::PriceKind::BlackMarketRefresh, refreshed);
        case 4:
            return prices.refreshPrice(zq::PriceKind::UnionShopRefresh, refreshed);
        case 2:
            return prices.first(zq::PriceKind::HeroShopRefresh);
        case 3:
            return prices.first(zq::PriceKind::MazeShopRefresh);
        default:
            return std::nullopt;
    }
}

std::int64_t costType(const zq::PriceCfg& prices, std::int64_t category) {
    const zq::PriceKind kind = category == 1   ? zq::PriceKind::BlackMarketRefresh
                               : category == 4 ? zq::PriceKind::UnionShopRefresh
                               : category == 2 ? zq::PriceKind::HeroShopRefresh
                                               : zq::PriceKind::MazeShopRefresh;
    const auto cost = prices.costOf(kind, 0);
    return cost ? cost->category : 0;
}

// Pays a good's price and gives its bonus: the drop details, or the refusal.
std::uint32_t buy(json& player, const json& good, json& details) {
    const json price = giftOf(good.value("price", json()));
    const Payment paid =
        payPrice(player, jsonInt(price.value("cat", json()), 0), jsonInt(price.value("gid", json()), 0),
                 jsonInt(price.value("num", json()), 0));
    if (paid.refusal) return paid.refusal;
    if (paid.detail) details.push_back(*paid.detail);
    const json bonus = giftOf(good.value("bonus", json()));
    const std::int64_t cat = jsonInt(bonus.value("cat", json()), 0);
    const std::int64_t num = jsonInt(bonus.value("num", json()), 0);
    if (cat == 1) details.push_back(changeItem(player, jsonInt(bonus.value("gid", json()), 0), num));
    if (cat == 2) details.push_back(changeDiamond(player, num));
    return 0;
}

}  // namespace

Reply onStoreAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t category = jsonInt(request.value("category", json()), 0);
    const char* field = shopField(category);
    if (!field) return {.result = kRefused};
    json& stores = (*player)["store"];
    if (!stores.is_object()) stores = json::object();
    json& shop = stores[std::to_string(category)];
    if (!shop.is_object()) shop = {{"refreshed", 0}, {"sold", json::array()}};
    json details = json::array();

    if (action == 1) {
        const std::int64_t idx = jsonInt(request.value("idx", json()), 0);
        const json goods = shownGoods(ctx.world.root(), shop, *ctx.session.userId, category);
        const json* good = nullptr;
        for (const json& g : goods)
            if (jsonInt(g["idx"], 0) == idx) good = &g;
        if (!good || jsonInt((*good)["has_buy"], 0) != 0) return {.result = kRefused};
        if (const std::uint32_t refusal = buy(*player, *good, details)) return {.result = refusal};
        if (!shop["sold"].is_array()) shop["sold"] = json::array();
        shop["sold"].push_back(idx);
        ctx.world.markDirty();
    } else if (action == 2) {
        const zq::PriceCfg prices(*ctx.catalogue);
        const std::int64_t refreshed = jsonInt(shop.value("refreshed", json()), 0);
        const std::optional<std::int64_t> price = refreshPrice(prices, category, refreshed);
        if (!price || *price < 0) return {.result = result::kNoPurchase};
        const Payment paid = payPrice(*player, costType(prices, category), 0, *price);
        if (paid.refusal) return {.result = paid.refusal};
        if (paid.detail) details.push_back(*paid.detail);
        shop["refreshed"] = refreshed + 1;
        shop["sold"] = json::array();
        ctx.world.markDirty();
    } else if (action != 0) {
        return {.result = kRefused};
    }
    const json state = {{"refreshed", shop["refreshed"]},
                        {"store_item", shownGoods(ctx.world.root(), shop, *ctx.session.userId, category)}};
    return {.fields = {{"action", action},
                       {"category", category},
                       {"drops", {{"reason", 0}, {"details", std::move(details)}}},
                       {field, state}}};
}

Reply onLabyrinthAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (jsonInt(request.value("action", json()), 0) == kLabyrinthFight)
        return labyrinthFight(ctx, *player, request);
    if (jsonInt(request.value("action", json()), 0) != kBuyGood) return {.result = kRefused};
    const std::int64_t pos = jsonInt(request.value("pos", json()), 0);
    json& goods = (*player)["lab_shop"];
    if (!goods.is_array()) return {.result = kRefused};
    for (json& good : goods) {
        if (!good.is_object() || jsonInt(good.value("pos", json()), 0) != pos) continue;
        if (jsonInt(good.value("has_buy", json()), 0) != 0) return {.result = kRefused};
        json details = json::array();
        if (const std::uint32_t refusal = buy(*player, good, details)) return {.result = refusal};
        good["has_buy"] = 1;
        ctx.world.markDirty();
        return {.fields = {{"action", kBuyGood},
                           {"lab_shop", json::array({good})},
                           {"drops", {{"reason", 0}, {"details", std::move(details)}}}}};
    }
    return {.result = kRefused};
}

}  // namespace standin
