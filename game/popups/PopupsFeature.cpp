#include "game/popups/PopupsFeature.h"

#include "engine/platform/KeyValueStore.h"
#include "game/config/PriceCfg.h"
#include "game/hero/HeroTrain.h"
#include "game/popups/CommonInfoTips.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroBySeqno.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/ShopOffer.h"
#include "game/rules/UserPlus.h"
#include "game/ui/CellEnv.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/NotEnoughTips.h"

namespace zq {
namespace {

// What the standard cells and the not-enough tips read of the shared rules: trainees, hero records by team
// number, the gallery's reward, the gift check's icons and holdings, the quality names of star tiers, the
// device's blood setting, the low-hero scan and the capacity price; and the tips' ways out, the function
// buttons and the diamond shop, as the Game and the shop offer them.
class SharedAnswers final : public CellAnswers, public NotEnoughAnswers {
public:
    explicit SharedAnswers(const FeatureServices& s)
        : rules_(s.rules), offers_(s.offers), device_(s.offers.find<CellHost>()->deviceSettings()) {}

    bool isHeroTrainStudent(int64_t seqno) const override { return zq::isHeroTrainStudent(rules_, seqno); }
    HeroView getOneHeroDataBySeqno(int64_t seqno) const override {
        return zq::getOneHeroDataBySeqno(rules_.store, seqno);
    }
    bool isHaveBonusedFromHeroGain(int64_t gid) const override {
        return zq::isHaveBonusedFromHeroGain(rules_, gid);
    }
    std::optional<GiftIcon> checkGiftIcon(Gift& gift) const override {
        GiftCheck check = zq::checkGift(rules_, gift);
        if (!check.record) return std::nullopt;
        return GiftIcon{.icon = check.record->icon, .loadType = check.record->loadType};
    }
    HeroQualityText heroQuality(int64_t star) const override {
        HeroQuality q = getStrTsHeroQualityNameAndColorByStar(rules_.text, star, false);
        return HeroQualityText{.name = std::move(q.name), .color = q.color};
    }
    // One value for every account of the device, so it is read without the per-user prefix.
    int64_t showBood() const override { return device_.getIntegerForKey("showBood", 0); }

    NotEnoughHolding checkGift(Gift& gift, int64_t num) const override {
        GiftCheck check = zq::checkGift(rules_, gift, num);
        return NotEnoughHolding{.isFull = check.isFull,
                                .name = check.record ? check.record->name : std::string()};
    }
    void clickFuncTypeButton(int64_t funcType) const override {
        if (const FunctionGate* gate = offers_.find<FunctionGate>()) gate->click(funcType);
    }
    void openDiamondShop() const override {
        if (const ShopOffer* shop = offers_.find<ShopOffer>()) shop->openDiamondShop();
    }
    bool ownsLowHero() const override { return zq::ownsLowHero(rules_); }
    // getHeroSlotCost(getHeroSlotNum()): the price list's element for the next purchase number.
    std::optional<int64_t> heroSlotCost() const override {
        return PriceCfg(rules_.cfg).heroCapacityPrice(getHeroSlotNum(rules_.store) - 1);
    }

private:
    const RuleContext& rules_;
    const FeatureOffers& offers_;
    eng::KeyValueStore& device_;
};

void wireCellAnswers(FeatureRegistry& registry, const FeatureServices& s) {
    const CellHost& host = *s.offers.find<CellHost>();
    auto answers = std::make_shared<SharedAnswers>(s);
    CellEnv& cells = host.cells();
    NotEnoughTips& tips = host.notEnough();
    cells.answers = answers;
    tips.answers = answers;
    registry.owned.emplace_back([&cells, &tips] {
        cells.answers = nullptr;
        tips.answers = nullptr;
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
