// The registrations of the battle, arena, labyrinth, hero and summon folders over a wired Game: the Game
// has one fight playback, whichever registration asks for it first; the services play a report on it as a
// showcase; and without services each folder still registers its panels, bar the playback's screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/arena/ArenaFeature.h"
#include "game/battle/BattleFeature.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/ShowcasePlayer.h"
#include "game/labyrinth/LabyrinthFeature.h"
#include "game/summon/SummonFeature.h"
#include "game/ui/FeatureServices.h"
#include "tools/standin/FightSim.h"
#include "unit/app/AppFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// The game is started in SetUp, and services() dereferences what that start provides, so it can be
// used only from the test bodies on.
struct FightFeatures : test::HostedGame {
    FightFeatures() : HostedGame("fight-features-") {}
    void SetUp() override { start(gameWiring()); }
    const FeatureServices& services() { return *game().features().services; }
};

// Registers into a fresh PanelFactory against the services of the running game. Pointer equality
// is the point: a second playback would work by itself, but the arena's replays would then run on
// a manager other than the one behind the battle screen.
TEST_F(FightFeatures, TheGameHasOnePlaybackWhicheverRegistrationAsksFirst) {
    BattleManager* mgr = battleManagerOf(game().states);
    ASSERT_NE(mgr, nullptr) << "the battle registration builds the Game's playback";
    PanelFactory panels;
    FeatureRegistry registry{.panels = panels, .services = &services()};
    // Arena goes before battle so that a folder other than the playback's own is the first to ask
    // here.
    registerArenaFeature(registry);
    registerBattleFeature(registry);
    EXPECT_TRUE(panels.find("arena") && panels.find("battle") && panels.find("battleVictory"));
    EXPECT_EQ(fightPlaybackOf(services())->mgr, mgr)
        << "the arena's replays play on the battle screen's manager";
    EXPECT_EQ(battleManagerOf(game().states), mgr) << "registering again builds no second playback";
}

// An empty Value has to be turned down without opening the battle panel, which is checked before
// the real report opens it.
TEST_F(FightFeatures, TheShowcaseServicePlaysAReportOnTheGamesPlayback) {
    BattleManager& mgr = *battleManagerOf(game().states);
    EXPECT_FALSE(services().offers.find<ShowcasePlayer>()->playShowcase(Value()))
        << "no report, nothing to play";
    EXPECT_FALSE(game().pnlMgr.get("battle"));

    // One hero on each side and a fixed seed are enough for a report. It is dumped to JSON text
    // and read back as a Value, the form playShowcase takes.
    standin::SimFight f;
    f.attacker.user = {
        .user_id = 1, .user_name = "a", .usr_level = 20, .avatar = 1, .ally_name = {}, .type = 0};
    f.defender.user = {
        .user_id = 7, .user_name = "d", .usr_level = 20, .avatar = 1, .ally_name = {}, .type = 0};
    f.attacker.heroes.push_back({.gid = 1010105, .position = 1, .level = 30, .hp = std::nullopt, .fury = 0});
    f.defender.heroes.push_back({.gid = 1010605, .position = 1, .level = 30, .hp = std::nullopt, .fury = 0});
    f.seed = 5;
    ASSERT_TRUE(services().offers.find<ShowcasePlayer>()->playShowcase(
        test::V(standin::simulateFight(game().cfgMgr, f).dump())));
    EXPECT_EQ(mgr.battleType(), BattleType::BattleTypeForShow);
    EXPECT_TRUE(game().pnlMgr.get("battle")) << "the playback opens its screen";
}

// Each call uses its own factory, so the names come from one registration alone. services may be
// null; the names are returned by value because the factory ends with the call.
std::vector<std::string> namesOf(void (*registerFeature)(FeatureRegistry&), const FeatureServices* services) {
    PanelFactory panels;
    FeatureRegistry registry{.panels = panels, .services = services};
    registerFeature(registry);
    return panels.names();
}

// The two lists must match in content and order. The battle folder is left out of the table and
// checked separately, because its list does depend on the services.
TEST_F(FightFeatures, WithoutServicesTheFoldersRegisterTheSamePanelsOverHooksThatDoNothing) {
    const struct {
        const char* folder;
        void (*registerFeature)(FeatureRegistry&);
        const char* panel;
    } cases[] = {
        {"arena", registerArenaFeature, "arena"},
        {"labyrinth", registerLabyrinthFeature, "pillage"},
        {"hero", registerHeroFeature, "heroInfo"},
        {"summon", registerSummonFeature, "summon2"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> bare = namesOf(c.registerFeature, nullptr);
        EXPECT_EQ(bare, namesOf(c.registerFeature, &services())) << c.folder;
        // Two empty lists would also be equal, so one known panel per folder proves that something
        // was registered.
        EXPECT_NE(std::find(bare.begin(), bare.end(), c.panel), bare.end()) << c.folder << ": " << c.panel;
    }
    // Without services the battle folder leaves out the screen that needs the manager but still
    // registers haloTips, so it must not give up altogether on a null pointer.
    const std::vector<std::string> battle = namesOf(registerBattleFeature, nullptr);
    EXPECT_EQ(std::find(battle.begin(), battle.end(), "battle"), battle.end())
        << "the playback's screens need the Game's manager";
    EXPECT_NE(std::find(battle.begin(), battle.end(), "haloTips"), battle.end());
}

}  // namespace
}  // namespace zq
