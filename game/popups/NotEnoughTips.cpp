/*
 * Tells the player what is missing and, where there is a way out, leads to it. A diamond cost and
 * a full hero list ask through a confirm dialog that opens a panel; any other cost is a toast with
 * the name of what is short. Without the dialogs or the toast hook the matching tip is not shown.
 */
#include "game/popups/NotEnoughTips.h"

#include "game/config/HeroCfg.h"
#include "game/data/DataViews.h"
#include "game/popups/GiftOps.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/PnlMgr.h"

namespace zq {

void showNotEnoughTipsByGift(PanelContext& ctx, const RuleContext& rules, const Gift& gift) {
    if (gift.category == num(GiftType::GiftTypeDiamond)) {
        if (!ctx.dialogs) return;
        // The callback runs later, when the player confirms, so it takes the panel manager's
        // pointer and not a reference to ctx.
        pnlMgr* panels = ctx.panels;
        ctx.dialogs->showConfirmTips(ConfirmTipsOptions{.strTitle = ctx.lan("提示"),
                                                        .strContent = ctx.lan("金币不足，是否前往商城购买？"),
                                                        .confirmCallback = [panels] {
                                                            if (panels) panels->open("mallGold");
                                                        }});
        return;
    }
    // checkGift takes a gift it may change, so it gets a copy and the caller's stays as it was.
    Gift probe = gift;
    const GiftCheck held = checkGift(rules, probe);
    // Only items have a record; for other categories the name is the title of the gift's
    // description.
    const std::string name = held.record ? held.record->name : getTsNameAndContentByGift(rules, gift).title;
    if (ctx.hooks.showToast) ctx.hooks.showToast(ctx.text.lan("{1}不足", {Value(name)}), 1);
}

void showNotEnoughHeroSlotTips(PanelContext& ctx, const RuleContext& rules) {
    if (!ctx.dialogs) return;
    bool lowStar = false;
    forEachHero(rules.store, [&](const HeroView& hero) {
        // One hero with 1 or 2 stars is enough for the dismiss text. Heroes without a
        // configuration row do not count, and with no low hero found the text asks to raise stars.
        // Both texts lead to the hero list.
        if (const conf::t_kd_cfg_hero_row* row = heroRow(rules.cfg, rules.log, hero.gid()))
            lowStar = lowStar || row->Star < 3;
    });
    pnlMgr* panels = ctx.panels;
    ctx.dialogs->showConfirmTips(ConfirmTipsOptions{
        .strTitle = ctx.lan("提示"),
        .strContent =
            ctx.lan(lowStar ? "无法携带更多头目，是否前往遣散？" : "无法携带更多头目，是否前往升阶？"),
        .confirmCallback = [panels] {
            if (panels) panels->open("heroList");
        }});
}

}  // namespace zq
