// The hero story popup over a whole game with real touches: the reward cell by mode and by the hero's
// collection state, and a claim that redraws the detail page before the reward shows and hides the cell.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/core/Define.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// A whole game whose requests end in a recorder, so a test can inspect a claim and answer it by
// hand. The heroes come from the shipped table, with one of several stars and one of a single
// star.
struct HeroStory : test::ScreenGame {
    RecordingRequestSink recorder;
    int64_t multiStar = 0, multiCode = 0, oneStar = 0, oneCode = 0;

    void SetUp() override {
        // The base set-up comes first, because the lines below use the game it prepares.
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        // Keeps the first row of each kind, with 0 meaning "not found yet". The id is used to open
        // the popup and the code is what hero_gain holds.
        for (const auto& row : game().cfgMgr.t_kd_cfg_hero()) {
            if (row.Star > 1 && multiStar == 0) multiStar = row.Id, multiCode = row.Code;
            if (row.Star == 1 && oneStar == 0) oneStar = row.Id, oneCode = row.Code;
        }
        game().data.set("hero_gain", 1, Value(multiCode));
        game().data.set("hero_gain", 2, Value(oneCode));
    }
    // Waits half a second after opening, so the checks and taps of the callers come after the
    // popup has had time to appear.
    void open(int64_t gid, HeroMode mode) {
        screen().open(
            "heroStoryPop",
            PanelParams(Value::record({{"gid", Value(gid)}, {"heroMode", Value(int64_t{num(mode)})}})));
        screen().wait(0.5);
    }
};

TEST_F(HeroStory, RewardCellByModeAndCollection) {
    // Without such a hero the cases would open the popup for id 0 and say nothing about the modes.
    ASSERT_NE(multiStar, 0);
    struct Case {
        int64_t gid;
        HeroMode mode;
        bool shown;
    };
    // The 1-star hero's code is in hero_gain as well, so its missing cell comes from the star
    // count and not from the collection. For the other hero the two mercenary modes hide the cell.
    const std::vector<Case> cases = {
        {multiStar, HeroMode::HeroModeMyHero, true},
        {multiStar, HeroMode::HeroModePokedex, true},
        {multiStar, HeroMode::HeroModeSummon, true},
        {multiStar, HeroMode::HeroModeMercenary, false},
        {multiStar, HeroMode::HeroModeMercenaryReturn, false},
        {oneStar, HeroMode::HeroModeMyHero, false},
    };
    for (const Case& c : cases) {
        open(c.gid, c.mode);
        EXPECT_EQ(screen().visible("heroStoryPop/gold"), c.shown) << c.gid << " mode " << num(c.mode);
        EXPECT_FALSE(screen().text("heroStoryPop/name")->empty());
        // The popup is closed between cases, so each one is drawn from its own gid and mode.
        screen().back();
        screen().wait(0.5);
        EXPECT_FALSE(game().pnlMgr.isShow("heroStoryPop"));
    }
    game().data.set("hero_gain", 1, Value(oneCode));  // the code no longer gained
    open(multiStar, HeroMode::HeroModeMyHero);
    EXPECT_FALSE(screen().visible("heroStoryPop/gold"));
}

TEST_F(HeroStory, ClaimRedrawsThePageThenShowsTheRewardAndHidesTheCell) {
    std::vector<std::string> order;
    OwnerHandle hook = game().runtime.otherHandler.set("heroInfo_refresh", [&](const Value&) {
        // Notes whether the reward panel was already open when the page was refreshed, which a
        // plain counter could not tell.
        order.push_back(game().pnlMgr.isShow("commonGet") ? "refresh after reward" : "refresh");
        return Value();
    });
    open(multiStar, HeroMode::HeroModePokedex);
    ASSERT_TRUE(screen().tap("heroStoryPop/nodePropImg"));
    // Must hold before sent[0] is used. It also shows that one tap sends a single request.
    ASSERT_EQ(recorder.sent.size(), 1u);
    RecordedRequest& r = recorder.sent[0];
    EXPECT_EQ(r.name, "ReqTakeHeroGainBonus");
    EXPECT_EQ(r.msg.getInt("hero_gain"), multiCode);
    const Value reply = test::V(fmt::format(
        R"({{"drops": {{"reason": 0, "details": [{{"cat": 2, "gid": 0, "num": 100, "hero_gain_bonused": [{}]}}]}}}})",
        multiCode));
    // The reply is stored before the callback runs, in that order, so whatever the callback
    // redraws can read the data of the claim.
    game().dataIndex.setData(r.name, reply);
    r.callback(RpcRet{}, reply);
    screen().wait(0.5);
    // A single plain "refresh" proves two things: the page was redrawn once, and that happened
    // before the reward panel opened.
    EXPECT_EQ(order, (std::vector<std::string>{"refresh"}));
    EXPECT_TRUE(game().pnlMgr.isShow("commonGet"));
    EXPECT_FALSE(screen().visible("heroStoryPop/gold"));
}

TEST_F(HeroStory, RefusedClaimKeepsTheCell) {
    open(multiStar, HeroMode::HeroModeMyHero);
    ASSERT_TRUE(screen().tap("heroStoryPop/nodePropImg"));
    ASSERT_EQ(recorder.sent.size(), 1u);
    // A non-zero retcode with an empty reply, and nothing stored beforehand. The hero's reward
    // state is unchanged, so the cell stays and no reward panel opens.
    recorder.sent[0].callback(RpcRet{.retcode = 15}, Value::newTable());
    screen().wait(0.5);
    EXPECT_TRUE(screen().visible("heroStoryPop/gold"));
    EXPECT_FALSE(game().pnlMgr.isShow("commonGet"));
}

}  // namespace
}  // namespace zq
