// The tower screen and its first-clear board over a whole game with real touches and recorded requests: the
// route's two paths (a stored record opens at once, an empty one asks first; a completed tower asks for
// the rank), the bullet counter and its countdown, the fight or the purchase, the rotation limits and busy
// turns, the mode-3 shot with its turn, the redraw from the stored record (the counter alone while the shot
// plays, nothing once closed), the stage change on the virtual clock, the completed view, and the board's
// rows, next reward floor and more-below arrow.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/Skeleton.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

struct TowerScreens : test::ScreenGame {
    TowerScreens() { wiring = gameWiring({}); }
    RecordingRequestSink recorder;

    void SetUp() override {
        test::ScreenGame::SetUp();
        game().data.set("user", "user_id", Value(int64_t{10010001}));
        game().requestRoute.setSink(recorder.sink());
    }
    double now() { return game().getServerTime(); }
    // A record at `level` with full bullets unless told otherwise.
    void store(int64_t level, const std::string& bullets = R"("bullet":10,"bullet_max":10,"next_supply":0)") {
        game().data.setDataByField(
            "tower",
            V(fmt::format(R"({{"level":{},"has_passed":false,{},"cycle_supply":1800}})", level, bullets)));
    }
    RecordedRequest* last(int64_t action) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == "ReqTowerAction" && it->msg.getInt("action", -1) == action) return &*it;
        return nullptr;
    }
    bool isShown(const char* panel) {
        const auto s = screen().shown();
        return std::find(s.begin(), s.end(), panel) != s.end();
    }
    void route(const Value& params = Value::record({})) {
        game().router.openPnl("tower", params);
        screen().wait(0.1);
    }
    std::string title() { return screen().text("tower/lblTitle").value_or("?"); }
    std::string floor(int64_t stage, int64_t point) {
        return fmt::format("{} {}-{}", lan("试炼"), stage, point);
    }
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
    const std::string* animation(const std::string& holder) {
        eng::Node* n = screen().find("tower/" + holder);
        auto* s = n ? dynamic_cast<eng::SkeletonNode*>(n->getChildByName("nodeSpine")) : nullptr;
        return s ? s->getCurrentAnimation(0) : nullptr;
    }
    std::string playing(const std::string& holder) {
        const std::string* a = animation(holder);
        return a ? *a : "none";
    }
    bool touchable(const char* path) {
        auto* w = dynamic_cast<eng::Widget*>(screen().find(path));
        return w && w->isTouchEnabled();
    }
};

TEST_F(TowerScreens, TheRoutesTwoPathsAndTheCompletedTower) {
    // No record yet: the query first, then the screen over what it stored.
    route();
    RecordedRequest* query = last(0);
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(isShown("tower"));
    store(3);
    query->callback(RpcRet{}, V("{}"));
    screen().wait(0.6);
    ASSERT_TRUE(isShown("tower"));
    EXPECT_EQ(title(), floor(1, 4));
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(screen().visible(fmt::format("tower/nodeChamber{}", i))) << i;
    EXPECT_TRUE(screen().visible("tower/nodeChamber4"));
    EXPECT_EQ(playing("nodeNum4"), "10") << "the current floor breathes";
    EXPECT_EQ(playing("nodeNum5"), "5");
    EXPECT_EQ(playing("nodeEmblem"), "14") << "stage 1 is golden";
    game().pnlMgr.close("tower", true);
    screen().wait(0.3);

    // A stored record below the top opens at once.
    const size_t before = recorder.sent.size();
    route(Value::record({{"mode", Value(2)}}));
    EXPECT_TRUE(isShown("tower"));
    EXPECT_EQ(recorder.sent.size(), before);
    game().pnlMgr.close("tower", true);
    screen().wait(0.3);

    // At the top: the rank first, and the completed view with the place.
    store(120);
    route(Value::record({{"mode", Value(2)}}));
    RecordedRequest* rank = last(21);
    ASSERT_NE(rank, nullptr);
    rank->callback(RpcRet{}, V(R"({"my_rank":7})"));
    screen().wait(0.3);
    ASSERT_TRUE(isShown("tower"));
    EXPECT_EQ(title(), floor(20, 6)) << "the highest floor";
    EXPECT_TRUE(screen().visible("tower/pnlFinish"));
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(screen().visible(fmt::format("tower/nodeChamber{}", i)));
    EXPECT_FALSE(screen().visible("tower/btnUp"));
    EXPECT_FALSE(screen().visible("tower/btnBackCur"));
    EXPECT_FALSE(touchable("tower/btnBattle"));
    auto* rich = dynamic_cast<eng::RichText*>(screen().find("tower/richFinish"));
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(rich->getElements().size(), 3u);
    EXPECT_EQ(rich->getElements()[1].text, "7");
    EXPECT_EQ(rich->getElements()[1].color, (eng::Color3B{255, 212, 71}));

    // Beyond the fiftieth: no place in the text.
    game().pnlMgr.close("tower", true);
    screen().wait(0.3);
    route(Value::record({{"mode", Value(2)}}));
    last(21)->callback(RpcRet{}, V(R"({"my_rank":-1})"));
    screen().wait(0.3);
    rich = dynamic_cast<eng::RichText*>(screen().find("tower/richFinish"));
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(rich->getElements().size(), 1u);
    EXPECT_EQ(rich->getElements()[0].text, lan("恭喜！您已通关无尽试炼。"));
}

TEST_F(TowerScreens, BulletsFightAndPurchase) {
    const auto t = static_cast<int64_t>(now());
    store(0, fmt::format(R"("bullet":3,"bullet_max":10,"next_supply":{})", t - 150 + 1800 - 1800));
    game().data.setOneValue("tower", {"cycle_supply"}, Value(60));
    route(Value::record({{"mode", Value(2)}}));
    EXPECT_EQ(screen().text("tower/lblBullet"), "6");
    EXPECT_EQ(screen().text("tower/lblTime"), "00:00:30");
    screen().wait(1.0);
    EXPECT_EQ(screen().text("tower/lblTime"), "00:00:29") << "the countdown runs once a second";

    ASSERT_TRUE(screen().tap("tower/btnBattle"));
    screen().wait(0.5);
    ASSERT_TRUE(isShown("battleTeamSet"));
    game().pnlMgr.close("battleTeamSet", true);
    screen().wait(0.3);

    // No bullet: the purchase instead; the screen redraws from what its reply stores.
    store(0, fmt::format(R"("bullet":0,"bullet_max":10,"next_supply":{})", t + 600));
    screen().wait(0.1);
    EXPECT_EQ(screen().text("tower/lblBullet"), "0");
    ASSERT_TRUE(screen().tap("tower/btnBattle"));
    screen().wait(0.5);
    EXPECT_TRUE(isShown("commonBuyNumber"));
    EXPECT_FALSE(isShown("battleTeamSet"));
    store(0, fmt::format(R"("bullet":1,"bullet_max":10,"next_supply":{})", t + 600));
    screen().wait(0.1);
    EXPECT_EQ(screen().text("tower/lblBullet"), "1");

    // Full again: no countdown.
    store(0);
    screen().wait(0.1);
    EXPECT_FALSE(screen().visible("tower/nodeTime"));
}

TEST_F(TowerScreens, RotationLimitsBusyTurnsAndFloorsAhead) {
    store(3);
    route(Value::record({{"mode", Value(2)}}));
    EXPECT_FALSE(touchable("tower/btnDown")) << "chamber 3 is passed";
    ASSERT_TRUE(screen().tap("tower/btnUp"));
    ASSERT_TRUE(screen().tap("tower/btnUp")) << "a second press during the turn is ignored";
    screen().wait(0.4);
    EXPECT_EQ(title(), floor(1, 5));
    EXPECT_TRUE(screen().visible("tower/btnBackCur"));
    EXPECT_FALSE(touchable("tower/btnBattle")) << "a floor ahead is only looked at";
    EXPECT_FALSE(touchable("tower/btnVideo"));
    ASSERT_TRUE(screen().tap("tower/btnUp"));
    screen().wait(0.4);
    EXPECT_EQ(title(), floor(1, 6));
    EXPECT_FALSE(touchable("tower/btnUp")) << "the stage ends at chamber 6";
    ASSERT_TRUE(screen().tap("tower/btnBackCur"));
    screen().wait(0.4);
    EXPECT_EQ(title(), floor(1, 4)) << "back to current in one turn";
    EXPECT_FALSE(screen().visible("tower/btnBackCur"));
    EXPECT_TRUE(touchable("tower/btnBattle"));

    // A drag of 250 to the right turns one step.
    eng::Node* bg = screen().find("tower/bg");
    ASSERT_NE(bg, nullptr);
    const eng::Vec2 from{200, 700};
    screen().dragAt(from, {from.x + 250, from.y}, 5);
    screen().wait(0.4);
    EXPECT_EQ(title(), floor(1, 5));
}

// The player's place on the cylinder: the chamber of the floor to fight next is the lit one, whichever
// floor is turned into view.
TEST_F(TowerScreens, TheFloorToFightNextIsTheLitChamber) {
    store(3);
    route(Value::record({{"mode", Value(2)}}));
    auto pictureOf = [&](int i) {
        auto* img = dynamic_cast<eng::Layout*>(screen().find(fmt::format("tower/imgBulletBg{}", i)));
        return img ? img->getBackGroundImage().name : std::string("<missing>");
    };
    for (int i = 4; i <= 6; ++i)
        EXPECT_EQ(pictureOf(i), i == 4 ? "ui/image/tower/chamberLit.png" : "ui/image/tower/chamber.png") << i;
    ASSERT_TRUE(screen().tap("tower/btnUp"));
    screen().wait(0.4);
    EXPECT_EQ(title(), floor(1, 5));
    EXPECT_EQ(pictureOf(4), "ui/image/tower/chamberLit.png") << "looking ahead leaves the player where it is";
    EXPECT_EQ(pictureOf(5), "ui/image/tower/chamber.png");
}

TEST_F(TowerScreens, AWonFloorIsShotAndTurnedTo) {
    store(3);  // floor 3 just won
    route(Value::record({{"mode", Value(3)}}));
    EXPECT_EQ(title(), floor(1, 3)) << "the floor just won first";
    EXPECT_EQ(playing("nodeShot"), "20");
    EXPECT_FALSE(screen().visible("tower/nodeChamber3")) << "its bullet is fired";
    ASSERT_TRUE(screen().tap("tower/btnBattle"));
    screen().wait(0.05);
    EXPECT_FALSE(isShown("battleTeamSet")) << "no fight during the shot";
    screen().wait(1.0);
    EXPECT_EQ(title(), floor(1, 4));
    EXPECT_EQ(playing("nodeNum4"), "10") << "the next floor breathes as the current one";
    EXPECT_FALSE(screen().visible("tower/btnBackCur"));
}

// A write during the shot updates the counter only: a full redraw would put the fired bullet back in its
// chamber before the turn. Once the tower has closed, what it watched goes with it.
TEST_F(TowerScreens, AStoredRecordAloneRedrawsTheCounterAndNotOnceTheTowerHasClosed) {
    const auto t = static_cast<int64_t>(now());
    store(3);
    route(Value::record({{"mode", Value(3)}}));
    ASSERT_EQ(playing("nodeShot"), "20") << "fixture: the shot plays";
    store(3, fmt::format(R"("bullet":4,"bullet_max":10,"next_supply":{})", t + 600));
    screen().wait(0.05);
    EXPECT_EQ(screen().text("tower/lblBullet"), "4") << "redrawn from the store";
    EXPECT_TRUE(screen().visible("tower/nodeTime"));
    EXPECT_FALSE(screen().visible("tower/nodeChamber3")) << "the fired bullet stays fired";
    screen().wait(1.0);
    EXPECT_EQ(title(), floor(1, 4)) << "the turn after the shot still runs";

    store(3, fmt::format(R"("bullet":2,"bullet_max":10,"next_supply":{})", t + 600));
    screen().wait(0.1);
    EXPECT_EQ(screen().text("tower/lblBullet"), "2");
    EXPECT_EQ(title(), floor(1, 4)) << "a still tower redraws whole, keeping the floor in view";

    game().pnlMgr.close("tower", true);
    screen().wait(0.3);
    if (Panel* kept = game().pnlMgr.isExist("tower")) {
        EXPECT_EQ(kept->ownedCount(), 0u) << "its watch goes";
    }
    store(3);
    screen().wait(0.3);
    if (Panel* kept = game().pnlMgr.isExist("tower")) {
        auto* counter = dynamic_cast<eng::Text*>(kept->child("lblBullet"));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getString(), "2") << "a write after the close reaches nothing";
    }
    EXPECT_EQ(test::errorReports(host), 0u);
}

TEST_F(TowerScreens, AStageChangeOnTheClock) {
    store(6);  // the boss of golden stage 1 won; stage 2 is silver
    route(Value::record({{"mode", Value(3)}}));
    EXPECT_EQ(title(), floor(1, 6));
    EXPECT_EQ(playing("nodeShot"), "19");
    screen().wait(0.75);
    EXPECT_EQ(playing("nodeEmblem"), "17") << "golden to silver";
    EXPECT_FALSE(screen().visible("tower/nodeChambers"));
    screen().wait(1.2);
    EXPECT_EQ(playing("nodeEmblem"), "13");
    EXPECT_TRUE(screen().visible("tower/nodeChambers"));
    EXPECT_EQ(title(), floor(2, 1));
    EXPECT_EQ(playing("nodeNum1"), "7");

    // The last floor won: only the shot, then the completed view.
    game().pnlMgr.close("tower", true);
    screen().wait(0.3);
    store(120);
    game().pnlMgr.open("tower", Value::record({{"mode", Value(3)}, {"data", V(R"({"my_rank":2})")}}));
    screen().wait(0.1);
    EXPECT_EQ(playing("nodeShot"), "19");
    EXPECT_FALSE(screen().visible("tower/pnlFinish"));
    screen().wait(1.0);
    EXPECT_TRUE(screen().visible("tower/pnlFinish"));
    EXPECT_EQ(title(), floor(20, 6));
}

TEST_F(TowerScreens, TheFirstClearBoard) {
    store(3);
    route(Value::record({{"mode", Value(2)}}));
    ASSERT_TRUE(screen().tap("tower/btnFirst"));
    screen().wait(0.1);
    RecordedRequest* board = last(22);
    ASSERT_NE(board, nullptr);
    std::string rows;
    for (int64_t floor : {12, 9, 6, 3, 1})
        rows += fmt::format(
            R"({}{{"idx":{},"user":{{"user_id":{},"name":"<b>p{}</b>","avatar":99999999}},"team_power":{}}})",
            rows.empty() ? "" : ",", floor, floor, floor, floor * 1000);
    board->callback(RpcRet{}, V(fmt::format(R"({{"monument":[{}]}})", rows)));
    screen().wait(0.8);
    ASSERT_TRUE(isShown("towerRank01"));
    EXPECT_EQ(screen().text("towerRank01/lblNext"), floor(3, 6))
        << "reward floors 6, 18 ...: 18 lies above 12";
    EXPECT_TRUE(screen().visible("towerRank01/imgMore")) << "five rows are taller than the view";
    EXPECT_FALSE(screen().visible("towerRank01/lblEmpty"));
    const auto texts = screen().shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "<b>p12</b>"), texts.end()) << "a name is plain text";
    screen().back();
    screen().wait(0.4);
    EXPECT_FALSE(isShown("towerRank01"));

    // No monument: an empty board naming the lowest reward floor.
    game().pnlMgr.open("towerRank01", Value::record({{"data", V("{}")}}));
    screen().wait(0.5);
    EXPECT_EQ(screen().text("towerRank01/lblNext"), floor(1, 6));
    EXPECT_FALSE(screen().visible("towerRank01/imgMore"));
    EXPECT_TRUE(screen().visible("towerRank01/lblEmpty")) << "an empty board says so";
    EXPECT_EQ(screen().text("towerRank01/lblEmpty"), lan("暂无记录"));
}

}  // namespace
}  // namespace zq
