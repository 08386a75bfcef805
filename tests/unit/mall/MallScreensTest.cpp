// The mall's pages over a whole game with real touches: the packs page's sections, pack order, free, paid
// and ended packs, countdown labels and the tab strip; the event page's track bar, list heights, row
// buttons and claims; the cumulative top-up popup.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/mall/MallRedDots.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/TipsMgr.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Opens mall pages in a running game, taps their nodes and checks what they show, which panels are
// open and which requests went out. A test writes records into the game's data tables first and
// opens the page afterwards; a page is closed and reopened when other data or another section is
// wanted. Requests land in a recording sink that gives no reply, so the tables keep the values the
// test wrote. The lookup helpers go from a holder to its table, to a row and to a named node, and
// pass null along when a step finds nothing.
struct MallScreens : test::ScreenGame {
    RecordingRequestSink recorder;

    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
    }
    // Whole seconds, so the windows built from it go into the JSON as integers.
    int64_t now() { return static_cast<int64_t>(game().getServerTime()); }
    // A product selling from an hour ago for `hours` more hours.
    void product(int64_t gid, int64_t maj, int64_t cents, int64_t sort, int64_t canBuy, int64_t hasBuy,
                 const std::string& extra = "", int64_t hours = 5) {
        // Doubled braces are literal ones for fmt. `extra` is pasted in after the duration object,
        // so it has to start with its own comma, as in `, "value": 300`. With hours = 5 the window
        // runs from now - 3600 to now + 18000; with hours = 0 it ends at now.
        game().data.set("topupItem", gid,
                        test::V(fmt::format(R"({{"topup_gid": {}, "maj_type": {}, "cents": {}, "sort_id": {},
                             "bas_diamond": 100, "ext_diamond": 20,
                             "bonus": [{{"cat": 1, "gid": 9501, "num": 5}}, {{"cat": 1, "gid": 9502, "num": 2}}],
                             "limitation": {{"can_buy": {}, "has_buy": {}}},
                             "duration": {{"bgn_time": {}, "end_time": {}}}{}}})",
                                            gid, maj, cents, sort, canBuy, hasBuy, now() - 3600,
                                            now() + hours * 3600, extra)));
    }
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
    // Copies the matching requests in the order they were sent, so index 1 is the second one. The
    // list is a snapshot: call it again after another tap.
    std::vector<RecordedRequest> sent(std::string_view name) {
        std::vector<RecordedRequest> out;
        for (const auto& r : recorder.sent)
            if (r.name == name) out.push_back(r);
        return out;
    }
    // The list sits in a wrapper node called myTableView below the holder; the result is the table
    // inside that wrapper, or null if the holder or the wrapper is not found.
    AnimatedTableView* table(std::string_view holder) {
        eng::Node* h = screen().find(holder);
        auto* list = h ? dynamic_cast<TableViewWithBar*>(h->findChildByName("myTableView")) : nullptr;
        return list ? list->tableView() : nullptr;
    }
    // `idx` counts from 0 in the order shown on screen, which is the page's sorted order and not
    // the order in which the test added its records.
    eng::Node* row(std::string_view holder, size_t idx, std::string_view root) {
        AnimatedTableView* t = table(holder);
        eng::TableViewCell* c = t ? t->cellAtIndex(idx) : nullptr;
        return c ? c->findChildByName(root) : nullptr;
    }
    // A missing label gives "?" and not an empty string, so it can't pass for a label that is
    // there but blank.
    std::string textIn(eng::Node* n, std::string_view name) {
        auto* t = n ? dynamic_cast<eng::Text*>(n->findChildByName(name)) : nullptr;
        return t ? t->getString() : "?";
    }
    // A missing node and a hidden one both read as false.
    bool shownIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        return c && c->isVisible();
    }
    // ASSERT_NE leaves only this helper when the node is missing; the calling test runs on with
    // the failure recorded. The tap goes to a point on the screen, so the row must be in view and
    // not covered. The short wait lets the page react before the caller looks.
    void tapIn(eng::Node* n, std::string_view name) {
        eng::Node* c = n ? n->findChildByName(name) : nullptr;
        ASSERT_NE(c, nullptr) << name;
        screen().tapAt(ScreenDriver::centreOf(*c));
        screen().wait(0.2);
    }
    void openPage(std::string_view name, PanelParams params = {}) {
        screen().open(name, std::move(params));
        screen().wait(0.3);
    }
};

// ---- mallGiftTime ---------------------------------------------------------------------------------------

TEST_F(MallScreens, SectionTabsByGroupCount) {
    struct Case {
        int groups;
        bool tabs;
        float width;
    };
    const int64_t kinds[] = {26, 21, 22, 23};  // novice, daily, weekly, monthly; the fifth is a promoted pack
    // Two tabs of 360 and three of 240 both fill 720. Four would get 180 each from that width, but
    // the expected width stays at 200, and five keep it too. The 200 of the first case is not
    // compared, because a single group shows no strip.
    for (const Case& c :
         std::vector<Case>{{1, false, 200}, {2, true, 360}, {3, true, 240}, {4, true, 200}, {5, true, 200}}) {
        SCOPED_TRACE(c.groups);
        // Empties the table, or the groups of the previous pass would be counted again in this
        // one.
        game().data.setDataByField("topupItem", Value::newTable());
        // `kinds` has four entries, so the loop stops there and the fifth group is added
        // separately below.
        for (int g = 0; g < std::min(c.groups, 4); ++g) product(100 + g, kinds[g], 99, 1, 1, 0);
        // Same kind as the daily pack 101, told apart by the promotion flag; gid 200 keeps it from
        // overwriting 100 to 103.
        if (c.groups == 5) product(200, 21, 99, 1, 1, 0, R"(, "is_promote_sales": true)");
        openPage("mallGiftTime");
        EXPECT_EQ(screen().visible("mallGiftTime/pnlScrollView100"), c.tabs);
        if (c.tabs) {
            eng::Node* tab = row("mallGiftTime/pnlTableView100", 0, "pnlMallBottomItem");
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->getContentSize().width, c.width);
        }
        EXPECT_FALSE(screen().visible("mallGiftTime/lblEmpty"));
        screen().close("mallGiftTime");
        screen().wait(0.2);
    }
}

// The title tells which section is open. With no section asked for, the weekly one wins over the
// daily one before it because it has a red dot.
TEST_F(MallScreens, TheSectionChosenFirst) {
    product(1, 21, 99, 1, 1, 0);  // daily, paid
    product(2, 22, 0, 1, 1, 0);   // weekly, free with one left: the red dot
    openPage("mallGiftTime");
    EXPECT_EQ(screen().text("mallGiftTime/lblTitle"), lan("每周特惠礼包"));
    screen().close("mallGiftTime");
    screen().wait(0.2);
    // A section is asked for here, but it has no packs. The page then falls back to the first
    // section present, even though the weekly one still has its dot.
    openPage("mallGiftTime", PanelParams(Value::record({{"mType", Value(11)}})));
    EXPECT_EQ(screen().text("mallGiftTime/lblTitle"), lan("每日特惠礼包")) << "no novice section: the first";
}

// Expected rows by gid are 3, 2, 4, 1. Packs 3, 2 and 4 have purchases left and follow their
// sort_id 1, 2, 4; pack 1 has sort_id 3 but is used up, so it goes behind them.
TEST_F(MallScreens, PacksFreePaidAndEnded) {
    product(1, 21, 0, 3, 1, 1);                         // free, sold out
    product(2, 21, 0, 2, 1, 0);                         // free, one left
    product(3, 21, 199, 1, 2, 0, R"(, "value": 300)");  // paid, on sale
    // Zero hours puts end_time at the current second, so the pack has ended by the time it is
    // tapped, yet it keeps its row among the packs with purchases left.
    product(4, 21, 99, 4, 2, 0, "", -0);                // paid, ends now
    openPage("mallGiftTime");
    eng::Node* first = row("mallGiftTime/pnlTableView1", 0, "pnlMallGiftTimeItem1");
    eng::Node* second = row("mallGiftTime/pnlTableView1", 1, "pnlMallGiftTimeItem1");
    eng::Node* last = row("mallGiftTime/pnlTableView1", 3, "pnlMallGiftTimeItem1");
    ASSERT_TRUE(first && second && last);
    // Purchases left first, each part by sort_id.
    EXPECT_EQ(textIn(first, "lblPrice"), getDollarShow(game().panelContext.text, 199));
    EXPECT_TRUE(shownIn(first, "pnlDiscount"));
    EXPECT_EQ(textIn(first, "lblDiscountNum"), "300%");
    EXPECT_EQ(textIn(second, "lblPrice"), lan("免费"));
    EXPECT_TRUE(shownIn(second, "imgRedPoint"));
    EXPECT_TRUE(shownIn(last, "pnlSoldOut")) << "the sold-out pack comes last";
    EXPECT_FALSE(shownIn(last, "imgRedPoint"));
    // The label shows what is left and not the limit: 1 allowed minus 1 bought is 0.
    EXPECT_EQ(textIn(last, "lblLimitNum"), game().panelContext.text.lan("限购{1}次", {Value(0)}));
    // Diamonds first, then the bonus gifts; the fourth slot is empty.
    EXPECT_TRUE(shownIn(first, "nodeBag03"));
    EXPECT_FALSE(shownIn(first, "nodeBag04"));

    // A free pack is claimed straight from the row, with no popup between.
    tapIn(second, "btnBuy");
    ASSERT_EQ(sent("ReqTakeFreeTopupBonus").size(), 1u);
    EXPECT_EQ(sent("ReqTakeFreeTopupBonus")[0].msg.getInt("topup_gid"), 2);
    tapIn(last, "btnBuy");
    // Still 1 because the count covers the whole test: the claim of pack 2 is in it and nothing
    // was added.
    EXPECT_EQ(sent("ReqTakeFreeTopupBonus").size(), 1u) << "a sold-out pack's button does nothing";

    tapIn(first, "btnBuy");
    EXPECT_TRUE(game().pnlMgr.isShow("rechargeGiftPop"));
    // The popup has to go before the next tap, which is aimed at a row of the page beneath it.
    screen().close("rechargeGiftPop");
    screen().wait(0.2);
    eng::Node* ended = row("mallGiftTime/pnlTableView1", 2, "pnlMallGiftTimeItem1");
    tapIn(ended, "btnBuy");
    EXPECT_FALSE(game().pnlMgr.isShow("rechargeGiftPop"));
    EXPECT_EQ(toast(), lan("已结束"));
}

// The novice section counts down to the end of its pack, while the daily section shows a refresh
// time, so the two captions differ.
TEST_F(MallScreens, CountdownLabels) {
    product(1, 26, 99, 1, 1, 0, "", 2);
    product(2, 21, 99, 1, 1, 0, "", 1);
    openPage("mallGiftTime", PanelParams(Value::record({{"mType", Value(11)}})));
    // rfind with position 0 tests for a prefix. Two hours less the moments spent opening the page
    // reads 01:59:xx, so the check stops after the hour. A missing label becomes an empty string
    // and fails.
    EXPECT_EQ(screen().text("mallGiftTime/lblTime").value_or("").rfind(lan("结束时间") + ": 01:", 0), 0u)
        << screen().text("mallGiftTime/lblTime").value_or("");
    // 8000 seconds is more than the 7200 the pack had left, so the countdown runs past its end
    // while the page stays open.
    screen().wait(8000);
    EXPECT_EQ(screen().text("mallGiftTime/lblTime"), lan("结束时间") + ": 00:00:00") << "stops at zero";
    screen().close("mallGiftTime");
    screen().wait(0.2);
    // The daily pack's own window was 3600 seconds and is over by now; the section still opens and
    // has its refresh caption.
    openPage("mallGiftTime", PanelParams(Value::record({{"mType", Value(1)}})));
    EXPECT_EQ(screen().text("mallGiftTime/lblTime").value_or("").rfind(lan("刷新时间") + ":", 0), 0u);
}

// The number in a node's name is the tab, and On or Off is its selected or unselected picture.
// Tapping tab 4 replaces the page: mallGiftTime closes as mallVip opens.
TEST_F(MallScreens, TabStripSwitchesPages) {
    product(1, 21, 0, 1, 1, 0);
    // As the store's top-up event would after a catalogue push.
    initIsShowRedPoint_mallGiftTime(game().rules, game().states.get<MallRedDots>());
    openPage("mallGiftTime");
    EXPECT_TRUE(screen().visible("mallGiftTime/imgBgOn2_m1"));
    EXPECT_FALSE(screen().visible("mallGiftTime/imgBgOff2_m1"));
    EXPECT_TRUE(screen().visible("mallGiftTime/imgRedPoint2_m1")) << "the free pack lights the tab";
    EXPECT_FALSE(screen().visible("mallGiftTime/imgRedPoint1_m1")) << "the gold tab never";
    ASSERT_TRUE(screen().tap("mallGiftTime/imgBgOff4_m1"));
    screen().wait(0.3);
    EXPECT_FALSE(game().pnlMgr.isShow("mallGiftTime"));
    EXPECT_TRUE(game().pnlMgr.isShow("mallVip"));
}

// With no products the section strip and imgTopBg go, but nodeMallTopItem stays visible beside the
// empty label.
TEST_F(MallScreens, NoGiftGroupShowsTheEmptyState) {
    openPage("mallGiftTime");
    EXPECT_TRUE(screen().visible("mallGiftTime/lblEmpty"));
    EXPECT_FALSE(screen().visible("mallGiftTime/pnlScrollView100"));
    EXPECT_FALSE(screen().visible("mallGiftTime/imgTopBg"));
    EXPECT_TRUE(screen().visible("mallGiftTime/nodeMallTopItem"));
}

// ---- mallActivity ---------------------------------------------------------------------------------------

struct MallActivityScreen : MallScreens {
    // All five fields are written on each call, so one left out of the JSON loses its earlier
    // value.
    void medal(const std::string& fields) {
        const Value v = test::V(fields);
        for (const char* f : {"medal", "expired", "bas_taken", "ext_taken", "time_to_buy_point"})
            game().data.setType("medal", f, v.get(f));
    }
    // One purchase allowed and one made, which is what marks the pass as unlocked.
    void unlockMedal() { product(50, 24, 999, 1, 1, 1, "", 200); }
    // On sale but not bought: that is enough for the fund to count as a second track.
    void fund() { product(60, 27, 999, 1, 1, 0, "", 200); }
};

TEST_F(MallActivityScreen, OneTrackHidesTheBarAndLengthensTheList) {
    medal(fmt::format(R"({{"medal": 0, "expired": {}}})", now() + 86400));
    openPage("mallActivity");
    EXPECT_FALSE(screen().visible("mallActivity/pnlScrollView100"));
    // Kept as a number because the page, and its node with it, is closed before the second
    // measurement.
    const float one = screen().find("mallActivity/pnlScrollView2")->getContentSize().height;
    screen().close("mallActivity");
    screen().wait(0.2);
    fund();
    // The medal pass is asked for by mType so that both heights belong to the same list,
    // pnlScrollView2. The list gives up 90 to the bar.
    openPage("mallActivity", PanelParams(Value::record({{"mType", Value(2)}})));
    EXPECT_TRUE(screen().visible("mallActivity/pnlScrollView100"));
    EXPECT_TRUE(screen().visible("mallActivity/pnlScrollView2")) << "the medal pass is shown";
    EXPECT_EQ(one - screen().find("mallActivity/pnlScrollView2")->getContentSize().height, 90.f);
    eng::Node* cell = row("mallActivity/pnlTableView100", 0, "pnlMallBottomItem");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getContentSize().width, 360.f);
}

TEST_F(MallActivityScreen, PassRowButtonsAndClaims) {
    unlockMedal();
    // Rows at 0, 700, 1400 ...: row 1 base taken (extra claimable), row 2 reached, the rest below in the
    // point-buy window.
    medal(fmt::format(R"({{"medal": 700, "expired": {}, "bas_taken": [1], "time_to_buy_point": {}}})",
                      now() + 86400, now() - 10));
    openPage("mallActivity");
    eng::Node* r1 = row("mallActivity/pnlTableView2", 0, "pnlMallActivityItem2");
    eng::Node* r2 = row("mallActivity/pnlTableView2", 1, "pnlMallActivityItem2");
    eng::Node* r3 = row("mallActivity/pnlTableView2", 2, "pnlMallActivityItem2");
    ASSERT_TRUE(r1 && r2 && r3);
    EXPECT_TRUE(shownIn(r1, "btnAction1_b"));
    EXPECT_TRUE(shownIn(r1, "imgRedPoint_b"));
    EXPECT_FALSE(shownIn(r1, "pnlBar_b")) << "the first row has no segment";
    EXPECT_TRUE(shownIn(r2, "pnlBar_b"));
    EXPECT_TRUE(shownIn(r3, "btnAction2_b"));
    EXPECT_EQ(textIn(r3, "lblBtnAction2_b"), lan("金币购买"));

    tapIn(r1, "btnAction1_b");
    ASSERT_EQ(sent("ReqTakeMedalBonus").size(), 1u);
    // `slot` counts from 1 while row() counts from 0, so the claim from row 0 carries slot 1. Row
    // 2 has nothing taken yet, and its claim further down goes out with type 1.
    EXPECT_EQ(sent("ReqTakeMedalBonus")[0].msg.getInt("type"), 2) << "state 3 claims the extra rewards";
    EXPECT_EQ(sent("ReqTakeMedalBonus")[0].msg.getInt("slot"), 1);
    EXPECT_EQ(sent("ReqTakeMedalBonus")[0].msg.getInt("event"), 1);
    tapIn(r2, "btnAction1_b");
    ASSERT_EQ(sent("ReqTakeMedalBonus").size(), 2u);
    EXPECT_EQ(sent("ReqTakeMedalBonus")[1].msg.getInt("type"), 1);
    EXPECT_EQ(sent("ReqTakeMedalBonus")[1].msg.getInt("slot"), 2);

    tapIn(r3, "btnAction2_b");
    ASSERT_TRUE(game().pnlMgr.isShow("commonBuyNumber"));
    Panel* buy = game().pnlMgr.get("commonBuyNumber");
    EXPECT_EQ(buy->params().getInt("mode"), 8);
    // 23 is the number of rows still above 700 points, so it changes with the length of the pass
    // table.
    EXPECT_EQ(buy->params().getInt("param1"), 23) << "one unit per row in state 7";
}

TEST_F(MallActivityScreen, NoOpenTrackShowsTheEmptyState) {
    openPage("mallActivity");
    EXPECT_TRUE(screen().visible("mallActivity/lblEmpty"));
    EXPECT_FALSE(screen().visible("mallActivity/pnlScrollView100"));
    EXPECT_FALSE(screen().visible("mallActivity/imgTopBg2"));
}

// ---- cumulative -----------------------------------------------------------------------------------------

TEST_F(MallScreens, CumulativeProgress) {
    struct Case {
        int64_t cur, max;
        const char* button;
        int percent;
        bool full;
    };
    // 3 of 5 is 60 percent. 7 of 5 would be 140 and the bar stops at 100, while the number label
    // still reads 7/5.
    for (const Case& c : std::vector<Case>{{3, 5, "前往", 60, false}, {7, 5, "领取", 100, true}}) {
        SCOPED_TRACE(c.cur);
        game().data.set("evt_1st_topup_bonus", "cur_point", Value(c.cur));
        game().data.set("evt_1st_topup_bonus", "max_point", Value(c.max));
        game().data.set("evt_1st_topup_bonus", "bonus",
                        test::V(R"([{"cat": 1, "gid": 9501, "num": 5}, {"cat": 2, "gid": 0, "num": 50},
                                    {"cat": 1, "gid": 9502, "num": 1}])"));
        openPage("cumulative");
        EXPECT_EQ(screen().text("cumulative/btnText"), lan(c.button));
        EXPECT_EQ(screen().text("cumulative/number"), fmt::format("{}/{}", c.cur, c.max));
        auto* bar = dynamic_cast<eng::LoadingBar*>(screen().find("cumulative/progBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getPercent(), c.percent);
        EXPECT_EQ(screen().visible("cumulative/full"), c.full);
        EXPECT_TRUE(screen().visible("cumulative/more")) << "three rewards";
        screen().close("cumulative");
        screen().wait(0.3);
    }
    // Below the target the button leads to the month cards.
    game().data.set("evt_1st_topup_bonus", "cur_point", Value(1));
    // max_point is still 5 and the rewards are still set from the loop, so the popup now stands at
    // 1 of 5. The tap closes it and opens mallGold on the section given by mType 1.
    openPage("cumulative");
    ASSERT_TRUE(screen().tap("cumulative/btnReceive"));
    screen().wait(0.3);
    EXPECT_FALSE(game().pnlMgr.isShow("cumulative"));
    ASSERT_TRUE(game().pnlMgr.isShow("mallGold"));
    EXPECT_EQ(game().pnlMgr.get("mallGold")->params().getInt("mType"), 1);
}

}  // namespace
}  // namespace zq
