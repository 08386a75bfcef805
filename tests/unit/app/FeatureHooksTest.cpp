// The shared bars', the standard cells', the not-enough tips' and the function dispatcher's hooks and the
// scene table are filled by the feature folders' registrations alone: every hook they answer through is
// set once a Game stands, the handles a registration leaves take each of them back, and without services
// only panels register.

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "game/app/Game.h"
#include "game/app/GameFeatures.h"
#include "game/app/GameWiring.h"
#include "game/city/CityFeature.h"
#include "game/popups/PopupsFeature.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HostOffers.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

struct FeatureHooks : test::HostedGame {
    FeatureHooks() : HostedGame("feature-hooks-") {}
    void SetUp() override { start(gameWiring()); }

    // Each hook the features fill, by name, and whether it is set now.
    std::vector<std::pair<std::string_view, bool>> hooks() {
        const BarHooks& b = game().bars.hooks();
        const CellHooks& c = game().cells.hooks;
        const NotEnoughTips::Hooks& n = game().notEnough.hooks;
        const FuncDispatchHooks& f = game().funcs.hooks();
        return {
            {"bars.isUnlock_FuncType", bool(b.isUnlock_FuncType)},
            {"bars.showFuncTypeUnlockTips", bool(b.showFuncTypeUnlockTips)},
            {"bars.openDiamondShop", bool(b.openDiamondShop)},
            {"bars.clickLeftTopButton", bool(b.clickLeftTopButton)},
            {"bars.clickRightTopButton", bool(b.clickRightTopButton)},
            {"bars.isShowRedPoint_city_blockHangup", bool(b.isShowRedPoint_city_blockHangup)},
            {"bars.isComposeHeroInBag", bool(b.isComposeHeroInBag)},
            {"bars.isTakenGiftFirstRecharge", bool(b.isTakenGiftFirstRecharge)},
            {"bars.isCanTakenGiftFirstRecharge", bool(b.isCanTakenGiftFirstRecharge)},
            {"bars.rechargeGroupSize", bool(b.rechargeGroupSize)},
            {"bars.isShowRedPoint_ActivitySeven", bool(b.isShowRedPoint_ActivitySeven)},
            {"bars.isShowRedPointInvest", bool(b.isShowRedPointInvest)},
            {"bars.serverTime", bool(b.serverTime)},
            {"cells.isHeroTrainStudent", bool(c.isHeroTrainStudent)},
            {"cells.getOneHeroDataBySeqno", bool(c.getOneHeroDataBySeqno)},
            {"cells.isHaveBonusedFromHeroGain", bool(c.isHaveBonusedFromHeroGain)},
            {"cells.checkGiftIcon", bool(c.checkGiftIcon)},
            {"cells.heroQuality", bool(c.heroQuality)},
            {"cells.showBood", bool(c.showBood)},
            {"notEnough.checkGift", bool(n.checkGift)},
            {"notEnough.clickFuncTypeButton", bool(n.clickFuncTypeButton)},
            {"notEnough.openDiamondShop", bool(n.openDiamondShop)},
            {"notEnough.ownsLowHero", bool(n.ownsLowHero)},
            {"notEnough.heroSlotCost", bool(n.heroSlotCost)},
            {"funcs.openPanel", bool(f.openPanel)},
            {"funcs.openShop", bool(f.openShop)},
            {"funcs.centerToast", bool(f.centerToast)},
            {"funcs.leaderBoardSummary", bool(f.leaderBoardSummary)},
        };
    }
};

TEST_F(FeatureHooks, TheRegistrationsFillEveryHookAndTheirHandlesTakeEachBack) {
    for (const auto& [name, set] : hooks()) EXPECT_TRUE(set) << name << " is filled by its feature";
    for (std::string_view scene : {"login", "city", "empty"})
        EXPECT_TRUE(game().sceneMgr.hasScene(scene)) << scene;

    // The same registrations once more over the Game's services: their handles, dropped, leave nothing set.
    PanelFactory panels;
    FeatureRegistry again{.panels = panels, .services = game().features().services};
    registerFeatures(again);
    EXPECT_TRUE(panels.find("city_main") && panels.find("menuLayer1") && panels.find("commonHelp"));
    again.owned.clear();
    for (const auto& [name, set] : hooks()) EXPECT_FALSE(set) << name << " outlived its registration";
}

TEST_F(FeatureHooks, TheBloodSettingIsTheDevicesAndTheHubTilesFallBackToTheFeaturesDots) {
    game().runtime.settings().setIntegerForKey("showBood", 1);
    EXPECT_EQ(game().cells.hooks.showBood(), 1) << "read without the per-user prefix";

    const FunctionGate& gate = *game().features().services->offers.find<FunctionGate>();
    for (const RedDotSource& dot : game().features().redDots)
        EXPECT_EQ(gate.featureRedDot(dot.funcType), dot.lit && dot.lit()) << "tile " << dot.funcType;
    EXPECT_FALSE(gate.featureRedDot(-1)) << "a tile no feature lights";
}

TEST(FeatureHooksWithoutServices, OnlyTheCityAndPopupPanelsRegister) {
    PanelFactory panels;
    FeatureRegistry registry{.panels = panels};
    registerCityFeature(registry);
    registerPopupsFeature(registry);
    for (std::string_view name : {"city_main", "menuLayer1", "techUpPop", "beginAnim", "commonHelp"})
        EXPECT_TRUE(panels.find(name)) << name;
    EXPECT_TRUE(registry.owned.empty() && registry.pushHooks.empty() && registry.redDots.empty());
}

}  // namespace
}  // namespace zq
