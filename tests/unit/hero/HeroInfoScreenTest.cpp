// The hero detail page over a whole game with real touches on virtual frames: a tap levels once, a hold
// runs a level every 10 frames and sends one request on lifting, a press without the stock sends nothing,
// the quick-level button's 30 and 100 frames, a dust level's confirmation with its summed costs, the
// gallery page, unload-all and one-key refusals, and the skill tooltip under a finger; the pager's arrows
// and swipes per mode, rowless tiers, sliding between skills, the slots of every mode, share, return, the
// ways out with the hero page's hooks, and the confirm popup's summed costs and skill panels.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/PicRules.h"
#include "game/ui/TipsMgr.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

constexpr int64_t kGid = 1000100;  // a 1-star tier capping at 100; leaving 100 costs dust

// Tests fill the stores with hero() and held(), open the page, then drive finger 0 and step the
// frames by hand. Requests end up in the recorder; a test that needs an answer calls the recorded
// callback itself.
struct HeroInfoScreen : test::ScreenGame {
    RecordingRequestSink recorder;

    // Written under seqno 1, the hero that openPage() asks for in mode 1.
    void hero(int64_t level) {
        game().data.set("my_hero", 1,
                        test::V(fmt::format(R"({{"seqno": 1, "gid": {}, "level": {}}})", kGid, level)));
    }
    // The order is experience, gold, dust; dust is 0 unless given, which is enough for levels that
    // cost none.
    void held(int64_t exp, int64_t gold, int64_t dust = 0) {
        game().data.set("items", 1002, test::V(fmt::format(R"({{"gid": 1002, "cur": {}}})", exp)));
        game().data.set("items", 1001, test::V(fmt::format(R"({{"gid": 1001, "cur": {}}})", gold)));
        game().data.set("items", 1003, test::V(fmt::format(R"({{"gid": 1003, "cur": {}}})", dust)));
    }
    // Mode 1 names an owned hero by seqno, so hero() has to run first; another mode passes the
    // tier alone. The sink is set before opening so that requests made while the page opens are
    // recorded as well.
    void openPage(int mode = 1) {
        game().requestRoute.setSink(recorder.sink());
        Value entry = mode == 1 ? Value::record({{"seqno", Value(1)}, {"gid", Value(kGid)}})
                                : Value::record({{"gid", Value(kGid)}});
        screen().open("heroInfo", PanelParams(Value::record({{"heroMode", Value(mode)},
                                                             {"showList", Value::list({entry})},
                                                             {"showIndex", Value(1)}})));
        screen().wait(0.2);
    }
    // Built anew from the recorder at each call, so a test can ask again after further frames and
    // see what was sent since.
    std::vector<RecordedRequest> levelUps() {
        std::vector<RecordedRequest> out;
        for (const auto& r : recorder.sent)
            if (r.name == "ReqHeroLevelUp") out.push_back(r);
        return out;
    }
    // The page must be open, because the node found is dereferenced; its place is looked up at
    // each call.
    eng::Vec2 button() { return ScreenDriver::centreOf(*screen().find("heroInfo/btnLevelUp")); }
    // Only puts the finger down. The touch lasts until lift() or an injected cancel, and the
    // frames stepped in between make it a tap or a hold.
    void press() { game().host.director.getEventDispatcher().injectTouchBegan(0, button()); }
    void lift() { game().host.director.getEventDispatcher().injectTouchEnded(0, button()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) screen().frame();
    }
    // A missing label reads "?", which keeps it apart from a label that is there but empty, as on
    // the page of a tier without its row.
    std::string shownLevel() { return screen().text("heroInfo/lblCurLevel1").value_or("?"); }
    // Like openPage() but for a list of the caller's own; the index counts from 1.
    void openList(int mode, Value list, int index = 1) {
        game().requestRoute.setSink(recorder.sink());
        screen().open("heroInfo", PanelParams(Value::record({{"heroMode", Value(mode)},
                                                             {"showList", std::move(list)},
                                                             {"showIndex", Value(index)}})));
        screen().wait(0.2);
    }
    // The wait lets the closing finish before the next case opens the same panel.
    void closePage() {
        game().pnlMgr.close("heroInfo", true, true);
        screen().wait(0.2);
    }
    // A passed-data entry at a level with its attribute record.
    static Value passed(int64_t gid, int64_t level, Value more = Value::newTable()) {
        // These two are written after the caller's fields, so the level argument wins over a level
        // in more, while additions such as userData or equipTable stay beside them.
        more.set("level", Value(level));
        more.set("heroAttribute", Value::record({{"strHp", Value("1")}, {"strPower", Value("9")}}));
        return Value::record({{"gid", Value(gid)}, {"otherData", std::move(more)}});
    }
    // Null both for a node that isn't found and for one that isn't a widget.
    eng::Widget* widget(std::string_view path) { return dynamic_cast<eng::Widget*>(screen().find(path)); }
    // A panel that isn't there gives an empty Value, so the checks after it fail without a null
    // being followed.
    Value paramsOf(std::string_view panel) {
        Panel* p = game().pnlMgr.get(panel);
        return p ? p->params() : Value();
    }
    std::vector<RecordedRequest> sentNamed(std::string_view name) {
        std::vector<RecordedRequest> out;
        for (const auto& r : recorder.sent)
            if (r.name == name) out.push_back(r);
        return out;
    }
};

TEST_F(HeroInfoScreen, ATapLevelsOnce) {
    hero(10);
    held(100000, 100000);
    openPage();
    EXPECT_EQ(shownLevel(), "10");
    // The gold needed to leave level 10; the slash belongs to the label's own text.
    EXPECT_EQ(screen().text("heroInfo/lblCost4"), "1400/");
    press();
    // Three frames stay well short of the tenth, where a hold would run its first level.
    frames(3);
    lift();
    ASSERT_EQ(levelUps().size(), 1u);
    EXPECT_EQ(levelUps()[0].msg.getInt("uuid"), 1);
    EXPECT_TRUE(levelUps()[0].msg.get("to_level").isNil()) << "one level: no target";
}

// Levels run on hold frames 10, 20 and 30, so 30 frames lead from 10 to 13. Only the shown level
// moves meanwhile, and the one request names the level reached, not the number of steps.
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

TEST_F(HeroInfoScreen, ACancelledHoldDropsTheLevelsItRanAheadAndSendsNothing) {
    hero(10);
    held(100000, 100000);
    openPage();
    // Read before the press, since the hold changes the cost along with the level and the cancel
    // has to bring both back.
    const std::string cost = screen().text("heroInfo/lblCost4").value_or("?");
    press();
    frames(20);
    EXPECT_EQ(shownLevel(), "12");
    // The system takes the finger away (a call, a swipe taken by the page): no release reaches the button.
    game().host.director.getEventDispatcher().injectTouchCancelled(0, button());
    frames(1);
    EXPECT_EQ(shownLevel(), "10") << "the stored level shows again";
    EXPECT_EQ(screen().text("heroInfo/lblCost4"), cost) << "with its own cost";
    // Thirty frames would run three more levels if the hold had outlived the cancel.
    frames(30);
    EXPECT_EQ(shownLevel(), "10") << "the hold is over";
    EXPECT_TRUE(levelUps().empty());
    // A fresh tap shows that nothing of the dropped hold is left: a request with a target would
    // mean the levels run ahead were still counted.
    press();
    frames(3);
    lift();
    ASSERT_EQ(levelUps().size(), 1u) << "the next tap levels from the stored level";
    EXPECT_TRUE(levelUps()[0].msg.get("to_level").isNil());
}

TEST_F(HeroInfoScreen, RunningOutOfStockSendsTheLevelsRunAhead) {
    hero(10);
    // Enough for exactly two levels: 895 experience and 3050 gold. Frames 10 and 20 use them up,
    // and on frame 21 the page sends what it has reached without waiting for the finger to lift.
    held(415 + 480, 1400 + 1650);  // levels 10 and 11
    openPage();
    press();
    frames(20);
    EXPECT_EQ(shownLevel(), "12");
    EXPECT_TRUE(levelUps().empty());
    frames(1);
    ASSERT_EQ(levelUps().size(), 1u) << "the next frame finds the stock short";
    EXPECT_EQ(levelUps()[0].msg.getInt("to_level"), 12);
    // The finger is still down after that send, so its release has to be ignored or the same
    // levels would be asked for twice.
    lift();
    EXPECT_EQ(levelUps().size(), 1u) << "the hold ended: lifting sends nothing more";
}

TEST_F(HeroInfoScreen, APressWithoutStockShowsTheShortageAndSendsNothing) {
    hero(10);
    // Experience is plentiful and gold falls short of the 1400 needed, so the toast has to be the
    // one about gold.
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
    // A large stock, so that the hold can't end early for want of it before frame 30.
    held(10000000, 100000000);
    openPage();
    press();
    frames(29);
    EXPECT_FALSE(screen().visible("heroInfo/btnLvUpBg"));
    frames(1);
    EXPECT_TRUE(screen().visible("heroInfo/btnLvUpBg"));
    EXPECT_EQ(screen().text("heroInfo/btnText22"), "Lv.100");
    // No frame passes between the button's showing and the cancel, so the 100 frames counted below
    // start from both at once: still there after 99, gone with the next.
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
    // The dust held is exactly the 10 needed, which has to be enough for the popup to send.
    held(10000000, 100000000, 10);
    // Opened by hand because openPage() is tied to kGid, and that tier caps at 100.
    game().requestRoute.setSink(recorder.sink());
    Value entry = Value::record({{"seqno", Value(1)}, {"gid", Value(1010103)}});
    screen().open("heroInfo", PanelParams(Value::record({{"heroMode", Value(1)},
                                                         {"showList", Value::list({entry})},
                                                         {"showIndex", Value(1)}})));
    screen().wait(0.2);
    EXPECT_TRUE(screen().visible("heroInfo/pnlLevelUpCost1")) << "the dust cost panel";
    EXPECT_EQ(screen().text("heroInfo/lblCost3"), "10/");
    press();
    // Two frames make this a plain tap; it is the dust cost that turns it into a popup in place of
    // a request.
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

// No hero is stored here: the level comes from the tier's own maximum, and the parts that need an
// owned hero, such as its actions, slots and sharing, are hidden.
TEST_F(HeroInfoScreen, TheGalleryShowsTheTierAtItsMaximum) {
    openPage(2);
    EXPECT_EQ(shownLevel(), "100");
    EXPECT_FALSE(screen().visible("heroInfo/pnlMyHeroAction"));
    EXPECT_FALSE(screen().visible("heroInfo/nodeEquip01"));
    EXPECT_FALSE(screen().visible("heroInfo/btnTest")) << "a 1-star tier has no trial";
    EXPECT_FALSE(screen().visible("heroInfo/btnShare"));
}

// While an answer is pending a second tap sends nothing. The refusal has to lift that block, or
// the button would stay dead for as long as the page is open.
TEST_F(HeroInfoScreen, ARefusedTrialLeavesItsButtonToTryAgain) {
    game().requestRoute.setSink(recorder.sink());
    screen().open("heroInfo",
                  PanelParams(Value::record(
                      {{"heroMode", Value(2)},
                       {"showList", Value::list({Value::record({{"gid", Value(int64_t{1010105})}})})},
                       {"showIndex", Value(1)}})));
    screen().wait(0.2);
    ASSERT_TRUE(screen().visible("heroInfo/btnTest")) << "a 6-star tier has a trial";
    ASSERT_TRUE(screen().tap("heroInfo/btnTest"));
    ASSERT_EQ(sentNamed("ReqHeroTrial").size(), 1u);
    ASSERT_TRUE(screen().tap("heroInfo/btnTest"));
    EXPECT_EQ(sentNamed("ReqHeroTrial").size(), 1u) << "one trial at a time";
    RpcRet refused;
    // A nonzero code is a refusal; a default RpcRet serves as success in the test for returning a
    // borrowed hero.
    refused.retcode = 1;
    sentNamed("ReqHeroTrial")[0].callback(refused, Value::newTable());
    screen().wait(0.1);
    ASSERT_TRUE(screen().tap("heroInfo/btnTest"));
    EXPECT_EQ(sentNamed("ReqHeroTrial").size(), 2u) << "a refused trial can be asked again";
}

TEST_F(HeroInfoScreen, UnloadAllAndOneKeyEquipRefuseWithNothingToDo) {
    hero(10);
    held(0, 0);
    openPage();
    screen().tap("heroInfo/btnEquipAction01");
    EXPECT_EQ(toast(), game().text.lan("当前未穿戴装备"));
    // Time for the first toast to pass, so the next check can't read it again.
    screen().wait(1);
    screen().tap("heroInfo/btnEquipAction02");
    EXPECT_EQ(toast(), game().text.lan("当前无可替换的装备"));
    // Both refusals are made on the page itself: no equipment request may go out.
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
    // The touch goes to the middle of the cell's imgBg_m child if it has one, else to the middle
    // of the cell.
    const eng::Vec2 at = ScreenDriver::centreOf(frame ? *frame : *cell);
    auto& d = game().host.director.getEventDispatcher();
    d.injectTouchBegan(0, at);
    frames(2);
    EXPECT_TRUE(game().pnlMgr.isShow("skillTips"));
    d.injectTouchEnded(0, at);
    frames(2);
    EXPECT_FALSE(game().pnlMgr.isShow("skillTips"));
}

TEST_F(HeroInfoScreen, ArrowsMoveOneEntryInEveryModeAndOnlyOwnAndGalleryPagesSwipe) {
    // Levels 10, 20 and 30 differ so that the level shown tells which entry the page is on.
    for (int64_t s = 1; s <= 3; ++s)
        game().data.set("my_hero", s,
                        test::V(fmt::format(R"({{"seqno": {}, "gid": {}, "level": {}}})", s, kGid, s * 10)));
    held(0, 0);
    struct Case {
        int mode;
        Value list;
        std::array<const char*, 3> levels;
        // The gallery is dragged on pnlTouchBg2, the other two modes on pnlTouchBg1.
        const char* swipeArea;
        bool swipes;
    };
    const Case cases[] = {
        {1,
         Value::list({Value::record({{"seqno", Value(1)}, {"gid", Value(kGid)}}),
                      Value::record({{"seqno", Value(2)}, {"gid", Value(kGid)}}),
                      Value::record({{"seqno", Value(3)}, {"gid", Value(kGid)}})}),
         {"10", "20", "30"},
         "heroInfo/pnlTouchBg1",
         true},
        {2,
         Value::list({Value::record({{"gid", Value(1000100)}}), Value::record({{"gid", Value(1010103)}}),
                      Value::record({{"gid", Value(1010104)}})}),
         {"100", "111", "122"},
         "heroInfo/pnlTouchBg2",
         true},
        {7,
         Value::list({passed(kGid, 11), passed(kGid, 22), passed(kGid, 33)}),
         {"11", "22", "33"},
         "heroInfo/pnlTouchBg1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Opening on the second of three entries leaves a neighbour on either side, so both arrows
        // can be tried.
        openList(c.mode, c.list, 2);
        EXPECT_EQ(shownLevel(), c.levels[1]);
        EXPECT_TRUE(widget("heroInfo/btnLeftArrow")->isTouchEnabled());
        screen().tap("heroInfo/btnRightArrow");
        screen().wait(0.5);
        EXPECT_EQ(shownLevel(), c.levels[2]);
        // At the end of the list the arrow stops taking touches; the list doesn't wrap round to
        // the first entry.
        EXPECT_FALSE(widget("heroInfo/btnRightArrow")->isTouchEnabled()) << "the last entry";
        screen().tap("heroInfo/btnLeftArrow");
        screen().wait(0.5);
        EXPECT_EQ(shownLevel(), c.levels[1]);
        const eng::Vec2 from = ScreenDriver::centreOf(*screen().find(c.swipeArea));
        // A drag of 300 to the left asks for the next entry: modes 1 and 2 move on to the third,
        // mode 7 stays on the second.
        screen().dragAt(from, {from.x - 300, from.y});
        screen().wait(0.5);
        EXPECT_EQ(shownLevel(), c.swipes ? c.levels[2] : c.levels[1]) << "a swipe forward";
        closePage();
    }
}

// The figure stands on its faction's backdrop, which follows the page shown, and fills the stage above
// the panel at the foot.
TEST_F(HeroInfoScreen, TheFigureStandsOnItsFactionsBackdropAboveThePanel) {
    std::vector<int64_t> gids;
    // Takes the first row and then the first one whose Force differs from it, so the test follows
    // the tier table and fixes no ids.
    for (const auto& row : game().cfgMgr.t_kd_cfg_hero())
        if (gids.empty() || game().cfgMgr.get_t_kd_cfg_hero_by(gids.back())->Force != row.Force) {
            gids.push_back(row.Id);
            if (gids.size() == 2) break;
        }
    ASSERT_EQ(gids.size(), 2u);
    openList(
        2, Value::list({Value::record({{"gid", Value(gids[0])}}), Value::record({{"gid", Value(gids[1])}})}));
    auto* backdrop = dynamic_cast<eng::ImageView*>(screen().find("heroInfo/imgMaxForcePic"));
    ASSERT_NE(backdrop, nullptr);
    for (size_t i = 0; i < gids.size(); ++i) {
        const auto* row = game().cfgMgr.get_t_kd_cfg_hero_by(gids[i]);
        // Checked once on opening and once after the arrow, so a backdrop set only at opening
        // would fail on the second tier.
        EXPECT_EQ(backdrop->getTextureName(), forceBgMaxPic(row->Force).path) << gids[i];
        if (i + 1 < gids.size()) {
            screen().tap("heroInfo/btnRightArrow");
            screen().wait(0.5);
        }
    }
    eng::Node* panel = screen().find("heroInfo/pnlHero");
    eng::Node* pager = screen().find("heroInfo/pnlScrollView");
    ASSERT_TRUE(panel && pager);
    std::vector<eng::Node*> figures;
    // Walks the whole pager, since figures sit at different depths, and keeps those whose parents
    // are visible too. It is a std::function because the lambda calls itself.
    std::function<void(eng::Node*)> collect = [&](eng::Node* n) {
        if (n->getName() == "nodeSpine" && n->isVisibleInTree()) figures.push_back(n);
        for (const auto& c : n->getChildren()) collect(c.get());
    };
    collect(pager);
    ASSERT_FALSE(figures.empty());
    for (eng::Node* f : figures) {
        // The absolute value lets a mirrored figure, whose x scale is negative, pass as well.
        EXPECT_GT(std::fabs(f->getScaleX()), 1.5f) << "larger than the fight's figure";
        // A node's position is in its parent's space, so the parent converts it; the panel's top
        // edge is a point in the panel's own space, so the panel converts that one.
        const float feet = f->getParent()->convertToWorldSpace(f->getPosition()).y;
        EXPECT_GT(feet, panel->convertToWorldSpace({0, panel->getContentSize().height}).y)
            << "the feet stand above the panel at the foot";
    }
}

// No tier has the id 999. Between two good entries it gives a page with empty labels and no skills
// that the pager can still leave; as the sole entry, or with an empty list, the panel doesn't
// open.
TEST_F(HeroInfoScreen, ATierWithoutItsRowIsAnEmptyPageInAListAndOpensNothingAlone) {
    openList(2,
             Value::list({Value::record({{"gid", Value(1000100)}}), Value::record({{"gid", Value(999)}}),
                          Value::record({{"gid", Value(1010103)}})}),
             2);
    ASSERT_TRUE(game().pnlMgr.isShow("heroInfo"));
    EXPECT_EQ(shownLevel(), "");
    EXPECT_EQ(screen().text("heroInfo/lblTitle"), "");
    EXPECT_FALSE(screen().visible("heroInfo/nodeSkill1"));
    EXPECT_TRUE(widget("heroInfo/btnRightArrow")->isTouchEnabled()) << "the pager goes on past it";
    screen().tap("heroInfo/btnRightArrow");
    screen().wait(0.5);
    EXPECT_EQ(shownLevel(), "111");
    closePage();
    for (const Value& list : {Value::list({Value::record({{"gid", Value(999)}})}), Value::newTable()}) {
        openList(2, list);
        EXPECT_FALSE(game().pnlMgr.isShow("heroInfo"));
    }
}

TEST_F(HeroInfoScreen, SlidingFromSkillToSkillSwitchesTheTooltipAndSlidingOffClosesIt) {
    openList(2, Value::list({Value::record({{"gid", Value(1010103)}})}));  // active and first passive
    auto centre = [&](int i) {
        eng::Node* cell = screen().find(fmt::format("heroInfo/nodeSkill{}", i));
        eng::Node* frame = cell->findChildByName("imgBg_m");
        return ScreenDriver::centreOf(frame ? *frame : *cell);
    };
    auto tipName = [&] { return screen().text("skillTips/lblSkillName").value_or(""); };
    ASSERT_TRUE(screen().visible("heroInfo/nodeSkill2"));
    auto& d = game().host.director.getEventDispatcher();
    d.injectTouchBegan(0, centre(1));
    frames(2);
    ASSERT_TRUE(game().pnlMgr.isShow("skillTips"));
    // The name is compared with the one seen before and not with a fixed text, so the test doesn't
    // depend on what the skills are called.
    const std::string first = tipName();
    // The same finger moves without lifting, so the page has to follow the touch from cell to cell
    // and not just react to a new press.
    d.injectTouchMoved(0, centre(2));
    frames(2);
    ASSERT_TRUE(game().pnlMgr.isShow("skillTips"));
    EXPECT_NE(tipName(), first) << "the second skill's tooltip";
    EXPECT_EQ(paramsOf("skillTips").getString("key"), "SkillPas1");
    // 150 above the second cell is clear of the skills.
    const eng::Vec2 off{centre(2).x, centre(2).y + 150};
    d.injectTouchMoved(0, off);
    frames(2);
    EXPECT_FALSE(game().pnlMgr.isShow("skillTips")) << "off every skill";
    // Leaving the skills closes the tooltip but doesn't end the touch: coming back with the finger
    // still down opens it again.
    d.injectTouchMoved(0, centre(1));
    frames(2);
    EXPECT_TRUE(game().pnlMgr.isShow("skillTips"));
    d.injectTouchEnded(0, centre(1));
    frames(2);
    EXPECT_FALSE(game().pnlMgr.isShow("skillTips"));
}

TEST_F(HeroInfoScreen, ASlotTapOpensWhatItsModeOffers) {
    // Slot 1 wears this piece through equip_1, which holds the piece's seqno and not its gid. Its
    // star of 3 differs from the 2 in the passed data, so equipStar shows which source was read.
    game().data.set("my_equip", 5, test::V(R"({"seqno": 5, "gid": 2021101, "level": 3, "point": 7})"));
    game().data.set("my_hero", 1,
                    test::V(fmt::format(R"({{"seqno": 1, "gid": {}, "level": 10, "equip_1": 5}})", kGid)));
    held(0, 0);
    // Only the first entry is complete. The others each lack something a tooltip needs, being
    // without a level, of an unknown gid, or with a gid given as text, and tapping them must open
    // nothing.
    const Value shared = test::V(R"({"equipTable": [{"gid": 2021101, "level": 2}, {"gid": 2021201},
                                                    {"gid": 999999, "level": 1}, {"gid": "2014801", "level": 1}]})");
    struct Case {
        int mode;
        int slot;
        const char* opens;  // "" nothing
        int64_t type;       // the equipmentPop type, or the equipment list's slot type
    };
    // An owned hero's worn piece opens with type 2, a passed one with type 1. An empty slot leads
    // on to the equipment list only for an owned hero.
    const Case cases[] = {
        {1, 1, "equipmentPop", 2},
        {1, 2, "equipment", 2},  // worn, empty
        {7, 1, "equipmentPop", 1},
        {7, 2, "", 0},  // a piece, a piece without its star
        {7, 3, "", 0},
        {7, 4, "", 0},  // an unknown piece, an id that is text
        {8, 1, "equipmentPop", 1},
        {3, 1, "equipmentPop", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("mode {} slot {}", c.mode, c.slot));
        openList(c.mode, Value::list({c.mode == 1 ? Value::record({{"seqno", Value(1)}, {"gid", Value(kGid)}})
                                                  : passed(kGid, 10, shared)}));
        eng::Node* cell =
            screen().find(fmt::format("heroInfo/nodeEquip0{}", c.slot))->findChildByName("nodeBagBg");
        ASSERT_NE(cell, nullptr);
        screen().tapAt(ScreenDriver::centreOf(*cell));
        screen().wait(0.5);
        // Both panels are checked every time, so an empty name in the case demands that neither is
        // open.
        for (const char* panel : {"equipmentPop", "equipment"})
            EXPECT_EQ(game().pnlMgr.isShow(panel), std::string_view(c.opens) == panel) << panel;
        if (std::string_view(c.opens) == "equipmentPop") {
            const Value p = paramsOf("equipmentPop");
            EXPECT_EQ(p.getInt("type"), c.type);
            EXPECT_EQ(p.getTable("data").getInt("gid"), 2021101);
            EXPECT_EQ(p.getTable("data").getInt("equipStar"), c.mode == 1 ? 3 : 2);
            if (c.mode == 1) {
                EXPECT_EQ(p.getTable("data").getInt("equipUUID"), 5);
            }
        }
        if (std::string_view(c.opens) == "equipment") {
            EXPECT_EQ(paramsOf("equipment").getInt("equipType"), c.type);
        }
        // Closed before the hero page, so that a panel left open can't satisfy the next case.
        for (const char* panel : {"equipmentPop", "equipment"}) game().pnlMgr.close(panel, true, true);
        closePage();
    }
    openList(2, Value::list({Value::record({{"gid", Value(kGid)}})}));
    EXPECT_FALSE(screen().visible("heroInfo/nodeEquip01")) << "the gallery has no slots";
}

TEST_F(HeroInfoScreen, ShareListsTheWornPiecesAndEmptySlotsAsZero) {
    game().data.set("my_equip", 5, test::V(R"({"seqno": 5, "gid": 2021101, "level": 3})"));
    game().data.set("my_hero", 1,
                    test::V(fmt::format(R"({{"seqno": 1, "gid": {}, "level": 12, "equip_1": 5}})", kGid)));
    held(0, 0);
    openPage();
    screen().tap("heroInfo/btnShare");
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("chatShareMain"));
    const Value p = paramsOf("chatShareMain");
    EXPECT_EQ(p.getInt("type"), 302);
    EXPECT_EQ(p.getInt("gid"), kGid);
    EXPECT_EQ(p.getInt("level"), 12);
    EXPECT_EQ(p.getTable("equip1Info").getInt("gid"), 2021101);
    EXPECT_EQ(p.getTable("equip1Info").getInt("level"), 3);
    for (const char* empty : {"equip2Info", "equip3Info", "equip4Info"}) {
        // Slots 2 to 4 must be sent as real zeros: the type check and the default of -1 both tell
        // a 0 that is there from a field left out.
        EXPECT_TRUE(p.getTable(empty).get("gid").isInt()) << empty;
        EXPECT_EQ(p.getTable(empty).getInt("gid", -1), 0) << empty;
        EXPECT_EQ(p.getTable(empty).getInt("level", -1), 0) << empty;
    }
}

TEST_F(HeroInfoScreen, TheOwnerRowAndTheReturnOfABorrowedHero) {
    int refreshed = 0;
    // Counts the calls to the friend list's refresh hook, which a successful return has to make
    // exactly once.
    OwnerHandle key = game().runtime.otherHandler.set("friendList_refreshUI_mercenary", [&](const Value&) {
        ++refreshed;
        return Value();
    });
    // The name contains a placeholder and tags to show that neither is interpreted when it is
    // displayed. The empty ally_flag comes out as "--" between the brackets.
    const Value lender =
        test::V(R"({"name": "{1}<b>x</b>", "ally_flag": "", "ally_name": "Dock", "usr_lvl": 30})");
    openList(8, Value::list(
                    {passed(kGid, 10, Value::record({{"seqno", Value(100000001)}, {"userData", lender}}))}));
    EXPECT_TRUE(screen().visible("heroInfo/btnReturn"));
    // The owner's row sits at 232 when it shares the line with the return button and at 360,
    // checked at the end, when there is none.
    EXPECT_EQ(screen().find("heroInfo/pnlPlayerHeadCenter")->getPositionX(), 232);
    EXPECT_EQ(screen().text("heroInfo/lblPlayerName"), "{1}<b>x</b>") << "a player's name as it stands";
    EXPECT_EQ(screen().text("heroInfo/lblPlayerUnion"), "[--]");
    screen().tap("heroInfo/btnReturn");
    const auto sent = sentNamed("ReqMercenaryAction");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].msg.getInt("action"), 9);
    EXPECT_EQ(sent[0].msg.getInt("seqno"), 100000001);
    // The default of -1 shows that the 0 was sent and not left out.
    EXPECT_EQ(sent[0].msg.getInt("tgt_user", -1), 0);
    // Answers the request with success; the toast, the closing of the page and the refresh of the
    // list follow from this.
    sent[0].callback(RpcRet{}, Value::newTable());
    screen().wait(0.2);
    EXPECT_EQ(toast(), game().text.lan("该佣兵已成功归还"));
    EXPECT_FALSE(game().pnlMgr.isShow("heroInfo"));
    EXPECT_EQ(refreshed, 1);

    // Forgets the first return, so the check for no request below speaks for the second page
    // alone.
    recorder.sent.clear();
    openList(8, Value::list({passed(kGid, 10)}));  // no seqno, no owner
    EXPECT_EQ(screen().text("heroInfo/lblPlayerName"), "");
    EXPECT_FALSE(screen().visible("heroInfo/lblPlayerHead"));
    // Without a seqno there is nothing to name in the request, so the tap sends nothing.
    screen().tap("heroInfo/btnReturn");
    EXPECT_TRUE(sentNamed("ReqMercenaryAction").empty());
    closePage();
    // The same owner in mode 7 shows the row without a way to return the hero.
    openList(7, Value::list({passed(kGid, 10, Value::record({{"userData", lender}}))}));
    EXPECT_FALSE(screen().visible("heroInfo/btnReturn"));
    EXPECT_EQ(screen().find("heroInfo/pnlPlayerHeadCenter")->getPositionX(), 360);
}

TEST_F(HeroInfoScreen, EveryWayOutButTheChatShareRunsTheHeroPageHook) {
    game().data.set("my_hero", 1,
                    test::V(R"({"seqno": 1, "gid": 1010102, "level": 100})"));  // 3 stars, capped
    held(0, 0);
    // The two counters tell the hooks apart: leaving by the page's own buttons or by back calls
    // one of them, the full rebuild if the page had changed and the red dots otherwise.
    int rebuilt = 0, dots = 0;
    OwnerHandle a = game().runtime.otherHandler.set("heroList_refresh", [&](const Value&) {
        ++rebuilt;
        return Value();
    });
    OwnerHandle b = game().runtime.otherHandler.set("heroList_refresh_redPoint", [&](const Value&) {
        ++dots;
        return Value();
    });
    struct Case {
        const char* way;
        bool changed;  // heroInfo_refresh ran before
        int rebuilt, dots;
    };
    const Case cases[] = {{"btnClose", false, 0, 1},
                          {"btnClose", true, 1, 0},
                          {"back", false, 0, 1},
                          {"btnStarUp", false, 0, 1},
                          {"chatShare", true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.way, c.changed));
        rebuilt = dots = 0;
        openList(1, Value::list({Value::record({{"seqno", Value(1)}, {"gid", Value(1010102)}})}));
        ASSERT_TRUE(game().pnlMgr.isShow("heroInfo"));
        // Calling the page's own refresh marks it as changed, which is what turns the later close
        // from a dot refresh into a rebuild.
        if (c.changed) game().runtime.otherHandler.call("heroInfo_refresh");
        const std::string_view way = c.way;
        if (way == "btnClose") screen().tap("heroInfo/btnClose");
        if (way == "back") screen().back();
        if (way == "btnStarUp") {
            ASSERT_TRUE(screen().visible("heroInfo/btnStarUp"));
            EXPECT_EQ(screen().text("heroInfo/lblHeroTrainTips"), game().text.lan("提升品质后继续升级"));
            screen().tap("heroInfo/btnStarUp");
        }
        // Closes through the panel manager, past the page's own way out, so neither hook runs even
        // though the page was marked as changed.
        if (way == "chatShare") game().pnlMgr.close("heroInfo");
        screen().wait(0.5);
        EXPECT_FALSE(game().pnlMgr.isShow("heroInfo"));
        EXPECT_EQ(rebuilt, c.rebuilt);
        EXPECT_EQ(dots, c.dots);
    }
}

TEST_F(HeroInfoScreen, TheConfirmPopupSumsTheRaiseAndShowsTheSkillTheStepChanges) {
    // Gold matches the need exactly and experience is one short, which puts the two sides of the
    // colour check next to each other.
    held(133399, 536300);  // levels 40 to 59 cost 133400 experience and 536300 gold
    struct Case {
        int64_t level;
        int64_t target;  // 0: one level
        const char* shown;
    };
    // A target brings up pnlLvUp with the summed costs. Without one the popup is about a single
    // level, and the level being left picks the part: 20 gives pnl2, 80 gives pnl1, and 30 just
    // pnlTips.
    const Case cases[] = {{40, 60, "pnlLvUp"}, {20, 0, "pnl2"}, {80, 0, "pnl1"}, {30, 0, "pnlTips"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game().data.set("my_hero", 1,
                        test::V(fmt::format(R"({{"seqno": 1, "gid": 1010102, "level": {}}})", c.level)));
        Value p = Value::record({{"seqno", Value(1)}});
        if (c.target) p.set("targetLevel", Value(c.target));
        screen().open("heroLevelUpPop", PanelParams(p));
        screen().wait(0.5);
        // All four parts are checked each time, so exactly one may be visible.
        for (const char* part : {"pnlLvUp", "pnl1", "pnl2", "pnlTips"})
            EXPECT_EQ(screen().visible(fmt::format("heroLevelUpPop/{}", part)),
                      std::string_view(c.shown) == part)
                << part;
        if (c.target) {
            EXPECT_EQ(screen().text("heroLevelUpPop/nowLv"), "Lv.40");
            EXPECT_EQ(screen().text("heroLevelUpPop/nextLv"), "Lv.60");
            // The sums go through the same formatter for large numbers as the labels, so the test
            // doesn't fix how they are shortened.
            EXPECT_EQ(screen().text("heroLevelUpPop/lblCost1"), getFormatUnit(536300) + "/");
            EXPECT_EQ(screen().text("heroLevelUpPop/lblCost2"), getFormatUnit(133400) + "/");
            EXPECT_EQ(screen().text("heroLevelUpPop/lblCost3"), "0/") << "the dust line stays, need 0";
            auto colour = [&](const char* path) {
                // Green alone is enough to tell the colours apart: 255 in white, 0 in red.
                return dynamic_cast<eng::Text*>(screen().find(path))->getTextColor().g;
            };
            EXPECT_EQ(colour("heroLevelUpPop/lblHave1"), 255) << "gold held equals the need: white";
            EXPECT_EQ(colour("heroLevelUpPop/lblHave2"), 0) << "one experience short: red";
        }
        game().pnlMgr.close("heroLevelUpPop", true, true);
        screen().wait(0.2);
    }
}

}  // namespace
}  // namespace zq
