// The hero detail page over a whole game with real touches on virtual frames: a tap levels once, a hold
// runs a level every 10 frames and sends one request on lifting, a press without the stock sends nothing,
// the quick-level button's 30 and 100 frames, a dust level's confirmation with its summed costs, the
// gallery page, unload-all and one-key refusals, and the skill tooltip under a finger.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/TipsMgr.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

constexpr int64_t kGid = 1000100;  // a 1-star tier capping at 100; leaving 100 costs dust

struct HeroInfoScreen : test::ScreenGame {
    RecordingRequestSink recorder;

    void hero(int64_t level) {
        game().data.set("my_hero", 1,
                        test::V(fmt::format(R"({{"seqno": 1, "gid": {}, "level": {}}})", kGid, level)));
    }
    void held(int64_t exp, int64_t gold, int64_t dust = 0) {
        game().data.set("items", 1002, test::V(fmt::format(R"({{"gid": 1002, "cur": {}}})", exp)));
        game().data.set("items", 1001, test::V(fmt::format(R"({{"gid": 1001, "cur": {}}})", gold)));
        game().data.set("items", 1003, test::V(fmt::format(R"({{"gid": 1003, "cur": {}}})", dust)));
    }
    void openPage(int mode = 1) {
        game().requestRoute.setSink(recorder.sink());
        Value entry = mode == 1 ? Value::record({{"seqno", Value(1)}, {"gid", Value(kGid)}})
                                : Value::record({{"gid", Value(kGid)}});
        screen().open("heroInfo", PanelParams(Value::record({{"heroMode", Value(mode)},
                                                             {"showList", Value::list({entry})},
                                                             {"showIndex", Value(1)}})));
        screen().wait(0.2);
    }
    std::vector<RecordedRequest> levelUps() {
        std::vector<RecordedRequest> out;
        for (const auto& r : recorder.sent)
            if (r.name == "ReqHeroLevelUp") out.push_back(r);
        return out;
    }
    eng::Vec2 button() { return ScreenDriver::centreOf(*screen().find("heroInfo/btnLevelUp")); }
    void press() { game().host.director.getEventDispatcher().injectTouchBegan(0, button()); }
    void lift() { game().host.director.getEventDispatcher().injectTouchEnded(0, button()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) screen().frame();
    }
    std::string shownLevel() { return screen().text("heroInfo/lblCurLevel1").value_or("?"); }
    std::string toast() {
        auto* t = game().tipsMgr.centerTips();
        auto* label = t ? dynamic_cast<eng::Text*>(t->findChildByName("lab_tips")) : nullptr;
        return label ? label->getString() : std::string();
    }
};

TEST_F(HeroInfoScreen, ATapLevelsOnce) {
    hero(10);
    held(100000, 100000);
    openPage();
    EXPECT_EQ(shownLevel(), "10");
    EXPECT_EQ(screen().text("heroInfo/lblCost4"), "1400/");
    press();
    frames(3);
    lift();
    ASSERT_EQ(levelUps().size(), 1u);
    EXPECT_EQ(levelUps()[0].msg.getInt("uuid"), 1);
    EXPECT_TRUE(levelUps()[0].msg.get("to_level").isNil()) << "one level: no target";
}

TEST_F(HeroInfoScreen, AHoldRunsAheadEveryTenFramesAndSendsOnceOnLifting) {
    hero(10);
    held(100000, 100000);
    openPage();
    press();
    frames(9);
    EXPECT_EQ(shownLevel(), "10");
    frames(1);
    EXPECT_EQ(shownLevel(), "11") << "the 10th hold frame runs a level";
    frames(20);
    EXPECT_EQ(shownLevel(), "13");
    EXPECT_TRUE(levelUps().empty()) << "nothing is sent while holding";
    lift();
    ASSERT_EQ(levelUps().size(), 1u);
    EXPECT_EQ(levelUps()[0].msg.getInt("to_level"), 13);
}

TEST_F(HeroInfoScreen, RunningOutOfStockSendsTheLevelsRunAhead) {
    hero(10);
    held(415 + 480, 1400 + 1650);  // levels 10 and 11
    openPage();
    press();
    frames(20);
    EXPECT_EQ(shownLevel(), "12");
    EXPECT_TRUE(levelUps().empty());
    frames(1);
    ASSERT_EQ(levelUps().size(), 1u) << "the next frame finds the stock short";
    EXPECT_EQ(levelUps()[0].msg.getInt("to_level"), 12);
    lift();
    EXPECT_EQ(levelUps().size(), 1u) << "the hold ended: lifting sends nothing more";
}

TEST_F(HeroInfoScreen, APressWithoutStockShowsTheShortageAndSendsNothing) {
    hero(10);
    held(100000, 10);
    openPage();
    press();
    frames(1);
    lift();
    frames(2);
    EXPECT_TRUE(levelUps().empty());
    EXPECT_EQ(toast(), game().text.lan("美金不足"));
}

TEST_F(HeroInfoScreen, TheQuickLevelButtonShowsFromFrame30AndHides100FramesAfter) {
    hero(10);
    held(10000000, 100000000);
    openPage();
    press();
    frames(29);
    EXPECT_FALSE(screen().visible("heroInfo/btnLvUpBg"));
    frames(1);
    EXPECT_TRUE(screen().visible("heroInfo/btnLvUpBg"));
    EXPECT_EQ(screen().text("heroInfo/btnText22"), "Lv.100");
    game().host.director.getEventDispatcher().injectTouchCancelled(0, button());
    frames(99);
    EXPECT_TRUE(screen().visible("heroInfo/btnLvUpBg"));
    frames(1);
    EXPECT_FALSE(screen().visible("heroInfo/btnLvUpBg"));
}

TEST_F(HeroInfoScreen, ADustLevelIsConfirmedInThePopup) {
    // A 4-star tier levels to 111; leaving 100 costs 10 dust.
    // Four more heroes at 100 pass the gate above 79.
    for (int64_t s = 1; s <= 5; ++s)
        game().data.set("my_hero", s,
                        test::V(fmt::format(R"({{"seqno": {}, "gid": 1010103, "level": 100}})", s)));
    held(10000000, 100000000, 10);
    game().requestRoute.setSink(recorder.sink());
    Value entry = Value::record({{"seqno", Value(1)}, {"gid", Value(1010103)}});
    screen().open("heroInfo", PanelParams(Value::record({{"heroMode", Value(1)},
                                                         {"showList", Value::list({entry})},
                                                         {"showIndex", Value(1)}})));
    screen().wait(0.2);
    EXPECT_TRUE(screen().visible("heroInfo/pnlLevelUpCost1")) << "the dust cost panel";
    EXPECT_EQ(screen().text("heroInfo/lblCost3"), "10/");
    press();
    frames(2);
    lift();
    screen().wait(0.5);
    EXPECT_TRUE(levelUps().empty()) << "a dust level is not sent at once";
    ASSERT_TRUE(game().pnlMgr.isShow("heroLevelUpPop"));
    EXPECT_EQ(screen().text("heroLevelUpPop/lblCost3"), "10/");
    EXPECT_EQ(screen().text("heroLevelUpPop/lblHave3"), "10");
    screen().tap("heroLevelUpPop/btnConfirm");
    ASSERT_EQ(levelUps().size(), 1u) << "the popup sends the one level";
    EXPECT_TRUE(levelUps()[0].msg.get("to_level").isNil());
}

TEST_F(HeroInfoScreen, TheGalleryShowsTheTierAtItsMaximum) {
    openPage(2);
    EXPECT_EQ(shownLevel(), "100");
    EXPECT_FALSE(screen().visible("heroInfo/pnlMyHeroAction"));
    EXPECT_FALSE(screen().visible("heroInfo/nodeEquip01"));
    EXPECT_FALSE(screen().visible("heroInfo/btnTest")) << "a 1-star tier has no trial";
    EXPECT_FALSE(screen().visible("heroInfo/btnShare"));
}

TEST_F(HeroInfoScreen, UnloadAllAndOneKeyEquipRefuseWithNothingToDo) {
    hero(10);
    held(0, 0);
    openPage();
    screen().tap("heroInfo/btnEquipAction01");
    EXPECT_EQ(toast(), game().text.lan("当前未穿戴装备"));
    screen().wait(1);
    screen().tap("heroInfo/btnEquipAction02");
    EXPECT_EQ(toast(), game().text.lan("当前无可替换的装备"));
    for (const auto& r : recorder.sent) EXPECT_NE(r.name, "ReqHeroSetEquips");
}

TEST_F(HeroInfoScreen, AFingerOnASkillShowsItsTooltipUntilLifted) {
    hero(10);
    held(0, 0);
    openPage();
    eng::Node* cell = screen().find("heroInfo/nodeSkill1");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->isVisible());
    eng::Node* frame = cell->findChildByName("imgBg_m");
    const eng::Vec2 at = ScreenDriver::centreOf(frame ? *frame : *cell);
    auto& d = game().host.director.getEventDispatcher();
    d.injectTouchBegan(0, at);
    frames(2);
    EXPECT_TRUE(game().pnlMgr.isShow("skillTips"));
    d.injectTouchEnded(0, at);
    frames(2);
    EXPECT_FALSE(game().pnlMgr.isShow("skillTips"));
}

}  // namespace
}  // namespace zq
