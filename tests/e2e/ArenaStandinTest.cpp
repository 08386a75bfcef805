// The arena against the stand-in, played with real touches: the arena opened from the city, a real
// defender attacked through the selection and the formation, the fight watched to its result, the new
// counts on the selection; the world's challenge spent, points moved and the fight in both logs; the
// replay, the same fight each time it is asked for (the stand-in's own test holds it against the fight's
// report), played from the log without a result screen; the defender, logged in on a second client, sees
// the fight-log dot; and a bought ticket spent once the free challenges are gone.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/core/Define.h"
#include "game/core/JsonFront.h"
#include "game/data/DataViews.h"
#include "game/rules/ArenaRedDots.h"
#include "tests/e2e/support/FormationFight.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "unit/arena/ArenaRows.h"

namespace e2e {
namespace {

// Plays arena fights on a seeded client and compares three views of each: the screens, the
// client's data and the server's world. SetUp edits the world before the client starts, so the
// login already brings the weak defence and the opened city. The helpers find rows by their text
// and tap at node centres, and fight() carries on from a tapped battle button to the closed
// result. World reads are snapshots, so the tests take them again after whatever should have
// changed them.
struct Arena : ::testing::Test {
    SeededGame g{"arena-"};

    void SetUp() override {
        ASSERT_TRUE(g.harness.start()) << g.harness.logTail();
        // The clock is set and then frozen before any client connects, so times written relative
        // to kMondayNoon keep their distance from the server's now for the whole test.
        g.harness.server().setClock(kMondayNoon);
        g.harness.server().freezeClock(true);
        g.harness.server().setKeepAliveInterval(86400);
        ASSERT_TRUE(g.harness.server().editWorld([](nlohmann::json& w) {
            // This ties account 1003 to the rival's user id; the first test logs its second client
            // in with the same account and key.
            w["accounts"].push_back({{"account", 1003}, {"login_key", "standin-1003"}, {"user_id", kCorin}});
            for (auto& [id, player] : w["players"].items()) {
                player["block"]["clr_node"] = kAllOpen;
                // Corin defends with one weak hero; the seeded player attacks with strong ones.
                if (player["user"]["user_id"] == kCorin) {
                    player["teams"] = nlohmann::json::array(
                        {{{"team", 1}, {"team_heros", {{{"position", 1}, {"seqno", 1}}}}}});
                    for (auto& h : player["my_hero"]) h["level"] = 1;
                }
            }
        }));
        ASSERT_TRUE(g.startClient());
        g.game().sceneMgr.switchTo("city");
        ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
        g.settle();
    }

    bool shown(const char* name) { return g.game().pnlMgr.isShow(name); }
    // Each call fetches the world afresh, and an id nobody has gives a null value. The world stays
    // in a local because items() only refers to it; a temporary would be gone before the loop ran.
    nlohmann::json player(int64_t id) {
        const nlohmann::json world = g.harness.server().world();
        for (const auto& [key, p] : world["players"].items())
            if (p["user"]["user_id"] == id) return p;
        return nullptr;
    }
    std::vector<eng::Node*> rows(const char* panel) { return zq::test::arenaRows(g.driver(), panel); }
    // A null row, a missing child and a child that is not a Text all give an empty string, so
    // callers can compare without checking first.
    static std::string textIn(eng::Node* row, const char* name) {
        auto* t = row ? dynamic_cast<eng::Text*>(row->findChildByName(name)) : nullptr;
        return t ? t->getString() : "";
    }
    void tapIn(eng::Node* row, const char* name) {
        eng::Node* n = row ? row->findChildByName(name) : nullptr;
        // A failed ASSERT leaves only this helper, not the test that called it; after a missed
        // battle tap, the wait for the formation in fight() is what fails next.
        ASSERT_NE(n, nullptr) << name;
        g.driver().tapAt(zq::ScreenDriver::centreOf(*n));
    }
    // The selection's row of the rival, asking for new offers until one holds it.
    eng::Node* rivalRow() {
        // The rows are looked up again after every refresh instead of being kept. Thirty offers
        // without the rival end in nullptr, which the tests report as a failure, so bad luck
        // cannot hang the run.
        for (int i = 0; i < 30; ++i) {
            for (eng::Node* r : rows("arenaSelect"))
                if (textIn(r, "lblName_a") == "Corin") return r;
            g.driver().tap("arenaSelect/btnRefresh");
            g.settle();
            g.driver().wait(0.2);
        }
        return nullptr;
    }
    // The formation's battle button to the result screen's close.
    void fight() {
        // The battle button must have been tapped already; this waits for the formation that the
        // tap opens.
        ASSERT_TRUE(g.pump([&] { return shown("battleTeamSet"); })) << g.harness.logTail();
        g.driver().wait(0.6);
        fightFromFormation(g);
    }
};

TEST_F(Arena, AnAttackThroughTheFormationLandsInBothLogsAndTheDefenderSeesTheDot) {
    // The defender logs in on a second client.
    zq::test::TestHost defHost("arena-def-");
    // The defender gets its own host, services and clock. defHost is declared first, so it
    // outlives the GameHost that uses its services.
    zq::GameHost defender(defHost.services(), zq::gameWiring());
    ASSERT_TRUE(defender.start());
    zq::Game& def = *defender.game();
    def.guideLines.isOpenGuide = false;
    // The clock moves by the same dt the frame is given, so the defender's time and its frames
    // stay in step.
    auto defFrame = [&](double dt) {
        defHost.clock->advance(dt);
        defender.frame(dt);
    };
    zq::test::skipLoginScreen(def, [&] { defFrame(1.0 / 60); });
    zq::CommandLineResult parsed = zq::parseCommandLine(
        {"--server", g.harness.address(), "--account", "1003", "--login-key", "standin-1003"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // Empty means no answer yet and false means a refused login, which is why the arrival and the
    // value are asserted separately.
    std::optional<bool> told;
    def.wiring()->startDesktopLogin(zq::DesktopLogin::fromLaunchOptions(parsed.options),
                                    [&](bool ok, const zq::Value&) { told = ok; });
    // One step frames both clients by 0.05, so the defender also handles what the server sends it.
    // The 1 ms sleep is real time, which lets answers arrive between frames.
    auto both = [&](const std::function<bool()>& done) {
        return StandinHarness::pumpUntil(done, [&] {
            g.frame(0.05);
            defFrame(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    };
    ASSERT_TRUE(both([&] { return told.has_value(); }));
    ASSERT_TRUE(*told) << g.harness.logTail();
    // The dot has to be dark before the fight, or finding it lit afterwards would prove nothing.
    ASSERT_FALSE(def.states.get<zq::ArenaRedDots>().fightLog);

    g.game().funcs.clickFuncTypeButton(zq::FuncType::FuncType_Arena);
    ASSERT_TRUE(g.pump([&] { return shown("arena"); })) << g.harness.logTail();
    g.driver().wait(0.5);
    EXPECT_NE(g.driver().text("arena/lblRank"), "--");
    ASSERT_TRUE(g.driver().tap("arena/btnAttack"));
    ASSERT_TRUE(g.pump([&] { return shown("arenaSelect"); })) << g.harness.logTail();
    g.driver().wait(0.5);
    const std::string freeBefore = *g.driver().text("arenaSelect/lblFree");
    // The label is built through the client's own text lookup, so the check compares with the
    // wording the client itself would show.
    EXPECT_EQ(freeBefore, g.game().text.lan("免费") + "4/4") << "3 and one for VIP 1";
    eng::Node* row = rivalRow();
    ASSERT_NE(row, nullptr) << "the rival was never offered";
    tapIn(row, "btnBattle_a");
    fight();
    ASSERT_TRUE(shown("arenaSelect")) << "the selection is there again";
    EXPECT_EQ(*g.driver().text("arenaSelect/lblFree"), g.game().text.lan("免费") + "3/4") << "the new counts";

    // Both players are read only after fight() has returned, when the selection already shows the
    // spent challenge.
    const nlohmann::json me = player(kMe), rival = player(kCorin);
    EXPECT_EQ(me["arena"]["arena_user"]["ticket_cur"], 3) << "the challenge is spent";
    ASSERT_EQ(me["arena"]["log"].size(), 1u);
    ASSERT_EQ(rival["arena"]["log"].size(), 1u);
    // The attacker's change is added on one side and taken off the other, both from 1000: a change
    // of 15 must leave 1015 and 985. A negative change would pass as well, so this does not depend
    // on who won.
    const int64_t change = me["arena"]["log"][0]["arena_fight"]["atk_chg_point"];
    EXPECT_EQ(me["arena"]["arena_user"]["point"], 1000 + change);
    EXPECT_EQ(rival["arena"]["arena_user"]["point"], 1000 - change);
    EXPECT_FALSE(rival["arena"]["log"][0]["arena_fight"]["is_attacker"]);

    // The defender's client took the tip and lights its fight-log dot.
    EXPECT_TRUE(both([&] { return def.states.get<zq::ArenaRedDots>().fightLog; })) << g.harness.logTail();

    // The replay is the same fight each time; played from the log it leaves the log open.
    ASSERT_TRUE(g.driver().tap("arenaSelect/btnClose"));
    ASSERT_TRUE(g.pump([&] { return !shown("arenaSelect"); }));
    ASSERT_TRUE(g.driver().tap("arena/btnVideo"));
    ASSERT_TRUE(g.pump([&] { return shown("arenaVideoList"); }));
    g.driver().wait(0.6);
    const auto log = rows("arenaVideoList");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(textIn(log[0], "lblName"), "Corin");
    std::optional<zq::Value> replayed;
    // The entry's battle time goes into both replay requests along with the rival's id, so the two
    // ask for the same fight.
    const int64_t battleTime = me["arena"]["log"][0]["battle_time"];
    g.game().apis.ArenaApi.ArenaUserAction([&](const zq::RpcRet&, const zq::Value& r) { replayed = r; }, 24,
                                           kCorin, battleTime, zq::TeamHeros{});
    ASSERT_TRUE(g.pump([&] { return replayed.has_value(); }));
    std::optional<zq::Value> again;
    g.game().apis.ArenaApi.ArenaUserAction([&](const zq::RpcRet&, const zq::Value& r) { again = r; }, 24,
                                           kCorin, battleTime, zq::TeamHeros{});
    ASSERT_TRUE(g.pump([&] { return again.has_value(); }));
    EXPECT_TRUE(replayed->getTable("report").isTable());
    // The fallbacks differ on purpose: if both reports failed to encode, "a" against "b" would
    // still fail the comparison, where equal fallbacks would pass it.
    EXPECT_EQ(zq::jsonEncode(replayed->getTable("report")).valueOr("a"),
              zq::jsonEncode(again->getTable("report")).valueOr("b"));
    tapIn(log[0], "btnVideo");
    ASSERT_TRUE(g.pump([&] { return shown("battle"); })) << g.harness.logTail();
    zq::BattleManager& mgr = *zq::battleManagerOf(g.game().states);
    mgr.setTimeScale(25);
    g.driver().tap("battle/skip");
    // The loop is bounded at 4000 waits of 0.05, or 200 seconds of driver time, so a replay that
    // never ends cannot hang the test.
    for (int i = 0; i < 4000 && !mgr.isEnd(); ++i) g.driver().wait(0.05);
    // The extra wait gives a result screen time to appear, so that its absence below means
    // something.
    g.driver().wait(1.5);
    EXPECT_FALSE(shown("battleVictory") || shown("battleDefeat")) << "a replay ends without a result screen";
    EXPECT_TRUE(shown("arenaVideoList"));
}

TEST_F(Arena, ABoughtTicketIsSpentOnceTheFreeChallengesAreGone) {
    // The whole arena block is replaced, log included, which is why exactly one entry is expected
    // at the end. The frozen clock lies between season_bgn and ticket_reset, 43200 from each, so
    // the reset time is not reached during the test.
    ASSERT_TRUE(g.harness.server().editWorld([](nlohmann::json& w) {
        for (auto& [id, p] : w["players"].items())
            if (p["user"]["user_id"] == kMe)
                p["arena"] = {{"arena_user",
                               {{"season_bgn", kMondayNoon - 43200},
                                {"ticket_cur", 0},
                                {"ticket_reset", kMondayNoon + 43200},
                                {"point", 1000}}}};
    }));
    std::optional<int64_t> bought;
    g.game().apis.ShopApi.MallBuy([&](const zq::RpcRet& ret, const zq::Value&) { bought = ret.retcode; },
                                  zq::num(zq::ItemId::ItemId_AreneaTicket), 1);
    ASSERT_TRUE(g.pump([&] { return bought.has_value(); }));
    ASSERT_EQ(bought, 0) << g.harness.logTail();
    // The reply to the purchase and the item count in the client's data are waited for separately,
    // since the count need not have changed when the reply arrives.
    ASSERT_TRUE(g.pump([&] { return zq::getItemNum(g.game().data, 1007) >= 1; }))
        << zq::jsonEncode(g.game().data.get("items")).valueOr("?");
    // The later check is relative to this count, so it holds whatever number of tickets the seeded
    // player had: 1 must become 0, 5 must become 4.
    const int64_t held = zq::getItemNum(g.game().data, 1007);

    g.game().router.openPnl("arena", zq::Value());
    ASSERT_TRUE(g.pump([&] { return shown("arena"); })) << g.harness.logTail(30);
    ASSERT_TRUE(g.driver().tap("arena/btnAttack"));
    ASSERT_TRUE(g.pump([&] { return shown("arenaSelect"); }));
    g.driver().wait(0.5);
    EXPECT_EQ(*g.driver().text("arenaSelect/lblFree"), g.game().text.lan("免费") + "0/4");
    eng::Node* row = rivalRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->findChildByName("pnlCost_a")->isVisible()) << "a ticket's price, not free";
    tapIn(row, "btnBattle_a");
    fight();
    EXPECT_TRUE(g.pump([&] { return zq::getItemNum(g.game().data, 1007) == held - 1; }))
        << "the ticket is spent";
    const nlohmann::json me = player(kMe);
    EXPECT_EQ(me["arena"]["log"].size(), 1u);
}

}  // namespace
}  // namespace e2e
