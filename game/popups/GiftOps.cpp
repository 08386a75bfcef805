/*
 * Measures an item gift against the held number and gathers its name and icon for display; a gift
 * of another category returns at once with the defaults, full and without a record.
 */
#include "game/popups/GiftOps.h"

#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/ui/PicRules.h"

namespace zq {

GiftCheck checkGift(const RuleContext& ctx, Gift& gift, int64_t num) {
    GiftCheck check;
    if (gift.category != static_cast<int64_t>(GiftType::GiftTypeItem)) return check;
    const auto* row = ctx.cfg.get_t_kd_cfg_props_by(gift.id);
    const PicPath icon = itemIconPicById(ctx.cfg, gift.id);
    // The record is made even without a configuration row, with an empty name. A count of 5 with
    // num 3 needs 15, so 12 held is not full.
    GiftRecord record{.have = getItemNum(ctx.store, gift.id),
                      .need = gift.count * num,
                      .name = row ? ctx.text.lan(row->Name) : std::string(),
                      .icon = icon.path,
                      .loadType = icon.loadType};
    check.isFull = record.have >= record.need;
    check.record = std::move(record);
    return check;
}

}  // namespace zq
