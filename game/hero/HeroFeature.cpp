#include "game/hero/HeroFeature.h"

#include "game/core/Define.h"
#include "game/data/NewHeroMarks.h"
#include "game/hero/HeroRedDots.h"
#include "game/hero/ShowcasePlayer.h"
#include "game/rules/HeroSort.h"
#include "game/rules/ShopOffer.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

std::shared_ptr<const HeroHooks> heroHooksOver(const FeatureServices& s) {
    const FeatureOffers& offers = s.offers;
    auto hooks = std::make_shared<HeroHooks>();
    hooks->tutorial = &s.tutorial;
    hooks->openStarUp = [&s, &offers] {
        s.panelMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        if (const SceneHost* scenes = offers.find<SceneHost>()) scenes->goToCityPage();
        if (const FunctionGate* gate = offers.find<FunctionGate>())
            gate->click(num(FuncType::FuncType_HeroStarUp));
    };
    hooks->playTrial = [&s, &offers](const Value& raw) {
        const ShowcasePlayer* player = offers.find<ShowcasePlayer>();
        if (!player || !player->playShowcase(raw))
            s.rules.log.warn("heroInfo: the trial's report cannot be played");
    };
    hooks->needCheckHeroList = [&rules = s.rules] { return heroListDotHeroes(rules); };
    hooks->heroDots = [&rules = s.rules](const std::vector<int64_t>& seqnos) {
        return heroListHeroesWithDot(rules, seqnos);
    };
    hooks->galleryDot = [&rules = s.rules] { return isShowRedPoint_hero_gain_bonused(rules); };
    auto newHeroes = [&offers]() -> newHeroMgr* {
        const NetState* net = offers.find<NetState>();
        return net ? net->newHeroes() : nullptr;
    };
    hooks->addOldHero = [newHeroes](int64_t seqno) {
        if (newHeroMgr* marks = newHeroes()) marks->addOldHero(seqno);
    };
    hooks->clearNewHeroes = [newHeroes] {
        if (newHeroMgr* marks = newHeroes()) marks->clearData();
    };
    hooks->goToDiamondShop = [&offers] {
        if (const ShopOffer* shop = offers.find<ShopOffer>()) shop->goToDiamondShop();
    };
    return hooks;
}

}  // namespace

void registerHeroFeature(FeatureRegistry& registry) {
    registerHeroEntries(registry);
    registerSkillTipsPanel(registry);
    registerHeroLevelUpPopPanel(registry);
    registerHeroStoryPopPanel(registry);
    registerHeroAttriPopPanel(registry);
    registerHeroForcePopPanel(registry);
    registerHeroJobPopPanel(registry);
    registerHeroInfoViewPanel(registry);
    registerHeroPanels(registry.panels,
                       registry.services ? heroHooksOver(*registry.services) : std::make_shared<HeroHooks>());
}

}  // namespace zq
