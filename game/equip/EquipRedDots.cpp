#include "game/equip/EquipRedDots.h"

#include "game/config/EquipCfg.h"
#include "game/data/DataViews.h"

namespace zq {

std::vector<int64_t> isShowItemRedForEquip(const RuleContext& ctx, int64_t itemId) {
    std::vector<int64_t> seqnos;
    const EquipCfg equips(ctx.cfg, ctx.log);
    forEachHero(ctx.store, [&](const HeroView& hero) {
        for (int64_t worn : hero.equips()) {
            if (worn == 0) continue;
            const Value* piece = ctx.store.peek("my_equip", KeyRef(worn));
            if (!piece) continue;
            const conf::t_kd_cfg_equip_row* row = equips.equip(piece->getInt("gid"));
            if (!row) continue;
            const std::optional<Gift> cost = EquipCfg::advanceCost(*row);
            if (cost && cost->category == num(GiftType::GiftTypeItem) && cost->id == itemId) {
                seqnos.push_back(hero.seqno());
                return;
            }
        }
    });
    return seqnos;
}

}  // namespace zq
