// The mall feature's one registration over a wired Game: the bars' mall dot reads the tabs' cached dots the
// mall's pages read, and the handle it leaves takes the bars' dot back when its owner lets go; without
// services the pages register over empty hooks.

#include <gtest/gtest.h>

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/mall/MallFeature.h"
#include "game/mall/MallRedDots.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

struct MallFeature : test::HostedGame {
    MallFeature() : HostedGame("mall-feature-") {}
    void SetUp() override { start(gameWiring()); }
};

TEST_F(MallFeature, TheBarsMallDotReadsTheTabsDotsAndAnotherRegistrationsHandleTakesItBack) {
    BarAnswers& bars = game().bars.answers();
    ASSERT_TRUE(bars.mall);
    MallRedDots& dots = game().states.get<MallRedDots>();
    dots = MallRedDots{};
    EXPECT_FALSE(bars.mall->isShowRedPoint_mall());
    dots.vip = true;
    EXPECT_TRUE(bars.mall->isShowRedPoint_mall()) << "the VIP tab's cached dot";

    PanelFactory panels;
    FeatureRegistry registry{.panels = panels, .services = game().features().services};
    registerMallFeature(registry);
    EXPECT_EQ(registry.owned.size(), 1u);
    registry.owned.clear();
    EXPECT_FALSE(bars.mall) << "nothing of the registration is left behind";

    PanelFactory bare;
    FeatureRegistry panelsOnly{.panels = bare};
    registerMallFeature(panelsOnly);
    EXPECT_EQ(bare.size(), panels.size());
    EXPECT_TRUE(bare.find("mallVip") && bare.find("mallGold"));
    EXPECT_TRUE(panelsOnly.owned.empty());
}

}  // namespace
}  // namespace zq
