// The battle stage in the middle of a fight (cards, bars, round counter, speed) and the statistics popup
// drawn by the offscreen renderer, written to the scratch folder for a look: neither is blank.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderedGame.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleManager.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Five against five of the sample world, `rounds` rounds of ten strikes that never kill.
nlohmann::json handReport(int rounds) {
    // Each card strikes once and is hit once a round for 120, so hp_cur is 5000 - 120 * i: 4880
    // after round 1 and 3560 after round 12. It stays above zero up to 41 rounds (80 left); more
    // would break the rule that no strike kills.
    nlohmann::json r = {
        {"result", 1}, {"overview", {{"field", 1}, {"para", {1010111}}}}, {"round", nlohmann::json::array()}};
    // The first five are side 1 and the last five side 2: side 2, position 3 gives index (2 - 1) *
    // 5 + 3 - 1 = 7, which is 1010805.
    const int64_t gids[] = {1010105, 1010205, 1010305, 1010405, 1010505,
                            1010605, 1010705, 1010805, 1011005, 1011205};
    for (int side = 1; side <= 2; ++side) {
        // The totals grow with the position, and the first hero of side 1 has an output of its
        // own, 12345, so the statistics have different values to show.
        nlohmann::json heroes = nlohmann::json::array();
        for (int pos = 1; pos <= 5; ++pos)
            heroes.push_back({{"gid", gids[(side - 1) * 5 + pos - 1]},
                              {"position", pos},
                              {"level", 60 + pos},
                              {"ini_hp", 5000},
                              {"max_hp", 5000},
                              {"ini_fury", 40},
                              {"outputs", side == 1 && pos == 1 ? 12345 : 1000 * pos},
                              {"recover", 300 * pos},
                              {"hp_loss", 800 * pos}});
        // "party" is not in the initial object: operator[] adds it as null and the first push_back
        // turns it into an array. The extra pair of braces around the user makes an array holding
        // one object; "on_atk", "target" and "buff" below are built the same way.
        r["party"].push_back({{"party", side},
                              {"user",
                               {{{"user_id", side == 1 ? 10010001 : 7},
                                 {"user_name", side == 1 ? "Ayla" : "Guard"},
                                 {"usr_level", 30},
                                 {"avatar", 1},
                                 {"type", 0},
                                 {"hero", heroes}}}}});
    }
    for (int i = 1; i <= rounds; ++i) {
        nlohmann::json round = {
            {"round", i}, {"action", nlohmann::json::array()}, {"round_end", nlohmann::json::array()}};
        for (int a = 0; a < 10; ++a) {
            // Sides alternate and each pair of strikes shares a position: a = 4 is side 1,
            // position 3, hitting side 2, position 3, and a = 5 is the blow back.
            const int side = a % 2 + 1;
            round["action"].push_back({{"party", side},
                                       {"position", a / 2 + 1},
                                       {"action", 1},
                                       {"fury", 60},
                                       {"on_atk",
                                        {{{"effect_id", 1},
                                          {"target",
                                           {{{"party", 3 - side},
                                             {"position", a / 2 + 1},
                                             {"is_hit", true},
                                             {"is_cri", false},
                                             {"hp_chg", -120},
                                             {"hp_cur", 5000 - 120 * i},
                                             {"fury", 30},
                                             {"buff", {{{"effect_id", 9001}, {"piles", 2}}}}}}}}}}});
        }
        r["round"].push_back(round);
    }
    return r;
}

struct BattleShots : test::RenderedGame {
    BattleShots() : test::RenderedGame("battleshot-") {}
    ScreenDriver& s() { return screens->driver(); }
};

TEST_F(BattleShots, MidFightAndTheStatistics) {
    BattleManager& mgr = *battleManagerOf(game().states);
    mgr.setTimeScale(50);
    // The raw value is kept beside the parsed report because the stage takes both, and the
    // statistics popup later needs it after the parsed one has been moved away.
    const Value raw = test::V(handReport(12).dump());
    auto report = readBattleReport(raw, LogHook{});
    ASSERT_TRUE(report);
    mgr.setMsg(PlaybackRequest{.report = std::move(*report),
                               .battleType = BattleType::BattleTypeBlock,
                               .resultData = Value::record({{"blockNodeId", Value(int64_t{1010111})}}),
                               .closeCallback = {}},
               raw);
    // Before the first round there is no index, which counts as 0 here. The loop gives up after
    // 400 waits of 0.05 s, 20 s in all, so a stuck fight fails the assertion below instead of
    // hanging.
    for (int i = 0; i < 400 && mgr.roundIndex().value_or(0) < 3; ++i) s().wait(0.05);
    ASSERT_GE(mgr.roundIndex().value_or(0), 3);
    eng::PixelImagePtr fight = shoot("battle_midfight.png");
    ASSERT_TRUE(fight);
    EXPECT_GT(distinctColours(*fight), 20u) << "not blank";
    // Compared with the manager's current round and not with 3, since the wait may end on a later
    // one.
    EXPECT_EQ(s().text("battle/count"), std::to_string(*mgr.roundIndex()));

    // The fight is ended and the panels closed, with time to settle after each, so that the popup
    // is opened on its own and not over a running battle.
    mgr.forceEnd();
    s().wait(1.5);
    game().pnlMgr.closeAll(false);
    s().wait(0.3);
    s().open("battleStatics",
             PanelParams(Value::record({{"report", raw}, {"battleType", Value(int64_t{2})}})));
    s().wait(0.6);
    eng::PixelImagePtr statics = shoot("battleStatics.png");
    ASSERT_TRUE(statics);
    EXPECT_GT(distinctColours(*statics), 20u) << "not blank";
}

// The labyrinth strike on the stage: the attacker's backdrop plays while its hit shows on every defender.
TEST_F(BattleShots, MidLabyrinthStrike) {
    BattleManager& mgr = *battleManagerOf(game().states);
    mgr.setTimeScale(50);
    nlohmann::json j = handReport(3);
    // Party index 0 is side 1, the side that makes the labyrinth strike below.
    j["party"][0]["laby_buff"] = {51127};
    nlohmann::json targets = nlohmann::json::array();
    for (int pos = 1; pos <= 5; ++pos)
        targets.push_back({{"party", 2},
                           {"position", pos},
                           {"is_hit", true},
                           {"is_cri", pos == 2},
                           {"hp_chg", -900},
                           {"hp_cur", 4100},
                           {"buff", {{{"effect_id", 9001}, {"piles", 1}}}}});
    // Index 1 is round 2. Its ten ordinary strikes are replaced by a single one that hits all five
    // defenders, while rounds 1 and 3 stay as built.
    j["round"][1]["action"] = {{{"party", 1},
                                {"position", 1},
                                {"action", 6},
                                {"skill_id", 51131},
                                {"fury", 0},
                                {"on_atk", {{{"effect_id", 1}, {"target", targets}}}}}};
    const Value raw = test::V(j.dump());
    auto report = readBattleReport(raw, LogHook{});
    ASSERT_TRUE(report);
    mgr.setMsg(PlaybackRequest{.report = std::move(*report),
                               .battleType = BattleType::BattleTypeBlock,
                               .resultData = Value::record({{"blockNodeId", Value(int64_t{1010111})}}),
                               .closeCallback = {}},
               raw);
    // The steps are shorter than in the other test, 0.02 s, because a passing state has to be
    // caught and not just a round reached; 800 of them give up after 16 s. The state's name must
    // be spelled exactly as here.
    for (int i = 0; i < 800 && mgr.fightState() != "LABYINTH"; ++i) s().wait(0.02);
    ASSERT_EQ(mgr.fightState(), "LABYINTH");
    s().wait(0.3);
    // The backdrop must exist at this moment; the colour count alone would also pass for a stage
    // drawn without it.
    ASSERT_NE(mgr.back_spine, nullptr);
    eng::PixelImagePtr shot = shoot("battle_labyrinth.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(distinctColours(*shot), 20u) << "not blank";
    // The strike was put into round 2, so the counter confirms that the picture comes from that
    // round.
    EXPECT_EQ(s().text("battle/count"), "2");
}

}  // namespace
}  // namespace zq
