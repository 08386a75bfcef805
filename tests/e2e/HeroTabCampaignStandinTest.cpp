// The hero tab and the campaign's popups against the stand-in as its seeded player, with real touches and the
// server's world checked after each step: the tab's counter and a capacity pack bought; a story reward
// claimed from the gallery through the detail page; the current node's popup to the formation screen; the
// idle box collected; quick idles until spent, and again past the stand-in's midnight; and tutorial progress
// at line 14000 step 5 leading from the campaign page to the tutorial hero's detail page.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/app/Game.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/hero/heroList.h"
#include "game/rules/UserPlus.h"
#include "game/ui/ConfirmDialogs.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

struct HeroTabCampaign : ::testing::Test {
    SeededGame g{"hero-tab-"};

    nlohmann::json player() {
        const nlohmann::json world = g.harness.server().world();
        for (const auto& [id, p] : world["players"].items())
            if (p["user"]["user_id"] == 10010001) return p;
        return nullptr;
    }
    bool shown(const char* name) { return g.game().pnlMgr.isShow(name); }
    void openCity() {
        g.game().sceneMgr.switchTo("city");
        ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
        g.settle();
    }
    void openPage(zq::BottomTag tag, const char* name) {
        g.game().pnlMgr.showLayerByBottomTag(zq::num(tag));
        ASSERT_TRUE(g.pump([&] { return shown(name); }));
        g.settle();
        g.driver().wait(1.0);
    }
    std::string confirmDialog() {
        const std::vector<std::string> open = g.game().dialogs.openNames();
        return open.empty() ? std::string() : open.back();
    }
    zq::heroList* tab() { return dynamic_cast<zq::heroList*>(g.game().pnlMgr.get("heroList")); }
};

TEST_F(HeroTabCampaign, TheTabBuysAPackAndAStoryRewardIsClaimed) {
    ASSERT_TRUE(g.start());
    const int64_t diamonds = player()["diamond"].get<int64_t>();
    openCity();
    openPage(zq::BottomTag::BOTTOM_TAG_HERO, "heroList");
    const int64_t max = zq::getHeroMaxNum(g.game().data);
    EXPECT_EQ(g.driver().text("heroList/lblHeroNum"), fmt::format("3/{}", max));

    ASSERT_TRUE(g.driver().tap("heroList/addHero"));
    g.driver().wait(0.35);
    const std::string dialog = confirmDialog();
    ASSERT_FALSE(dialog.empty());
    ASSERT_TRUE(g.driver().tap(dialog + "/btnConfirm"));
    ASSERT_TRUE(g.pump([&] { return player()["recruit"].value("ext_slot", 0) == 1; })) << g.harness.logTail();
    g.settle();
    g.driver().wait(0.2);
    EXPECT_EQ(g.driver().text("heroList/lblHeroNum"), fmt::format("3/{}", max + 5));
    EXPECT_EQ(player()["diamond"].get<int64_t>(), diamonds - 100);

    // The gallery: the first gained hero with an open story reward, its page, its story popup, the claim.
    ASSERT_TRUE(g.driver().tap("heroList/ckTop2"));
    g.driver().wait(0.2);
    EXPECT_TRUE(g.driver().visible("heroList/btnStory"));
    ASSERT_FALSE(tab()->showDataPos().empty());
    ASSERT_TRUE(g.driver().tap("heroList/btnStory"));
    g.driver().wait(0.2);
    const zq::StoryTarget target = tab()->showDataPos()[0];
    eng::TableViewCell* row =
        tab()->galleryTable()->tableView()->cellAtIndex(static_cast<size_t>(target.index - 1));
    ASSERT_NE(row, nullptr);
    eng::Node* card = row->getChildByName(fmt::format("item{}", target.pos))->findChildByName("pnl01_card2");
    g.driver().tapAt(zq::ScreenDriver::centreOf(*card));
    ASSERT_TRUE(g.pump([&] { return shown("heroInfo"); }));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("heroInfo/btnStory"));
    g.driver().wait(0.5);
    ASSERT_TRUE(shown("heroStoryPop"));
    ASSERT_TRUE(g.driver().visible("heroStoryPop/gold"));
    const auto taken = player().value("hero_gain_bonused", nlohmann::json::array()).size();
    ASSERT_TRUE(g.driver().tap("heroStoryPop/nodePropImg"));
    ASSERT_TRUE(g.pump([&] {
        return player().value("hero_gain_bonused", nlohmann::json::array()).size() == taken + 1;
    })) << g.harness.logTail();
    g.settle();
    g.driver().wait(0.5);
    EXPECT_FALSE(g.driver().visible("heroStoryPop/gold"));
    EXPECT_EQ(player()["diamond"].get<int64_t>(), diamonds - 100 + 100);
}

TEST_F(HeroTabCampaign, NodePopupIdleBoxAndQuickIdlesUntilSpentAndAfterMidnight) {
    // Three hours of idle income waiting, so the box has drops to collect.
    ASSERT_TRUE(g.start([this](nlohmann::json& world) {
        world["players"]["10010001"]["block"]["block_drops"] = {
            {"bgn_time", g.harness.server().now() - 3 * 3600}};
    }));
    openCity();
    openPage(zq::BottomTag::BOTTOM_TAG_STREET, "street2");

    // The current node's popup leads to the formation screen.
    const int64_t node = player()["block"]["cur_node"].get<int64_t>();
    g.game().pnlMgr.open("blockBattleRpg",
                         zq::PanelParams(zq::Value::record({{"blockNodeId", zq::Value(node)}})));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("blockBattleRpg/btnBattle"));
    ASSERT_TRUE(g.pump([&] { return shown("battleTeamSet"); }));
    g.game().pnlMgr.close("battleTeamSet");
    g.game().runtime.otherHandler.call("blockBattleRpg_close");
    g.driver().wait(0.5);

    // The idle box: opened after its state query, collected on close; the world's start moves to now.
    ASSERT_TRUE(g.driver().tap("street2/box"));
    ASSERT_TRUE(g.pump([&] { return shown("blockHangUp"); })) << g.harness.logTail();
    g.driver().wait(0.5);
    EXPECT_FALSE(g.driver().visible("blockHangUp/pnlBlankTips")) << "three hours of dust";
    const int64_t start = player()["block"]["block_drops"].value("bgn_time", int64_t{0});
    ASSERT_TRUE(g.driver().tap("blockHangUp/btnClose"));
    ASSERT_TRUE(g.pump([&] { return !shown("blockHangUp"); })) << g.harness.logTail();
    g.settle();
    EXPECT_GT(player()["block"]["block_drops"].value("bgn_time", int64_t{0}), start);

    // Quick idle: the day's uses (one, more with VIP) until spent.
    const int64_t uses = zq::getBlockHangUp_quickMaxCount(g.game().data);
    g.game().pnlMgr.open("blockHangUp_quick");
    g.driver().wait(0.5);
    EXPECT_TRUE(g.driver().visible("blockHangUp_quick/lblFree"));
    ASSERT_GE(uses, 2) << "fixture: a use past the free one, at a price";
    for (int64_t i = 1; i <= uses; ++i) {
        ASSERT_TRUE(g.driver().tap("blockHangUp_quick/btnConfirm"));
        ASSERT_TRUE(g.pump([&] { return player()["block"].value("instant_drops", 0) == i; }))
            << g.harness.logTail();
        g.settle();
        ASSERT_TRUE(g.pump([&] { return shown("commonGet"); }));
        g.driver().wait(1.2);
        EXPECT_EQ(negativeCountsShown(g.driver()), std::vector<std::string>{}) << "use " << i;
        EXPECT_EQ(zq::getUserDiamond(g.game().data), player()["diamond"].get<int64_t>()) << "use " << i;
        g.game().pnlMgr.close("commonGet");
        g.driver().wait(0.5);
    }
    EXPECT_EQ(g.driver().text("blockHangUp_quick/lblConfirm"), g.game().text.lan("冷却中"));
    const size_t asked = g.harness.server().requests("ReqBlockAction").size();
    ASSERT_TRUE(g.driver().tap("blockHangUp_quick/btnConfirm"));
    g.driver().wait(0.5);
    g.settle();
    EXPECT_EQ(g.harness.server().requests("ReqBlockAction").size(), asked) << "a spent day sends nothing";
    g.game().pnlMgr.close("blockHangUp_quick");
    g.driver().wait(0.5);

    // Past the stand-in's midnight its new-day push gives the day's use back.
    const int64_t ends = g.game().wiring()->net().noticeApi.state().NtfNewDay.getInt("today_ends", 0);
    ASSERT_GT(ends, 0);
    g.harness.server().setClock(ends + 5);
    ASSERT_TRUE(g.pump([&] {
        return g.game().wiring()->net().noticeApi.state().NtfNewDay.getInt("today_ends", 0) > ends;
    })) << g.harness.logTail();
    g.game().pnlMgr.open("blockHangUp_quick");
    g.driver().wait(0.5);
    EXPECT_EQ(g.driver().text("blockHangUp_quick/lblConfirm"), g.game().text.lan("确定"));
    ASSERT_TRUE(g.driver().tap("blockHangUp_quick/btnConfirm"));
    ASSERT_TRUE(g.pump([&] {
        return player()["block"].value("instant_drops", 0) == 1 &&
               g.harness.server().requests("ReqBlockAction").size() > asked;
    })) << g.harness.logTail();
    g.settle();
}

// The day's quick idle uses the server counted stay counted at the login, whose new-day push names the
// day the login's record counts, and across a reconnect within the day: the popup offers no use the
// server would refuse.
TEST_F(HeroTabCampaign, TheDaysSpentQuickIdlesStaySpentAtTheLoginAndAcrossAReconnect) {
    ASSERT_TRUE(g.start());
    const int64_t now = g.harness.server().control({{"cmd", "clock"}})["now"];
    ASSERT_TRUE(g.harness.server().editWorld([now](nlohmann::json& world) {
        auto& block = world["players"]["10010001"]["block"];
        block["instant_drops"] = 10;  // past every VIP level's uses
        block["instant_day"] = now / 86400;
    }));
    ASSERT_TRUE(g.restartClient()) << g.harness.logTail();
    openCity();
    const auto spent = [&](const char* when) {
        g.game().pnlMgr.open("blockHangUp_quick");
        g.driver().wait(0.5);
        EXPECT_EQ(g.driver().text("blockHangUp_quick/lblConfirm"), g.game().text.lan("冷却中")) << when;
        EXPECT_EQ(g.game().data.get("block", "instant_drops").asInt(), 10) << when;
        g.game().pnlMgr.close("blockHangUp_quick");
        g.driver().wait(0.5);
    };
    ASSERT_GT(g.game().wiring()->net().noticeApi.state().NtfNewDay.getInt("today_ends", 0), now)
        << "fixture: the login's new-day push came";
    spent("after the login");

    const size_t logins = g.harness.server().requests("ReqUserLogin").size();
    g.harness.server().closeConnection();
    ASSERT_TRUE(g.pump([&] { return !g.game().dialogs.openNames().empty(); })) << g.harness.logTail();
    g.driver().wait(0.4);
    ASSERT_TRUE(g.driver().tap(g.game().dialogs.openNames().back() + "/btnConfirm"));
    ASSERT_TRUE(g.pump([&] { return g.harness.server().requests("ReqUserLogin").size() > logins; }))
        << g.harness.logTail();
    g.settle();
    g.driver().wait(0.5);
    spent("after the reconnect");
}

TEST_F(HeroTabCampaign, TutorialProgressAtTheHeroLineLeadsToTheTutorialHerosPage) {
    ASSERT_TRUE(g.start([](nlohmann::json& world) {
        auto& p = world["players"]["10010001"];
        p["my_hero"].push_back(
            {{"uuid", 9}, {"seqno", 9}, {"gid", zq::kTutorialHeroGid}, {"level", 1}, {"point", 0}});
        p["key_value"] = nlohmann::json::array({{{"cat", 0}, {"key", 1}, {"val", 14000005}}});
    }));
    openCity();
    g.game().pnlMgr.showLayerByBottomTag(zq::num(zq::BottomTag::BOTTOM_TAG_STREET));
    ASSERT_TRUE(g.pump([&] { return shown("heroInfo"); })) << g.harness.logTail();
    g.driver().wait(0.5);
    EXPECT_TRUE(shown("heroList"));
    EXPECT_FALSE(shown("street2")) << "the hero tab replaced the campaign page";
    const zq::Value params = g.game().pnlMgr.get("heroInfo")->params();
    const int64_t index = params.getInt("showIndex");
    EXPECT_EQ(params.get("showList").get(index).getInt("gid"), zq::kTutorialHeroGid);
    EXPECT_EQ(params.get("showList").get(index).getInt("seqno"), 9);
}

}  // namespace
}  // namespace e2e
