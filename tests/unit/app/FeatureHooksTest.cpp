// The shared bars', the standard cells', the not-enough tips' and the function dispatcher's answerers and the
// scene table are filled by the feature folders' registrations alone: each answerer is set once a Game
// stands, the handles a registration leaves take each of them back, and without services only panels
// register.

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

    // Each answerer the features set, by name, and whether it is set now.
    std::vector<std::pair<std::string_view, bool>> hooks() {
        const BarAnswers& b = game().bars.answers();
        return {
            {"bars.hub", b.hub != nullptr},
            {"bars.tasks", b.tasks != nullptr},
            {"bars.mall", b.mall != nullptr},
            {"cells.answers", game().cells.answers != nullptr},
            {"notEnough.answers", game().notEnough.answers != nullptr},
            {"funcs.ways", game().funcs.ways() != nullptr},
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
    EXPECT_EQ(game().cells.showBood(), 1) << "read without the per-user prefix";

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
