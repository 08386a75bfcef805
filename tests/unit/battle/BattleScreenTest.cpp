// The battle screen and its fighter cards over a whole game, on virtual frames: a simulator report played
// at x4 to its result screen through "battle_close", a stage fight's "BattleDefeatId", the soft restart in
// the middle of a fight, the hero trial's road without intro or result screen, the card's numbers, fury,
// buffs and death, and the statistics popup's bars and replay.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlePlayer.h"
#include "game/battle/StageFight.h"
#include "game/data/DataViews.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/GuideTargets.h"
#include "tools/standin/FightSim.h"
#include "unit/app/ScreenFixture.h"
#include "unit/battle/BattleIds.h"
#include "unit/battle/QuietBattleScreen.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::kNode;

// Plays simulated fights through the battle manager and its panels on virtual time, then checks
// which screens open, what is stored and what the cards show. side() builds a line-up, report()
// turns two of them into a fight, and play() hands the parsed fight to the manager. until() then
// advances time in small steps until a state is reached. CardBench reuses the reports but creates
// its own manager and a quiet stage, so single cards can be driven by direct calls. There begin()
// has to run before make(), because a card takes the manager and the skeleton store that begin()
// creates.
standin::SimSide side(int64_t userId, std::vector<int64_t> gids, int64_t level, int64_t type = 0) {
    standin::SimSide s;
    s.user = {.user_id = userId,
              .user_name = "p" + std::to_string(userId),
              .usr_level = 20,
              .avatar = 1,
              .ally_name = std::nullopt,
              .type = type};
    // Positions follow the order of gids and start at 1, so the third gid stands at position 3.
    for (size_t i = 0; i < gids.size(); ++i)
        s.heroes.push_back({.gid = gids[i],
                            .position = static_cast<int64_t>(i) + 1,
                            .level = level,
                            .hp = std::nullopt,
                            .fury = 0});
    return s;
}

struct BattleScreen : test::ScreenGame {
    BattleManager& mgr() { return *battleManagerOf(game().states); }
    bool shown(const char* name) { return game().pnlMgr.isShow(name); }

    // Five against five of the sample world; the defender's level decides the winner.
    nlohmann::json report(standin::FightField field = standin::FightField::Stage, int64_t enemyLevel = 30) {
        standin::SimFight f;
        // A user id of 0 means the game data holds no player yet, and the fixed id steps in.
        f.attacker = side(getUserId(game().data) ? getUserId(game().data) : 10010001,
                          {1010105, 1010205, 1010305, 1010405, 1010505}, 30);
        // Id 7 gives this side the name "p7", which the statistics test later expects not to see.
        f.defender = side(7, {1010605, 1010705, 1010805, 1011005, 1011205}, enemyLevel, 2);
        f.field = field;
        f.para = {kNode};
        // The fixed seed keeps the fight repeatable, so the enemy level and the field are what
        // vary between calls.
        f.seed = 5;
        return standin::simulateFight(game().cfgMgr, f);
    }
    void play(const nlohmann::json& j, BattleType type, Value resultData = Value::newTable()) {
        const Value raw = test::V(j.dump());
        auto read = readBattleReport(raw, LogHook{});
        // ASSERT returns from play() only, not from the calling test. Callers therefore still have
        // to check that the battle panel opened.
        ASSERT_TRUE(read);
        // The manager receives the fight twice, as the parsed report, which is moved out of read,
        // and as the raw value it was parsed from.
        mgr().setMsg(PlaybackRequest{.report = std::move(*read),
                                     .battleType = type,
                                     .resultData = resultData,
                                     .closeCallback = {}},
                     raw);
    }
    // Waits in steps of 0.05 s until done; the time it took.
    double until(const std::function<bool()>& done, double limit = 120) {
        // A timeout is not reported as a failure: the loop ends and returns roughly the limit.
        // Callers assert the awaited state afterwards or compare the returned time. If done()
        // already holds, no time passes and 0 comes back.
        double t = 0;
        for (; t < limit && !done(); t += 0.05) screen().wait(0.05);
        return t;
    }
    // A child of a row of a popup: "battleStatics", "nodeRowItem1", "attackNum".
    eng::Node* in(const char* panel, const char* row, const char* name) {
        eng::Node* r = screen().find(std::string(panel) + "/" + row);
        // The search is limited to the row because the rows of a popup repeat the same child
        // names. A missing row gives null, which the two helpers below turn into "?" and -1,
        // values distinct from an empty text or an empty bar.
        return r ? r->findChildByName(name) : nullptr;
    }
    std::string textIn(const char* panel, const char* row, const char* name) {
        auto* t = dynamic_cast<eng::Text*>(in(panel, row, name));
        return t ? t->getString() : "?";
    }
    float barIn(const char* panel, const char* row, const char* name) {
        auto* b = dynamic_cast<eng::LoadingBar*>(in(panel, row, name));
        return b ? b->getPercent() : -1.0f;
    }
    BattlePlayer* card(int64_t party, int64_t pos) {
        // Null when no card stands there, so tests assert the pointer before they use it.
        return dynamic_cast<BattlePlayer*>(mgr().card(party, pos));
    }
};

TEST_F(BattleScreen, AReportAtFourTimesSpeedEndsOnItsResultScreen) {
    // A time scale of 25 is the x4 speed and 50 is x2, as the speed buttons in this and a later
    // test show.
    mgr().setTimeScale(25);
    const nlohmann::json j = report();
    // The winner is taken from the report rather than assumed, so the checks at the end hold for
    // either outcome.
    const bool won = j["result"] == kReportAttackerWon;
    // 55 is a marker different from both values the fight may write. While it can still be read,
    // the hand-off has not stored anything.
    game().runtime.userDefault.setIntegerForKey(kBattleDefeatIdKey, 55);
    play(j, BattleType::BattleTypeBlock, Value::record({{"blockNodeId", Value(kNode)}}));
    screen().wait(0.1);
    ASSERT_TRUE(shown("battle"));
    EXPECT_TRUE(screen().visible("battle/heroSpine")) << "the intro plays while loading";
    EXPECT_TRUE(screen().visible("battle/speed4")) << "the stored x4 shows";
    // Together with the 0.1 s above this makes 3.6 s, late enough for loading to finish but still
    // within the intro.
    screen().wait(3.5);
    EXPECT_EQ(mgr().battleState(), "START") << "loading is over; the intro is not";
    until([&] { return mgr().battleState() == "FIGHT"; }, 10);
    EXPECT_FALSE(screen().visible("battle/heroSpine"));
    ASSERT_NE(card(1, 1), nullptr);
    EXPECT_TRUE(card(1, 1)->cardNode()->isVisible());
    EXPECT_EQ(card(1, 1)->cardNode()->getParent(), screen().find("battle/bg")) << "the cards stand in bg";
    // The state is asserted separately because until() also returns on a timeout.
    until([&] { return mgr().isEnd(); });
    ASSERT_TRUE(mgr().isEnd());
    EXPECT_EQ(game().runtime.userDefault.getIntegerForKey(kBattleDefeatIdKey), 55)
        << "written at the hand-off";
    // The two waits bracket the one-second hold: at 0.8 s the panel must still be there, at 1.2 s
    // it must be gone.
    screen().wait(0.8);
    EXPECT_TRUE(shown("battle")) << "the stage stays for a second after END";
    screen().wait(0.4);
    EXPECT_FALSE(shown("battle")) << "closed through battle_close";
    EXPECT_FALSE(game().runtime.otherHandler.has("battle_close"));
    EXPECT_TRUE(shown(won ? "battleVictory" : "battleDefeat"));
    // A win clears the stored node to 0, and a loss stores the node that was fought.
    EXPECT_EQ(game().runtime.userDefault.getIntegerForKey(kBattleDefeatIdKey), won ? 0 : kNode);
}

// A fight stands on its place: a stage fight in the street of the node's district (a replay without a node
// in the player's current district), the arena in its ring, a trial on the plain stage.
TEST_F(BattleScreen, AFightStandsOnTheGroundOfItsDistrictOrItsMode) {
    // The player's current node lies in district 104. The replay without a node has to fall back
    // on it and so gets block_130004.png, while the stage fights go by their own node: 1020131 is
    // in district 102 and gets block_130002.png.
    game().data.set("block", "cur_node", Value(int64_t{1040212}));
    struct Case {
        const char* what;
        BattleType type;
        Value resultData;
        const char* ground;
    };
    const std::string bg = "ui/image/battle/bg/";
    for (const Case& c :
         {Case{"a stage fight of district 101", BattleType::BattleTypeBlock,
               Value::record({{"blockNodeId", Value(kNode)}}), "block_130001.png"},
          Case{"a stage fight of district 102", BattleType::BattleTypeBlock,
               Value::record({{"blockNodeId", Value(int64_t{1020131})}}), "block_130002.png"},
          Case{"a stage replay without its node", BattleType::BattleTypeBlockVideo, Value::newTable(),
               "block_130004.png"},
          Case{"an arena fight", BattleType::BattleTypeArena, Value::newTable(), "arena.png"},
          Case{"a tower fight", BattleType::BattleTypeTower, Value::newTable(), "tower.png"}}) {
        play(report(), c.type, c.resultData);
        screen().wait(0.1);
        ASSERT_TRUE(shown("battle")) << c.what;
        auto* stage = dynamic_cast<eng::ImageView*>(screen().find("battle/stage"));
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getTextureName(), bg + c.ground) << c.what;
        // The fight is ended and its panel closed before the next case, so the ground read there
        // belongs to the new fight.
        mgr().forceEnd();
        game().pnlMgr.close("battle");
        screen().wait(0.1);
    }
}

// The speed tutorial's hand goes to the speed button on show: a player already at x2 sees "speed2", the
// x1 button hidden.
TEST_F(BattleScreen, TheSpeedStepPointsAtTheSpeedButtonThatShows) {
    mgr().setTimeScale(50);
    play(report(), BattleType::BattleTypeBlock, Value::record({{"blockNodeId", Value(kNode)}}));
    screen().wait(0.1);
    // Both visibility checks are preconditions: if the plain speed button were showing, the lookup
    // below would not prove that the target follows the visible one.
    ASSERT_TRUE(screen().visible("battle/speed2"));
    ASSERT_FALSE(screen().visible("battle/speed"));
    const auto targets = getTargetNode(game().pnlMgr, GUIDE_LINE_TRIGGER_BATTLE_SEED, 2);
    // Stops the test before the list is indexed, since an unresolved target comes back as nullopt.
    ASSERT_TRUE(targets.has_value());
    EXPECT_EQ((*targets)[0].targetNode, screen().find("battle/speed2"));
}

// A mode's close step (here the tower's) runs once as the player leaves its result screen, won or lost.
TEST_F(BattleScreen, LeavingATowerResultRunsItsCloseStep) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "victory" : "defeat");
        // The list is new in each pass and the callback captures it by reference, so its size
        // counts how often the close step ran for this fight alone.
        std::vector<std::optional<CloseInfo>> steps;
        // The attackers are level 30, so defenders of level 1 lose and defenders of level 100 win.
        // The next line pins this down, as the screen to expect depends on it.
        const nlohmann::json j = report(standin::FightField::Tower, won ? 1 : 100);
        ASSERT_EQ(j["result"], won ? 1 : 2);
        const Value raw = test::V(j.dump());
        auto read = readBattleReport(raw, LogHook{});
        ASSERT_TRUE(read);
        mgr().setTimeScale(25);
        mgr().setMsg(
            PlaybackRequest{.report = std::move(*read),
                            .battleType = BattleType::BattleTypeTower,
                            .resultData = Value::record({{"rewards", Value::newTable()}}),
                            .closeCallback = [&](std::optional<CloseInfo> info) { steps.push_back(info); }},
            raw);
        const char* result = won ? "battleVictory" : "battleDefeat";
        until([&] { return shown(result); });
        ASSERT_TRUE(shown(result));
        screen().wait(2.5);
        EXPECT_TRUE(steps.empty()) << "nothing runs while the result shows";
        // A victory closes on a tap near the corner of the screen, a defeat only through its
        // confirm button here, so each outcome is left in its own way.
        if (won)
            screen().tapAt({20, 20});
        else
            ASSERT_TRUE(screen().tap("battleDefeat/layerBg/Panel_1/btnConfirm"));
        screen().wait(0.3);
        EXPECT_FALSE(shown(result));
        ASSERT_EQ(steps.size(), 1u);
        // Two optionals are checked in turn: the close info itself must be present, while the
        // stage node inside it must be empty.
        ASSERT_TRUE(steps[0]);
        EXPECT_FALSE(steps[0]->lastVictoryBlockNodeId) << "no stage node for the tower";
    }
}

TEST_F(BattleScreen, AReplayFromTheStatisticsClosesAsTheFightItShows) {
    std::vector<Value> campaign;
    // Takes the place of the campaign page: each record handed over is kept, so the test can see
    // whether and with what the page was called.
    OwnerHandle hook = game().runtime.otherHandler.set("street_refreshMapAndUIEx", [&](const Value& record) {
        campaign.push_back(record);
        return Value();
    });
    struct Case {
        const char* name;
        BattleType type;
        bool won;
    };
    for (const Case& c : {Case{"a won tower fight", BattleType::BattleTypeTower, true},
                          Case{"a lost stage fight", BattleType::BattleTypeBlock, false}}) {
        SCOPED_TRACE(c.name);
        // The hook lives across both cases, so records from the previous one are dropped here.
        campaign.clear();
        std::vector<std::optional<CloseInfo>> steps;
        const nlohmann::json j = report(
            c.type == BattleType::BattleTypeTower ? standin::FightField::Tower : standin::FightField::Stage,
            c.won ? 1 : 100);
        const Value raw = test::V(j.dump());
        auto read = readBattleReport(raw, LogHook{});
        ASSERT_TRUE(read);
        mgr().setTimeScale(25);
        mgr().setMsg(
            PlaybackRequest{
                .report = std::move(*read),
                .battleType = c.type,
                .resultData = Value::record({{"rewards", Value::newTable()}, {"blockNodeId", Value(kNode)}}),
                .closeCallback = [&](std::optional<CloseInfo> info) { steps.push_back(info); }},
            raw);
        const char* result = c.won ? "battleVictory" : "battleDefeat";
        until([&] { return shown(result); });
        ASSERT_TRUE(shown(result));
        screen().wait(2.5);
        // The replay is started as a player would do it, from the result screen to the statistics
        // and from there by the play button.
        ASSERT_TRUE(screen().tap(std::string(result) + "/btnReport"));
        screen().wait(0.4);
        ASSERT_TRUE(shown("battleStatics"));
        ASSERT_TRUE(screen().tap("battleStatics/play"));
        screen().wait(0.5);
        // Needed before the wait that follows: if the battle had not opened, "not shown" would be
        // true at once and the replay would count as finished.
        ASSERT_TRUE(shown("battle")) << "the replay plays";
        until([&] { return !shown("battle"); });
        ASSERT_TRUE(shown(result)) << "and ends on its result screen again";
        screen().wait(2.5);
        if (c.won)
            screen().tapAt({20, 20});
        else
            ASSERT_TRUE(screen().tap("battleDefeat/layerBg/Panel_1/btnConfirm"));
        screen().wait(0.3);
        EXPECT_FALSE(shown(result));
        // The request made by the popup has to lead back to the original mode. The tower runs the
        // callback given with the first fight once, and the stage fight passes a record with the
        // lost node to the campaign handler.
        if (c.type == BattleType::BattleTypeTower) {
            ASSERT_EQ(steps.size(), 1u) << "the replay's close runs the tower's close step";
            EXPECT_TRUE(campaign.empty());
        } else {
            EXPECT_TRUE(steps.empty()) << "a stage fight hands its record to the campaign page instead";
            ASSERT_EQ(campaign.size(), 1u);
            EXPECT_EQ(campaign[0].getInt("lastDefeatBlockNodeId"), kNode);
        }
    }
}

TEST_F(BattleScreen, ASoftRestartMidFightOpensNothingAndKeepsTheStoredNode) {
    mgr().setTimeScale(25);
    game().runtime.userDefault.setIntegerForKey(kBattleDefeatIdKey, 55);
    play(report(), BattleType::BattleTypeBlock, Value::record({{"blockNodeId", Value(kNode)}}));
    // The restart must hit a running fight, so the test first gets past loading and intro and then
    // asserts the state.
    until([&] { return mgr().battleState() == "FIGHT"; }, 10);
    ASSERT_EQ(mgr().battleState(), "FIGHT");
    game().app.restartSoft();
    // Two seconds are longer than the one-second hold after a fight, so a step left over from
    // before the restart would have opened a screen by now.
    screen().wait(2.0);
    EXPECT_FALSE(shown("battle"));
    EXPECT_FALSE(shown("battleVictory"));
    EXPECT_FALSE(shown("battleDefeat"));
    // Beyond the closed panels, the manager itself must be empty: no queued steps and no attackers
    // left from the broken-off fight.
    EXPECT_EQ(mgr().pendingSteps(), 0u);
    EXPECT_TRUE(mgr().attackerHero().empty());
    EXPECT_EQ(game().runtime.userDefault.getIntegerForKey(kBattleDefeatIdKey), 55);
}

TEST_F(BattleScreen, TheHeroTrialHasNoIntroStartsOnceTheCardsHaveEnteredAndOpensNoResult) {
    mgr().setTimeScale(25);
    play(report(standin::FightField::HeroTrial), BattleType::BattleTypeForShow);
    screen().wait(0.05);
    EXPECT_FALSE(screen().visible("battle/heroSpine"));
    // The returned time is the measurement. Had the fight not started, it would be about 8 and
    // fail the bound below too.
    const double toFight = until([&] { return mgr().battleState() == "FIGHT"; }, 8);
    EXPECT_LT(toFight, 2.5) << "no 4 s intro and no opening timeline";
    until([&] { return mgr().isEnd(); });
    screen().wait(1.2);
    EXPECT_FALSE(shown("battle"));
    EXPECT_FALSE(shown("battleVictory"));
    EXPECT_FALSE(shown("battleDefeat"));
}

// Labyrinth skills on the real stage: the strike's backdrop and stage skeleton on the attacker's layers,
// the card skeletons on the target cards' layers, the defenders' marker under the 51127 treasure; the
// fight still ends on its result screen.
TEST_F(BattleScreen, LabyrinthSkillsPlayOnTheStageAndTheCards) {
    mgr().setTimeScale(25);
    nlohmann::json j = report();
    // The treasure is given to the attacking side, yet its marker appears on the defenders' cards,
    // as the checks on card(2, 3) and card(1, 1) show.
    j["party"][0]["laby_buff"] = {51127};
    // hp_cur is set to 5000 regardless of the small change of -1. A card that reads 5000
    // afterwards must have taken its value from this hit.
    auto hit = [](int64_t pos) {
        return nlohmann::json{
            {"party", 2}, {"position", pos}, {"is_hit", true}, {"hp_chg", -1}, {"hp_cur", 5000}};
    };
    auto labyrinth = [&](int64_t skill, int64_t pos) {
        return nlohmann::json{{"party", 1},  {"position", 1},
                              {"action", 6}, {"skill_id", skill},
                              {"fury", 50},  {"on_atk", {{{"effect_id", 1}, {"target", {hit(pos)}}}}}};
    };
    // The first round is replaced by four strikes of the same attacker, each with another skill
    // and on another target, positions 1 to 4. What appears on a card can so be traced to one
    // skill.
    j["round"][0]["action"] = {labyrinth(51131, 1), labyrinth(51130, 2), labyrinth(51127, 3),
                               labyrinth(51129, 4)};
    // Without entries at the end of the round, nothing but the four strikes changes the cards in
    // it.
    j["round"][0]["round_end"] = nlohmann::json::array();
    // Only the first round was rewritten. The result field is still the simulator's and decides
    // the closing screen.
    const bool won = j["result"] == kReportAttackerWon;
    play(j, BattleType::BattleTypeBlock, Value::record({{"blockNodeId", Value(kNode)}}));
    until([&] { return mgr().battleState() == "FIGHT"; }, 10);
    ASSERT_NE(card(2, 3), nullptr);
    EXPECT_NE(card(2, 3)->layer("skill")->getChildByName("show51127"), nullptr);
    EXPECT_EQ(card(1, 1)->layer("skill")->getChildByName("show51127"), nullptr);
    // The fourth action's skeleton: the three before it have played.
    until([&] { return card(2, 4)->layer("skill")->getChildByName("401129") != nullptr; }, 20);
    // By the fourth strike the backdrop and the earlier skeletons must exist as well, so one
    // moment serves for checking the layers of four skills.
    ASSERT_NE(mgr().back_spine, nullptr);
    EXPECT_EQ(mgr().back_spine->getParent(), screen().find("battle/attackerback/attackerback"));
    EXPECT_NE(screen().find("battle/attackerpoint/attackerpoint/401131"), nullptr);
    EXPECT_NE(screen().find("battle/defendback/defendback/459002"), nullptr);
    EXPECT_NE(card(2, 2)->layer("attack")->getChildByName("401130"), nullptr);
    EXPECT_NE(card(2, 3)->layer("skill")->getChildByName("401127"), nullptr);
    EXPECT_EQ(card(2, 1)->hp(), 5000) << "the strike hit";
    EXPECT_EQ(card(2, 3)->hp(), 5000) << "the marker's end showed the change";
    until([&] { return mgr().isEnd(); });
    ASSERT_TRUE(mgr().isEnd());
    screen().wait(1.2);
    EXPECT_FALSE(shown("battle"));
    EXPECT_TRUE(shown(won ? "battleVictory" : "battleDefeat"));
}

// The fight's own tune while the screen is open; the city's tunes come back at close, anything else ends
// in silence. The hand-off lets go of the fight's skeletons only.
TEST_F(BattleScreen, MusicWhileOpenAndBackAtCloseAndTheScreensSkeletonsStay) {
    // Loaded by the test and not by a fight, so it must outlive the clean-up that each case below
    // ends with.
    ASSERT_TRUE(game().skeletons.load("kept", "spine/ui/431001.skel", "spine/ui/431001.atlas"));
    mgr().setTimeScale(25);
    struct Case {
        const char* before;
        bool loop;
        const char* after;
    };
    // The first two tunes loop and are expected back. The third plays once, and after it the name
    // must be empty, which "?" from value_or would not match.
    for (const Case c :
         {Case{"30003", true, "30003"}, Case{"30001", true, "30001"}, Case{"33011", false, ""}}) {
        SCOPED_TRACE(c.before);
        game().gsound.playBgm(Value(std::string(c.before)), c.loop);
        screen().wait(0.5);
        // The hero trial opens no result screen, so the tune read after closing is the one the
        // battle itself left behind.
        play(report(standin::FightField::HeroTrial), BattleType::BattleTypeForShow);
        screen().wait(0.1);
        ASSERT_TRUE(shown("battle"));
        EXPECT_EQ(game().gsound.getBgmName().value_or("?"), "30002");
        // Confirms that the skeleton was loaded during the fight. Otherwise its absence after
        // closing would prove nothing.
        EXPECT_TRUE(game().skeletons.has("440002")) << "the fight's skeletons are read";
        until([&] { return mgr().isEnd(); });
        screen().wait(1.2);
        EXPECT_FALSE(shown("battle"));
        EXPECT_EQ(game().gsound.getBgmName().value_or("?"), c.after);
        for (const char* fight : {"440002", "440004", "440006", "440309", "440010"})
            EXPECT_FALSE(game().skeletons.has(fight)) << fight;
        EXPECT_TRUE(game().skeletons.has("kept"));
    }
}

TEST_F(BattleScreen, TheStatisticsPopupShowsFiguresAgainstTheLargestAndReplaysForAll) {
    nlohmann::json j = report();
    // The simulator's figures are replaced by known ones on both sides, so the largest value in
    // each column is under the test's control.
    for (auto& side : j["party"])
        for (auto& h : side["user"][0]["hero"]) {
            h["outputs"] = 0;
            h["recover"] = 0;
            h["hp_loss"] = 100;
        }
    j["party"][0]["user"][0]["hero"][0]["outputs"] = 12345;
    // The bars are measured against the largest figure: 4938 of 12345 is 40 percent, and the
    // leader's own bar is at 100.
    j["party"][0]["user"][0]["hero"][1]["outputs"] = 4938;
    // Removes the fifth attacker, index 4, so the fourth row is the last one to show.
    j["party"][0]["user"][0]["hero"].erase(4);
    j["party"][1]["user"][0]["usr_level"] = 0;  // as the server reports a computer opponent
    j["result"] = kReportDraw;
    screen().open("battleStatics",
                  PanelParams(Value::record({{"report", test::V(j.dump())},
                                             {"battleType", Value(num(BattleType::BattleTypeArena))}})));
    screen().wait(0.4);
    EXPECT_EQ(textIn("battleStatics", "nodeRowItem1", "attackNum"), "12,345");
    EXPECT_FLOAT_EQ(barIn("battleStatics", "nodeRowItem1", "progBar01"), 100);
    EXPECT_FLOAT_EQ(barIn("battleStatics", "nodeRowItem2", "progBar01"), 40);
    // With no healing the largest figure is 0, and the bar must stay at 0 instead of dividing by
    // it.
    EXPECT_FLOAT_EQ(barIn("battleStatics", "nodeRowItem1", "progBar02"), 0) << "no hero healed";
    EXPECT_EQ(textIn("battleStatics", "nodeRowItem1", "healthNum"), "0");
    EXPECT_TRUE(screen().visible("battleStatics/nodeRowItem4"));
    EXPECT_FALSE(screen().visible("battleStatics/nodeRowItem5")) << "four attacking heroes";
    EXPECT_TRUE(screen().visible("battleStatics/defeatBar1")) << "a draw marks the attacker defeated";
    EXPECT_TRUE(screen().visible("battleStatics/winBar2"));
    // A missing text falls back to "p7" and fails as well, so the check demands both that a name
    // is there and that it is not the user name.
    EXPECT_NE(screen().text("battleStatics/bossName").value_or("p7"), "p7")
        << "an enemy group is named by its main hero";
    EXPECT_EQ(textIn("battleStatics", "nodeBossHead", "lblLevel_a1"), "")
        << "an enemy group's report carries no level: its head shows none, not Lv.0";

    ASSERT_TRUE(screen().tap("battleStatics/play"));
    screen().wait(0.5);
    EXPECT_FALSE(shown("battleStatics"));
    EXPECT_TRUE(shown("battle"));
    // The popup was opened for an arena fight, but its replay runs under the type for shared
    // videos, which is also why skipping is offered.
    EXPECT_EQ(mgr().battleType(), BattleType::BattleTypeVideoForAll);
    EXPECT_TRUE(screen().visible("battle/skip")) << "a replay skips freely";
}

TEST_F(BattleScreen, TheReportPopupWritesUnitsAndSums) {
    nlohmann::json j = report();
    for (auto& side : j["party"])
        for (auto& h : side["user"][0]["hero"]) {
            h["outputs"] = 0;
            h["recover"] = 0;
            h["hp_loss"] = 0;
        }
    // The two figures sit on either side of the shortening: 25000 is written "25K", 5000 stays in
    // full. Their sum of 30000 becomes "30K", and the smaller bar is 5000 of 25000, so 20.
    j["party"][0]["user"][0]["hero"][0]["outputs"] = 25000;
    j["party"][0]["user"][0]["hero"][1]["outputs"] = 5000;
    // The defenders are cut to their first two heroes, so the third row on the right has nobody to
    // show.
    j["party"][1]["user"][0]["hero"] =
        nlohmann::json::array({j["party"][1]["user"][0]["hero"][0], j["party"][1]["user"][0]["hero"][1]});
    screen().open("battleReport", PanelParams(Value::record({{"report", test::V(j.dump())}})));
    screen().wait(0.4);
    EXPECT_EQ(textIn("battleReport", "pnlLeft1", "lblOutputsNumL"), "25K");
    EXPECT_EQ(textIn("battleReport", "pnlLeft2", "lblOutputsNumL"), "5000");
    EXPECT_FLOAT_EQ(barIn("battleReport", "pnlLeft1", "barHurtL"), 100);
    EXPECT_FLOAT_EQ(barIn("battleReport", "pnlLeft2", "barHurtL"), 20);
    EXPECT_EQ(screen().text("battleReport/lblAllOutputsNumL"), "30K");
    EXPECT_EQ(screen().text("battleReport/lblAllRecoverNumR"), "0");
    EXPECT_TRUE(screen().visible("battleReport/pnlRight2"));
    EXPECT_FALSE(screen().visible("battleReport/pnlRight3")) << "a side of two";
}

// One card at a time on the running scene, driven by hand; the manager only lends its speed, blood
// setting, battle type and the stage's boss bar.
struct CardBench : BattleScreen {
    // The stage's part: the boss bar's damage.
    struct ProStage final : test::QuietBattleScreen {
        explicit ProStage(std::vector<int64_t>& pro) : pro(pro) {}
        // Records the damage instead of drawing it. The list belongs to the fixture, where tests
        // read it directly.
        void setPro(int64_t hurt) override { pro.push_back(hurt); }
        std::vector<int64_t>& pro;
    };
    std::unique_ptr<BattleManager> m;
    std::unique_ptr<FightSpines> spines;
    std::vector<int64_t> pro;
    ProStage stage{pro};

    void begin(BattleType type) {
        BattleMgrEnv env;
        // The manager is given the running game's scheduler, so screen().wait() also drives its
        // timed steps.
        env.scheduler = &game().host.director.getScheduler();
        m = std::make_unique<BattleManager>(std::move(env));
        // Emptied for each new fight, so an empty list later means that this fight reported no
        // boss damage.
        pro.clear();
        spines = std::make_unique<FightSpines>(game().skeletons, LogHook{});
        const nlohmann::json j = report();
        auto read = readBattleReport(test::V(j.dump()), LogHook{});
        ASSERT_TRUE(read);
        m->setMsg(PlaybackRequest{
            .report = std::move(*read), .battleType = type, .resultData = {}, .closeCallback = {}});
        // The quiet stage is told which manager it serves before the manager attaches to it.
        stage.fightsOn = m.get();
        m->attachScreen(stage, StageFrame{});
    }
    std::unique_ptr<BattlePlayer> make(int64_t party, bool boss = false, int64_t hp = 1000) {
        ReportHero h;
        h.gid = 1010105;
        h.position = 1;
        h.level = 100;
        h.ini_hp = hp;
        // A full bar is 1000, so the percentages in the tests are a tenth of the hp: 500 shows as
        // 50.
        h.max_hp = 1000;
        h.ini_fury = 20;
        BattleCardEnv env;
        env.layouts = &game().layouts;
        env.cfg = &game().cfgMgr;
        env.spines = spines.get();
        auto c = std::make_unique<BattlePlayer>(std::move(env), *m, h, party, boss);
        // setUI() has to come first, because the next line puts the card's node into the scene.
        // Only there do its animations advance with the waits.
        c->setUI();
        game().host.director.getRunningScene()->addChild(c->cardNode());
        return c;
    }
    // The floating numbers on the card: {label text, animation start frame}.
    static std::vector<std::pair<std::string, int>> numbers(BattlePlayer& c) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& n : c.cardNode()->getChildren()) {
            if (n->getName() != "hpChange") continue;
            std::string text;
            // The number node carries a label for each style, and the one that is filled tells
            // which style was used. Its name is put in front of the text, as in "crihp -700".
            for (const char* l : {"addhp", "crihp", "kehp", "athp"})
                if (auto* t = dynamic_cast<eng::Text*>(n->findChildByName(l)); t && !t->getString().empty())
                    text = std::string(l) + " " + t->getString();
            const auto& anims = n->getAnimators();
            // The node does not give the name of its animation, so the start frame identifies it
            // and is compared with startOf(). Without a timeline it is -1.
            auto* line = anims.empty() ? nullptr : dynamic_cast<eng::Timeline*>(anims.front().get());
            out.emplace_back(text, line ? line->getStartFrame() : -1);
        }
        return out;
    }
    int startOf(const char* animation) {
        auto line = createTimeline(game().layouts, "battleNumber");
        // An unknown animation gives -2, not the -1 of numbers(), so two failed lookups can never
        // pass as a match.
        return line && line->getAnimationInfo(animation) ? line->getAnimationInfo(animation)->start : -2;
    }
    float percent(BattlePlayer& c, const char* bar) {
        auto* b = dynamic_cast<eng::LoadingBar*>(c.part(bar));
        return b ? b->getPercent() : -1;
    }
};

TEST_F(CardBench, NumbersByChangeAndStyleAndTheirEnd) {
    begin(BattleType::BattleTypeBlock);
    struct Case {
        int64_t party, change;
        int style;
        std::string text;
        const char* animation;
    };
    // A gain uses the same animation whatever the side, while counter and ordinary damage have a
    // left one for party 1 and a right one for party 2. Damage by an effect looks like a plain
    // hit: both use the "athp" label.
    const Case cases[] = {
        {1, 120, kHpEffect, "addhp +120", "addhp"},      {1, -350, kHpCounter, "kehp -350", "kehpLeft"},
        {2, -350, kHpCounter, "kehp -350", "kehpRight"}, {1, -350, kHpEffect, "athp -350", "athpLeft"},
        {2, -90, kHpPlain, "athp -90", "athpRight"},     {1, -700, kHpCritical, "crihp -700", "crihp"},
    };
    for (const Case& c : cases) {
        auto card = make(c.party);
        card->showHpNumber(c.change, 500, c.style);
        const auto shown = numbers(*card);
        ASSERT_EQ(shown.size(), 1u) << c.text;
        EXPECT_EQ(shown[0].first, c.text);
        EXPECT_EQ(shown[0].second, startOf(c.animation)) << c.text;
        EXPECT_FLOAT_EQ(percent(*card, "blood"), 50) << c.text;
        screen().wait(1.0);
        EXPECT_TRUE(numbers(*card).empty()) << c.text << ": the number removes itself";
        // Releases the card explicitly before the next case puts another into the same scene.
        card->Release();
    }
    auto card = make(1);
    // No number floats, yet the new hp still reaches the bar: 800 of 1000 is 80.
    card->showHpNumber(0, 800, kHpEffect);
    EXPECT_TRUE(numbers(*card).empty()) << "a change of 0 floats nothing";
    EXPECT_FLOAT_EQ(percent(*card, "blood2"), 80);
    card->Release();
    card->showHpNumber(-10, 10, kHpPlain);  // after the release: ignored
    EXPECT_EQ(card->cardNode(), nullptr);
}

TEST_F(CardBench, FuryGlowDeathAndTheBossBar) {
    begin(BattleType::BattleTypeUnionBoss);
    auto card = make(2, true);
    // The glow is looked up once and kept, because the card hides and shows this same skeleton
    // rather than making a new one.
    auto* glow = dynamic_cast<eng::SkeletonNode*>(card->part("angerBg")->getChildByName("440002"));
    ASSERT_NE(glow, nullptr);
    // 130 is cut to 100, which is also where the glow lights. At 40 it goes out again and the bars
    // follow the value.
    card->changeFury(130);
    EXPECT_EQ(card->fury(), 100);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_FLOAT_EQ(percent(*card, "anger"), 100);
    card->changeFury(40);
    EXPECT_FALSE(glow->isVisible());
    EXPECT_FLOAT_EQ(percent(*card, "anger2"), 40);

    card->showHpNumber(-150, 850, kHpPlain);
    // The bar receives the damage as a positive amount: a change of -150 arrives as 150.
    EXPECT_EQ(pro, (std::vector<int64_t>{150})) << "a boss card feeds the boss bar";
    EXPECT_FLOAT_EQ(card->cardNode()->getScale(), 1.5f);
    // Reaching 0 hp kills the card in two stages. Head and blood box disappear at once, but the
    // node stays visible until the death has played, about which the test asks again a second
    // later.
    card->showHpNumber(-850, 0, kHpPlain);
    EXPECT_FALSE(card->part("headArea")->isVisible());
    EXPECT_FALSE(card->part("bloodBox")->isVisible());
    EXPECT_TRUE(card->cardNode()->isVisible()) << "hidden once the death has played";
    screen().wait(1.0);
    EXPECT_FALSE(card->cardNode()->isVisible());
    EXPECT_EQ(card->setBuff(9001, 1), 0) << "a dead card takes no buffs";
    EXPECT_TRUE(card->buffList().empty());

    begin(BattleType::BattleTypePillageBoss);
    auto pillage = make(2, true);
    // The same hit on the same kind of boss card as above, so only the battle type can account for
    // the empty list.
    pillage->showHpNumber(-150, 850, kHpPlain);
    EXPECT_TRUE(pro.empty()) << "the labyrinth boss feeds no bar";
}

TEST_F(CardBench, BuffIconsLoopsAndTheExclusiveGroup) {
    begin(BattleType::BattleTypeBlock);
    auto card = make(1);
    // Loops are children of the skill layer named by their skeleton number. A loop that was never
    // created gives null, a suppressed one exists but is hidden.
    auto loopOf = [&](int64_t spine) {
        return dynamic_cast<eng::SkeletonNode*>(card->layer("skill")->getChildByName(std::to_string(spine)));
    };
    // setBuff takes the effect and its number of piles, and returns a value above 0 when something
    // plays. A pile count of 0 takes the effect off, as the end of this test shows.
    EXPECT_GT(card->setBuff(9011, 1), 0) << "a lasting effect starts its loop";
    ASSERT_NE(loopOf(440302), nullptr);
    EXPECT_TRUE(loopOf(440302)->isVisible());
    card->setBuff(9012, 3);
    EXPECT_FALSE(loopOf(440302)->isVisible()) << "one loop of the exclusive group at a time";
    EXPECT_TRUE(loopOf(440301)->isVisible());
    EXPECT_EQ(card->setBuff(9002, 1), 0) << "the blood-only loop plays nothing with blood off";
    card->setBuff(9001, 2);
    // This is the fifth effect on the card, one more than the four cells can hold, so the limit is
    // really put to the test.
    card->setBuff(9003, 1);
    std::vector<std::pair<int, std::string>> cells;
    for (const auto& c : card->layer("skill")->getChildren())
        if (c->getName() == "buffBg" && c->isVisible() && c->getTag() > 0)
            if (auto* cnt = dynamic_cast<eng::Text*>(c->findChildByName("buffcnt")))
                cells.emplace_back(c->getTag(), cnt->getString());
    ASSERT_EQ(cells.size(), 4u) << "four cells at most";
    // Either order of 9011 and 9012 is accepted; what matters is that the two come before the
    // effects outside the group.
    EXPECT_TRUE((cells[0].first == 9011 || cells[0].first == 9012) &&
                (cells[1].first == 9011 || cells[1].first == 9012))
        << "the exclusive group first";
    // A pile count is written only from 2 upwards: 9012 shows "3", 9001 shows "2", and an effect
    // with a single pile has an empty label.
    for (const auto& [id, piles] : cells) EXPECT_EQ(piles, id == 9012 ? "3" : (id == 9001 ? "2" : "")) << id;

    // Both members of the group are taken off, since removing just the visible one could leave the
    // other to play its loop.
    card->setBuff(9011, 0);
    card->setBuff(9012, 0);
    EXPECT_FALSE(loopOf(440301)->isVisible());
    card->setBuff(9011, 1);
    EXPECT_TRUE(loopOf(440302)->isVisible()) << "an effect that comes back plays its loop again";
}

}  // namespace
}  // namespace zq
