/*
 * Checks the rules that turn one attack of a battle into movements, effects and waits, from
 * reading its staging record and choosing a staging to offsets, delays and the end of a skill. The
 * functions are called directly with plain values, and the tests share no state; the random gun
 * placements take their generator as an argument. Two inputs recur: a side factor, -1 for side 1
 * and 1 for the others, which turns offsets round, and a time factor T, 0.5 at double speed, which
 * shortens some durations and leaves others alone. Expected values are written out as numbers, so
 * a changed constant shows up here.
 */
#include "game/battle/AttackStaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Random.h"

namespace zq {
namespace {

TEST(AttackStaging, ReadsGroupsMoveDigitsAndSkipsShortEntriesLoggingOnce) {
    std::vector<std::string> lines;
    LogHook log{[&](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
    // An entry needs at least four fields; {7, 2} and {3} are too short and are skipped, while a
    // fifth field does no harm. The digits of 21 are split into move type 2 and attack type 1.
    const StagingRecord rec = readStaging(
        440140, {{{440140, 1, 1, 31001}, {440210, 2, 1, 0}, {7, 2}}, {{3}}, {{455503, 2, 0, 0, 9}}}, 21, log);
    EXPECT_EQ(rec.moveType, 2);
    EXPECT_EQ(rec.attackType, 1);
    ASSERT_EQ(rec.groups.size(), 2u);  // the group of short entries only is dropped
    EXPECT_EQ(rec.groups[0].size(), 2u);
    // The carrier is a pointer that may be null, so it is checked fatally before its layer is
    // read.
    ASSERT_NE(rec.carrier(), nullptr);
    EXPECT_EQ(rec.carrier()->layer, kLayerAttack);
    // all() gathers a layer across groups: 440210 comes from the first group and 455503 from the
    // second.
    EXPECT_EQ(rec.all(kLayerImpact).size(), 2u);
    // Two entries in two different groups were skipped, yet the record logs a single line.
    EXPECT_EQ(lines.size(), 1u);

    // Neither a record without groups nor one with an empty group has a carrier, so callers must
    // be ready for null.
    EXPECT_EQ(readStaging(1, {}, 99, {}).carrier(), nullptr);
    EXPECT_EQ(readStaging(1, {{}}, 99, {}).carrier(), nullptr);
}

TEST(AttackStaging, GunAndPistolRecords) {
    EXPECT_TRUE(readStaging(1, {{{440100, 1, 0, 0}, {kGunImpact, 2, 0, 0}}}, 21).isGun());
    // The same record is a gun and a pistol one, so the two answers don't exclude each other and
    // code that branches on both depends on their order.
    EXPECT_TRUE(readStaging(1, {{{440100, 1, 0, 0}, {kGunImpact, 2, 0, 0}}}, 21).isPistol());
    EXPECT_FALSE(readStaging(1, {{{440101, 1, 0, 0}, {440201, 2, 0, 0}}}, 21).isGun());
    EXPECT_FALSE(readStaging(1, {{{440101, 1, 0, 0}}}, 21).isPistol());
}

// Mode 1 flips x, 3 flips y and 2 flips both. Unknown modes leave the picture as it is, and a
// false second argument switches mirroring off whatever the mode.
TEST(AttackStaging, MirrorModes) {
    EXPECT_EQ(mirrorScale(1), (Scale2{-1, 1}));
    EXPECT_EQ(mirrorScale(2), (Scale2{-1, -1}));
    EXPECT_EQ(mirrorScale(3), (Scale2{1, -1}));
    EXPECT_EQ(mirrorScale(0), (Scale2{1, 1}));
    EXPECT_EQ(mirrorScale(7), (Scale2{1, 1}));
    EXPECT_EQ(mirrorScale(2, false), (Scale2{1, 1}));
}

TEST(AttackStaging, ChoiceOfStaging) {
    // One target gives Dash or StepAndShoot by move type, and several give DashEach or a volley.
    // The comic then decides the volley's kind: 440101 and 440103 fire in turn, 440104 at once.
    // Action 5 has no staging even with a low-star code, and action 6 is always Labyrinth in these
    // cases. An empty target list is treated like a single target.
    struct Case {
        int64_t action, code;
        size_t targets;
        int64_t move, comic;
        Staging want;
    } cases[] = {
        {1, 100, 1, kMoveDash, 440110, Staging::Dash},
        {1, 100, 1, kMoveRanged, 440110, Staging::StepAndShoot},
        {2, 100, 3, kMoveDash, 440110, Staging::DashEach},
        {1, 100, 3, kMoveRanged, 440101, Staging::VolleyInTurn},
        {1, 100, 3, kMoveRanged, 440103, Staging::VolleyInTurn},
        {1, 100, 3, kMoveRanged, 440104, Staging::VolleyAtOnce},
        // A low-star hero's skill is its normal attack; its skill record is never staged.
        {4, 297, 3, kMoveRanged, 440110, Staging::VolleyAtOnce},
        {4, 898, 1, kMoveDash, 440110, Staging::Dash},
        {4, 299, 3, kMoveRanged, 440110, Staging::Skill},
        {5, 297, 1, kMoveDash, 440110, Staging::NoStaging},
        {6, 100, 1, kMoveDash, 440110, Staging::Labyrinth},
        {1, 100, 0, kMoveRanged, 440110, Staging::StepAndShoot},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseStaging(c.action, c.code, c.targets, c.move, c.comic), c.want)
            << "action " << c.action << " code " << c.code << " targets " << c.targets;
}

TEST(AttackStaging, SidesAndNumberStyles) {
    // The factor multiplies offsets, so one set of distances serves both sides: the dash offset
    // (140, 200) becomes (-140, -200) for side 1.
    EXPECT_EQ(sideFactor(1), -1.f);
    EXPECT_EQ(sideFactor(2), 1.f);
    EXPECT_EQ(sideFactor(7), 1.f);
    EXPECT_TRUE(isEnemy(1, 2));
    EXPECT_TRUE(isEnemy(3, 1));
    EXPECT_FALSE(isEnemy(2, 3));            // any value but 1 is the defending side
    EXPECT_EQ(numberStyle(true, true), 3);  // a critical hit on a countered camp
    EXPECT_EQ(numberStyle(false, true), 2);
    EXPECT_EQ(numberStyle(false, false), 1);
}

TEST(AttackStaging, DashAnglesByQuadrant) {
    // Dividing by 3.14 makes this about 45.02 degrees and not 45, so the expected angles have to
    // be derived the same way: (-100, 100) gives about 135.02 and (100, 100) about 44.98.
    const double theta = std::atan(1.0) * 180 / 3.14;  // |dy| = |dx|
    struct Case {
        double dx, dy, want;
    } cases[] = {
        {-100, 100, theta - 90 + 180},
        {100, 100, 90 - theta},
        {-100, -100, -theta - 90 + 180},
        {100, -100, theta + 90},
        {0, 300, 0},
        {0, -300, 0},
        {250, 0, 0},
    };
    // Exactly vertical and exactly horizontal moves give 0 and never reach the quadrant
    // arithmetic, which also avoids a division by zero.
    for (const Case& c : cases) EXPECT_NEAR(dashAngle(c.dx, c.dy), c.want, 1e-9) << c.dx << "," << c.dy;
    // 3.14 rather than pi: a turn just past the vertical wraps by 180.
    EXPECT_NEAR(dashAngle(1e-9, 1e6), 90 - 90 * 3.14159265358979 / 3.14 + 180, 1e-3);
}

TEST(AttackStaging, DashAndShotPlaces) {
    EXPECT_NEAR(dashReturnTime(720), 0.3333, 1e-12);
    // The ram and the attack animation use half of the full dash offset, (70, 100), and a shot one
    // and a half times as much, (210, 300).
    EXPECT_EQ(dashCardOffset(-1, false), (Offset{-140, -200}));
    EXPECT_EQ(dashCardOffset(1, true), (Offset{70, 100}));  // the ram stops short
    EXPECT_EQ(attackAnimationOffset(-1), (Offset{-70, -100}));
    EXPECT_EQ(shootOffset(-1), (Offset{-210, -300}));
    EXPECT_EQ(shootOffset(1), (Offset{210, 300}));
    // The pause is 0.15 s times T, so 0.075 s at double speed; the ram has none.
    EXPECT_DOUBLE_EQ(dashPause(false, 0.5), 0.075);
    EXPECT_DOUBLE_EQ(dashPause(true, 0.5), 0);

    EXPECT_EQ(dashHitKind({{440211, 2, 0, 0}}), 1);
    EXPECT_EQ(dashHitKind({{440218, 2, 0, 0}, {440210, 2, 0, 0}}), 1);
    EXPECT_EQ(dashHitKind({{440213, 2, 0, 0}}), 2);
    // An impact of neither kind gives 0, so callers need a case for it.
    EXPECT_EQ(dashHitKind({{440219, 2, 0, 0}}), 0);
}

// A lunge's sideways offset turns towards the middle only where the card would reach past an edge.
TEST(AttackStaging, LungeOffsetsStayOnTheField) {
    struct Case {
        float targetX, dx, want;
    } cases[] = {
        // The left column from below would end at 20, half off; the right column from above at 700.
        {160, -140, 140},
        {560, 140, -140},
        // Already on the field: as it is.
        {160, 140, 140},
        {560, -140, -140},
        {360, -210, -210},
        // A card touching the edge is on the field; one off either way stays as it is.
        {76, -1, -1},
        {40, -10, -10},
    };
    // The card is 75 wide to each side on a field of 720, so its centre must stay within 75 to
    // 645. 160 - 140 = 20 is outside and turns to 300; 560 + 140 = 700 turns to 420. Turning
    // happens only when it helps: 40 - 10 and 40 + 10 are both outside, so the offset is kept.
    for (const Case& c : cases)
        EXPECT_EQ(offsetInField(c.targetX, c.dx, 75, 720), c.want) << c.targetX << " " << c.dx;
}

TEST(AttackStaging, ShooterMotionsComeBackHomeAndScaleWithSpeed) {
    for (int64_t type : {2, 3, 4, 5}) {
        for (double T : {1.0, 0.25}) {
            Offset sum;
            double time = 0;
            for (const ShotMotion& m : shotMotions(type, -1, T)) {
                sum.x += m.by.x;
                sum.y += m.by.y;
                time += m.duration;
            }
            // Compared exactly, not within a tolerance: any remainder would leave the card beside
            // its slot and add up with each shot.
            EXPECT_EQ(sum, (Offset{})) << type;
            // Total seconds at T = 1; types 4 and 5 share 0.27. At T = 0.25 type 3 takes 0.26 *
            // 0.25 = 0.065 s.
            const double atX1 = type == 2 ? 0.2766 : type == 3 ? 0.26 : 0.27;
            EXPECT_NEAR(time, atX1 * T, 1e-9) << type;
        }
    }
    EXPECT_EQ(shotMotions(2, 1, 1)[0], (ShotMotion{0.12, {140, 195}, 1.3f}));
    EXPECT_EQ(shotMotions(4, 1, 1)[1].by, (Offset{0, 150}));
    EXPECT_EQ(shotMotions(5, 1, 1)[1].by, (Offset{0, 50}));
    // Types without motions give an empty list, so the shooter simply stays where it is.
    EXPECT_TRUE(shotMotions(1, 1, 1).empty());
    EXPECT_TRUE(shotMotions(9, 1, 1).empty());
}

TEST(AttackStaging, DelaysThatScaleAndThatDoNot) {
    for (double T : {1.0, 0.25}) {
        EXPECT_DOUBLE_EQ(volleyInTurnDelay(0), 0);
        // This delay takes no T and stays 0.06 s per target at any speed, whereas skillStagger
        // uses the same step but shrinks: for index 2 at T = 0.25 it is 0.03 s against 0.12 s
        // here.
        EXPECT_DOUBLE_EQ(volleyInTurnDelay(2), 0.12);
        EXPECT_DOUBLE_EQ(beforeNumberDelay(1, T), 0.1667 * T);
        EXPECT_DOUBLE_EQ(skillStagger(2, T), 0.12 * T);
        EXPECT_DOUBLE_EQ(wired445502Delay(1, T), 0.1667 * T);
        EXPECT_DOUBLE_EQ(wired446503Delay(2, T), 0.5334 * T);
    }
    EXPECT_DOUBLE_EQ(beforeNumberDelay(0, 1), 0);
    EXPECT_DOUBLE_EQ(afterNumberDelay(3), 0.96);  // a third target's number after a 1 s after-effect
    EXPECT_DOUBLE_EQ(afterEffectsWait(1), 0.5);
    EXPECT_DOUBLE_EQ(afterEffectsWait(0), 0);
    EXPECT_DOUBLE_EQ(skillImpactWait(1), 0.06);
}

TEST(AttackStaging, SeedIsTheReversedClockAndPlacementsRepeat) {
    // The last six digits are read backwards: 855460 becomes 064558, and the leading zero drops
    // out. This puts the fast-changing seconds in the high digits, so neighbouring times give
    // seeds far apart. A shorter clock is reversed whole, 42 to 24.
    EXPECT_EQ(stagingSeed(1766855460), 64558u);
    EXPECT_EQ(stagingSeed(42), 24u);
    EXPECT_EQ(stagingSeed(0), 0u);

    Random a, b;
    reseedForStaging(a, 1766855460);
    reseedForStaging(b, 1766855460);
    // Both generators must make the same number of draws in the same order; one extra draw in a
    // branch would shift each later placement.
    for (int i = 0; i < 50; ++i) {
        const GunPlacement pa = drawGunPlacement(a, false), pb = drawGunPlacement(b, false);
        EXPECT_EQ(pa.impact, pb.impact);
        EXPECT_EQ(pa.extras, pb.extras);
        EXPECT_TRUE(pa.impact == (Offset{0, 50}) || pa.impact == (Offset{0, -30}));
        EXPECT_LE(pa.extras.size(), 2u);
        for (const Offset& o : pa.extras) {
            EXPECT_GE(o.x, -59);
            EXPECT_LE(o.x, 59);
            EXPECT_GE(o.y, -79);
            EXPECT_LE(o.y, 89);
        }
    }
    // Repeated because the number of extras is drawn at random; one empty result would prove
    // little.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(drawGunPlacement(a, true).extras.empty());
}

TEST(AttackStaging, SkillBackdropLastsAsLongAsTheAttack) {
    // A 2 s attack at x2: the middle part of 0.8 s plays stretched to 1 s.
    const double T = 0.5, d2 = 0.8, d1000 = 2;
    // At T = 0.5 the 2 s attack lasts 1 s, so the 0.8 s middle part has to run at speed 0.8 to
    // fill it.
    EXPECT_DOUBLE_EQ(d2 / backdropMiddleSpeed(d2, d1000, T), 1.0);
    EXPECT_DOUBLE_EQ(skillEnd(0.3, d1000, 0.4, T), (0.3 + 2 + 0.4) * 0.5);
    // With either length at 0 the speed falls back to 1 / T = 2. Without that, a missing middle
    // part would give speed 0 and a missing attack a division by zero.
    EXPECT_DOUBLE_EQ(backdropMiddleSpeed(0, d1000, T), 2.0);
    EXPECT_DOUBLE_EQ(backdropMiddleSpeed(d2, 0, T), 2.0);
}

TEST(AttackStaging, BossBattlesAndReturnScale) {
    // A force boss on side 2 returns to 1.2 whatever scale it was given; side 1 and ordinary
    // battles return to the scale passed in.
    EXPECT_FLOAT_EQ(skillReturnScale(BattleType::BattleTypeForceBoss, 2, 0.8f), 1.2f);
    EXPECT_FLOAT_EQ(skillReturnScale(BattleType::BattleTypeForceBoss, 1, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(skillReturnScale(BattleType::BattleTypeArena, 2, 1.f), 1.f);
    // A boss side fitted smaller than the full size returns to the size it stands at.
    EXPECT_FLOAT_EQ(skillReturnScale(BattleType::BattleTypeUnionBoss, 2, 1.f, 1.18f), 1.18f);
    // A split needs three things together: a union boss battle, live or as a video, side 2, and a
    // true last argument. Each of the false cases below lacks exactly one of them.
    EXPECT_TRUE(isSplitStrike(BattleType::BattleTypeUnionBossVideo, 2, true));
    EXPECT_FALSE(isSplitStrike(BattleType::BattleTypeUnionBoss, 2, false));
    EXPECT_FALSE(isSplitStrike(BattleType::BattleTypeUnionBoss, 1, true));
    EXPECT_FALSE(isSplitStrike(BattleType::BattleTypeForceBoss, 2, true));
}

TEST(AttackStaging, UnionBossSplitsByRow) {
    // Both rows: the front row at the first hit, the back row at every later one, full numbers.
    EXPECT_EQ(bossSplit({1, 2, 5}, 1), (SplitStrike{{0, 1}, false}));
    // The result holds positions in the target list and not slots: position 2 is the target in
    // slot 5, the only one in the back row.
    EXPECT_EQ(bossSplit({1, 2, 5}, 2), (SplitStrike{{2}, false}));
    EXPECT_EQ(bossSplit({1, 2, 5}, 3), (SplitStrike{{2}, false}));
    // One row: everyone at every hit, halved.
    EXPECT_EQ(bossSplit({4, 5}, 1), (SplitStrike{{0, 1}, true}));
    EXPECT_EQ(bossSplit({4, 5}, 2), (SplitStrike{{0, 1}, true}));
    EXPECT_EQ(bossSplit({2}, 1), (SplitStrike{{0}, true}));
    // Without targets the result is the default one, so the halving flag stays off as well.
    EXPECT_EQ(bossSplit({}, 1), (SplitStrike{}));
}

TEST(AttackStaging, RowAnimationPlaceAndWiredSkills) {
    // A row's animation stands at the row's middle: slot 2 for the front row of three, between 4
    // and 5 for the back row of two. Which slot was hit within the row makes no difference.
    EXPECT_EQ(rowPlace(3), RowPlace::Slot2);
    EXPECT_EQ(rowPlace(1), RowPlace::Slot2);
    EXPECT_EQ(rowPlace(4), RowPlace::Between4And5);
    EXPECT_EQ(rowPlace(5), RowPlace::Between4And5);
    EXPECT_TRUE(isWiredSkill(445502));
    EXPECT_TRUE(isWiredSkill(443457));
    EXPECT_FALSE(isWiredSkill(441509));
}

}  // namespace
}  // namespace zq
