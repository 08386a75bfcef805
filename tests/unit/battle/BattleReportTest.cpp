// The battle report as the client reads it, over the stand-in simulator's reports of every mode: the
// player's side, the win rule per battle type, rewards, and reports that cannot be played.

#include <gtest/gtest.h>

#include "game/battle/BattleReport.h"
#include "unit/battle/BattleIds.h"
#include "unit/data/ValueJson.h"
#include "unit/standin/FightFixture.h"

namespace zq {
namespace {

using standin::FightField;
using standin_test::FightWorld;

using test::kMe;

// Feeds simulated fights to readBattleReport and checks what the report's helper functions then
// conclude about sides, winners, rewards and fury. The fixture keeps the simulator's world and a
// log hook that appends each logged line to logs, so a test can count the complaints. read() takes
// a report that must be playable, and withResult() prepares one with a chosen outcome. The tests
// that need malformed input edit the JSON of a good fight before it is read, so the reader meets
// the fault exactly as it would in a received report.
struct Report : ::testing::Test {
    FightWorld w;
    std::vector<std::string> logs;
    LogHook log{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }};

    BattleReport read(const nlohmann::json& j) {
        // A missing report is marked with EXPECT because ASSERT cannot be used in a function that
        // returns a value. The test fails but carries on with an empty BattleReport, which is why
        // callers check sizes before indexing.
        auto r = readBattleReport(test::V(j.dump()), log);
        EXPECT_TRUE(r.has_value());
        return r.value_or(BattleReport{});
    }
    // A simulator report of that mode with the result forced.
    nlohmann::json withResult(FightField field, int64_t result) {
        // Only the result field is overwritten. The rounds still tell the simulated fight, so
        // these reports suit checks of the win rule, not of the course of the fight.
        nlohmann::json j = standin::simulateFight(w.cfg, standin_test::fiveAgainstFive(field, 5));
        j["result"] = result;
        return j;
    }
};

TEST_F(Report, ReadsEveryModeWhole) {
    for (int field = 1; field <= 8; ++field) {
        const nlohmann::json j =
            standin::simulateFight(w.cfg, standin_test::fiveAgainstFive(FightField(field), 2));
        const BattleReport r = read(j);
        ASSERT_EQ(r.party.size(), 2u);
        EXPECT_EQ(r.result, j["result"]);
        EXPECT_EQ(r.round.size(), j["round"].size());
        EXPECT_EQ(sideFighters(r, 0).size(), 5u);
        // sideFighters counts sides from 0, while findFighter on the next line takes the party
        // number from 1. Side 1 there and party 2 here are the same defenders.
        EXPECT_EQ(sideFighters(r, 1).size(), 4u) << "the hero at -1 makes no card";
        EXPECT_EQ(findFighter(r, 2, 5), nullptr);
        EXPECT_EQ(r.showsBothPlayers(), field == 3 || field == 7) << field;
        EXPECT_EQ(r.restrictsSkip(), field == 4 || field == 8) << field;
        size_t targets = 0;
        // at(0) throws on an action with an empty on_atk, so the loop also demands at least one
        // strike entry per action.
        for (const auto& round : r.round)
            for (const auto& a : round.action) targets += a.on_atk.at(0).target.size();
        EXPECT_GT(targets, 0u);
    }
}

TEST_F(Report, WinRuleByTypeAndSide) {
    using BT = BattleType;
    // One result code means different things by type and viewer. Result 2 is a defeat in a tower
    // video, a victory for the arena's defender 10010002, and a victory against the union boss.
    struct Case {
        FightField field;
        int64_t result;
        BT type;
        int64_t me;
        PlaybackEnd end;
    } cases[] = {
        {FightField::Stage, 3, BT::BattleTypeBlock, kMe, PlaybackEnd::Defeat},
        {FightField::Stage, 1, BT::BattleTypeBlock, kMe, PlaybackEnd::Victory},
        {FightField::Tower, 1, BT::BattleTypeTowerVideo, 555, PlaybackEnd::Victory},  // someone else's fight
        {FightField::Tower, 2, BT::BattleTypeTowerVideo, 555, PlaybackEnd::Defeat},
        {FightField::Tower, 3, BT::BattleTypeTowerVideo, 555, PlaybackEnd::Defeat},
        {FightField::Arena, 2, BT::BattleTypeArena, 10010002, PlaybackEnd::Victory},  // the player defended
        {FightField::Arena, 1, BT::BattleTypeArena, 10010002, PlaybackEnd::Defeat},
        {FightField::Arena, 2, BT::BattleTypeArenaVideo, 10010002, PlaybackEnd::CallbackOnly},
        {FightField::Championship, 1, BT::BattleTypeMatchVideo, kMe, PlaybackEnd::CallbackOnly},
        {FightField::HeroTrial, 2, BT::BattleTypeForShow, kMe, PlaybackEnd::CallbackOnly},
        {FightField::UnionBoss, 2, BT::BattleTypeUnionBoss, kMe, PlaybackEnd::Victory},
        {FightField::FactionBoss, 3, BT::BattleTypeForceBossVideo, kMe, PlaybackEnd::Victory},
        {FightField::UnionBoss, 2, replayTypeOf(BT::BattleTypeUnionBoss), kMe, PlaybackEnd::Victory},
        {FightField::UnionBoss, 2, replayTypeOf(std::nullopt), kMe, PlaybackEnd::Defeat},
        {FightField::Labyrinth, 1, BT::BattleTypePillageBoss, kMe, PlaybackEnd::Victory},
    };
    // The fight is simulated anew for each row, and the message prints field, result and type
    // because the loop itself does not tell which row failed.
    for (const Case& c : cases) {
        const BattleReport r = read(withResult(c.field, c.result));
        EXPECT_EQ(playbackEnd(r, c.type, c.me), c.end)
            << "field " << int(c.field) << " result " << c.result << " type " << num(c.type);
    }
    const BattleReport draw = read(withResult(FightField::Stage, 3));
    EXPECT_TRUE(isLostStage(draw));
    // Both lines read the same arena result. Only the user id differs, so the answer must come
    // from comparing ids with the parties, not from who won.
    EXPECT_TRUE(isPlayerDefender(read(withResult(FightField::Arena, 1)), 10010002));
    EXPECT_FALSE(isPlayerDefender(read(withResult(FightField::Arena, 1)), kMe));
    EXPECT_EQ(replayTypeOf(BattleType::BattleTypePillageBoss), BattleType::BattleTypePillageBoss);
    // Being a boss type does not imply a damage bar: the pillage boss is one but shows none.
    EXPECT_TRUE(isBossBattleType(BattleType::BattleTypePillageBoss));
    EXPECT_FALSE(showsBossDamageBar(BattleType::BattleTypePillageBoss));
}

TEST_F(Report, RewardsFromTheAttackersBooty) {
    standin::SimFight f = standin_test::fiveAgainstFive(FightField::Tower, 4);
    // Without bonuses the answer is nullopt rather than an empty list, so callers can tell "no
    // rewards" by has_value().
    EXPECT_FALSE(reportRewards(read(standin::simulateFight(w.cfg, f))).has_value());
    f.bonuses = nlohmann::json::array({{{"cat", 1}, {"gid", 101}, {"num", 5}}});
    const auto gifts = reportRewards(read(standin::simulateFight(w.cfg, f)));
    ASSERT_TRUE(gifts);
    EXPECT_EQ(*gifts, (GiftList{{.category = 1, .id = 101, .count = 5, .extra = {}}}));
}

TEST_F(Report, UnplayableReportsAndStrayEntries) {
    const nlohmann::json good =
        standin::simulateFight(w.cfg, standin_test::fiveAgainstFive(FightField::Stage, 6));
    // Each copy gets a single defect, so a rejection can be traced to it: no party list, one
    // party, a party without users, a user without heroes.
    nlohmann::json noParty = good, oneParty = good, noUsers = good, noHeroes = good;
    noParty.erase("party");
    oneParty["party"].erase(1);
    noUsers["party"][1]["user"] = nlohmann::json::array();
    noHeroes["party"][0]["user"][0]["hero"] = nlohmann::json::array();
    for (const auto* bad : {&noParty, &oneParty, &noUsers, &noHeroes}) {
        // Cleared for each report, since the count below requires exactly one line per rejection.
        logs.clear();
        EXPECT_FALSE(readBattleReport(test::V(bad->dump()), log).has_value());
        EXPECT_EQ(logs.size(), 1u);
    }
    nlohmann::json stray = good;
    stray["round"][0]["action"].push_back({{"party", 2}, {"position", 5}, {"action", 1}});  // the -1 hero
    // Position 9 holds no fighter, so this target must vanish while its neighbours in the same
    // strike stay.
    stray["round"][0]["action"][0]["on_atk"][0]["target"].push_back(
        {{"party", 1}, {"position", 9}, {"is_hit", true}, {"hp_chg", -5}, {"hp_cur", 1}});
    stray["round"][0]["round_end"] = nlohmann::json::array({{{"party", 2}, {"position", 7}}});
    const BattleReport r = read(stray);
    // The undamaged report gives the expected counts, so the test does not depend on how many
    // actions this fight happens to have.
    const BattleReport plain = read(good);
    EXPECT_EQ(r.round[0].action.size(), plain.round[0].action.size()) << "stray actions are passed over";
    EXPECT_EQ(r.round[0].action[0].on_atk[0].target.size(), plain.round[0].action[0].on_atk[0].target.size());
    EXPECT_TRUE(r.round[0].round_end.empty());
}

TEST_F(Report, FuryShowsCappedAt100) {
    ReportHero hero;
    // 150 is cut to 100 for display, while 40 passes unchanged: the cap is an upper limit, not a
    // scaling.
    hero.ini_fury = 150;
    EXPECT_EQ(hero.shownFury(), 100);
    hero.ini_fury = 40;
    EXPECT_EQ(hero.shownFury(), 40);
}

}  // namespace
}  // namespace zq
