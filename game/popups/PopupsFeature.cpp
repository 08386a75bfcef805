#include "game/popups/PopupsFeature.h"

#include "engine/platform/KeyValueStore.h"
#include "game/config/PriceCfg.h"
#include "game/hero/HeroTrain.h"
#include "game/popups/CommonInfoTips.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroBySeqno.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/UserPlus.h"
#include "game/ui/CellEnv.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/NotEnoughTips.h"

namespace zq {
namespace {

// What the standard cells and the not-enough tips read of the shared rules: trainees, hero records by team
// number, the gallery's reward, the gift check's icons and holdings, the quality names of star tiers, the
// device's blood setting, the low-hero scan and the capacity price.
void wireCellAnswers(FeatureRegistry& registry, const FeatureServices& s) {
    const RuleContext& rules = s.rules;
    const CellHost& host = *s.offers.find<CellHost>();
    CellHooks& h = host.cells().hooks;
    h.isHeroTrainStudent = [&rules](int64_t seqno) { return isHeroTrainStudent(rules, seqno); };
    h.getOneHeroDataBySeqno = [&rules](int64_t seqno) { return getOneHeroDataBySeqno(rules.store, seqno); };
    h.isHaveBonusedFromHeroGain = [&rules](int64_t gid) { return isHaveBonusedFromHeroGain(rules, gid); };
    h.checkGiftIcon = [&rules](Gift& gift) -> std::optional<GiftIcon> {
        GiftCheck check = checkGift(rules, gift);
        if (!check.record) return std::nullopt;
        return GiftIcon{.icon = check.record->icon, .loadType = check.record->loadType};
    };
    h.heroQuality = [&rules](int64_t star) {
        HeroQuality q = getStrTsHeroQualityNameAndColorByStar(rules.text, star, false);
        return HeroQualityText{.name = std::move(q.name), .color = q.color};
    };
    // One value for every account of the device, so it is read without the per-user prefix.
    h.showBood = [&device = host.deviceSettings()] { return device.getIntegerForKey("showBood", 0); };

    NotEnoughTips::Hooks& n = host.notEnough().hooks;
    n.checkGift = [&rules](Gift& gift, int64_t num) {
        GiftCheck check = checkGift(rules, gift, num);
        return NotEnoughTips::GiftHolding{.isFull = check.isFull,
                                          .name = check.record ? check.record->name : std::string()};
    };
    n.ownsLowHero = [&rules] { return ownsLowHero(rules); };
    // getHeroSlotCost(getHeroSlotNum()): the price list's element for the next purchase number.
    n.heroSlotCost = [&rules] {
        return PriceCfg(rules.cfg).heroCapacityPrice(getHeroSlotNum(rules.store) - 1);
    };
    registry.owned.emplace_back([&h, &n] {
        h = CellHooks{};
        n.checkGift = {};
        n.ownsLowHero = {};
        n.heroSlotCost = {};
    });
}

}  // namespace

void registerPopupsFeature(FeatureRegistry& registry) {
    registry.panels.add<commonInfoTips>("commonInfoTips");
    registry.panels.add<commonInfoTips2>("commonInfoTips2");
    registerCommonGet(registry);
    registerCommonGet1(registry);
    registerCommonRewardPop(registry);
    registerDecomposeGet(registry);
    registerCommonBuyNumber(registry);
    registerCommonMaterialPop(registry);
    registerPropFreeSelect(registry);
    registerCommonProp(registry);
    registerCommonHelp(
        registry, registry.services ? &registry.services->offers.find<CellHost>()->helpPages() : nullptr);
    if (registry.services) wireCellAnswers(registry, *registry.services);
}

}  // namespace zq
