// The hero detail page against the stand-in, with real touches, as the seeded player: a tap and a hold
// raise the hero in the world file, the store and on the page (items taken, power kept); the quick
// level-up goes through the confirm popup; unload-all and one-key equip move the worn pieces; the trial
// plays the stand-in's report; a borrowed hero goes back; a client started again shows the new level.

#include <gtest/gtest.h>

#include <cmath>

#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleReport.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int64_t kHero = 3;  // tier 1011002 at level 10, wearing piece 4

// Each test gets its own game and server, and calls start() itself because nothing is overridden
// in SetUp. The helpers read three separate places: worldPlayer, worldHero and worldItem the
// server's world, storedLevel the client's store, and shown the label on the page. A test acts by
// touch and then checks that the three agree.
struct HeroInfoStandin : ::testing::Test {
    SeededGame g{"heroinfo-"};

    // Enough for levels 10 to 45 and not 46 (exp 82970 and 88460, gold 328650 and 350700).
    void start() {
        // An ASSERT returns from the function it stands in, which is why the helpers that use one
        // return void. A failure ends only the helper, and the test body runs on.
        ASSERT_TRUE(g.start([](json& w) {
            // The player is found by user_id inside the entry, so the map's key plays no part in
            // the match.
            for (auto& [id, player] : w["players"].items()) {
                if (player["user"]["user_id"] != kMe) continue;
                for (json& item : player["items"]) {
                    if (item["gid"] == 1002) item["cur"] = 85000;
                    if (item["gid"] == 1001) item["cur"] = 340000;
                }
            }
        }));
    }
    // Every call asks the server for its world again and returns a copy, so a json kept from
    // before an action stays a snapshot to compare with.
    json worldPlayer() { return playerIn(g.harness.server().world(), kMe); }
    // Takes the world and the user as arguments so that a player other than the seeded one can be
    // looked up too, as the borrowed-hero test does for the lender. An unknown user gives a JSON
    // null.
    static json playerIn(const json& world, int64_t userId) {
        for (const auto& [id, player] : world["players"].items())
            if (player["user"]["user_id"] == userId) return player;
        return nullptr;
    }
    json worldHero(int64_t seqno) {
        // The copy needs a name: looping straight over worldPlayer()["my_hero"] would leave the
        // loop with a reference into a temporary that is already destroyed. worldItem keeps its
        // copy for the same reason.
        const json player = worldPlayer();
        for (const json& h : player["my_hero"])
            if (h["seqno"] == seqno) return h;
        // A hero that is gone comes back as JSON null, which equals no number, so a level
        // comparison on it fails.
        return nullptr;
    }
    int64_t worldItem(int64_t gid) {
        const json player = worldPlayer();
        for (const json& i : player["items"])
            if (i["gid"] == gid) return i["cur"].get<int64_t>();
        // -1 keeps an item without an entry apart from one whose stock is 0.
        return -1;
    }
    int64_t storedLevel(int64_t seqno) {
        const auto hero = zq::findHero(g.game().data, seqno);
        // -1 is no real level, so levelReaches keeps waiting while the store lacks the hero.
        return hero ? hero->level() : -1;
    }
    // Opens the page directly on a list of one entry, with showIndex 1 pointing at it. The tests
    // use mode 1 for an own hero, 2 for a trial by tier and 8 for a borrowed hero, and the entry's
    // fields differ with the mode.
    void open(int mode, zq::Value entry) {
        g.driver().open("heroInfo",
                        zq::PanelParams(zq::Value::record({{"heroMode", zq::Value(mode)},
                                                           {"showList", zq::Value::list({std::move(entry)})},
                                                           {"showIndex", zq::Value(1)}})));
        g.driver().wait(0.2);
        ASSERT_TRUE(g.game().pnlMgr.isShow("heroInfo"));
    }
    // The tier comes from the client's store, so the client must be logged in, and a hero missing
    // there stops the helper before the pointer is used.
    void openOwn(int64_t seqno) {
        const auto hero = zq::findHero(g.game().data, seqno);
        ASSERT_TRUE(hero);
        open(1, zq::Value::record({{"seqno", zq::Value(seqno)}, {"gid", zq::Value(hero->gid())}}));
    }
    std::string shown(const char* child) {
        return g.driver().text(std::string("heroInfo/") + child).value_or("?");
    }
    // The result of find is dereferenced at once, so the page must be open with the button on it.
    eng::Vec2 levelButton() { return zq::ScreenDriver::centreOf(*g.driver().find("heroInfo/btnLevelUp")); }
    // Only the touch-down is sent; the button stays held until lift() ends the same touch id 0.
    // The frames run between the two are the length of the hold, so each press needs its lift.
    void press() { g.host.director.getEventDispatcher().injectTouchBegan(0, levelButton()); }
    void lift() { g.host.director.getEventDispatcher().injectTouchEnded(0, levelButton()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) g.driver().frame();
    }
    // Waits on the store and not on the page, because the page's level label runs ahead during a
    // hold.
    bool levelReaches(int64_t seqno, int64_t level) {
        return g.pump([&] { return storedLevel(seqno) == level; });
    }
};

TEST_F(HeroInfoStandin, ATapAndAHoldRaiseTheHeroInTheWorldAndOnThePage) {
    start();
    // Power and stocks are read before the first touch, since every later cost in this test is
    // counted from them.
    const int64_t power = worldHero(kHero)["hero_power"];
    const int64_t exp = worldItem(1002), gold = worldItem(1001);
    openOwn(kHero);
    EXPECT_EQ(shown("lblCurLevel1"), "10");
    press();
    // Three frames between down and up count as a tap: one level, 10 to 11, for 415 exp and 1400
    // gold.
    frames(3);
    lift();
    ASSERT_TRUE(levelReaches(kHero, 11)) << g.harness.logTail();
    EXPECT_EQ(worldHero(kHero)["level"], 11);
    EXPECT_EQ(worldItem(1002), exp - 415);
    EXPECT_EQ(worldItem(1001), gold - 1400);
    EXPECT_GT(worldHero(kHero)["hero_power"].get<int64_t>(), power);
    EXPECT_EQ(shown("lblCurLevel1"), "11");
    EXPECT_EQ(zq::getItemNum(g.game().data, 1002), exp - 415) << "the store follows the push";

    press();
    // Thirty frames are long enough to repeat: the label climbs from 11 to 14 while the server
    // still has 11, and the release sends the levels gained.
    frames(30);
    EXPECT_EQ(shown("lblCurLevel1"), "14") << "three levels run ahead";
    EXPECT_EQ(worldHero(kHero)["level"], 11) << "nothing sent while holding";
    lift();
    ASSERT_TRUE(levelReaches(kHero, 14)) << g.harness.logTail();
    EXPECT_EQ(worldHero(kHero)["level"], 14);
    // Counted from the start of the test: 415 for the tap plus 1645 for the three held levels.
    EXPECT_EQ(worldItem(1002), exp - 2060);
    const auto hero = zq::findHero(g.game().data, kHero);
    EXPECT_EQ(worldHero(kHero)["hero_power"].get<int64_t>(), hero->hero_power());
    EXPECT_EQ(shown("lblPowerNum"), zq::getPowerShow(hero->hero_power()));

    // The new client has only what the server kept, so the page has to be opened again and its 14
    // comes from the login.
    ASSERT_TRUE(g.restartClient());
    openOwn(kHero);
    EXPECT_EQ(shown("lblCurLevel1"), "14") << "a client started again";
}

// Opened from the hero tab: the page names the hero's job as the job popup it opens does, and shows the
// level once, its second label standing under the first as its shadow.
TEST_F(HeroInfoStandin, ThePageNamesTheJobAsItsPopupAndShowsTheLevelOnce) {
    start();
    // Goes through the hero list instead of open(), so the page gets its parameters from the
    // tapped entry. No hero is named: whichever stands first, its page is compared with its own
    // popup.
    g.game().router.openPnl("heroList", zq::Value::record({}));
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("heroList"); }));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("heroList/item1"));
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("heroInfo"); }));
    g.driver().wait(0.5);
    const std::string job = shown("lblHeroType");
    const std::string level = shown("lblCurLevel1");
    EXPECT_EQ(shown("lblCurLevel2"), level);
    const eng::Vec2 first = zq::ScreenDriver::centreOf(*g.driver().find("heroInfo/lblCurLevel1"));
    const eng::Vec2 second = zq::ScreenDriver::centreOf(*g.driver().find("heroInfo/lblCurLevel2"));
    // A shadow may sit up to 3 units off on each axis; labels further apart would read as the
    // level written twice.
    EXPECT_LE(std::abs(first.x - second.x), 3.0f);
    EXPECT_LE(std::abs(first.y - second.y), 3.0f);

    ASSERT_TRUE(g.driver().tap("heroInfo/btnHeroType"));
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("heroJobPop"); }));
    g.driver().wait(0.5);
    EXPECT_EQ(g.driver().text("heroJobPop/lblName").value_or("?"), job);
}

TEST_F(HeroInfoStandin, TheQuickLevelUpGoesThroughTheConfirmPopup) {
    start();
    openOwn(kHero);
    press();
    frames(30);
    ASSERT_TRUE(g.driver().visible("heroInfo/btnLvUpBg"));
    // 45 rounded down to a multiple of 20 is 40. The seeded stocks decide this number, so changing
    // them in start() changes the label and the costs below.
    EXPECT_EQ(shown("btnText22"), "Lv.40") << "the stock reaches 45; rounded down to 20s";
    lift();
    // The hold itself already raises the hero from 10 to 13, so the popup only has to cover 13 to
    // 40.
    ASSERT_TRUE(levelReaches(kHero, 13)) << g.harness.logTail();
    ASSERT_TRUE(g.driver().visible("heroInfo/btnLvUpBg"));
    ASSERT_TRUE(g.driver().tap("heroInfo/btnLevelUp2"));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.game().pnlMgr.isShow("heroLevelUpPop"));
    EXPECT_EQ(g.driver().text("heroLevelUpPop/nextLv"), "Lv.40");
    ASSERT_TRUE(g.driver().tap("heroLevelUpPop/btnConfirm"));
    ASSERT_TRUE(levelReaches(kHero, 40)) << g.harness.logTail();
    EXPECT_EQ(worldHero(kHero)["level"], 40);
    // The stocks are the absolute amounts set in start(), so the difference covers both the hold
    // and the confirmed jump.
    EXPECT_EQ(worldItem(1002), 85000 - 58870) << "levels 10 to 39 paid";
    EXPECT_EQ(worldItem(1001), 340000 - 231950);
    g.driver().wait(0.5);
    EXPECT_FALSE(g.game().pnlMgr.isShow("heroLevelUpPop"));
    EXPECT_EQ(shown("lblCurLevel1"), "40");
}

TEST_F(HeroInfoStandin, UnloadAllAndOneKeyEquipMoveTheWornPieces) {
    start();
    const json before = worldHero(1);
    ASSERT_EQ(before["equip_1"], 1);
    ASSERT_EQ(before["equip_2"], 2);
    openOwn(1);
    ASSERT_TRUE(g.driver().tap("heroInfo/btnEquipAction01"));
    // The default of -1 keeps a missing key from passing for an empty slot, which is 0. The wait
    // ends on the server's world, so settle() follows before the client's store is compared.
    ASSERT_TRUE(g.pump([&] { return worldHero(1).value("equip_1", -1) == 0; })) << g.harness.logTail();
    g.settle();
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(worldHero(1)["equip_" + std::to_string(s)], 0) << s;
    EXPECT_LT(worldHero(1)["hero_power"].get<int64_t>(), before["hero_power"].get<int64_t>());
    EXPECT_EQ(zq::findHero(g.game().data, 1)->equips(), (std::array<int64_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(g.driver().visible("heroInfo/imgRedPointEquip")) << "the pieces are free again";

    g.driver().wait(1);
    ASSERT_TRUE(g.driver().tap("heroInfo/btnEquipAction02"));
    ASSERT_TRUE(g.pump([&] { return worldHero(1).value("equip_1", -1) == 1; })) << g.harness.logTail();
    g.settle();
    EXPECT_EQ(worldHero(1)["equip_2"], 2);
    // Exact equality works here because the level has not changed and the same pieces are worn
    // again; after the unload only a lower power could be expected.
    EXPECT_EQ(worldHero(1)["hero_power"], before["hero_power"]);
    EXPECT_EQ(zq::findHero(g.game().data, 1)->equips()[0], 1);
}

TEST_F(HeroInfoStandin, TheTrialPlaysTheStandInsReport) {
    start();
    open(2, zq::Value::record({{"gid", zq::Value(1010202)}}));  // 3 stars: a trial
    ASSERT_TRUE(g.driver().visible("heroInfo/btnTest"));
    ASSERT_TRUE(g.driver().tap("heroInfo/btnTest"));
    ASSERT_TRUE(g.pump([&] { return g.game().pnlMgr.isShow("battle"); })) << g.harness.logTail();
    // The manager is fetched once the battle panel is up, and its report is checked for null
    // before the sides are counted.
    const zq::BattleManager& mgr = *zq::battleManagerOf(g.game().states);
    EXPECT_EQ(mgr.battleType(), zq::BattleType::BattleTypeForShow);
    const zq::BattleReport* report = mgr.report();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->party.size(), 2u);
    EXPECT_EQ(zq::sideFighters(*report, 0).size(), 1u) << "the hero alone";
}

TEST_F(HeroInfoStandin, ABorrowedHeroGoesBack) {
    start();
    ASSERT_TRUE(g.game().data.peek("my_mercenary", zq::KeyRef(int64_t{100000001})))
        << "the login announced the loan";
    // The entry carries the loan's seqno, 100000001, the same key the store lists it under.
    open(8, zq::Value::record({{"gid", zq::Value(1010200)},
                               {"otherData", zq::Value::record({{"level", zq::Value(1)},
                                                                {"heroAttribute", zq::Value::newTable()},
                                                                {"seqno", zq::Value(100000001)}})}}));
    ASSERT_TRUE(g.driver().tap("heroInfo/btnReturn"));
    ASSERT_TRUE(g.pump([&] { return !g.game().pnlMgr.isShow("heroInfo"); })) << g.harness.logTail();
    // The return has to show in three places: the borrower's record, the lender's record under
    // user 10010002, and the client's store.
    EXPECT_EQ(worldPlayer()["mercenary_lend_me"][0]["status"], 9);
    EXPECT_EQ(playerIn(g.harness.server().world(), 10010002)["mercenary_my_lend"][0]["status"], 9);
    EXPECT_EQ(g.game().data.get("mercenary_lend_me", int64_t{100000001}).getInt("status"), 9);
}

TEST_F(HeroInfoStandin, TheSharedViewerShowsTheRatesTheAttributePopupShows) {
    start();
    openOwn(1);  // tier 1010202 at level 15, wearing two pieces
    ASSERT_TRUE(g.driver().tap("heroInfo/btnMore"));
    g.driver().wait(0.4);
    ASSERT_TRUE(g.game().pnlMgr.isShow("heroAttriPop"));
    // The popup's hit, dodge, crit and armour break rows against the viewer's four rate values.
    const std::vector<std::pair<const char*, const char*>> rows = {{"attriNum05", "attriNum01"},
                                                                   {"attriNum06", "attriNum02"},
                                                                   {"attriNum07", "attriNum03"},
                                                                   {"attriNum09", "attriNum05"}};
    // The texts are copied out before the popup closes, because the two panels are read one after
    // the other.
    std::vector<std::string> rates;
    for (const auto& [popup, viewer] : rows)
        rates.push_back(g.driver().text(std::string("heroAttriPop/") + popup).value_or("?"));
    g.game().pnlMgr.close("heroAttriPop", true, true);
    // The viewer is given only a tier and a level, which must match hero 1's. The worn pieces are
    // not passed, so the four rates are expected to be equal without them.
    g.driver().open(
        "heroInfoView",
        zq::PanelParams(zq::Value::record({{"gid", zq::Value(1010202)}, {"level", zq::Value(15)}})));
    g.driver().wait(0.4);
    ASSERT_TRUE(g.game().pnlMgr.isShow("heroInfoView"));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(g.driver().text(std::string("heroInfoView/") + rows[i].second).value_or("?"), rates[i])
            << rows[i].second;
        // Also rules out a match between two missing labels, since both would read "?".
        EXPECT_TRUE(rates[i].ends_with("%")) << rates[i];
    }
}

}  // namespace
}  // namespace e2e
