// The four currency shops ("ReqStoreAction" {action, category, idx}).
//
// Rules of this server. category is the shop: 1 hero shop, 2 union shop, 3 black market, 4 maze shop.
// - A shop is open while its function type is unlocked by the player's clr_node (the union shop: while the
//   player is in a union). A locked shop answers its record with expired 0 and no goods.
// - Goods are renewed every kRenewSeconds on the server clock: expired is the end of the current period.
//   A player's shop (store {category: {period, refreshed, bought {idx: n}}}) draws its goods from the
//   sample items and equipment with a generator seeded by the player, the shop, the period and the paid
//   refreshes made in it, so the same world replays the same goods. Each good is priced in the shop's
//   currency (gold 1001, contract coins 1010, union coins 1014, maze coins 1012) by its quality and count;
//   about a third are discounted to 50, 70 or 80 per cent of that price (the reply's discount).
// - Black market and union shop: the goods' grade follows the player's stage progress; key_node is the
//   next stage node whose clearance raises it (0 at the top grade), refreshed the paid refreshes of the
//   period.
// - action 0: the shop as it stands. action 1 {idx}: buys one of the goods: 1 for an unknown idx, 2 when
//   sold out (has_buy reached can_buy), 4 diamonds short, 100000 + the item when an item of the price is
//   short; the reply carries that goods record alone, the goods given as drops and the price paid as the
//   records it changed (items, diamond).
// - action 2: a refresh at the client's price of that shop (black market and union shop by the number of
//   refreshes made, the hero and maze shops their first price; 5 when the price cannot be read), refused
//   with 4 when the diamonds fall short; the refresh count rises, new goods are drawn, and the reply
//   carries what was paid as a purchase does.
// - A locked shop refuses actions 1 and 2 with 3; any other action or category is refused with 1.
// Every change is saved.

#include <algorithm>
#include <random>

#include "game/config/LevelCfg.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ShopHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kSoldOut = 2;
constexpr std::uint32_t kShopLocked = 3;
constexpr std::uint32_t kDiamondsShort = 4;

struct ShopRule {
    std::int64_t category;
    const char* field;      // the reply's record
    std::int64_t currency;  // the item every good is priced in
    std::int64_t funcType;  // 0: the union shop
    bool tiered;            // key_node and refreshed
    std::int64_t shown;     // goods on display
    zq::PriceKind refresh;
};
constexpr ShopRule kShops[] = {
    {1, "store_hero", 1010, zq::num(zq::FuncType::FuncType_HeroShop), false, 6,
     zq::PriceKind::HeroShopRefresh},
    {2, "store_equip", 1014, 0, true, 8, zq::PriceKind::UnionShopRefresh},
    {3, "store_market", 1001, zq::num(zq::FuncType::FuncType_BlackShop), true, 8,
     zq::PriceKind::BlackMarketRefresh},
    {4, "store_labyrinth", 1012, zq::num(zq::FuncType::FuncType_MazeShop), false, 6,
     zq::PriceKind::LabyrinthShopRefresh},
};
// The stage nodes whose clearance raises the grade of the black market's and union shop's goods.
constexpr std::int64_t kGradeNodes[] = {1020131, 1040111, 1070111};
// Goods are renewed every three hours of the server clock.
constexpr std::int64_t kRenewSeconds = 3 * 3600;
// Unit prices by quality (1 to 16 in the sample tables), before the count.
constexpr std::int64_t kUnitByGrade[] = {20, 40, 80, 160};

const ShopRule* ruleOf(std::int64_t category) {
    for (const ShopRule& r : kShops)
        if (r.category == category) return &r;
    return nullptr;
}

bool isOpen(const zq::CfgMgr& cfg, const json& player, const ShopRule& rule) {
    if (rule.funcType == 0) return allyIdOf(player) != 0;
    return zq::isFuncUnlocked(cfg, rule.funcType, clearedNodeOf(player));
}

std::int64_t gradeOf(const json& player) {
    const std::int64_t clr = clearedNodeOf(player);
    std::int64_t grade = 0;
    for (std::int64_t node : kGradeNodes) grade += clr >= node ? 1 : 0;
    return grade;
}

std::int64_t keyNodeOf(const json& player) {
    const std::int64_t clr = clearedNodeOf(player);
    for (std::int64_t node : kGradeNodes)
        if (clr < node) return node;
    return 0;
}

// A good the shops may offer: an item (not a currency) or a piece of equipment, with its quality band.
struct Stock {
    std::int64_t cat, gid, band;
};

std::vector<Stock> stockOf(const zq::CfgMgr& cfg) {
    std::vector<Stock> stock;
    for (const auto& item : cfg.t_kd_cfg_props()) {
        if (item.Id <= 1015 || item.Id >= 9000) continue;  // the currencies, chips and fragments
        stock.push_back({1, item.Id, std::clamp<std::int64_t>(item.Quality / 4, 0, 3)});
    }
    for (const auto& equip : cfg.t_kd_cfg_equip())
        stock.push_back({zq::num(zq::GiftType::GiftTypeEquip), equip.Id,
                         std::clamp<std::int64_t>(equip.Quality / 4, 0, 3)});
    return stock;
}

json drawGoods(const zq::CfgMgr& cfg, const json& player, const json& shop, std::int64_t userId,
               const ShopRule& rule) {
    json goods = json::array();
    std::vector<Stock> stock = stockOf(cfg);
    const std::int64_t grade = rule.tiered ? gradeOf(player) : 3;
    std::erase_if(stock, [grade](const Stock& s) { return s.band > grade; });
    if (stock.empty()) return goods;
    const auto period = static_cast<std::uint64_t>(jsonInt(shop.value("period", json()), 0));
    const auto refreshed = static_cast<std::uint64_t>(jsonInt(shop.value("refreshed", json()), 0));
    std::mt19937_64 rng(static_cast<std::uint64_t>(userId) * 1000003u +
                        static_cast<std::uint64_t>(rule.category) * 7919u + period * 131u + refreshed);
    const json bought = shop.value("bought", json::object());
    for (std::int64_t idx = 1; idx <= rule.shown; ++idx) {
        const Stock& s = stock[rng() % stock.size()];
        const bool equip = s.cat == zq::num(zq::GiftType::GiftTypeEquip);
        const std::int64_t count = equip ? 1 : 1 + static_cast<std::int64_t>(rng() % 5) * 5;
        const std::int64_t canBuy = equip ? 1 : 1 + static_cast<std::int64_t>(rng() % 3);
        std::int64_t price = kUnitByGrade[s.band] * (equip ? 10 : count);
        json good = {{"idx", idx},
                     {"bonus", {{"cat", s.cat}, {"gid", s.gid}, {"num", count}}},
                     {"can_buy", canBuy},
                     {"has_buy", jsonInt(bought.value(std::to_string(idx), json()), 0)}};
        if (rng() % 3 == 0) {
            constexpr std::int64_t kDiscounts[] = {50, 70, 80};
            const std::int64_t discount = kDiscounts[rng() % 3];
            price = std::max<std::int64_t>(1, price * discount / 100);
            good["discount"] = discount;
        }
        good["price"] = {{"cat", 1}, {"gid", rule.currency}, {"num", price}};
        goods.push_back(std::move(good));
    }
    return goods;
}

// A new piece of equipment, unworn, and its drop detail.
json addEquipment(json& player, std::int64_t gid) {
    json& list = player["my_equip"];
    if (!list.is_array()) list = json::array();
    std::int64_t seqno = 0;
    for (const json& e : list) seqno = std::max(seqno, jsonInt(e.value("seqno", json()), 0));
    json piece = {{"seqno", seqno + 1}, {"gid", gid}, {"level", 1}, {"point", 0}};
    list.push_back(piece);
    return {{"cat", zq::num(zq::GiftType::GiftTypeEquip)},
            {"gid", gid},
            {"num", 1},
            {"my_equip", json::array({piece})}};
}

}  // namespace

std::uint32_t payAndGive(json& player, const json& good, json& details, Paid& paid) {
    const json price = good.value("price", json::object());
    const Payment payment =
        payPrice(player, jsonInt(price.value("cat", json()), 0), jsonInt(price.value("gid", json()), 0),
                 jsonInt(price.value("num", json()), 0));
    if (payment.refusal) return payment.refusal;
    paid.add(payment.detail);
    const json bonus = good.value("bonus", json::object());
    const std::int64_t cat = jsonInt(bonus.value("cat", json()), 0);
    const std::int64_t gid = jsonInt(bonus.value("gid", json()), 0);
    const std::int64_t num = jsonInt(bonus.value("num", json()), 0);
    if (cat == zq::num(zq::GiftType::GiftTypeItem)) details.push_back(changeItem(player, gid, num));
    if (cat == zq::num(zq::GiftType::GiftTypeDiamond)) details.push_back(changeDiamond(player, num));
    if (cat == zq::num(zq::GiftType::GiftTypeEquip))
        for (std::int64_t i = 0; i < std::max<std::int64_t>(num, 1); ++i)
            details.push_back(addEquipment(player, gid));
    return 0;
}

static Reply storeActionUncounted(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const ShopRule* rule = ruleOf(jsonInt(request.value("category", json()), 0));
    if (!rule || action < 0 || action > 2) return {.result = result::kRefused};
    const std::int64_t now = ctx.clock.now();
    const std::int64_t period = now / kRenewSeconds;

    if (!isOpen(*ctx.catalogue, *player, *rule)) {
        if (action != 0) return {.result = kShopLocked};
        json closed = {{"expired", 0}, {"store_item", json::array()}};
        return {.fields = {{"action", action}, {"category", rule->category}, {rule->field, closed}}};
    }
    json& stores = (*player)["store"];
    if (!stores.is_object()) stores = json::object();
    json& shop = stores[std::to_string(rule->category)];
    if (!shop.is_object() || jsonInt(shop.value("period", json()), -1) != period) {
        shop = {{"period", period}, {"refreshed", 0}, {"bought", json::object()}};
        ctx.world.markDirty();
    }
    json details = json::array();
    Paid paid;
    json goods = drawGoods(*ctx.catalogue, *player, shop, *ctx.session.userId, *rule);

    if (action == 1) {
        const std::int64_t idx = jsonInt(request.value("idx", json()), 0);
        auto good = std::find_if(goods.begin(), goods.end(),
                                 [idx](const json& g) { return jsonInt(g["idx"], 0) == idx; });
        if (good == goods.end()) return {.result = result::kRefused};
        if (jsonInt((*good)["has_buy"], 0) >= jsonInt((*good)["can_buy"], 0)) return {.result = kSoldOut};
        if (const std::uint32_t refusal = payAndGive(*player, *good, details, paid))
            return {.result = refusal};
        (*good)["has_buy"] = jsonInt((*good)["has_buy"], 0) + 1;
        shop["bought"][std::to_string(idx)] = (*good)["has_buy"];
        ctx.world.markDirty();
        goods = json::array({*good});
    } else if (action == 2) {
        const zq::PriceCfg prices(*ctx.catalogue);
        const std::int64_t refreshed = jsonInt(shop.value("refreshed", json()), 0);
        const std::optional<std::int64_t> price =
            rule->tiered ? prices.refreshPrice(rule->refresh, refreshed) : prices.firstOfFirst(rule->refresh);
        const std::optional<zq::Gift> cost = price ? prices.costOf(rule->refresh, *price) : std::nullopt;
        if (!cost || cost->count < 0) return {.result = result::kNoPurchase};
        const Payment payment = payPrice(*player, cost->category, cost->id, cost->count);
        if (payment.refusal) return {.result = payment.refusal == 4 ? kDiamondsShort : payment.refusal};
        paid.add(payment.detail);
        shop["refreshed"] = refreshed + 1;
        shop["bought"] = json::object();
        ctx.world.markDirty();
        goods = drawGoods(*ctx.catalogue, *player, shop, *ctx.session.userId, *rule);
    }
    json record = {{"expired", (period + 1) * kRenewSeconds}, {"store_item", std::move(goods)}};
    if (rule->tiered) {
        record["key_node"] = keyNodeOf(*player);
        record["refreshed"] = shop["refreshed"];
    }
    json fields = {{"action", action},
                   {"category", rule->category},
                   {"drops", {{"reason", 0}, {"details", std::move(details)}}},
                   {rule->field, std::move(record)}};
    paid.into(*player, fields);
    return {.fields = std::move(fields)};
}

Reply onStoreAction(HandlerContext& ctx, const json& request) {
    Reply reply = storeActionUncounted(ctx, request);
    if (jsonInt(request.value("action", json()), 0) == 1) {
        const std::int64_t category = jsonInt(request.value("category", json()), 0);
        if (category == 3) countTask(ctx, reply, task_kind::kBlackMarketBuy);
        if (category == 2) countTask(ctx, reply, task_kind::kUnionShopBuy);
    }
    return reply;
}

void registerShopHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqStoreAction", .needsLogin = true, .handler = &onStoreAction});
}

}  // namespace standin
