// The scene manager, the toasts, the shared bars and the fetch-then-open router over a whole Game: the
// switch's teardown and standard nodes, the toast queues, the top bar driven by real store changes, the
// corner menus' fold geometry, the bottom bar through the driver, and every route with a recording sink.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>

#include "ScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/Text.h"
#include "game/city/CityBg.h"
#include "game/core/FeatureStates.h"
#include "game/core/Formats.h"
#include "game/net/api/RecordingSink.h"
#include "game/rules/ArenaRedDots.h"
#include "game/ui/PicRules.h"
#include "game/ui/Router.h"
#include "unit/app/FakeAnswers.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

// A feature panel that stands for one not built yet: it only keeps what it was opened with.
class RoutedPanel final : public Panel {
public:
    using Panel::Panel;
    // Runs as the panel opens and stores its open parameters, so a test can read RoutedPanel::last
    // after openPnl to see what a route handed over.
    void onEnter() override { last = params(); }
    // Static, so one value is shared by all RoutedPanel instances and outlives the panel that
    // wrote it. Each opening overwrites it and nothing here resets it, so read it right after the
    // opening under test.
    static inline Value last;
};

struct ScreensII : test::ScreenGame {
    void addPanel(const std::string& name) {
        game().popInfo.set(name, PanelRow{.path = "game.ui.test." + name, .csbName = "fixtureBox"});
        game().panels.add<RoutedPanel>(name);
    }
    // Null both when the path finds nothing and when the node is not a text. Callers that
    // dereference it at once rely on the layout holding a text at that path.
    eng::Text* label(std::string_view path) { return dynamic_cast<eng::Text*>(screen().find(path)); }
};

// ---------------------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------------------

TEST_F(ScreensII, ASwitchTearsDownAndTheStandardNodesComeOneFrameLater) {
    ScreenDriver& s = screen();
    s.open("fixturePage");
    // Puts a mask up on the old scene, so that the switch below has one to take down along with
    // the shown panel.
    game().sceneMgr.setMask(true);
    bool called = false;
    EXPECT_FALSE(game().sceneMgr.switchTo("nowhere"));
    EXPECT_EQ(s.shown(), Names{"fixturePage"}) << "an unknown scene changes nothing";

    // The callback does its own check: by the time it runs, the standard nodes must already be on
    // the new scene. The `called` flag is needed because a callback that did not run would skip
    // that check silently.
    ASSERT_TRUE(game().sceneMgr.switchTo("login", Value(), [&] {
        called = true;
        EXPECT_NE(game().sceneMgr.get()->getChildByName(sceneMgr::kOutAreaNode), nullptr);
    }));
    // Checked with no frame in between, so the teardown has to happen inside switchTo itself:
    // shown panels, the all-panel list and the back-key entries are empty as soon as it returns.
    EXPECT_TRUE(s.shown().empty());
    EXPECT_EQ(game().allPanelMgr.size(), 0u);
    EXPECT_EQ(game().keyMgr.size(), 0u);
    EXPECT_EQ(game().sceneMgr.get()->getChildByName(sceneMgr::kMaskNode), nullptr)
        << "not before the next frame";
    s.frame();
    s.frame();
    EXPECT_TRUE(called);
    for (std::string_view n : {sceneMgr::kKeyBoardNode, sceneMgr::kMaskNode, sceneMgr::kOutAreaNode})
        EXPECT_NE(game().sceneMgr.get()->getChildByName(n), nullptr) << n;

    // The mask: a counter up, a reset down.
    game().sceneMgr.setMask(true);
    // Two raises and one reset must end at 0. If false only took one off, the count would still be
    // 1 or more here and the mask would stay visible.
    game().sceneMgr.setMask(true);
    game().sceneMgr.setMask(false);
    EXPECT_EQ(game().sceneMgr.maskCount(), 0);
    EXPECT_FALSE(game().sceneMgr.get()->getChildByName(sceneMgr::kMaskNode)->isVisible());
    // After the reset a single raise is enough to show the mask again, so no debt is left over
    // from the earlier calls.
    game().sceneMgr.setMask(true);
    EXPECT_TRUE(game().sceneMgr.get()->getChildByName(sceneMgr::kMaskNode)->isVisible());
    EXPECT_EQ(game().sceneMgr.get()->getChildByName(sceneMgr::kMaskNode)->getLocalZOrder(), ORDER::MASK);
    game().sceneMgr.clearOutListener();
    EXPECT_EQ(game().sceneMgr.get()->getChildByName(sceneMgr::kOutAreaNode), nullptr);
}

TEST_F(ScreensII, TheCityOpensItsOverlayAndTheCampaignPage) {
    // The pages open from the running scene and not inside this call, hence the wait before
    // anything is checked.
    game().sceneMgr.switchTo("city");
    screen().wait(0.1);
    // The list is compared in order: the overlay lies first and the campaign page comes after it.
    // Tag 3 is the bottom tab of street2, and 30003 is the tune that goes with it.
    EXPECT_EQ(screen().shown(), (Names{"city_main", "street2"}));
    EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
    EXPECT_EQ(game().gsound.getBgmName(), std::optional<std::string>("30003"));
    EXPECT_NE(getCityBg(game().sceneMgr.get()), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Toasts
// ---------------------------------------------------------------------------------------------------------

std::string toastText(eng::Node* toast) {
    // A missing toast or label gives an empty string, so a failed comparison reports text and does
    // not crash. An absent toast and an empty one look alike here, which is why absence is checked
    // on the pointer.
    auto* label = toast ? dynamic_cast<eng::Text*>(toast->findChildByName("lab_tips")) : nullptr;
    return label ? label->getString() : std::string();
}

TEST_F(ScreensII, CentreToastsReplaceTopToastsQueueAndWaitForTheBattle) {
    tipsMgr& tips = game().tipsMgr;
    tips.open("one");
    tips.open("two");
    tips.open("three");
    EXPECT_EQ(toastText(tips.centerTips()), "three") << "a new centre toast replaces the one on screen";
    // Three requests leave a single entry counted, so the replaced texts do not pile up to be
    // shown later.
    EXPECT_EQ(tips.centerQueued(), 1u);
    EXPECT_EQ(tips.centerTips()->getLocalZOrder(), ORDER::TIPS);

    tips.open("first", TipsTypeTop);
    tips.open("second", TipsTypeTop);
    EXPECT_EQ(toastText(tips.topTips()), "first");
    tips.open("centre again");
    EXPECT_EQ(toastText(tips.topTips()), "first") << "a centre request leaves the top queue alone";
    // This wait outlasts one toast's timeline but not two. The second toast starts its own
    // timeline only when the first ends, so it is still up here and needs the next wait to go.
    screen().wait(2.1);
    EXPECT_EQ(toastText(tips.topTips()), "second") << "the next top toast once the first's timeline ended";
    screen().wait(2.1);
    EXPECT_EQ(tips.topTips(), nullptr);
    EXPECT_EQ(tips.centerTips(), nullptr);

    // Held while a fight plays; clearing the flag lets them through.
    game().battle.setInBattle(true);
    // The battle flag is set before both requests, and only the top toast is held by it. The
    // centre one below shows at once.
    tips.open("held", TipsTypeTop);
    tips.open("shown now");
    EXPECT_EQ(tips.topTips(), nullptr);
    EXPECT_EQ(toastText(tips.centerTips()), "shown now") << "centre toasts still show";
    // Clearing the flag releases the held toast within the call: the next line finds it without a
    // frame having run.
    game().battle.setInBattle(false);
    EXPECT_EQ(toastText(tips.topTips()), "held");

    // A list shows one text after another.
    tips.open(std::vector<std::string>{"a", "b"});
    // Unlike separate open calls, where the newest text replaces the older one, the texts of one
    // list wait their turn. "b" appears only once the timeline of "a" is over.
    EXPECT_EQ(toastText(tips.centerTips()), "a");
    screen().wait(2.1);
    EXPECT_EQ(toastText(tips.centerTips()), "b");

    // A long text wraps at 500 and the background grows with it.
    tips.open(std::string(400, 'x'));
    auto* bg = tips.centerTips()->findChildByName("imgTipsBg");
    auto* lab = dynamic_cast<eng::Text*>(tips.centerTips()->findChildByName("lab_tips"));
    // The background is the label's height plus a fixed 50, so a label 80 high needs a background
    // of 130.
    EXPECT_FLOAT_EQ(bg->getContentSize().height, lab->getContentSize().height + 50);
    // Proves that the text really wrapped. With a single line the height rule above could hold
    // without the wrap being exercised.
    EXPECT_GT(lab->getLines().size(), 1u);
}

TEST_F(ScreensII, TheRequestLayersToastsShowAsRealToasts) {
    // Goes through the request layer's own entry point and then looks in tipsMgr, so it fails if
    // the two are not wired together.
    game().netUi.showToast("server says no", 1);
    EXPECT_EQ(toastText(game().tipsMgr.centerTips()), "server says no");
}

// ---------------------------------------------------------------------------------------------------------
// Top bar
// ---------------------------------------------------------------------------------------------------------

struct TopBar : ScreensII {
    // The base SetUp has to run first because it creates the game and the driver. Both currencies
    // are stored before street2 opens, so the bar starts from these values with no rise left to
    // pulse.
    void SetUp() override {
        ScreensII::SetUp();
        game().data.set("user", "diamond", Value(1500));
        game().data.set("items", 1001, Value::record({{"gid", Value(1001)}, {"cur", Value(25800)}}));
        screen().open("street2");
    }
    // The label is looked up on each call and not kept, so the text read belongs to the bar as it
    // stands at that moment.
    std::string diamonds() { return label("street2/lblDiamond_t")->getString(); }
    std::string gold() { return label("street2/lblGold_t")->getString(); }
};

// The two currencies follow different rules: diamonds show a stored change at once in both
// directions, while gold shows a fall at once but holds a rise back until refreshTop. The steps
// build on each other, so their order matters.
TEST_F(TopBar, DiamondsMoveAtOnceGoldPulsesOnlyOnRefreshTop) {
    EXPECT_EQ(diamonds(), "1,500");
    // The short form cuts and does not round: 25800 shows as 25K, not 26K.
    EXPECT_EQ(gold(), "25K");

    game().data.set("user", "diamond", Value(1200));
    EXPECT_EQ(diamonds(), "1,200") << "a fall shows at once";
    game().data.set("user", "diamond", Value(1300));
    EXPECT_EQ(diamonds(), "1,300") << "a stored rise too";
    game().pnlMgr.refreshTop();
    EXPECT_EQ(diamonds(), "1,300") << "nothing left to pulse";

    game().data.set("items", 1001, Value::record({{"gid", Value(1001)}, {"cur", Value(30800)}}));
    // The event tells the bar that gold changed. The check after it must come before any frame
    // runs, because a rise with no popup holding it back settles by the next frame on its own.
    game().listen.execListenEvent(kListenRefreshGold);
    EXPECT_EQ(gold(), "25K") << "a rise of gold waits for refreshTop";
    game().pnlMgr.refreshTop();
    // During the pulse the label keeps the old amount and appends the gain: 30800 - 25800 = 5000.
    EXPECT_EQ(gold(), "25K+5000");
    eng::Node* lbl = screen().find("street2/lblGold_t");
    // The pulse moves the anchor to the middle, which also shifts the label's position. At rest
    // the anchor is {0, 1}, so the end of the pulse has to restore scale, position and anchor
    // together.
    EXPECT_FLOAT_EQ(lbl->getAnchorPoint().x, 0.5f);
    // Long enough for the pulse to finish. The label then shows the new total alone, 30800 as 30K,
    // at its resting scale and position.
    screen().wait(0.45);
    EXPECT_EQ(gold(), "30K");
    EXPECT_FLOAT_EQ(lbl->getScale(), 1.0f);
    EXPECT_EQ(lbl->getPosition(), (eng::Vec2{34, 23}));

    // A fall of gold shows at once through the listen event.
    game().data.set("items", 1001, Value::record({{"gid", Value(1001)}, {"cur", Value(100)}}));
    game().listen.execListenEvent(kListenRefreshGold);
    // Below a thousand the amount is written without a unit.
    EXPECT_EQ(gold(), "100");
}

// Every way a reply changes the currencies reaches the bar: a gold rise stored with no reward popup or
// fight screen to pulse it settles by the next frame, diamonds at once.
TEST_F(TopBar, EveryRewardReplyMovesBothCurrencies) {
    const char* ways[] = {"NtfDrop", "ReqTaskDailyAction", "ReqStoreAction", "ReqHeroRecruit",
                          "ReqBlockAction"};
    // These locals hide the fixture's gold() method, hence this->gold() in the check below. They
    // start above the amounts stored in SetUp, so each reply in the loop is a rise.
    int64_t gold = 40000, diamond = 2000;
    for (const char* way : ways) {
        gold += 10000;
        diamond += 100;
        // Doubled braces are literal braces for fmt, and the two single pairs take diamond and
        // then gold. `cur` is the new total and `num` the gain, and the bar must follow `cur`: the
        // first reply takes gold from 25800 to 50000 although its `num` is 10000, so 50K is
        // expected and not 35K.
        game().dataIndex.setData(
            way, test::V(fmt::format(R"({{"drops":{{"reason":0,"details":[{{"cat":2,"num":100,"cur":{}}},)"
                                     R"({{"cat":1,"gid":1001,"num":10000,"cur":{}}}]}}}})",
                                     diamond, gold)));
        // Checked before the frame below, since diamonds may not wait for one. Gold gets that
        // single frame to settle.
        EXPECT_EQ(diamonds(), getFormatNum(diamond)) << way;
        screen().frame();
        EXPECT_EQ(this->gold(), getFormatUnit(gold)) << way << ": the gold bar is not left behind";
    }
}

TEST_F(TopBar, UnderTheRewardPopupAGoldRiseWaitsForItsClosingPulse) {
    // The open popup is the condition under test. Its empty gift table gives it nothing to list,
    // so the gold change comes only from the store write below.
    screen().open("commonGet", Value::record({{"gift", Value::newTable()}}));
    screen().wait(0.5);
    game().data.set("items", 1001, Value::record({{"gid", Value(1001)}, {"cur", Value(30800)}}));
    game().listen.execListenEvent(kListenRefreshGold);
    // Without the popup the rise would settle by the next frame, so frames have to run here to
    // show that it is really being held.
    screen().wait(0.2);
    EXPECT_EQ(gold(), "25K") << "the popup's closing shows it";
    // Called directly while the popup is still open: the hold stops only the automatic settling,
    // and refreshTop still starts the pulse.
    game().pnlMgr.refreshTop();
    EXPECT_EQ(gold(), "25K+5000");
    screen().wait(0.45);
    EXPECT_EQ(gold(), "30K");
}

TEST_F(TopBar, ABarClosedMidPulseIsPutBackAndAReopenedOneStartsFresh) {
    // No listen event is sent this time. refreshTop finds the rise of 1000 by itself, by comparing
    // the stored gold with what the label shows.
    game().data.set("items", 1001, Value::record({{"gid", Value(1001)}, {"cur", Value(26800)}}));
    game().pnlMgr.refreshTop();
    screen().wait(0.15);
    eng::Node* lbl = screen().find("street2/lblGold_t");
    // Makes sure the close below really falls inside the pulse. With the scale back at 1 the
    // restoring checks would prove nothing.
    ASSERT_NE(lbl->getScale(), 1.0f);
    // Closes without releasing, so the panel and its nodes stay cached and `lbl` can still be read
    // afterwards.
    game().pnlMgr.close("street2");
    EXPECT_FLOAT_EQ(lbl->getScale(), 1.0f);
    EXPECT_EQ(lbl->getPosition(), (eng::Vec2{34, 23}));
    EXPECT_EQ(lbl->getAnchorPoint(), (eng::Vec2{0, 1}));
    screen().open("street2");
    // The reopened bar takes its amount from the store, 26800 as 26K. The shown and stored gold
    // then agree, so refreshTop has no gain to append.
    EXPECT_EQ(gold(), "26K");
    game().pnlMgr.refreshTop();
    EXPECT_EQ(gold(), "26K") << "no pulse for the value it opened with";
}

TEST_F(TopBar, TheLevelBarIsFullWhereNoExperienceIsNeeded) {
    // Points are stored before the level. With no row for level 99999 there is no amount to divide
    // by, and the bar has to come out full. At level 1 the same 50 points fill only part of it.
    game().data.set("user", "usr_point", Value(50));
    game().data.set("user", "usr_level", Value(99999));  // no row
    auto* bar = dynamic_cast<eng::LoadingBar*>(screen().find("street2/barUserExp_t"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
    // The open bar follows the store: both the percentage and the level text change without a
    // refresh or a reopening.
    game().data.set("user", "usr_level", Value(1));
    EXPECT_LT(bar->getPercent(), 100.0f);
    EXPECT_EQ(label("street2/lblUserLevel_t2")->getString(), "1");
}

TEST_F(TopBar, ThePortraitAsksForTheOwnProfile) {
    game().data.set("user", "user_id", Value(10010001));
    Value sent;
    // The observer sees the outgoing message, so the request can be checked without any reply. It
    // keeps only the latest message.
    game().requestRoute.setObserver(
        [&](const std::string&, const std::string&, const Value& msg) { sent = msg; });
    ASSERT_TRUE(screen().tap("street2/imgUserHead_t"));
    EXPECT_EQ(sent.getString(msgpack::kMsgTypeTag), "ReqGetUserProfile");
    // The default of -1 tells a missing field from a real 0, so the check fails if `reason` is not
    // sent at all.
    EXPECT_EQ(sent.getInt("reason", -1), 0);
    EXPECT_EQ(sent.getInt("user_id"), 10010001);
}

TEST_F(TopBar, ThePortraitIsTheAvatarsHeadAndFollowsItsChange) {
    // Reads the picture name whichever of the two widget kinds the node is. Anything else yields a
    // sentence with the path, so the failing comparison says what was missing and does not crash.
    auto pictureOf = [&](std::string_view path) -> std::string {
        eng::Node* node = screen().find(path);
        if (auto* button = dynamic_cast<eng::Button*>(node)) return button->getNormalPicture().name;
        if (auto* picture = dynamic_cast<eng::PictureWidget*>(node)) return picture->getPicture().name;
        return "no picture widget at " + std::string(path);
    };
    std::vector<int64_t> codes;
    std::set<std::string> heads;
    // Collects one hero code per distinct head picture. insert().second is false for a picture
    // already seen, so heroes sharing a head are skipped. Otherwise two codes could have the same
    // picture and the portrait would pass without having changed.
    for (const auto& row : game().cfgMgr.t_kd_cfg_hero())
        if (const std::optional<PicPath> head = playerIconPic(game().cfgMgr, row.Code, 1);
            head && heads.insert(head->path).second)
            codes.push_back(row.Code);
    ASSERT_GE(codes.size(), 2U);
    for (int64_t code : {codes[0], codes[1]}) {
        game().data.set("user", "avatar", Value(code));
        const std::optional<PicPath> head = playerIconPic(game().cfgMgr, code, 1);
        ASSERT_TRUE(head) << code;
        EXPECT_EQ(pictureOf("street2/imgUserHead_t"), head->path) << "avatar " << code;
    }
    // A page opened later shows the avatar from the start.
    screen().close("street2");
    // The store still holds codes[1], the last avatar of the loop, so the reopened page must show
    // that head with no further change event.
    screen().open("street2");
    EXPECT_EQ(pictureOf("street2/imgUserHead_t"), playerIconPic(game().cfgMgr, codes[1], 1)->path);
}

// ---------------------------------------------------------------------------------------------------------
// Corner menus
// ---------------------------------------------------------------------------------------------------------

TEST_F(ScreensII, CornerMenusFoldToTheirFirstItemForEveryCount) {
    game().sceneMgr.switchTo("city");
    screen().wait(0.1);
    ScreenBars& bars = game().bars;
    ASSERT_EQ(bars.rightTopObjTable().size(), 1u);
    // The table holds weak references. The raw pointer taken here is good only as long as the
    // panel keeps the node alive, so the page must stay open for the rest of the test.
    eng::Node* menu = bars.rightTopObjTable().front().obj.lock().get();
    for (int n = 1; n <= 5; ++n) {
        // The left list grows to n items (three at most) through its hooks.
        test::setCornerGifts(bars, n < 1,
                             [n](int group) -> size_t { return group == 11 ? (n >= 2) : (n >= 3); });
        // H is the unfolded height: 120 for the first item, 120 for each further one and 30 more.
        // For n = 3 that is 120 + 240 + 30 = 390 and S = 270; for n = 1 it is 150 and 30.
        const float H = 120 + 120 * float(n - 1) + 30, S = H - 120;
        // State 1 is unfolded and state 2 folded. The false asks for no animation, so the
        // positions can be read straight after the call.
        bars.showLeftTopByArrowState(false, 1);
        eng::Node* left = bars.leftTopObjTable().front().obj.lock().get();
        const int listed = static_cast<int>(bars.getLeftTopMenuTable().size());
        // The hooks add one group from n = 2 and the other from n = 3, so the list has 1, 2 and 3
        // items. For n = 4 and 5 it stays at 3 and the geometry checks are skipped.
        if (listed != n) continue;  // the left list holds at most three items
        EXPECT_FLOAT_EQ(left->getContentSize().height, H) << n;
        EXPECT_FLOAT_EQ(left->findChildByName("pnlTop2_t")->getPositionY(), S) << n;
        EXPECT_FLOAT_EQ(left->findChildByName("pnlItem1_t")->getPositionY(), H - 120) << n;
        bars.showLeftTopByArrowState(false, 2);
        // Folding raises both nodes by 120 for each item beyond the first. With n = 3 the shift is
        // 240: the background goes to 390 + 240 = 630 and the panel to 270 + 240 = 510. With n = 1
        // nothing moves.
        EXPECT_FLOAT_EQ(left->findChildByName("imgTopBg_t")->getPositionY(), H + 120 * float(n - 1)) << n;
        EXPECT_FLOAT_EQ(left->findChildByName("pnlTop2_t")->getPositionY(), S + 120 * float(n - 1)) << n;
        // One item leaves nothing to unfold, so the down arrow is shown only from two items on.
        EXPECT_EQ(left->findChildByName("imgTopArrowDown_t")->isVisible(), n > 1) << n;
        // The layout has five fixed slots. Those past the list's length must be hidden, while the
        // used ones keep their visible flag even when folded.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(left->findChildByName(fmt::format("pnlItem{}_t", i))->isVisible(), i <= n) << n;
    }
    // The right side: two items, and an animated fold ends with the down arrow.
    EXPECT_EQ(bars.getRightTopMenuTable().size(), 2u);
    // With the animation on, the arrow swaps only when the move has ended. The check right after
    // the call still sees the up arrow, and one frame later the down arrow has taken its place.
    bars.showRightTopByArrowState(true, 2);
    EXPECT_TRUE(menu->findChildByName("imgTopArrowUp_t")->isVisible()) << "during the move";
    screen().frame();
    EXPECT_TRUE(menu->findChildByName("imgTopArrowDown_t")->isVisible());
    EXPECT_FALSE(menu->findChildByName("imgTopArrowUp_t")->isVisible());
    // The folded items stand in the first item's column, and the column's sliding window ends on the screen.
    const auto worldX = [menu](const char* name, float x) {
        // World coordinates make nodes comparable whatever their parents are, and let an edge be
        // held against the screen's width. Passing a node's own width as x gives its right edge.
        return menu->findChildByName(name)->convertToWorldSpace({x, 0}).x;
    };
    EXPECT_FLOAT_EQ(worldX("pnlItem2_t", 0), worldX("pnlItem1_t", 0));
    EXPECT_LE(worldX("Panel_1", menu->findChildByName("Panel_1")->getContentSize().width), 720.f);
    EXPECT_EQ(bars.lastRightTopArrowState(), 2);
    // With no item at all the left copies hide.
    test::setCornerGifts(bars, true, [](int) -> size_t { return 0; });
    bars.showLeftTopByArrowState(false, 1);
    EXPECT_FALSE(bars.leftTopObjTable().front().obj.lock()->isVisible());
}

// ---------------------------------------------------------------------------------------------------------
// Bottom bar, through the driver
// ---------------------------------------------------------------------------------------------------------

TEST_F(ScreensII, TheLockedCityTabStaysUnselectedAndTheCampaignTabPlaysItsTune) {
    // Stored before the switch, so the bottom bar is built with the city tab already locked.
    game().data.set("block", "clr_node", Value(0));
    game().sceneMgr.switchTo("city");
    screen().wait(0.1);
    ASSERT_EQ(game().pnlMgr.getlastTag(), 3);
    auto* cityTab = dynamic_cast<eng::CheckBox*>(screen().find("street2/ckMenu1_b"));
    ASSERT_NE(cityTab, nullptr);
    EXPECT_FALSE(cityTab->isBright()) << "the locked city tab is greyed";
    EXPECT_FALSE(cityTab->getBackgroundDisabledPicture().empty()) << "greyed, it shows its lock picture";
    const auto* caption = dynamic_cast<const eng::Text*>(screen().find("street2/lblMenu1_b"));
    ASSERT_NE(caption, nullptr);
    const eng::Color4B bright{255, 255, 255, 255};
    EXPECT_NE(caption->getTextColor(), bright) << "the locked tab's caption is dimmed";
    // A locked tab is greyed but still takes the tap: it answers with a toast, stays unselected
    // and leaves the page as it was.
    ASSERT_TRUE(screen().tap("street2/ckMenu1_b"));
    EXPECT_FALSE(cityTab->isSelected());
    EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
    EXPECT_NE(toastText(game().tipsMgr.centerTips()).find("1-"), std::string::npos)
        << "the toast names the stage: " << toastText(game().tipsMgr.centerTips());

    ASSERT_TRUE(screen().tap("street2/ckMenu2_b"));
    EXPECT_EQ(game().pnlMgr.getlastTag(), 2);
    // Each page carries its own copy of the bottom bar, so after the switch the next tab has to be
    // tapped under taskDailyLayer and not under street2.
    EXPECT_EQ(screen().shown(), (Names{"city_main", "taskDailyLayer"}));
    EXPECT_EQ(game().gsound.getBgmName(), std::optional<std::string>("30001"));
    ASSERT_TRUE(screen().tap("taskDailyLayer/ckMenu3_b"));
    EXPECT_EQ(game().gsound.getBgmName(), std::optional<std::string>("30003"));
    auto* tab3 = dynamic_cast<eng::CheckBox*>(screen().find("street2/ckMenu3_b"));
    EXPECT_TRUE(tab3->isSelected());
    // The tab of the current page takes no touches, so tapping it cannot start another switch to
    // the page already shown.
    EXPECT_FALSE(tab3->isTouchEnabled());

    // Unlocked, the city tab switches to the overlay.
    game().data.set("block", "clr_node", Value(1010981));
    // The lock state of a bar already on screen is brought up to date by this call. `caption` was
    // found before street2 was left and shown again, so it relies on the panel keeping its nodes
    // while closed.
    game().pnlMgr.refreshBottomLayer();
    EXPECT_EQ(caption->getTextColor(), bright) << "unlocked, its caption is bright again";
    ASSERT_TRUE(screen().tap("street2/ckMenu1_b"));
    EXPECT_EQ(game().pnlMgr.getlastTag(), 1);
    // The city tab has no page of its own on top: with tag 1 only the overlay is left in the list.
    EXPECT_EQ(screen().shown(), Names{"city_main"});
}

TEST_F(ScreensII, TheHeroTabsDotLightsWhileAGalleryRewardWaits) {
    // A gained hero above one star whose gallery reward is still to take.
    int64_t code = 0;
    // Takes the first gallery row whose hero exists and has more than one star, so the test does
    // not depend on a particular hero code. The assertion after the loop stops it if the tables
    // hold no such row.
    for (const auto& row : game().cfgMgr.t_kd_cfg_gallery())
        if (const auto* hero = game().cfgMgr.get_t_kd_cfg_hero_by(row.HeroId); hero && hero->Star > 1) {
            code = hero->Code;
            break;
        }
    ASSERT_NE(code, 0);
    game().sceneMgr.switchTo("city");
    screen().wait(0.1);
    ASSERT_EQ(game().pnlMgr.getlastTag(), 3);
    EXPECT_FALSE(screen().visible("street2/imgRedPointOff5_b")) << "nothing waits yet";

    // The dot is read only after the tab switch below, on the bar of the page that has just
    // opened.
    game().data.set("hero_gain", 1, Value(code));
    ASSERT_TRUE(screen().tap("street2/ckMenu2_b"));
    EXPECT_TRUE(screen().visible("taskDailyLayer/imgRedPointOff5_b")) << "the reward waits";
    // Each tab has two dots, Off for when it is unselected and On for when it is the current one.
    // Only the one that matches the tab's state may light.
    EXPECT_FALSE(screen().visible("taskDailyLayer/imgRedPointOn5_b")) << "the hero tab is not the one shown";

    game().data.set("hero_gain_bonused", 1, Value(code));
    ASSERT_TRUE(screen().tap("taskDailyLayer/ckMenu3_b"));
    EXPECT_FALSE(screen().visible("street2/imgRedPointOff5_b")) << "taken, the dot goes";
}

TEST_F(ScreensII, AnAbandonedSwitchPutsTheTabsBackOnThePageShown) {
    game().sceneMgr.switchTo("city");
    screen().wait(0.1);
    // The campaign page went without the bar knowing.
    Panel* page = game().pnlMgr.get("street2");
    // Confirms that street2 was there to begin with, so the close below really removes a page the
    // bar still counts as current.
    ASSERT_NE(page, nullptr);
    // Closing through pnlMgr leaves the last tag at 3 with no page behind it. The tabs must then
    // be tapped on the copy in city_main, since the one in street2 went with its page.
    game().pnlMgr.close("street2");
    auto* tab2 = dynamic_cast<eng::CheckBox*>(screen().find("city_main/ckMenu2_b"));
    ASSERT_NE(tab2, nullptr);
    // The tap selects the checkbox before the switch is decided. When the switch is given up, the
    // selection has to be moved back to tab 3, which the tag still names.
    ASSERT_TRUE(screen().tap("city_main/ckMenu2_b"));
    EXPECT_EQ(game().pnlMgr.getlastTag(), 3);
    EXPECT_FALSE(tab2->isSelected()) << "the tab the tap selected is set back";
    EXPECT_TRUE(dynamic_cast<eng::CheckBox*>(screen().find("city_main/ckMenu3_b"))->isSelected());
}

// ---------------------------------------------------------------------------------------------------------
// Router
// ---------------------------------------------------------------------------------------------------------

struct Router : ScreensII {
    // Builds a second router over the same game. It shares the panels, store and texts, but its
    // requests go to the recording sink, its clock is `now` and its toasts land in a list, so a
    // test decides when and how each request is answered.
    void SetUp() override {
        ScreensII::SetUp();
        router = std::make_unique<PanelRouter>(
            apis, game().pnlMgr, game().data, game().runtime.otherHandler, game().text,
            PanelRouter::Hooks{.serverTime = [this] { return now; },
                               .toast = [this](const std::string& t, int) { toasts.push_back(t); }},
            game().runtime.log.hook());
        // The features' rows, as the Game's own router got them.
        for (const RouteRow& row : game().router.routes()) router->addRoute(row);
        // The tower's cases stand at the catalogue's top floor; the fight log's red point starts lit.
        ASSERT_EQ(game().cfgMgr.indexes().getTowerMaxFloor(), 120);
        // Lit on purpose, so that finding it cleared after the routes have run proves that one of
        // them did it.
        game().states.get<ArenaRedDots>().initIsShowRedPoint_arenaFightLog(true);
        for (const char* p : {"tower",
                              "rankCamp",
                              "towerRank01",
                              "battleVideoList",
                              "blockHangUp",
                              "friendInfo2",
                              "arena",
                              "arenaSelect",
                              "arenaVideoList",
                              "rankArena",
                              "match",
                              "matchPastChampion",
                              "matchRecord",
                              "summonWish",
                              "unionMain",
                              "unionList",
                              "taskDispatch",
                              "pillage",
                              "taskDispatchAidHeroPop",
                              "campBuild",
                              "campBuildPop01",
                              "menuLayer1",
                              "menuLayer2",
                              "turntable"})
            // A real screen keeps its own layout: with the fixture's it would lack the children it needs.
            if (!game().panels.find(p)) addPanel(p);
    }
    // Answers the oldest unanswered request.
    void answer(Value reply = Value::newTable(), int64_t retcode = WCODE::OK) {
        // Requests are answered in the order they were sent, with `answered` as the index of the
        // next one. The assertion leaves only this helper, not the calling test, when nothing is
        // waiting.
        ASSERT_LT(answered, sink.sent.size());
        RecordedRequest& r = sink.sent[answered++];
        r.callback(RpcRet{.retcode = retcode}, reply);
    }
    Names sent() const {
        Names n;
        for (const auto& r : sink.sent) n.push_back(r.name);
        return n;
    }

    // Must be declared before `apis`, which takes its sink while the members are being initialised
    // in order.
    RecordingRequestSink sink;
    GameApis apis{sink.sink()};
    std::unique_ptr<PanelRouter> router;
    size_t answered = 0;
    // Server time in the unit of the season bounds. Tests change it directly, and the router reads
    // it anew through its hook.
    double now = 1000;
    // A union member: the stored rank in the union.
    void setMember(bool member) { game().data.set("user", "ally_rank", Value(member ? 3 : 0)); }
    Names toasts;
};

TEST_F(Router, EveryRouteSendsItsQueryAndOpensItsPanel) {
    // One row per route: what must be sent before any reply, in order, and which panel stands
    // alone afterwards. The player has no union rank here, so unionMain asks for the list and
    // opens unionList.
    struct Case {
        std::string route;
        Names requests;
        std::string panel;  // "" when no panel opens
    };
    const std::vector<Case> cases = {
        {"towerRank", {"ReqLeaderBoardAction"}, "rankCamp"},
        {"towerFirstBloodRank", {"ReqTowerAction"}, "towerRank01"},
        {"towerVideoList", {"ReqTowerAction"}, "battleVideoList"},
        {"towerVideo", {"ReqTowerAction"}, ""},
        {"blockVideoList", {"ReqBlockAction"}, "battleVideoList"},
        {"blockHangUp", {"ReqBlockAction"}, "blockHangUp"},
        {"blockFriendTeam", {"ReqGetUserProfile"}, "friendInfo2"},
        {"arenaSelect", {"ReqArenaUserAction"}, "arenaSelect"},
        {"arenaVideoList", {"ReqArenaUserAction"}, "arenaVideoList"},
        {"rankArena", {"ReqArenaUserAction"}, "rankArena"},
        {"matchPastChampion", {"ReqArenaUserChampionshipAction"}, "matchPastChampion"},
        {"matchRecord", {"ReqArenaUserChampionshipAction"}, "matchRecord"},
        {"summonWish", {"ReqHeroWishAction"}, "summonWish"},
        {"unionMain", {"ReqAllyList"}, "unionList"},
        {"taskDispatch", {"ReqTaskDispatchAction"}, "taskDispatch"},
        {"pillage", {}, "pillage"},
        {"taskDispatchAidHeroPop", {"ReqTaskDispatchHeroAction"}, "taskDispatchAidHeroPop"},
        {"campBuild", {"ReqTaskDispatchHeroAction"}, "campBuild"},
        {"campBuildPop01", {}, "campBuildPop01"},
        {"menuLayer1", {}, "menuLayer1"},
        {"turntable", {"ReqRouletteNewAction"}, "turntable"},
    };
    for (const Case& c : cases) {
        sink.sent.clear();
        // Goes together with the clear above. `answered` indexes into the sent list, so an old
        // value of 1 would make the next answer find no request.
        answered = 0;
        game().pnlMgr.closeAll(true);
        // Passed by the test and then read again at the end of the loop: the router writes into
        // the caller's own table and not into a private copy.
        Value params = Value::newTable();
        router->openPnl(c.route, params);
        EXPECT_EQ(sent(), c.requests) << c.route;
        if (!c.requests.empty()) {
            EXPECT_TRUE(screen().shown().empty()) << c.route << ": nothing before the reply";
            answer(Value::record({{"category", Value(5)}}));
        }
        if (c.panel.empty()) {
            EXPECT_TRUE(screen().shown().empty()) << c.route;
        } else {
            EXPECT_EQ(screen().shown(), Names{c.panel}) << c.route;
        }
        EXPECT_EQ(params.getInt("openMode"), 1) << c.route << ": the caller's record holds openMode";
    }
    EXPECT_FALSE(game().states.get<ArenaRedDots>().fightLog) << "the fight log's red point is cleared";
    // The whole table, including the routes this list of 21 leaves out. The number has to be
    // raised when a feature adds a row.
    EXPECT_EQ(router->routes().size(), 28u);
}

TEST_F(Router, TheTowerQueriesItsRecordAndThenTheRank) {
    Value params = Value::newTable();
    // The store holds no tower record yet, so the route first asks for it with action 0 and only
    // then decides about the rank.
    router->openPnl("tower", params);
    ASSERT_EQ(sent(), Names{"ReqTowerAction"});
    EXPECT_EQ(sink.sent[0].msg.getInt("action"), 0);
    // The reply alone does not fill the store here, so the test does it. It has to happen before
    // answer(), because the callback reads the level to choose its next step: 120 is the top floor
    // and leads to the rank request with action 21.
    game().data.set("tower", "level", Value(120));  // what the stored reply holds
    answer();
    ASSERT_EQ(sent(), (Names{"ReqTowerAction", "ReqTowerAction"}));
    EXPECT_EQ(sink.sent[1].msg.getInt("action"), 21);
    EXPECT_TRUE(screen().shown().empty());
    answer(Value::record({{"my_rank", Value(7)}}));
    EXPECT_EQ(screen().shown(), Names{"tower"});
    EXPECT_EQ(params.getTable("data").getInt("my_rank"), 7) << "the caller's record holds the reply";

    // Below the top floor: no request at all.
    game().pnlMgr.closeAll(true);
    game().data.set("tower", "level", Value(3));
    router->openPnl("tower");
    // Level 3 is below 120 and the record is already stored, so neither query is needed and the
    // count stays at the two requests sent earlier.
    EXPECT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(screen().shown(), Names{"tower"});
}

TEST_F(Router, AFailedRankRequestOpensTheTowerOnlyAfterItsRecordsQuery) {
    // The record queried first: the rank request's failure still opens the tower, without data.
    router->openPnl("tower");
    game().data.set("tower", "level", Value(120));
    answer();
    ASSERT_EQ(sent(), (Names{"ReqTowerAction", "ReqTowerAction"}));
    // The second request is the rank one. Its failure is tolerated because this opening began with
    // the record's query, and the tower comes up without `data`.
    answer(Value::newTable(), WCODE::ERR_RPC_TIMEOUT);
    EXPECT_EQ(screen().shown(), Names{"tower"});
    EXPECT_FALSE(game().pnlMgr.get("tower")->params().has("data"));

    // A stored record: the failed rank request opens nothing.
    game().pnlMgr.closeAll(true);
    // The record with level 120 is still stored from above, so this opening sends only the rank
    // request, the third in all. The same failure now leaves the screen empty.
    router->openPnl("tower");
    ASSERT_EQ(sink.sent.size(), 3u);
    answer(Value::newTable(), WCODE::ERR_RPC_TIMEOUT);
    EXPECT_TRUE(screen().shown().empty());
}

TEST_F(Router, AnEmptyTowerRecordAfterItsQueryOpensTheTowerWithoutData) {
    router->openPnl("tower");
    // The reply succeeds but nothing is put in the store, so the record is still missing
    // afterwards. The route must go on without it; asking again could repeat without end.
    answer();
    EXPECT_EQ(sink.sent.size(), 1u) << "queried once at most";
    EXPECT_EQ(screen().shown(), Names{"tower"});
    // The tower is the real screen now (the stand-in registered under its name is not taken).
    Panel* tower = game().pnlMgr.get("tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_FALSE(tower->params().has("data"));
}

TEST_F(Router, TheArenaOpensOnlyInItsSeasonAndModeTwoGoesThroughTheHub) {
    const Value reply = Value::record(
        {{"arena_user", Value::record({{"season_bgn", Value(900)}, {"season_end", Value(1000)}})}});
    // `now` is 1000 and the season runs from 900 to 1000, so the end is exclusive: at exactly 1000
    // the arena counts as closed and a toast says so.
    router->openPnl("arena");
    answer(reply);
    EXPECT_TRUE(screen().shown().empty()) << "at season_end the arena is closed";
    EXPECT_EQ(toasts, Names{game().text.lan("竞技场还在准备中")});
    EXPECT_TRUE(game().data.get("arena").has("arena_user")) << "the reply is stored all the same";

    now = 950;
    game().sceneMgr.switchTo("city");
    screen().wait(0.1);
    // Mode 2 opens the feature through its hub, so the order of the shown list matters as well as
    // its contents.
    router->openPnl("arena", Value::record({{"openMode", Value(2)}}));
    answer(reply);
    EXPECT_EQ(screen().shown(), (Names{"city_main", "menuLayer1", "arena"}))
        << "the city page, then the hub menu, then the feature";

    // Without season times nothing opens and nothing is said.
    game().pnlMgr.closeAll(true);
    router->openPnl("arena");
    answer(Value::record({{"arena_user", Value::newTable()}}));
    // Still the one toast from the first, closed opening: a reply without season times is dropped
    // without a word.
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(game().pnlMgr.getSize(), 0u);
}

TEST_F(Router, AUnionMemberGetsTheUnionHomeAndBadRepliesOpenNothing) {
    setMember(true);
    router->openPnl("unionMain");
    ASSERT_EQ(sent(), Names{"ReqGetAllyDetail"});
    // The request succeeds, but without a `detail` table there is nothing to build the union home
    // from, so the route stops there.
    answer(Value::newTable());
    EXPECT_TRUE(screen().shown().empty()) << "no detail, no union home";
    router->openPnl("unionMain");
    // The real union home is registered under this name, so it is the one that opens.
    answer(Value::record({{"detail", Value::record({{"ally_id", Value(9)}})}}));
    EXPECT_EQ(screen().shown(), Names{"unionMain"});
    ASSERT_NE(game().pnlMgr.get("unionMain"), nullptr);
    // The detail table itself becomes the panel's parameters, so ally_id sits at the top level and
    // not under `data` as with the other routes.
    EXPECT_EQ(game().pnlMgr.get("unionMain")->params().getInt("ally_id"), 9)
        << "the detail is its parameters";

    setMember(false);
    router->openPnl("unionMain");
    answer(Value::newTable());
    // The reply has no list, yet the panel still opens and gets an empty table to read.
    EXPECT_EQ(RoutedPanel::last.getTable("data").size(), 0u) << "no list opens an empty one";

    // An error result and an unknown route open nothing.
    game().pnlMgr.closeAll(true);
    router->openPnl("summonWish");
    answer(Value(), 5);
    router->openPnl("noSuchRoute");
    // Three openings of unionMain and one of summonWish make four. The unknown route must not have
    // added a fifth.
    EXPECT_EQ(sink.sent.size(), 4u);
    EXPECT_TRUE(screen().shown().empty());
}

TEST_F(Router, BottomPagesHandOverToTheBarAndMissingPanelsAreNamed) {
    game().sceneMgr.switchTo("city");
    screen().wait(0.1);
    router->openPnl("heroList", Value::record({{"tab", Value(2)}}));
    // heroList is a bottom page with tag 5. The router passes it to the bar, so the tag moves, no
    // request is sent and the parameters still reach the page.
    EXPECT_EQ(game().pnlMgr.getlastTag(), 5);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(game().pnlMgr.get("heroList")->params().getInt("tab"), 2);

    // Built without any hooks, so this opening also has to work where neither a clock nor a toast
    // is supplied.
    PanelRouter bare(apis, game().pnlMgr, game().data, game().runtime.otherHandler, game().text, {},
                     game().runtime.log.hook());
    for (const RouteRow& row : game().router.routes()) bare.addRoute(row);
    game().popInfo.set("tower", PanelRow{});  // a row without its module: not built
    // A stored level below the top floor avoids both requests, so the call goes straight to
    // opening the panel and meets the row without a module.
    game().data.set("tower", "level", Value(1));
    bare.openPnl("tower");
    EXPECT_EQ(game().pnlMgr.get("tower"), nullptr);
}

TEST_F(Router, EveryRowOfTheTableOpensThePanelItNames) {
    // The season the championship's row asks of the stored record before it opens.
    game().data.set("championship", "match",
                    Value::record({{"season_bgn", Value(900)}, {"season_end", Value(2000)}}));
    std::set<std::string> seen;
    for (const RouteRow& row : router->routes()) {
        SCOPED_TRACE(row.route);
        // insert().second is false for a name already seen, so a repeated route fails here under
        // its own trace.
        EXPECT_TRUE(seen.insert(row.route).second) << "one row per route";
        // The pages, the tower, the arena and the union have tests of their own above.
        if (row.bottomPage != 0 || row.special) continue;
        sink.sent.clear();
        answered = 0;
        game().pnlMgr.closeAll(true);
        router->openPnl(row.route);
        // An ordinary row sends exactly one request if it has a request step and none otherwise. A
        // further query would need a test of its own.
        EXPECT_EQ(sink.sent.size(), row.request ? 1u : 0u);
        if (row.request) answer(Value::record({{"category", Value(5)}}));
        EXPECT_EQ(screen().shown(), row.panel.empty() ? Names{} : Names{row.panel});
    }
    // The same count as in the Game's own router shows that copying the rows in SetUp lost none of
    // them.
    EXPECT_EQ(seen.size(), game().router.routes().size());
}

TEST_F(Router, AFeaturesRowJoinsTheTableAndAKnownNameKeepsItsFirstRow) {
    addPanel("routedFeature");  // a fixture screen only, no real panel of that name
    bool stored = false;
    // A row as a feature would register it: the request step sends, the store step sees the reply
    // and may refuse, and routeParamsWithData puts the reply under `data` for the panel.
    ASSERT_TRUE(router->addRoute(
        {.route = "campBuildAgain",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.ActivityApi.TaskDispatchHeroAction(std::move(done), 0); },
         .panel = "routedFeature",
         .store =
             [&stored](PanelRouter&, const Value&, const Value& reply) {
                 stored = reply.getInt("category") == 5;
                 return true;
             },
         .args = routeParamsWithData}));
    router->openPnl("campBuildAgain");
    ASSERT_EQ(sent(), Names{"ReqTaskDispatchHeroAction"});
    answer(Value::record({{"category", Value(5)}}));
    EXPECT_TRUE(stored) << "the store step runs on the reply, before the panel";
    EXPECT_EQ(screen().shown(), Names{"routedFeature"});
    EXPECT_EQ(RoutedPanel::last.getTable("data").getInt("category"), 5);

    // A row the store step refuses opens nothing.
    game().pnlMgr.closeAll(true);
    // This row has no request, so the store step runs straight away. Its false must still stop the
    // panel from opening.
    ASSERT_TRUE(router->addRoute({.route = "refused",
                                  .panel = "routedFeature",
                                  .store = [](PanelRouter&, const Value&, const Value&) { return false; }}));
    router->openPnl("refused");
    EXPECT_TRUE(screen().shown().empty());

    // A second row under a known name is turned down with false and a console line. The opening
    // below proves that the first row still leads to menuLayer1 and not to campBuild.
    EXPECT_FALSE(router->addRoute({.route = "menuLayer1", .panel = "campBuild"}));
    EXPECT_TRUE(host.consoleHas("openPnl menuLayer1: the route is in the table already"));
    router->openPnl("menuLayer1");
    EXPECT_EQ(screen().shown(), Names{"menuLayer1"}) << "the first row stays";

    router->openPnl("noSuchRoute");
    EXPECT_TRUE(host.consoleHas("openPnl noSuchRoute: no such route"));
}

}  // namespace
}  // namespace zq
