/*
 * Builds gift previews for held heroes and finds the top tier of a line. The recycle preview fills
 * three lists in one walk over the seqnos and joins them at the end; the other two pass a gid on
 * to heroRevertPreview and heroLineTop.
 */
#include "game/hero/HeroYields.h"

#include <fmt/format.h>

#include "game/config/HeroCfg.h"
#include "game/config/HeroTrainCfg.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"

namespace zq {

GiftList getHeroRecycleBySeqnoTable(const RuleContext& ctx, const std::vector<int64_t>& seqnoTable,
                                    int mode) {
    GiftList heroes;
    GiftList equips;
    GiftList items;
    // Repeated seqnos are not filtered out: a hero listed twice has its equipment counted twice.
    for (const int64_t seqno : seqnoTable) {
        const auto hero = findHero(ctx.store, seqno);
        if (!hero) {
            ctx.log.error(fmt::format("recycle preview: no hero {}, left out", seqno));
            continue;
        }
        const auto* tier = ctx.cfg.get_t_kd_cfg_hero_by(hero->gid());
        const auto* level = ctx.cfg.get_t_kd_cfg_hero_level_by(hero->level());
        // Both rows are required in either mode and checked before anything is added, so a hero
        // left out leaves no equipment in the lists.
        if (!tier || !level) {
            ctx.log.error(fmt::format("recycle preview: hero {} (tier {}, level {}) has no {} row, left out",
                                      seqno, hero->gid(), hero->level(), tier ? "level" : "hero"));
            continue;
        }
        for (const int64_t piece : hero->equips()) {
            // 0 marks a slot without equipment and is passed over without a log line.
            if (piece == 0) continue;
            const Value* record = ctx.store.peek("my_equip", KeyRef(piece));
            if (!record || !record->isTable()) {
                ctx.log.error(fmt::format("recycle preview: hero {} wears equipment {} that is not held",
                                          seqno, piece));
                // Skips this piece only; the hero's other equipment and refunds still count.
                continue;
            }
            // Each worn piece gets its own entry of count 1, so two with the same gid stay two
            // entries.
            equips.push_back(Gift{.category = num(GiftType::GiftTypeEquip),
                                  .id = record->getInt("gid"),
                                  .count = 1,
                                  .extra = {}});
        }
        addRecycledItems(items, level->Recycle, ctx.log, fmt::format("t_kd_cfg_hero_level {}", level->level));
        // The level refund above applies to both modes. A reset hands back the hero in place of
        // its tier's Recycle; any other mode value is handled as a dismissal.
        if (mode == kRecycleReset)
            heroes.push_back(
                Gift{.category = num(GiftType::GiftTypeHero), .id = hero->gid(), .count = 1, .extra = {}});
        else
            addRecycledItems(items, tier->Recycle, ctx.log, fmt::format("t_kd_cfg_hero {}", tier->Id));
    }
    GiftList out = std::move(heroes);
    out.insert(out.end(), equips.begin(), equips.end());
    out.insert(out.end(), items.begin(), items.end());
    return out;
}

GiftList getHeroReturnBySeqno(const RuleContext& ctx, int64_t seqno) {
    const auto hero = findHero(ctx.store, seqno);
    if (!hero) {
        ctx.log.error(fmt::format("rollback preview: no hero {}", seqno));
        return {};
    }
    // Only the gid goes in, so the hero's level and worn equipment play no part in this preview.
    return heroRevertPreview(ctx.cfg, ctx.log, hero->gid());
}

std::optional<int64_t> getHeroMaxStarGidByGid(const RuleContext& ctx, int64_t gid) {
    return heroLineTop(ctx.cfg, ctx.log, gid);
}

}  // namespace zq
