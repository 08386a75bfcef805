// The attribute, faction and job popups and the shared-hero viewer over a whole game with real touches:
// opened from the detail page with the shown hero, the rates of a record without them, the wheel's turns
// under their shield, a second opening, and the viewer's tabs, skills, tooltip and way out.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "engine/ui/Controls.h"
#include "game/core/Define.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Plays the hero popups as a user would: a test opens a panel by name with a parameter record,
// taps nodes by path, waits for game time to pass and reads texts, ticks and angles back from the
// node tree. HeroPopups gathers the repeated steps, namely storing an owned hero, opening the
// detail page or the faction popup, and reading a rotation or a tick. The waits matter, because
// opening and turning take time and a check made too early would see a state in between. Several
// tests open the same popup again to find anything left over from the opening before.
constexpr int64_t kMafia = 1000200;  // 1 star, faction 2, job 2

struct HeroPopups : test::ScreenGame {
    // Stores the hero under key 1 with seqno 1, the same seqno that openPage puts in its entry for
    // mode 1. Call it before openPage in that mode, so the page has a record to find.
    void own(int64_t gid) {
        game().data.set("my_hero", 1, test::V(fmt::format(R"({{"seqno": 1, "gid": {}, "level": 5}})", gid)));
    }
    // Mode 1 shows an owned hero and names it by seqno as well as gid. The other mode in use, 2,
    // passes the gid alone, so no hero has to be owned. The list has a single entry and showIndex
    // counts from 1.
    void openPage(int mode, int64_t gid) {
        Value entry = mode == 1 ? Value::record({{"seqno", Value(1)}, {"gid", Value(gid)}})
                                : Value::record({{"gid", Value(gid)}});
        screen().open("heroInfo", PanelParams(Value::record({{"heroMode", Value(mode)},
                                                             {"showList", Value::list({entry})},
                                                             {"showIndex", Value(1)}})));
        screen().wait(0.2);
    }
    // The number is a faction value, not a tab: 2 selects tab 2, but 8 selects tab 3, and 16 and
    // 32 select the two pair tabs.
    void openForce(int64_t force) {
        screen().open("heroForcePop", PanelParams(Value::record({{"forceType", Value(force)}})));
        screen().wait(0.4);
    }
    // Brings an angle into the range from 0 up to 360, so that -90 becomes 3510 and then 270.
    // Whole turns are lost on the way, so code that measures how far the wheel moved reads
    // getRotation directly. A missing node gives -1, which no folded angle can equal.
    float rotation(std::string_view path) {
        eng::Node* n = screen().find(path);
        return n ? std::fmod(n->getRotation() + 3600.0f, 360.0f) : -1;
    }
    // Also answers false when the path leads to no node or to one that is not a CheckBox.
    bool selected(std::string_view path) {
        auto* box = dynamic_cast<eng::CheckBox*>(screen().find(path));
        return box && box->isSelected();
    }
    // Expected texts go through the game's own text lookup, so they are compared in the language
    // the game is showing.
    std::string lan(std::string_view s) { return game().text.lan(s); }
};

TEST_F(HeroPopups, TheDetailPageOpensThePopupsWithItsHero) {
    own(kMafia);
    openPage(1, kMafia);
    ASSERT_TRUE(screen().tap("heroInfo/btnMore"));
    screen().wait(0.4);
    ASSERT_TRUE(screen().visible("heroAttriPop/layerBg"));
    EXPECT_EQ(screen().text("heroAttriPop/attri01"), lan("生命"));
    EXPECT_EQ(screen().text("heroAttriPop/attri13"), lan("灵魂伤害率"));
    // Compares two screens with each other instead of using a fixed figure, so a change in the
    // hero tables does not break the check.
    EXPECT_EQ(screen().text("heroAttriPop/attriNum01"), screen().text("heroInfo/lblAttriNum01"))
        << "the page's own record";
    EXPECT_NE(screen().text("heroAttriPop/attriNum05"), std::nullopt);
    // The next tap is on a button of the page below, so the popup has to go first.
    screen().tap("heroAttriPop/btnClose");
    screen().wait(0.2);

    ASSERT_TRUE(screen().tap("heroInfo/btnHeroForce"));
    screen().wait(0.4);
    EXPECT_TRUE(selected("heroForcePop/ckForce2"));
    // Faction 2 belongs to tab 2, which rests at 270 degrees. The icon's own 90 brings the sum to
    // 360, so the picture stands upright on the turned wheel.
    EXPECT_FLOAT_EQ(rotation("heroForcePop/restrainBg1"), 270);
    EXPECT_FLOAT_EQ(rotation("heroForcePop/camp3"), 90) << "icons turn the other way";
    EXPECT_EQ(screen().text("heroForcePop/lblName"), lan("黑手党阵营"));
    screen().back();
    screen().wait(0.2);

    ASSERT_TRUE(screen().tap("heroInfo/btnHeroType"));
    screen().wait(0.4);
    EXPECT_TRUE(selected("heroJobPop/ckJob2"));
    EXPECT_EQ(screen().text("heroJobPop/lblName"), lan("输出职业"));
}

TEST_F(HeroPopups, AGalleryRecordHasNoRates) {
    // No hero is stored here; the page has only the gid to work from.
    openPage(2, kMafia);
    ASSERT_TRUE(screen().tap("heroInfo/btnMore"));
    screen().wait(0.4);
    // Rows 5 to 13 are the rates. The number is padded to two digits to match the node names, so 5
    // becomes attriNum05.
    for (int row = 5; row <= 13; ++row)
        EXPECT_EQ(screen().text(fmt::format("heroAttriPop/attriNum{:02}", row)), "0%") << row;
    // Row 1 is a plain attribute and still has its figure, which rules out a popup that writes the
    // same text in every row.
    EXPECT_NE(screen().text("heroAttriPop/attriNum01"), "0%");
}

TEST_F(HeroPopups, WheelTurnsTakeAFifthOfASecondUnderAShield) {
    struct Case {
        int64_t force;
        int tap;
        float quarters;  // clockwise
    };
    // From a pair faction the wheel starts from tab 1: the same tab is a full turn.
    for (const Case& c : std::vector<Case>{{16, 1, 4}, {16, 3, 2}, {1, 2, 3}, {2, 1, 1}, {32, 4, 1}}) {
        // Names the faction and tab in any failure inside the loop, since all five cases share the
        // same checks.
        SCOPED_TRACE(fmt::format("faction {} tap {}", c.force, c.tap));
        openForce(c.force);
        // The raw angle is kept because the case of faction 16 and tab 1 turns by 4 x 90 = 360,
        // which would look like no movement once folded.
        const float start = screen().find("heroForcePop/restrainBg1")->getRotation();
        // Values from 16 up are the pair factions. They tick a pair tab, leave the four single
        // tabs empty and do not turn the wheel.
        if (c.force >= 16) {
            EXPECT_TRUE(selected(fmt::format("heroForcePop/ckPair{}", c.force == 16 ? 1 : 2)));
            for (int t = 1; t <= 4; ++t) EXPECT_FALSE(selected(fmt::format("heroForcePop/ckForce{}", t)));
            EXPECT_FLOAT_EQ(start, 0) << "the wheel rests";
        }
        ASSERT_TRUE(screen().tap(fmt::format("heroForcePop/ckForce{}", c.tap)));
        // The turn lasts 0.2 seconds, so at 0.1 it is half done and the guard must still be held.
        // The back key and the second tap both have to fall inside this time to test the shield.
        screen().wait(0.1);
        EXPECT_GT(game().keyMgr.guard().count(), 0) << "the back key is held mid-turn";
        screen().back();
        // Picks the next tab round, with 4 going back to 1, so the second tap is never on the tab
        // already chosen.
        const int other = c.tap == 4 ? 1 : c.tap + 1;
        screen().tap(fmt::format("heroForcePop/ckForce{}", other));
        // Together with the earlier wait this passes the end of the turn, so the checks below see
        // the wheel at rest and the guard released.
        screen().wait(0.2);
        EXPECT_TRUE(game().pnlMgr.isShow("heroForcePop")) << "the back key did nothing";
        EXPECT_TRUE(selected(fmt::format("heroForcePop/ckForce{}", c.tap))) << "the second tap was shielded";
        EXPECT_EQ(game().keyMgr.guard().count(), 0);
        // Tab 2 rests at 270, so going there from tab 1 takes three quarters clockwise, and going
        // from tab 2 to tab 1 takes one, from 270 to 360. The wheel never takes the shorter way
        // back, which would give a negative difference.
        const float turned = screen().find("heroForcePop/restrainBg1")->getRotation() - start;
        EXPECT_NEAR(turned, c.quarters * 90, 0.01);
        // Each icon turns against the wheel, so the two angles must add up to whole turns: 270 and
        // 90 give 360, which folds to 0.
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(std::fmod(screen().find(fmt::format("heroForcePop/camp{}", i))->getRotation() +
                                      screen().find("heroForcePop/restrainBg1")->getRotation() + 3600.0f,
                                  360.0f),
                        0, 0.01)
                << "icon " << i << " upright";
        // Choosing a single tab clears the pair tab that a faction of 16 or 32 had ticked at the
        // start.
        for (int p = 1; p <= 2; ++p) EXPECT_FALSE(selected(fmt::format("heroForcePop/ckPair{}", p)));
        // The next case opens the popup with another faction, so its starting angle must come from
        // a new opening and not from this turn.
        screen().close("heroForcePop");
        screen().wait(0.2);
    }
}

TEST_F(HeroPopups, EveryOpeningStartsAgainAndALeftTurnFreesTheBackKey) {
    openForce(1);
    screen().tap("heroForcePop/ckForce2");
    screen().wait(0.1);
    // Closes the popup with half the turn still to go. A guard left held here would keep the back
    // key dead on the screens that follow.
    screen().close("heroForcePop");
    screen().wait(0.2);
    EXPECT_EQ(game().keyMgr.guard().count(), 0) << "closing mid-turn releases the guard";
    // After the turn that was cut short, the wheel must stand exactly at the 180 of tab 3, with no
    // part of the old movement added.
    openForce(8);
    EXPECT_FLOAT_EQ(rotation("heroForcePop/restrainBg1"), 180);
    EXPECT_TRUE(selected("heroForcePop/ckForce3"));
    EXPECT_EQ(screen().text("heroForcePop/lblName"), lan("街头阵营"));
    screen().tap("heroForcePop/ckPair2");
    screen().wait(0.1);
    EXPECT_EQ(screen().text("heroForcePop/lblName"), lan("佣兵阵营"));
    EXPECT_FALSE(selected("heroForcePop/ckForce3"));
    EXPECT_FLOAT_EQ(rotation("heroForcePop/restrainBg1"), 180) << "a pair tab does not turn the wheel";
    screen().close("heroForcePop");
    screen().wait(0.2);
    // 99 matches no faction. The name showed the mercenary text when the popup was last closed, so
    // an empty label proves that opening clears it; no single tab is ticked either.
    openForce(99);
    EXPECT_EQ(screen().text("heroForcePop/lblName"), "") << "no faction: no last opening's text";
    for (int t = 1; t <= 4; ++t) EXPECT_FALSE(selected(fmt::format("heroForcePop/ckForce{}", t)));

    // The job popup treats an unknown value differently from the faction popup: it falls back to
    // tab 1 instead of choosing nothing.
    screen().open("heroJobPop", PanelParams(Value::record({{"heroType", Value(99)}})));
    screen().wait(0.4);
    EXPECT_TRUE(selected("heroJobPop/ckJob1")) << "an unknown job shows the first";
    screen().tap("heroJobPop/ckJob4");
    screen().wait(0.3);
    // Tab 4 rests at 90, a quarter clockwise from tab 1. The wait before this is longer than the
    // turn.
    EXPECT_FLOAT_EQ(rotation("heroJobPop/restrainBg"), 90);
    EXPECT_EQ(screen().text("heroJobPop/lblName"), lan("辅助职业"));
}

TEST_F(HeroPopups, TheFormationScreenShowsTheFirstFactionAtRest) {
    // Left turned to faction 8 by an earlier opening: the counter button still starts from faction 1.
    openForce(8);
    screen().close("heroForcePop");
    screen().wait(0.2);
    // Opened without parameters. Its counter button appears only after the switch to tab2, so the
    // two taps below cannot change places.
    screen().open("battleTeamSet");
    screen().wait(0.3);
    ASSERT_TRUE(screen().tap("battleTeamSet/pnlTop/menu/tab2"))
        << "the counter button shows on the enemy side";
    screen().wait(0.1);
    ASSERT_TRUE(screen().tap("battleTeamSet/restraint"));
    screen().wait(0.4);
    ASSERT_TRUE(game().pnlMgr.isShow("heroForcePop"));
    EXPECT_TRUE(selected("heroForcePop/ckForce1"));
    // The pair tabs are checked as well, so tab 1 is the only choice showing.
    for (int p = 1; p <= 2; ++p) EXPECT_FALSE(selected(fmt::format("heroForcePop/ckPair{}", p)));
    EXPECT_FLOAT_EQ(rotation("heroForcePop/restrainBg1"), 0);
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(rotation(fmt::format("heroForcePop/camp{}", i)), 0) << i;
    // The name is built from the faction table plus the common ending, so it follows the table if
    // the faction is renamed there.
    EXPECT_EQ(screen().text("heroForcePop/lblName"),
              lan(std::string(ForceTypeNameTable(ForceType::ForceTypeQLH)) + "阵营"));
    // The back key closes only the top panel. The formation screen under it must still be open
    // afterwards.
    screen().back();
    screen().wait(0.2);
    EXPECT_FALSE(game().pnlMgr.isShow("heroForcePop"));
    EXPECT_TRUE(game().pnlMgr.isShow("battleTeamSet")) << "the popup goes back to the formation screen";
}

TEST_F(HeroPopups, TheViewerTabsSkillsTooltipAndWayOut) {
    const Value equips = test::V("[[0, 0], [0, 0], [0, 0], [0, 0]]");
    // The viewer works from the gid, level and equipment handed to it; no owned hero is stored in
    // this test.
    screen().open(
        "heroInfoView",
        PanelParams(Value::record({{"gid", Value(1010106)}, {"level", Value(30)}, {"equips", equips}})));
    screen().wait(0.4);
    // Without a mode in the parameters the title is the sharing one. The last opening passes mode
    // 2 and gets the details title instead.
    EXPECT_EQ(screen().text("heroInfoView/lblTitle"), lan("头目分享"));
    EXPECT_TRUE(screen().visible("heroInfoView/attrArea"));
    EXPECT_FALSE(screen().visible("heroInfoView/skillArea"));
    // Each tab has two labels, one for the chosen state and one for the other, and just one of
    // them may be visible.
    EXPECT_TRUE(screen().visible("heroInfoView/text1On"));
    EXPECT_FALSE(screen().visible("heroInfoView/text1Off"));
    // The tier's own rates (its hit, dodge, crit and armour break are 0 in the tables), not a fixed figure.
    for (int i : {1, 2, 3, 5}) EXPECT_EQ(screen().text(fmt::format("heroInfoView/attriNum0{}", i)), "0%");
    EXPECT_NE(screen().text("heroInfoView/lblAttriNum02"), "0");

    ASSERT_TRUE(screen().tap("heroInfoView/ckTab2"));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("heroInfoView/skillArea"));
    EXPECT_FALSE(screen().visible("heroInfoView/attrArea"));
    EXPECT_TRUE(screen().visible("heroInfoView/text2On"));
    // The four cells are 148.5 apart: 95, 243.5, 392 and 540.5. Nodes are numbered from 1 and the
    // array from 0, hence the i + 1 in the path.
    const std::array<float, 4> xs = {95, 243.5f, 392, 540.5f};
    for (int i = 0; i < 4; ++i) {
        eng::Node* n = screen().find(fmt::format("heroInfoView/nodeSkill{}", i + 1));
        // Stops the test here if the cell is missing, because the next lines use the pointer.
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->isVisible());
        EXPECT_FLOAT_EQ(n->getPositionX(), xs[static_cast<size_t>(i)]);
    }

    // Holding a skill shows its tooltip; lifting closes it.
    eng::Node* cell = screen().find("heroInfoView/nodeSkill2");
    ASSERT_NE(cell, nullptr);
    // The search starts at the second cell, so the frame found belongs to that skill and not to a
    // neighbour.
    eng::Node* frame = cell->findChildByName("pnlSkillItem");
    ASSERT_NE(frame, nullptr);
    const eng::Vec2 at = ScreenDriver::centreOf(*frame);
    // Goes to the dispatcher directly because press and lift must be separate steps here, with a
    // check between them while the finger is down. Both use touch id 0 and the same point, so they
    // form one touch.
    auto& touches = game().host.director.getEventDispatcher();
    touches.injectTouchBegan(0, at);
    screen().wait(0.1);
    EXPECT_TRUE(game().pnlMgr.isShow("skillTips"));
    touches.injectTouchEnded(0, at);
    screen().wait(0.1);
    EXPECT_FALSE(game().pnlMgr.isShow("skillTips"));

    screen().tapAt({5, 5});
    screen().wait(0.2);
    EXPECT_FALSE(game().pnlMgr.isShow("heroInfoView")) << "a touch outside the body closes the viewer";

    // This gid has no hero row. The viewer was closed by the touch before, so finding it not shown
    // means this opening was refused.
    screen().open("heroInfoView", PanelParams(Value::record({{"gid", Value(1234567)}, {"level", Value(1)}})));
    screen().wait(0.4);
    EXPECT_FALSE(game().pnlMgr.isShow("heroInfoView")) << "a tier without a row does not open";

    screen().open(
        "heroInfoView",
        PanelParams(Value::record({{"gid", Value(1000100)}, {"level", Value(1)}, {"mode", Value(2)}})));
    screen().wait(0.4);
    EXPECT_EQ(screen().text("heroInfoView/lblTitle"), lan("头目详情"));
    // On failure the message adds the driver's own reason why the tab could not be found.
    EXPECT_TRUE(screen().tap("heroInfoView/ckTab2")) << screen().whyNotFound("heroInfoView/ckTab2");
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("heroInfoView/skillArea"));
}

}  // namespace
}  // namespace zq
