/*
 * Combines a wheel's stored record with the configured goods to build what the wheel screens list.
 * wheelRecord is the way into the store, and a missing record turns into hero 0 further on. The
 * odds list and the wish list both depend on the player's own choice coming before the batch's
 * hero.
 */
#include "game/shop/WheelRules.h"

#include <algorithm>

#include "game/config/WheelCfg.h"
#include "game/rules/GiftOps.h"

namespace zq {

Value wheelRecord(const RuleContext& ctx, int64_t wheel) {
    const Value* record = ctx.store.peek("rouletteHero", wheel);
    return record && record->isTable() ? *record : Value();
}

int64_t wheelCurrentHero(const RuleContext& ctx, int64_t wheel) {
    const Value record = wheelRecord(ctx, wheel);
    const int64_t chosen = record.getInt("my_hero_gid", 0);
    return chosen != 0 ? chosen : record.getInt("hero_gid", 0);
}

std::vector<WheelOdds> wheelOddsList(const RuleContext& ctx, int64_t wheel) {
    std::vector<WheelOdds> list;
    const int64_t hero = wheelCurrentHero(ctx, wheel);
    for (const auto& row : ctx.cfg.t_kd_cfg_roulette_new()) {
        if (row.Level != wheel || row.ItemShow.empty()) continue;
        WheelOdds odds{.gift = row.ItemShow.front(),
                       .chance = row.Chance,
                       .showOrder = row.ShowOrder,
                       .chanceText = wheelChanceText(row.Chance)};
        // Category -1 is a placeholder for the current hero. Without a hero the row is dropped, so
        // the listed chances then leave its share out.
        if (odds.gift.category == -1) {
            if (hero == 0) continue;
            odds.gift = Gift{.category = num(GiftType::GiftTypeHero), .id = hero, .count = 1, .extra = {}};
        }
        list.push_back(std::move(odds));
    }
    // A stable sort keeps rows of equal ShowOrder in config order.
    std::stable_sort(list.begin(), list.end(),
                     [](const WheelOdds& a, const WheelOdds& b) { return a.showOrder < b.showOrder; });
    return list;
}

std::string wheelRewardName(const RuleContext& ctx, const Gift& gift) {
    if (gift.category == num(GiftType::GiftTypeHero)) {
        const auto* hero = ctx.cfg.get_t_kd_cfg_hero_by(gift.id);
        return (hero ? ctx.text.lan(hero->Name) : std::string()) + "*" + std::to_string(gift.count);
    }
    const int64_t shown = gift.category == num(GiftType::GiftTypeEquip) ? 1 : gift.count;
    return getTsNameByGift(ctx, gift) + "*" + std::to_string(shown);
}

WishChoice wheelWishChoice(const RuleContext& ctx, int64_t wheel) {
    WishChoice out;
    for (const auto& row : ctx.cfg.t_kd_cfg_roulette_hero())
        if (row.Select > 0) out.entries.push_back(WishEntry{.gid = row.Id, .order = row.Select, .mType = 2});
    std::stable_sort(out.entries.begin(), out.entries.end(),
                     [](const WishEntry& a, const WishEntry& b) { return a.order < b.order; });
    const Value record = wheelRecord(ctx, wheel);
    const int64_t batch = record.getInt("hero_gid", 0);
    // Inserted after the sort, so the batch hero stays in front whatever the Select values are.
    if (batch != 0) out.entries.insert(out.entries.begin(), WishEntry{.gid = batch, .order = 0, .mType = 1});
    const int64_t chosen = record.getInt("my_hero_gid", 0);
    const int64_t wanted = chosen != 0 ? chosen : batch;
    if (wanted == 0) return out;
    for (size_t i = 0; i < out.entries.size(); ++i)
        if (out.entries[i].gid == wanted) {
            // With batch hero 7 and selectable heroes 5 and 7 the entries are 7, 5, 7: a choice of
            // 5 gives 2, and 7 gives 1 because the search stops at the first match. A hero not in
            // the list leaves 0.
            out.selectedIndex = static_cast<int>(i) + 1;
            break;
        }
    return out;
}

}  // namespace zq
