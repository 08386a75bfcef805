#pragma once
// The tip for a cost the player cannot pay. Diamonds offer the mall in a confirm dialog
// ("金币不足，是否前往商城购买？", whose confirm opens mallGold); any other cost toasts "{1}不足" with its
// name as the holding check gives it.

#include "game/core/Gift.h"
#include "game/data/RuleContext.h"
#include "game/ui/PanelContext.h"

namespace zq {

void showNotEnoughTipsByGift(PanelContext& ctx, const RuleContext& rules, const Gift& gift);

// No room for another hero: a confirm dialog that leads to the hero list, asking to dismiss while a hero
// below 3 stars is held ("无法携带更多头目，是否前往遣散？"), else to raise stars
// ("无法携带更多头目，是否前往升阶？").
void showNotEnoughHeroSlotTips(PanelContext& ctx, const RuleContext& rules);

}  // namespace zq
