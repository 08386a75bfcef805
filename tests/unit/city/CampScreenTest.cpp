// The hub menus, the faction district, its slot popup and its tech popup over a whole game with real
// touches, the requests recorded and answered by hand; and the help popup's rows.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "game/rules/FuncUnlock.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::kAllOpen;
constexpr int64_t kMe = 10010001;

// Whole-game fixture whose requests end in a recorder. No reply comes by itself: a test takes the
// recorded request and runs its callback, so it decides when and with what the screen is answered.
struct CampScreen : test::ScreenGame {
    // The wiring is assigned in the constructor because gtest runs SetUp only after construction,
    // so the base set-up already finds it.
    CampScreen() { wiring = gameWiring({}); }
    // The base set-up goes first, since the lines after it work on game(). The sink and the user
    // row are in place before a test opens its first panel.
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        game().data.set("user", "user_id", Value(kMe));
        game().data.set("user", "user_name", Value("Me"));
        clr(kAllOpen);
    }
    // Sets the value the tests use to lock and unlock functions: 0 leaves the menu tiles and the
    // tech page locked, kAllOpen unlocks them. A panel that is already open has to be refreshed or
    // reopened to show the change.
    void clr(int64_t node) { game().data.set("block", "clr_node", Value(node)); }
    PushState& push() { return game().wiring()->net().noticeApi.state(); }
    double now() { return game().rules.now(); }
    bool shown(const std::string& name) {
        const auto names = screen().shown();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Counts over the whole test, because no test here empties the recorder. A count that is still
    // 1 after a second action therefore means that the action sent nothing.
    size_t count(std::string_view name) const {
        return static_cast<size_t>(
            std::count_if(recorder.sent.begin(), recorder.sent.end(),
                          [name](const RecordedRequest& r) { return r.name == name; }));
    }
    // Searches from the end, so the newest request of that name wins; nullptr if there is none,
    // which is why callers assert the count first. The pointer leads into the recorder's own list
    // and is meant to be used at once, not kept across further requests.
    RecordedRequest* last(std::string_view name) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Runs the game for half a second after opening, so that the panel is up before its nodes are
    // read or tapped. Without parameters the panel gets an empty table, not nil.
    void openWait(std::string_view name, Value params = Value::newTable()) {
        screen().open(name, PanelParams(std::move(params)));
        screen().wait(0.5);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the expectations
    // after a missed tap still run and may fail as well.
    void tap(const std::string& path) {
        ASSERT_TRUE(screen().tap(path)) << screen().whyNotFound(path);
        screen().wait(0.2);
    }
    std::string text(const std::string& path) { return screen().text(path).value_or("<none>"); }
    std::string lan(std::string_view source) { return game().text.lan(source); }
    // Stores an own hero under its seqno, with uuid set to the same number. The popup tests depend
    // on this to make an own hero collide with a borrowed one.
    void hero(int64_t seqno, int64_t gid, int64_t level = 1) {
        game().data.set(
            "my_hero", seqno,
            test::V("{\"seqno\":" + std::to_string(seqno) + ",\"uuid\":" + std::to_string(seqno) +
                    ",\"gid\":" + std::to_string(gid) + ",\"level\":" + std::to_string(level) + "}"));
    }
    RecordingRequestSink recorder;
};

TEST_F(CampScreen, MenuTilesLockAndDotAndTheChampionshipTileWaitsForItsSeason) {
    clr(0);
    openWait("menuLayer1");
    EXPECT_TRUE(screen().visible("menuLayer1/layerBg/imgContent1/imgLock"));
    EXPECT_TRUE(screen().visible("menuLayer1/layerBg/imgContent1/imgRedPoint")) << "an empty defence team";
    tap("menuLayer1/imgContent1");
    EXPECT_EQ(toast(), funcTypeUnlockTipText(game().rules, num(FuncType::FuncType_Arena)).value_or("?"))
        << "a locked tile still shows its unlock tip";
    EXPECT_TRUE(shown("menuLayer1"));

    clr(kAllOpen);
    // Whole seconds, because the rows below are built as JSON integers around the current time.
    const int64_t t = static_cast<int64_t>(now());
    // The start lies 3661 seconds ahead, which is 1 hour, 1 minute and 1 second, so the countdown
    // begins near 01:01:01. The check further down stops at "01:01:0" because the clock runs on
    // between this line and the toast.
    game().data.set("tipsEvent", 2,
                    test::V("[" + std::to_string(t + 3661) + "," + std::to_string(t + 9000) + ",1," +
                            std::to_string(t + 100) + ",1]"));
    // This season began 5 seconds ago, so its tile shows figures: 12345 gets a thousands
    // separator, and 1234567 is cut to "1234K", not rounded up to 1235K.
    game().data.set(
        "tipsEvent", 1,
        test::V("[" + std::to_string(t - 5) + "," + std::to_string(t + 90061) + ",12345,1234567]"));
    (void)game().runtime.otherHandler.call("menuLayer1_refresh");
    screen().wait(0.1);
    EXPECT_FALSE(screen().visible("menuLayer1/layerBg/imgContent2/imgLock"));
    EXPECT_EQ(text("menuLayer1/lblRank"), "12,345");
    EXPECT_EQ(text("menuLayer1/lblPower"), "1234K");
    EXPECT_FALSE(screen().visible("menuLayer1/lblTime1")) << "the rich text stands in for the label";
    tap("menuLayer1/imgContent2");
    EXPECT_EQ(toast().rfind("赛季开始倒计时:01:01:0", 0), 0u) << toast() << ": no blank before the countdown";
    EXPECT_FALSE(shown("match"));

    int refreshed = 0;
    // Adds 1 while the menu is still up and 100 once it is gone, so a total of exactly 1 proves
    // both a single call and the right order. The handle is declared after the counter and so is
    // destroyed before it, as the lambda refers to the counter.
    OwnerHandle hold = game().runtime.otherHandler.set("refreshPointforAll", [&](const Value&) {
        refreshed += shown("menuLayer1") ? 1 : 100;
        return Value();
    });
    screen().back();
    screen().wait(0.5);
    EXPECT_EQ(refreshed, 1) << "the building dots are recomputed before the menu closes";
    EXPECT_FALSE(shown("menuLayer1"));
}

TEST_F(CampScreen, TheDistrictOpensOnItsFactionAndLockedPagesStay) {
    openWait("campBuild", Value::record({{"ForceType", Value(4)}}));
    EXPECT_EQ(text("campBuild/lblTitle"), lan("兄弟会") + lan("街区"));
    EXPECT_TRUE(screen().visible("campBuild/pnlPage1"));
    EXPECT_EQ(text("campBuild/lblActivated"), lan("激活条数") + "(0/12)");
    // Closed before the next opening, so that the panel starts again from the new ForceType.
    screen().close("campBuild");
    screen().wait(0.3);
    openWait("campBuild", Value::record({{"ForceType", Value(8)}}));
    EXPECT_EQ(text("campBuild/lblTitle"), lan("街头") + lan("街区"));
    screen().close("campBuild");
    screen().wait(0.3);

    // With everything locked and no ForceType given, the district still opens, on its default
    // faction and on page 1; only the move to page 2 is refused.
    clr(0);
    openWait("campBuild");
    EXPECT_EQ(text("campBuild/lblTitle"), lan("辛迪加") + lan("街区"));
    tap("campBuild/ckPage2");
    EXPECT_EQ(toast(),
              funcTypeUnlockTipText(game().rules, num(FuncType::FuncType_KingdomTechQLH)).value_or("?"));
    EXPECT_TRUE(screen().visible("campBuild/pnlPage1"));
    EXPECT_FALSE(screen().visible("campBuild/pnlPage2"));
    EXPECT_TRUE(screen().visible("campBuild/on1")) << "the page tab's face stays";
}

TEST_F(CampScreen, TheBossPageClosedSpentAndOpen) {
    const int64_t t = static_cast<int64_t>(now());
    // The day began 10 seconds ago and ends in 80000, and only faction 2 has its boss today. The
    // district opens on another faction, so page 3 first shows the closed state and asks the
    // server nothing.
    push().NtfNewDay = test::V("{\"today_zero\":" + std::to_string(t - 10) +
                               ",\"today_ends\":" + std::to_string(t + 80000) + ",\"kingdom_boss\":[2]}");
    openWait("campBuild");
    tap("campBuild/ckPage3");
    EXPECT_TRUE(screen().visible("campBuild/pnlPage3"));
    EXPECT_EQ(text("campBuild/lblFight"), lan("不在开启时间内"));
    EXPECT_EQ(count("ReqKingdomBossAction"), 0u);
    EXPECT_EQ(text("campBuild/lblOpenDays"), "每周1.3.5开启该阵营");

    tap("campBuild/ckForce2");
    ASSERT_EQ(count("ReqKingdomBossAction"), 1u) << "faction 2 is open today";
    EXPECT_EQ(last("ReqKingdomBossAction")->msg.getInt("kingdom"), 2);
    // The callback runs inside this call, so the label can be read on the next line without a
    // wait. 3 fights of 3 leave none, and the fight button then answers with a toast and does not
    // open the team screen.
    last("ReqKingdomBossAction")->callback(RpcRet{}, test::V(R"({"has_fight":3,"max_fight":3})"));
    EXPECT_EQ(text("campBuild/lblFight"), lan("今日次数已用完"));
    tap("campBuild/btnFight");
    EXPECT_EQ(toast(), lan("挑战次数不足")) << "the text now has its row";
    EXPECT_FALSE(shown("battleTeamSet"));

    (void)game().runtime.otherHandler.call("campBuild_refreshBossFight",
                                           test::V(R"({"kingdom":2,"has_fight":1,"max_fight":3})"));
    // The handler gets the reply's table directly: 3 allowed less 1 fought leaves "2/3". The
    // request count stays at 1, which shows that the label came from this table.
    EXPECT_EQ(text("campBuild/lblFight"), lan("剩余挑战次数") + "2/3")
        << "a fight's reply without a new query";
    EXPECT_EQ(count("ReqKingdomBossAction"), 1u);
}

// Adds access to the cells of the hero choice. The cells share their child names, so they are
// reached by position in the grid, not by a path.
struct SlotPopup : CampScreen {
    std::vector<eng::Node*> cells() { return gridCells("campBuildPop01/myTableView"); }
    // Returns the numbers of the cells with a visible check mark, counted from 1, whereas tapCell
    // counts from 0: tapCell(1) leads to a marked() of {2}.
    std::vector<int> marked() {
        std::vector<int> out;
        auto shown = cells();
        for (size_t i = 0; i < shown.size(); ++i)
            if (eng::Node* m = shown[i]->findChildByName("nodeCheckOn"); m && m->isVisible())
                out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    void tapCell(size_t index) {
        auto shown = cells();
        ASSERT_LT(index, shown.size());
        screen().tapAt(ScreenDriver::centreOf(*shown[index]->findChildByName("pnlHeadBag02")));
        screen().wait(0.2);
    }
    // Lender 900 offers a hero with uuid 7 and the same gid and level as the own hero(7, 1011002,
    // 30). Only the user id is left to tell the two apart.
    void lend7() {
        Value t = Value::newTable();
        t.set(Value(7), test::V(R"({"uuid":7,"gid":1011002,"level":30})"));
        game().data.set("dispatchHeroList", 900, t);
    }
    // The last two fields name the hero now in the slot: (7, 0) is the own hero 7, since user 0
    // stands for the player, and (0, 0) matches no hero in these tests.
    Value params(int64_t seqno, int64_t user) {
        return Value::record({{"slot", Value(1)},
                              {"plus_id", Value(3102)},
                              {"heroCode", Value(110)},
                              {"activeNum", Value(0)},
                              {"seqno", Value(seqno)},
                              {"user_id", Value(user)}});
    }
};

TEST_F(SlotPopup, OwnAndBorrowedHeroesOfEqualSeqnoAreToldApart) {
    hero(7, 1011002, 30);  // code 110 at 3 stars
    lend7();
    openWait("campBuildPop01", params(7, 0));
    ASSERT_EQ(cells().size(), 2u);
    EXPECT_EQ(marked(), (std::vector<int>{1})) << "equal star and level: the own hero first, selected";
    tap("campBuildPop01/btnConfirm");
    EXPECT_FALSE(shown("campBuildPop01")) << "unchanged: closed without a request";
    EXPECT_EQ(count("ReqKingdomPlusAction"), 0u);

    openWait("campBuildPop01", params(7, 0));
    tapCell(1);
    EXPECT_EQ(marked(), (std::vector<int>{2})) << "the lender's hero of the same seqno";
    tapCell(1);
    EXPECT_EQ(toast(), lan("此头目已经选择"));
    tap("campBuildPop01/btnConfirm");
    ASSERT_EQ(count("ReqKingdomPlusAction"), 1u);
    const Value& msg = last("ReqKingdomPlusAction")->msg;
    EXPECT_EQ(msg.get("hero").getInt("user_id"), 900);
    EXPECT_EQ(msg.get("hero").getInt("hero_id"), 7);
    // The reply carries the whole record. It has to be merged into the pushed state, which had no
    // records before, so the size checked below becomes 1.
    last("ReqKingdomPlusAction")
        ->callback(
            RpcRet{},
            test::V(R"({"kingdom_plus":{"plus_id":3102,"level":1,"hero":[{"user_id":900,"hero_id":7}]}})"));
    screen().wait(0.3);
    EXPECT_EQ(toast(), "羁绊激活进度增加");
    EXPECT_FALSE(shown("campBuildPop01"));
    EXPECT_EQ(push().NtfKingdomPlus.get("kingdom_plus").size(), 1u) << "the record is merged";
}

TEST_F(SlotPopup, ALenderAtTheLimitIsListedButRefused) {
    lend7();
    // Three heroes of lender 900 already serve in record 3101, while the popup is opened for 3102.
    // The limit is thus counted over all records, and hero 7 would be the fourth.
    push().NtfKingdomPlus = test::V(
        R"({"kingdom_plus":[{"plus_id":3101,"hero":[{"user_id":900,"hero_id":1},{"user_id":900,"hero_id":2},{"user_id":900,"hero_id":3}]}]})");
    openWait("campBuildPop01", params(0, 0));
    ASSERT_EQ(cells().size(), 1u);
    tapCell(0);
    tap("campBuildPop01/btnConfirm");
    EXPECT_EQ(toast(), "雇佣同一个好友或联盟成员佣兵数量不得超过3名");
    EXPECT_TRUE(shown("campBuildPop01"));
    EXPECT_EQ(count("ReqKingdomPlusAction"), 0u);
}

TEST_F(CampScreen, TheTechPopupGoesFromTheLastStepToMax) {
    // 900000 covers the 800K cost, so item 1034 with 100 of 1120 is the only one short. Raising it
    // to 2000 later lets the same button send the request.
    game().data.set("items", 1001, test::V(R"({"gid":1001,"cur":900000})"));
    game().data.set("items", 1034, test::V(R"({"gid":1034,"cur":100})"));
    int called = 0;
    // Level 29 is one step below the maximum, so a single successful reply takes the popup from
    // the upgrade state to MAX.
    PanelParams p(test::V(R"({"data":{"techId":5010101,"index":1,"level":29}})"));
    p.callbacks["callBack"] = [&](const Value&) { ++called; };
    screen().open("techUpPop", std::move(p));
    screen().wait(0.5);
    EXPECT_EQ(text("techUpPop/lblUpgrade"), lan("升级"));
    EXPECT_EQ(text("techUpPop/layerBg/nodeCost1/lblNeed"), "800K/");
    tap("techUpPop/btnUpgrade");
    EXPECT_EQ(toast(), "材料不足") << "1120 of item 1034 needed";
    EXPECT_EQ(count("ReqKingdomTechAction"), 0u);

    game().data.set("items", 1034, test::V(R"({"gid":1034,"cur":2000})"));
    tap("techUpPop/btnUpgrade");
    ASSERT_EQ(count("ReqKingdomTechAction"), 1u);
    // The new level comes from the reply: level 30 runs the opener's callback once and switches
    // the button. A further tap is refused on the client, so the request count stays at 1.
    last("ReqKingdomTechAction")->callback(RpcRet{}, test::V(R"({"tech":{"gid":5010101,"level":30}})"));
    screen().wait(0.1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(toast(), "升级成功");
    EXPECT_EQ(text("techUpPop/lblUpgrade"), "MAX");
    EXPECT_TRUE(screen().visible("techUpPop/imgMax"));
    tap("techUpPop/btnUpgrade");
    EXPECT_EQ(toast(), "科技等级已满");
    EXPECT_EQ(count("ReqKingdomTechAction"), 1u);
}

TEST_F(CampScreen, HelpRowsAreTheirTextHeightPlusTen) {
    openWait("commonHelp", Value::record({{"mode", Value(1025)}}));
    // The expected rows come from the same source as the panel's, so the test holds for whatever
    // text the page has.
    const std::vector<HelpShownLine> lines = game().helpPages.show(1025, game().text);
    ASSERT_FALSE(lines.empty());
    eng::Node* list = screen().find("commonHelp/myTableView");
    ASSERT_NE(list, nullptr);
    // The table view has no name to look up, so it is found by its type among the children of the
    // list node.
    AnimatedTableView* view = nullptr;
    for (const auto& c : list->getChildren())
        if (auto* v = dynamic_cast<AnimatedTableView*>(c.get())) view = v;
    ASSERT_NE(view, nullptr);
    const TableViewConfig& cfg = *view->config();
    ASSERT_EQ(cfg.CELL_DATA.size(), lines.size());
    float total = 0;
    // Each row is its text plus 10, so 30 is the least height for one line of 20. The sum must
    // equal the stored total height.
    for (const CellSize& c : cfg.CELL_DATA) {
        EXPECT_GE(c.height, 10 + 20) << "one line of text at least";
        EXPECT_EQ(c.width, 690);
        total += c.height;
    }
    EXPECT_EQ(cfg.ALL_CELL_HEIGHT, total);
    screen().close("commonHelp");
    screen().wait(0.3);
    openWait("commonHelp", Value::record({{"mode", Value(424242)}}));
    EXPECT_EQ(view->config()->CELL_DATA.size(), game().helpPages.show(1001, game().text).size())
        << "an unknown page shows 1001";
}

}  // namespace
}  // namespace zq
