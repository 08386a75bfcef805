/*
 * Connects the hero screens to the rest of the game by adding their ways in and their panels to a
 * FeatureRegistry. Registration also picks the one hooks object handed to the hook-using panels:
 * it forwards to the Game's services when the registry has them, and otherwise does nothing. A
 * forwarded call either asks the dot rules or looks up another feature's offer, and skips the step
 * whose offer is absent.
 */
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

// The hero screens' view of the game: the tutorial, the city's dot rules and the other features' offers.
class HeroHooksOver final : public HeroHooks {
public:
    explicit HeroHooksOver(const FeatureServices& s) : s_(s) {}

    TutorialService* tutorial() const override { return &s_.tutorial; }
    // The gate is clicked last, once the page has been switched to the city. Each offer is tested
    // on its own, so without a SceneHost the gate is still clicked.
    void openStarUp() const override {
        s_.panelMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        if (const SceneHost* scenes = s_.offers.find<SceneHost>()) scenes->goToCityPage();
        if (const FunctionGate* gate = s_.offers.find<FunctionGate>())
            gate->click(num(FuncType::FuncType_HeroStarUp));
    }
    void playTrial(const Value& raw) const override {
        const ShowcasePlayer* player = s_.offers.find<ShowcasePlayer>();
        if (!player || !player->playShowcase(raw))
            s_.rules.log.warn("heroInfo: the trial's report cannot be played");
    }
    std::vector<int64_t> needCheckHeroList() const override { return heroListDotHeroes(s_.rules); }
    std::vector<int64_t> heroDots(const std::vector<int64_t>& seqnos) const override {
        return heroListHeroesWithDot(s_.rules, seqnos);
    }
    bool galleryDot() const override { return isShowRedPoint_hero_gain_bonused(s_.rules); }
    void addOldHero(int64_t seqno) const override {
        if (newHeroMgr* marks = newHeroes()) marks->addOldHero(seqno);
    }
    void clearNewHeroes() const override {
        if (newHeroMgr* marks = newHeroes()) marks->clearData();
    }
    void goToDiamondShop() const override {
        if (const ShopOffer* shop = s_.offers.find<ShopOffer>()) shop->goToDiamondShop();
    }

private:
    // Looked up on each call rather than cached; null stands for no NetState as well as for one
    // without marks, so callers test it.
    newHeroMgr* newHeroes() const {
        const NetState* net = s_.offers.find<NetState>();
        return net ? net->newHeroes() : nullptr;
    }
    // Held by reference: the services must outlive the hooks, which are passed on through a
    // shared_ptr.
    const FeatureServices& s_;
};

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
    // Starts with the do-nothing hooks so that registerHeroPanels gets a non-null pointer either
    // way.
    std::shared_ptr<const HeroHooks> hooks = std::make_shared<NoHeroHooks>();
    if (registry.services) hooks = std::make_shared<HeroHooksOver>(*registry.services);
    registerHeroPanels(registry.panels, std::move(hooks));
}

}  // namespace zq
