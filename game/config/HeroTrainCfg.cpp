/*
 * Works out what rolling back a hero returns and what the next training slot costs, both as Gift
 * values read from the config tables. Neither function changes any state: they describe the gifts
 * and the price, and granting or charging is left to the caller.
 */
#include "game/config/HeroTrainCfg.h"

#include <fmt/format.h>

#include "game/config/HeroCfg.h"
#include "game/core/Define.h"

namespace zq {

GiftList heroRevertPreview(const CfgMgr& cfg, const LogHook& log, int64_t heroId) {
    GiftList out;
    const auto* hero = heroRow(cfg, log, heroId);
    if (!hero) return out;
    // Keeps the line and replaces the last two digits: 1010207 becomes 1010205.
    const int64_t returned = heroTierOf(heroId, kHeroRollbackTier);
    for (const auto& row : cfg.t_kd_cfg_hero_revert()) {
        // The scan does not stop at a match, so several rows with the same faction and star add
        // up.
        if (row.Force != hero->Force || row.Star != hero->Star) continue;
        for (int64_t i = 0; i < row.Self; ++i)
            out.push_back(Gift{.category = static_cast<int64_t>(GiftType::GiftTypeHero),
                               .id = returned,
                               .count = 1,
                               .extra = {}});
        out.insert(out.end(), row.Reward.begin(), row.Reward.end());
    }
    return out;
}

std::optional<Gift> nextTrainSlotCost(const CfgMgr& cfg, const LogHook& log, int64_t openSlots) {
    const auto& slots = cfg.t_kd_cfg_train_slot();  // already in ascending slot order
    const int64_t index = openSlots + 1;
    if (index < 1 || index > static_cast<int64_t>(slots.size())) {
        // A price of 0 here would offer the slot for free; there is no slot to sell.
        log.error(fmt::format("数据错误 槽位序号错误 index : {}", index));
        return std::nullopt;
    }
    // The range check above makes this subtraction and cast valid: with three slots open, index is
    // 4 and the row read is rows()[3].
    const auto& row = slots.rows()[static_cast<size_t>(index - 1)];
    return Gift{.category = static_cast<int64_t>(GiftType::GiftTypeItem),
                .id = static_cast<int64_t>(ItemId::ItemId_HeroTrainCoin),
                .count = row.Cost,
                .extra = {}};
}

}  // namespace zq
