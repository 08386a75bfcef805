/*
 * Fills the two hook structs the Game owns, one for the cells and one for the not-enough tips,
 * with lambdas over its rules, data and managers. Wiring computes nothing: a lambda captures the
 * Game by reference and looks up its answer when a screen calls it. The hooks are therefore usable
 * only while that Game lives.
 */
#include "game/app/GameCells.h"

#include "engine/platform/KeyValueStore.h"
#include "game/app/Game.h"
#include "game/config/PriceCfg.h"
#include "game/hero/HeroTrain.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroBySeqno.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/UserPlus.h"
#include "game/shop/DiamondShop.h"

namespace zq {

void wireCells(Game& g) {
    CellHooks& h = g.cells.hooks;
    h.isHeroTrainStudent = [&g](int64_t seqno) { return isHeroTrainStudent(g.rules, seqno); };
    h.getOneHeroDataBySeqno = [&g](int64_t seqno) { return getOneHeroDataBySeqno(g.data, seqno); };
    h.isHaveBonusedFromHeroGain = [&g](int64_t gid) { return isHaveBonusedFromHeroGain(g.rules, gid); };
    // An absent record gives nullopt, so the caller can tell "no such gift" from a gift whose icon
    // fields are merely empty.
    h.checkGiftIcon = [&g](Gift& gift) -> std::optional<GiftIcon> {
        GiftCheck check = checkGift(g.rules, gift);
        if (!check.record) return std::nullopt;
        return GiftIcon{.icon = check.record->icon, .loadType = check.record->loadType};
    };
    h.heroQuality = [&g](int64_t star) {
        HeroQuality q = getStrTsHeroQualityNameAndColorByStar(g.text, star, false);
        return HeroQualityText{.name = std::move(q.name), .color = q.color};
    };
    // One value for every account of the device, so it is read without the per-user prefix.
    h.showBood = [&g] { return g.runtime.settings().getIntegerForKey("showBood", 0); };

    NotEnoughTips::Hooks& n = g.notEnough.hooks;
    n.checkGift = [&g](Gift& gift, int64_t num) {
        // Unlike the icon hook, a missing record still yields an answer here: isFull is passed on
        // and the name is empty.
        GiftCheck check = checkGift(g.rules, gift, num);
        return NotEnoughTips::GiftHolding{.isFull = check.isFull,
                                          .name = check.record ? check.record->name : std::string()};
    };
    n.clickFuncTypeButton = [&g](int64_t funcType) { g.funcs.clickFuncTypeButton(funcType); };
    n.openDiamondShop = [&g] { openDiamondShop(g.pnlMgr); };
    n.ownsLowHero = [&g] { return ownsLowHero(g.rules); };
    // getHeroSlotCost(getHeroSlotNum()): the price list's element for the next purchase number.
    n.heroSlotCost = [&g] { return PriceCfg(g.cfgMgr).heroCapacityPrice(getHeroSlotNum(g.data) - 1); };
}

}  // namespace zq
