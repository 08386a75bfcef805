#include "game/hero/HeroFeature.h"

#include "game/core/Define.h"
#include "game/data/NewHeroMarks.h"
#include "game/hero/HeroRedDots.h"
#include "game/rules/HeroSort.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

std::shared_ptr<const HeroHooks> heroHooksOver(const FeatureServices& s) {
    auto hooks = std::make_shared<HeroHooks>();
    hooks->tutorial = &s.tutorial;
    hooks->openStarUp = [&s] {
        s.panelMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        if (s.goToCityPage) s.goToCityPage();
        if (s.clickFuncType) s.clickFuncType(num(FuncType::FuncType_HeroStarUp));
    };
    hooks->playTrial = [&s](const Value& raw) {
        if (!s.playShowcase || !s.playShowcase(raw))
            s.rules.log.warn("heroInfo: the trial's report cannot be played");
    };
    hooks->needCheckHeroList = [&rules = s.rules] { return heroListDotHeroes(rules); };
    hooks->heroDots = [&rules = s.rules](const std::vector<int64_t>& seqnos) {
        return heroListHeroesWithDot(rules, seqnos);
    };
    hooks->galleryDot = [&rules = s.rules] { return isShowRedPoint_hero_gain_bonused(rules); };
    hooks->addOldHero = [&s](int64_t seqno) {
        if (newHeroMgr* marks = s.newHeroes ? s.newHeroes() : nullptr) marks->addOldHero(seqno);
    };
    hooks->clearNewHeroes = [&s] {
        if (newHeroMgr* marks = s.newHeroes ? s.newHeroes() : nullptr) marks->clearData();
    };
    hooks->goToDiamondShop = s.goToDiamondShop;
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
