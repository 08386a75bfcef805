// The fight simulator: the invariants of its reports in every mode, the round limit, replay by seed.

#include "unit/standin/FightFixture.h"

namespace standin_test {
namespace {

using standin::FightField;

// The world is a member, so gtest builds a new one for every test and changes to its tables cannot
// leak from one to the next.
struct FightSim : ::testing::Test {
    FightWorld w;
};

TEST_F(FightSim, EveryModeKeepsTheInvariants) {
    // The modes are walked by number and cast, so a field added beyond 8 is not covered until this
    // bound is raised.
    for (int field = 1; field <= 8; ++field)
        for (std::uint64_t seed : {1u, 7u, 12345u}) {
            SCOPED_TRACE(testing::Message() << "field " << field << " seed " << seed);
            const json report =
                standin::simulateFight(w.cfg, fiveAgainstFive(static_cast<FightField>(field), seed));
            expectInvariants(report, w.cfg);
            EXPECT_EQ(report["overview"]["field"], field);
            EXPECT_FALSE(report["round"].empty());
            // Element 4 is the defender whose hp fiveAgainstFive sets to 0. It keeps its entry in
            // the report, marked with -1.
            EXPECT_EQ(report["party"][1]["user"][0]["hero"][4]["ini_hp"], -1)
                << "a hero at 0 hp takes no part";
        }
}

TEST_F(FightSim, ActionsCoverSkillsMissesCriticalsHealsAndBurns) {
    // Gathers what occurs over all five seeds together; no single fight has to show every kind of
    // event.
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        const json report = standin::simulateFight(w.cfg, fiveAgainstFive(FightField::Stage, seed));
        for (const json& round : report["round"]) {
            for (const json& a : round["action"]) {
                if (a["action"] == 4) seen.insert("skill");
                if (a.contains("af_atk")) seen.insert("heal");
                for (const json& t : a["on_atk"][0]["target"]) {
                    if (!t["is_hit"].get<bool>()) seen.insert("miss");
                    if (t["is_cri"].get<bool>()) seen.insert("critical");
                }
                if (a["action"] == 4) {
                    // The skill of these heroes may strike fewer than three targets, as when fewer
                    // are left standing, but never more.
                    EXPECT_LE(a["on_atk"][0]["target"].size(), 3u);
                }
            }
            if (round.contains("round_end")) seen.insert("burn");
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"burn", "critical", "heal", "miss", "skill"}));
}

TEST_F(FightSim, RoundLimitEndsInADrawOnlyBetweenPlayers) {
    for (auto [field, result] : {std::pair{FightField::Arena, 3}, std::pair{FightField::Championship, 3},
                                 std::pair{FightField::Tower, 2}, std::pair{FightField::UnionBoss, 2}}) {
        standin::SimFight f;
        // Both sides get the same five tanks and the default seed, so neither can win before the
        // limit and the field alone decides the result.
        f.attacker = sideOf(1, {kTank, kTank, kTank, kTank, kTank});
        f.defender = sideOf(2, {kTank, kTank, kTank, kTank, kTank});
        f.field = field;
        const json report = standin::simulateFight(w.cfg, f);
        EXPECT_EQ(report["round"].size(), static_cast<size_t>(standin::kMaxRounds));
        EXPECT_EQ(report["result"], result) << static_cast<int>(field);
        expectInvariants(report, w.cfg);
    }
}

TEST_F(FightSim, OneSeedOneReport) {
    const auto fight = fiveAgainstFive(FightField::Arena, 99);
    // Compares the serialized text, so every number and the order of the entries must repeat. The
    // second comparison changes nothing but the seed, 99 to 100, and so shows that the seed is
    // really used.
    EXPECT_EQ(standin::simulateFight(w.cfg, fight).dump(), standin::simulateFight(w.cfg, fight).dump());
    EXPECT_NE(standin::simulateFight(w.cfg, fight).dump(),
              standin::simulateFight(w.cfg, fiveAgainstFive(FightField::Arena, 100)).dump());
}

TEST_F(FightSim, SidesWithoutFightersEndAtOnce) {
    standin::SimFight f = fiveAgainstFive(FightField::Stage, 3);
    // Heroes without a row are left out of the report altogether, unlike a hero at 0 hp, which
    // stays listed.
    for (auto& h : f.defender.heroes) h.gid = 4242;  // no hero rows
    const json report = standin::simulateFight(w.cfg, f);
    EXPECT_TRUE(report["round"].empty());
    EXPECT_TRUE(report["party"][1]["user"][0]["hero"].empty());
    // The attacker wins without a round because it is the one side with fighters.
    EXPECT_EQ(report["result"], 1);
}

}  // namespace
}  // namespace standin_test
