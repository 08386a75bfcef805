// The two lucky wheels ("ReqRouletteNewAction" {action, category, my_hero_gid}).
//
// Rules of this server. category is the wheel: 1 normal, 2 advanced. A player's wheels are its "roulette"
// {wheel: {my_hero_gid, draws}}.
// - Featured heroes come in batches of kBatchSeconds on the server clock: the batch of wheel w is the
//   hero of t_kd_cfg_roulette_hero with Loop<w> above 0, in Loop order, at the batch number modulo their
//   count (0 when none rotates on that wheel); expired is the end of the batch. A chosen hero stays
//   chosen across batches.
// - action 0: both wheels' records.
// - 11 / 12: one / ten spins paid with the wheel's chips (1008 / 1009): 100000 + the chip when short.
//   21 / 22: one / ten spins paid with diamonds at gold-price type 30 / 27 per spin: 4 when short, 5 when
//   the price cannot be read. Each draw picks a t_kd_cfg_roulette_new row of the wheel by Chance with a
//   generator seeded by the player, the wheel and its draws so far; the featured row gives the current hero
//   (the chosen one, else the batch's) as a new hero of level 1, and is left out while there is none. The
//   reply carries the drops (what the spins gave), the new diamond count, the chip record and the drawn
//   row ids.
// - 31 {my_hero_gid}: on the advanced wheel only, a hero of Select above 0 or the batch's hero becomes the
//   chosen one; the reply carries that wheel's record. Anything else is refused with 1.
// Every change is saved.

#include <algorithm>
#include <random>

#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/ShopHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kBatchSeconds = 2 * 24 * 3600;
constexpr std::int64_t kChipOf[] = {0, 1008, 1009};

std::int64_t batchHero(const zq::CfgMgr& cfg, std::int64_t wheel, std::int64_t now) {
    std::vector<std::pair<std::int64_t, std::int64_t>> loop;  // {Loop, hero}
    for (const auto& row : cfg.t_kd_cfg_roulette_hero()) {
        const std::int64_t order = wheel == 1 ? row.Loop1 : row.Loop2;
        if (order > 0) loop.emplace_back(order, row.Id);
    }
    if (loop.empty()) return 0;
    std::sort(loop.begin(), loop.end());
    return loop[static_cast<std::size_t>((now / kBatchSeconds) % static_cast<std::int64_t>(loop.size()))]
        .second;
}

json& wheelOf(json& player, std::int64_t wheel) {
    json& all = player["roulette"];
    if (!all.is_object()) all = json::object();
    json& w = all[std::to_string(wheel)];
    if (!w.is_object()) w = {{"my_hero_gid", 0}, {"draws", 0}};
    return w;
}

json recordOf(const zq::CfgMgr& cfg, json& player, std::int64_t wheel, std::int64_t now) {
    return {{"category", wheel},
            {"hero_gid", batchHero(cfg, wheel, now)},
            {"my_hero_gid", jsonInt(wheelOf(player, wheel).value("my_hero_gid", json()), 0)},
            {"expired", (now / kBatchSeconds + 1) * kBatchSeconds}};
}

json newHeroDrop(const zq::CfgMgr& cfg, json& player, std::int64_t gid) {
    return {{"cat", zq::num(zq::GiftType::GiftTypeHero)},
            {"gid", gid},
            {"num", 1},
            {"my_hero", json::array({addNewHero(player, gid, &cfg)})}};
}

Reply spin(HandlerContext& ctx, json& player, std::int64_t wheel, bool chips, std::int64_t count) {
    const zq::CfgMgr& cfg = *ctx.catalogue;
    const std::int64_t now = ctx.clock.now();
    json details = json::array();
    const std::int64_t chip = kChipOf[wheel];
    if (chips) {
        if (itemCount(player, chip) < count) return {.result = static_cast<std::uint32_t>(100000 + chip)};
        changeItem(player, chip, -count);
    } else {
        const zq::PublishedPrices prices = zq::PriceCfg(cfg).published();
        const std::optional<std::int64_t> one =
            wheel == 1 ? prices.TurnTableType1_Num1_DiamondCost : prices.TurnTableType2_Num1_DiamondCost;
        if (!one || *one <= 0) return {.result = result::kNoPurchase};
        if (diamondsOf(player) < *one * count) return {.result = 4};
        changeDiamond(player, -*one * count);
    }
    json& state = wheelOf(player, wheel);
    const std::int64_t chosen = jsonInt(state.value("my_hero_gid", json()), 0);
    const std::int64_t hero = chosen != 0 ? chosen : batchHero(cfg, wheel, now);
    std::vector<const zq::conf::t_kd_cfg_roulette_new_row*> rows;
    std::vector<double> weights;
    for (const auto& row : cfg.t_kd_cfg_roulette_new()) {
        const bool featured = !row.Item.empty() && row.Item.front().category == -1;
        if (row.Level != wheel || row.Chance <= 0 || (featured && hero == 0)) continue;
        rows.push_back(&row);
        weights.push_back(static_cast<double>(row.Chance));
    }
    if (rows.empty()) return {.result = result::kNoPurchase};
    const std::int64_t draws = jsonInt(state.value("draws", json()), 0);
    std::mt19937_64 rng(static_cast<std::uint64_t>(*ctx.session.userId) * 1000003u +
                        static_cast<std::uint64_t>(wheel) * 7919u + static_cast<std::uint64_t>(draws));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    json drawn = json::array();
    for (std::int64_t i = 0; i < count; ++i) {
        const auto* row = rows[pick(rng)];
        drawn.push_back(row->Id);
        for (const zq::Gift& g : row->Item) {
            if (g.category == -1) details.push_back(newHeroDrop(cfg, player, hero));
            if (g.category == zq::num(zq::GiftType::GiftTypeItem))
                details.push_back(changeItem(player, g.id, g.count));
            if (g.category == zq::num(zq::GiftType::GiftTypeDiamond))
                details.push_back(changeDiamond(player, g.count));
        }
    }
    state["draws"] = draws + count;
    ctx.world.markDirty();
    return {.fields = {{"action", chips ? (count == 1 ? 11 : 12) : (count == 1 ? 21 : 22)},
                       {"drops", {{"reason", 0}, {"details", std::move(details)}}},
                       {"diamond", diamondsOf(player)},
                       {"items", json::array({{{"gid", chip}, {"cur", itemCount(player, chip)}}})},
                       {"result", std::move(drawn)}}};
}

}  // namespace

Reply onRouletteNewAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t wheel = jsonInt(request.value("category", json()), 0);
    const std::int64_t now = ctx.clock.now();
    if (action == 0)
        return {.fields = {{"action", 0},
                           {"roulette_hero", json::array({recordOf(*ctx.catalogue, *player, 1, now),
                                                          recordOf(*ctx.catalogue, *player, 2, now)})}}};
    if (wheel != 1 && wheel != 2) return {.result = result::kRefused};
    switch (action) {
        case 11:
            return spin(ctx, *player, wheel, true, 1);
        case 12:
            return spin(ctx, *player, wheel, true, 10);
        case 21:
            return spin(ctx, *player, wheel, false, 1);
        case 22:
            return spin(ctx, *player, wheel, false, 10);
        case 31: {
            const std::int64_t gid = jsonInt(request.value("my_hero_gid", json()), 0);
            const auto* row = ctx.catalogue->get_t_kd_cfg_roulette_hero_by(gid);
            const bool offered =
                (row && row->Select > 0) || (gid != 0 && gid == batchHero(*ctx.catalogue, wheel, now));
            if (wheel != 2 || !offered) return {.result = result::kRefused};
            wheelOf(*player, wheel)["my_hero_gid"] = gid;
            ctx.world.markDirty();
            return {
                .fields = {{"action", 31},
                           {"roulette_hero", json::array({recordOf(*ctx.catalogue, *player, wheel, now)})}}};
        }
        default:
            return {.result = result::kRefused};
    }
}

void registerShopWheelHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqRouletteNewAction", .needsLogin = true, .handler = &onRouletteNewAction});
}

}  // namespace standin
