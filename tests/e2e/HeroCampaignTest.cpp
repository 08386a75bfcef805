// The hero and campaign rules on what the stand-in server sends at login: each own hero's computed power
// is the hero_power the server stored, and the attack button's state and action follow the player's
// progress, for the seeded player and for an account logging in for the first time.

#include <gtest/gtest.h>

#include "game/campaign/AttackButton.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/HeroAttribute.h"
#include "tests/e2e/support/ClientStack.h"
#include "tests/e2e/support/StandinHarness.h"

namespace e2e {
namespace {

struct HeroCampaign : ::testing::Test {
    StandinHarness harness;
    ClientStack client;
    zq::RuleContext rules{
        *client.cfg,
        client.store,
        *client.lookup,
        [this] { return client.clock.wallSeconds(); },
        [this] { return &client.net().noticeApi.state(); },
        zq::LogHook{[this](zq::LogHook::Level, std::string_view l) { ruleLines.emplace_back(l); }}};
    std::vector<std::string> ruleLines;

    void SetUp() override {
        ASSERT_TRUE(harness.start()) << harness.logTail();
        ASSERT_TRUE(client.cfg->load()) << "the campaign rules read the derived indexes";
    }
    void logInAs(int64_t account) {
        client.saveLogin(harness.host(), harness.port(), 1, account, "standin-" + std::to_string(account));
        ASSERT_TRUE(client.logIn()) << harness.logTail();
    }
    // Every own hero: its computed power against the stored one.
    void expectPowersAsStored() {
        int heroes = 0;
        zq::forEachHero(client.store, [&](const zq::HeroView& hero) {
            ++heroes;
            const auto info = zq::getPnlInfo_hero(
                rules, {.seqno = hero.seqno(), .gid = {}, .numLevel = {}, .isMore = false, .equipTable = {}});
            ASSERT_TRUE(info) << "hero " << hero.seqno();
            EXPECT_EQ(info->attr.numPower, hero.hero_power())
                << "hero " << hero.seqno() << " tier " << hero.gid();
            EXPECT_GT(hero.hero_power(), 0);
        });
        EXPECT_GT(heroes, 0);
        EXPECT_TRUE(ruleLines.empty()) << ruleLines.front();
    }
    zq::BlockAction press() { return zq::blockBottomButtonAction(rules); }
};

TEST_F(HeroCampaign, TheSeededPlayer) {
    logInAs(1001);
    expectPowersAsStored();
    const auto p = zq::getBlockProgress(client.store);
    ASSERT_TRUE(p.cur_node && p.clr_node);
    EXPECT_EQ(zq::getBlockState(rules).state, zq::BlockState::CanFight)
        << *p.clr_node << " -> " << *p.cur_node;
    const zq::BlockAction action = press();
    EXPECT_EQ(action.kind, zq::BlockAction::Kind::OpenPanel);
    EXPECT_EQ(action.name, "blockBattleRpg") << "past the first two nodes the node popup";
    EXPECT_EQ(action.params.getInt("blockNodeId"), *p.cur_node);
}

TEST_F(HeroCampaign, ANewAccount) {
    logInAs(1002);
    expectPowersAsStored();
    const auto p = zq::getBlockProgress(client.store);
    EXPECT_EQ(p.clr_node, 0);
    EXPECT_EQ(zq::getBlockState(rules).state, zq::BlockState::CanFight);
    const zq::BlockAction action = press();
    EXPECT_EQ(action.kind, zq::BlockAction::Kind::OpenPanel);
    EXPECT_EQ(action.name, "battleTeamSet") << "the first node opens the formation screen at once";
    EXPECT_EQ(action.params.getInt("target_uid"), p.cur_node.value_or(-1));
    EXPECT_EQ(action.params.getInt("teamType"), zq::num(zq::TeamType::TeamTypeBlock));
    EXPECT_TRUE(action.params.getTable("need").isTable());
}

TEST_F(HeroCampaign, TheServerStoresThePowerItComputes) {
    // A hand-edited world with a wrong power is corrected at the next login.
    ASSERT_TRUE(harness.server().editWorld(
        [](nlohmann::json& world) { world["players"]["10010001"]["my_hero"][0]["hero_power"] = 1; }));
    logInAs(1001);
    expectPowersAsStored();
    EXPECT_NE(harness.server().world()["players"]["10010001"]["my_hero"][0]["hero_power"], 1);
}

}  // namespace
}  // namespace e2e
