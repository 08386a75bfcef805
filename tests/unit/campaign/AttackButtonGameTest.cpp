// The attack button in a running Game over the shipped campaign, with the panel opens and toasts
// recorded, and the Game's own screen services as far as they exist.

#include <gtest/gtest.h>

#include "game/app/GameWiring.h"
#include "game/campaign/AttackButton.h"
#include "game/campaign/CampaignFeature.h"
#include "game/rules/CampaignRules.h"
#include "game/ui/FeatureServices.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

struct GameButton : test::HostedGame {
    GameButton() : HostedGame("campaign-") {}

    // The game starts with its full wiring, so the rules read real tables and the node ids used
    // below are those of the shipped campaign.
    void SetUp() override { start(gameWiring()); }

    // These three values select the button's state. The level falls back to 1 when left out, which
    // also undoes a higher level set by an earlier call.
    void progress(int64_t clr, int64_t cur, int64_t level = 1) {
        game().data.set("block", "clr_node", Value(clr));
        game().data.set("block", "cur_node", Value(cur));
        game().data.set("user", "usr_level", Value(level));
    }
    // Replaces just the panel opening and the toast; whatever else the real services supply stays
    // as it is. Both lambdas keep a pointer to the fixture, so the result must not outlive the
    // test.
    CampaignUi recording() {
        CampaignUi ui = campaignUiOver(*game().features().services);  // the real otherHandler keys
        ui.openPanel = [this](std::string_view panel, Value params) {
            opened.emplace_back(std::string(panel), std::move(params));
        };
        ui.toast = [this](const std::string& text) { toasts.push_back(text); };
        return ui;
    }

    // One entry for each panel opened, in order, with the parameters as they were passed.
    std::vector<std::pair<std::string, Value>> opened;
    std::vector<std::string> toasts;
};

TEST_F(GameButton, TheFirstTwoNodesOpenTheFormationScreenTheThirdTheNodePopup) {
    const CampaignUi ui = recording();
    // A cleared node of 0 stands for a new player who has won nothing yet; the second pair is the
    // same player one win later.
    for (auto [clr, cur] : {std::pair<int64_t, int64_t>{0, 1010111}, {1010111, 1010212}}) {
        progress(clr, cur);
        // Emptied before each press, so the size check counts the panels of that press alone.
        opened.clear();
        execBlockBottomButtonEvent(game().rules, ui);
        ASSERT_EQ(opened.size(), 1u) << cur;
        EXPECT_EQ(opened[0].first, "battleTeamSet");
        const Value& p = opened[0].second;
        EXPECT_EQ(p.getInt("teamType"), num(TeamType::TeamTypeBlock));
        EXPECT_TRUE(p.getTable("need").isTable()) << "the node's requirement list, empty for these nodes";
        EXPECT_EQ(p.getTable("need").len(), 0);
        EXPECT_EQ(p.getInt("target_uid"), cur);
        // The count catches a parameter that was added without being checked above.
        EXPECT_EQ(p.size(), 3u) << "its three parameters";
    }
    progress(1010212, 1010313);
    opened.clear();
    execBlockBottomButtonEvent(game().rules, ui);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "blockBattleRpg");
    EXPECT_EQ(opened[0].second.getInt("blockNodeId"), 1010313);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(GameButton, StateTwoCallsTheCampaignPageOnlyWhenItListens) {
    const CampaignUi ui = recording();
    // The cleared and the current node are the same, so there is no node left to fight before an
    // unlock, and level 30 is high enough for it.
    progress(1010981, 1010981, 30);
    ASSERT_EQ(getBlockState(game().rules).state, BlockState::CanUnlock);
    execBlockBottomButtonEvent(game().rules, ui);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(toasts.empty()) << "nobody listens: nothing happens";

    int calls = 0;
    // The handler is registered after ui was built, so the call below also shows that the key is
    // looked up at the press and not when ui is made. The counter is declared before the handle
    // and so outlives it.
    OwnerHandle key = game().runtime.otherHandler.set(std::string(kKeyGoNextBlock), [&calls](const Value&) {
        ++calls;
        return Value();
    });
    execBlockBottomButtonEvent(game().rules, ui);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(toasts.empty());
}

TEST_F(GameButton, DefeatAndVictoryCallersDoNothingOutsideStateOne) {
    const CampaignUi ui = recording();
    int calls = 0;
    // A listener is in place on purpose: if nothing happens in state 2, it is because of the mode
    // and not because nobody listens.
    OwnerHandle key = game().runtime.otherHandler.set(std::string(kKeyGoNextBlock), [&calls](const Value&) {
        ++calls;
        return Value();
    });
    struct Case {
        const char* name;
        int64_t clr, cur, level;
    };
    // States 2 and 3 share the same nodes and differ in the level alone, 30 against 1. State 4
    // stands on the node where every stage is cleared.
    for (const Case& c : {Case{"state 2", 1010981, 1010981, 30}, Case{"state 3", 1010981, 1010981, 1},
                          Case{"state 4", 1303084, 1303084, 99}}) {
        progress(c.clr, c.cur, c.level);
        // Nothing is emptied between the cases, so the checks below cover all presses so far.
        for (int mode : {3, 4}) execBlockBottomButtonEvent(game().rules, ui, mode);
        EXPECT_TRUE(opened.empty()) << c.name;
        EXPECT_TRUE(toasts.empty()) << c.name;
        EXPECT_EQ(calls, 0) << c.name;
    }
    progress(1010212, 1010313);
    execBlockBottomButtonEvent(game().rules, ui, 3);
    execBlockBottomButtonEvent(game().rules, ui, 4);
    // One panel for each of the two modes, counted from a list that the loop above left empty.
    EXPECT_EQ(opened.size(), 2u) << "in state 1 both fight the current node";
}

TEST_F(GameButton, TheGamesOwnServicesOpenThroughThePanelManagerAndToastThroughTheRequestClient) {
    // No recording here: the press goes through the real services, so the results are read from
    // the panel manager and the host's console.
    const CampaignUi ui = campaignUiOver(*game().features().services);
    progress(0, 1010111);
    execBlockBottomButtonEvent(game().rules, ui);
    EXPECT_TRUE(game().pnlMgr.isShow("battleTeamSet")) << "the formation screen opens through the manager";
    // Closes the first panel, so the second press starts without the formation screen on top.
    game().pnlMgr.close("battleTeamSet");
    progress(1303084, 1303084, 99);
    execBlockBottomButtonEvent(game().rules, ui);
    EXPECT_TRUE(host.consoleHas("toast: Congratulations, you have cleared every stage"));
}

}  // namespace
}  // namespace zq
