// Level-up permission and cost: the refusal order (trainee, tier cap, gate, costs), the gate with the
// training base locked and open, summed costs, and steps without a level row.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/hero/HeroLevelUp.h"
#include "unit/hero/RuleWorld.h"
#include "unit/hero/TrainingBase.h"

namespace zq {
namespace {

using test::RuleWorld;

using test::kBaseNode;

// GoogleTest builds a new fixture for each test, so every test starts with its own tables and an
// empty roster. The helpers may be called again within a test to overwrite a record, which is how
// the tests move from a refusal to an allowed rise.
struct LevelUp : ::testing::Test {
    RuleWorld w;

    // The three tiers give a hero at its cap three different refusals. Only the last tier has no
    // NextHero.
    LevelUp() {
        // Tiers: 1000100 caps at 100 and has a next tier; 1000101 caps at 240 and has one; 1000102 is the
        // last.
        w.rows("t_kd_cfg_hero", {{{"Id", 1000100}, {"Level", 1}, {"MaxLev", 100}, {"NextHero", 1000101}},
                                 {{"Id", 1000101}, {"Level", 101}, {"MaxLev", 240}, {"NextHero", 1000102}},
                                 {{"Id", 1000102}, {"Level", 241}, {"MaxLev", 100}}});
        // Levels 1 to 3 cost 100/50, 115/120, 135/210; the rest 10 of each. From row 79 the gate asks 60.
        std::vector<nlohmann::json> levels;
        // The uneven first rows make a sum distinguishable from a single row: going from 1 to 4
        // costs 100 + 115 + 135 = 350 experience and 50 + 120 + 210 = 380 gold. Dust starts with
        // row 4.
        for (int64_t l = 1; l <= 250; ++l) {
            const int64_t exp = l == 1 ? 100 : l == 2 ? 115 : l == 3 ? 135 : 10;
            const int64_t gold = l == 1 ? 50 : l == 2 ? 120 : l == 3 ? 210 : 10;
            levels.push_back({{"level", l},
                              {"exp", exp},
                              {"gold", gold},
                              {"Dust", l <= 3 ? 0 : 10},
                              {"LimitLv", l >= 79 ? 60 : 1}});
        }
        w.rowList("t_kd_cfg_hero_level", levels);
        w.rows("t_kd_cfg_button_unlock",
               {{{"Button", num(FuncType::FuncType_HeroTrain)}, {"Unlock", kBaseNode}}});
    }

    // Storing the same seqno again replaces the hero, so a test can raise one level and ask the
    // same question again.
    void hero(int64_t seqno, int64_t level, int64_t gid = 1000100) {
        w.set("my_hero", seqno, fmt::format(R"({{"uuid": {}, "gid": {}, "level": {}}})", seqno, gid, level));
    }
    // The base counts as open once the cleared node reaches kBaseNode; "0" stands for no progress.
    void baseOpen(bool open) { w.set("block", "clr_node", open ? std::to_string(kBaseNode) : "0"); }
    // Takes the seqnos of heroes, not their levels, so the heroes have to be stored separately. A
    // seqno may repeat or belong to no held hero, and missing slots get uuid 0.
    void trainers(const std::vector<int64_t>& seqnos) {
        Value slots = Value::newTable();
        for (int64_t s = 1; s <= 5; ++s) {
            const int64_t uuid = s <= static_cast<int64_t>(seqnos.size()) ? seqnos[s - 1] : 0;
            slots.push(test::V(fmt::format(R"({{"slot": {}, "uuid": {}}})", s, uuid)));
        }
        w.store.setDataByField("heroTrainer", slots);
    }
    void held(int64_t exp, int64_t gold, int64_t dust) {
        w.set("items", num(ItemId::ItemId_Exp), fmt::format(R"({{"gid": 1002, "cur": {}}})", exp));
        w.set("items", num(ItemId::ItemId_Gold), fmt::format(R"({{"gid": 1001, "cur": {}}})", gold));
        w.set("items", num(ItemId::ItemId_1003), fmt::format(R"({{"gid": 1003, "cur": {}}})", dust));
    }
};

using Answer = std::pair<bool, KdError>;
// A pass is the pair of true and KD_ERROR_NONE, so each comparison checks the verdict and the code
// together.
constexpr Answer kAllowed{true, KdError::KD_ERROR_NONE};

// While the base is locked the gate looks at the fifth strongest hero held, and the trainer
// minimum answers -1. Here the roster is 79, 60, 60, 60, 59, so the fifth stands at 59 against the
// 60 that row 79 asks.
TEST_F(LevelUp, TheGateWhileTheBaseIsLocked) {
    baseOpen(false);
    hero(1, 79);
    for (int64_t s = 2; s <= 4; ++s) hero(s, 60);
    hero(5, 59);
    EXPECT_EQ(getHeroTrainerMinLevel(w.ctx), -1);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1), (Answer{false, KdError::KD_ERROR_HERO_MIN_LEVEL}))
        << "the fifth strongest, itself included, is below LimitLv 60 of row 79";
    // Replaces the hero at 59, which lifts the fifth strongest to exactly 60. Equal to the limit
    // is enough.
    hero(5, 60);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1), kAllowed);

    // Empties the roster so that hero 6 stands alone. With the earlier heroes still held the fifth
    // strongest would be 60, and the refused rise to 80 below would pass.
    w.store.setType("my_hero", std::nullopt, Value(), true);
    hero(6, 78);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 6), kAllowed)
        << "a rise to 79 is never gated while the base is locked";
    // A rise from 78 to 80 also leaves 79, whose row asks 60, and a single hero has no fifth
    // strongest to meet it.
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 6, false, 80), (Answer{false, KdError::KD_ERROR_HERO_MIN_LEVEL}));
}

// With the base open the gate uses the lowest trainer and refuses with a code of its own. Fewer
// than five trainers count as level 1, while no held trainer at all gives -1.
TEST_F(LevelUp, TheGateOnceTheBaseIsOpen) {
    baseOpen(true);
    hero(1, 79);
    for (int64_t s = 2; s <= 6; ++s) hero(s, 55 + s);  // 57 to 61
    // These four stand at 57 to 60, yet the empty fifth slot brings the minimum down to 1 rather
    // than 57.
    trainers({2, 3, 4, 5});
    EXPECT_EQ(getHeroTrainerMinLevel(w.ctx), 1) << "four trainers count as level 1";
    hero(7, 1);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 7), kAllowed) << "row 1 asks 1";
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1), (Answer{false, KdError::KD_ERROR_HERO_TRAINER_MIN_LEVEL}));

    // Hero 6 is at 61 and hero 5 at 60, so the lowest is 60. The same hero in several slots fills
    // each of them.
    trainers({6, 6, 6, 6, 5});
    EXPECT_EQ(getHeroTrainerMinLevel(w.ctx), 60);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1), kAllowed);
    // Hero 4 is at 59, one below what row 79 asks, so a single weak trainer closes the gate.
    trainers({6, 6, 6, 6, 4});
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1), (Answer{false, KdError::KD_ERROR_HERO_TRAINER_MIN_LEVEL}));

    // All five slots are filled, but none of these seqnos is in the roster. That gives -1, unlike
    // the four held trainers above, which gave 1.
    trainers({91, 92, 93, 94, 95});
    EXPECT_EQ(getHeroTrainerMinLevel(w.ctx), -1) << "no trainer held: -1, the locked base's gate";
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 7), kAllowed);

    w.store.setDataByField("heroTrainer", Value::newTable());
    EXPECT_EQ(getHeroTrainerMinLevel(w.ctx), -1) << "no trainer slot at all";
}

// Each hero fails for more than one reason where possible, so the code returned shows which check
// runs first: trainee, then tier cap, then gate.
TEST_F(LevelUp, RefusalsComeInOrder) {
    baseOpen(false);
    // Row 100 asks 60 and only four heroes are held here, so this one would fail the gate as well
    // as the cap.
    hero(1, 100);
    hero(2, 240, 1000101);
    hero(3, 100, 1000102);
    hero(4, 50);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1), (Answer{false, KdError::KD_ERROR_ALREDAY_CUR_STAR_MAX_LEVEL}))
        << "the cap is judged before the gate, which this hero would fail";
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 2), (Answer{false, KdError::KD_ERROR_ALREDAY_STAR_MAX_LEVEL}));
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 3), (Answer{false, KdError::KD_ERROR_ALREDAY_MAX_LEVEL}));
    // The trainee record needs an opened training slot beside it. Hero 1 is then both in training
    // and at its cap.
    w.set("heroTrain", "slots", "1");
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 1, "expired": 0})");
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1), (Answer{false, KdError::KD_ERROR_HERO_IN_TRAIN}))
        << "a trainee at its cap is refused as a trainee";
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 404), (Answer{false, KdError::KD_ERROR_DEFAULT})) << "not held";
}

// The target level is the last argument and the cost of every row from the current level up to the
// one before it is added. Exact stock passes, one less fails, and shortages are reported as
// experience, then gold, then dust.
TEST_F(LevelUp, CostsAreSummedOverEveryStep) {
    baseOpen(false);
    hero(1, 1);
    struct Case {
        int64_t exp, gold, dust;
        Answer want;
    };
    const std::vector<Case> cases = {
        {350, 380, 0, kAllowed},
        {349, 380, 0, {false, KdError::KD_ERROR_NOT_ENOUGH_EXP}},
        {350, 379, 0, {false, KdError::KD_ERROR_NOT_ENOUGH_GOLD}},
        {0, 0, 0, {false, KdError::KD_ERROR_NOT_ENOUGH_EXP}},
    };
    for (const Case& c : cases) {
        held(c.exp, c.gold, c.dust);
        EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1, true, 4), c.want) << c.exp << "/" << c.gold;
        // With the flag off the same shortages are ignored and only the other checks count.
        EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1, false, 4), kAllowed) << "without the cost check";
    }
    // Row 4 brings the need to 360 experience, 390 gold and 10 dust. All three are short here, and
    // experience is the one named.
    held(350, 380, 9);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1, true, 5), (Answer{false, KdError::KD_ERROR_NOT_ENOUGH_EXP}))
        << "row 4 costs 10 more of each";
    held(1000, 1000, 9);
    EXPECT_EQ(isCanLevelUp_hero(w.ctx, 1, true, 5), (Answer{false, KdError::KD_ERROR_NOT_ENOUGH_DUST}));

    // Without a level the need is that of the hero's own row, here row 1 with 100 experience, for
    // a single step.
    const LevelUpNeed one = getNeedLevelUp_hero(w.ctx, 1);
    EXPECT_EQ(one.errorCode, KdError::KD_ERROR_NONE);
    EXPECT_TRUE(one.isHave);
    EXPECT_EQ(one.needExp, 100);
    EXPECT_EQ(one.haveGold, 1000);
    // Experience is exactly enough and gold one short of the 50 in row 1, so the code must name
    // gold.
    held(100, 49, 0);
    EXPECT_EQ(getNeedLevelUp_hero(w.ctx, 1).errorCode, KdError::KD_ERROR_NOT_ENOUGH_GOLD);
    // An explicit level picks the row instead of the hero's own level: row 2 asks 115.
    EXPECT_EQ(getNeedLevelUp_hero(w.ctx, 1, 2).needExp, 115);
    EXPECT_EQ(getNeedHeroTrainerMinLevel(w.ctx, 1), 1);
    EXPECT_EQ(getNeedHeroTrainerMinLevelByLevel(w.ctx, 79), 60);
}

TEST_F(LevelUp, AStepWithoutARowIsNeverFree) {
    // Needs a world of its own because the fixture's table has every row from 1 to 250. Here row 2
    // is missing between rows 1 and 3.
    RuleWorld gapped;
    gapped.rows("t_kd_cfg_hero", {{{"Id", 1000100}, {"Level", 1}, {"MaxLev", 100}}});
    gapped.rows("t_kd_cfg_hero_level", {{{"level", 1}, {"exp", 5}}, {{"level", 3}, {"exp", 5}}});
    gapped.set("my_hero", 1, R"({"uuid": 1, "gid": 1000100, "level": 1})");
    gapped.set("my_hero", 2, R"({"uuid": 2, "gid": 1000100, "level": 2})");
    // Far more experience than the existing rows ask, so a refusal can't come from a shortage.
    gapped.set("items", num(ItemId::ItemId_Exp), R"({"gid": 1002, "cur": 1000})");
    EXPECT_EQ(getHeroLevelUpNeed(gapped.ctx, 2), std::nullopt);
    EXPECT_EQ(getNeedLevelUp_hero(gapped.ctx, 2).errorCode, KdError::KD_ERROR_DEFAULT);
    EXPECT_FALSE(getNeedLevelUp_hero(gapped.ctx, 2).isHave);
    // Going from 1 to 4 needs rows 1, 2 and 3. Adding up just the rows that exist would give 10
    // and pass, hence the demand that a gap refuses the whole rise.
    EXPECT_EQ(isCanLevelUp_hero(gapped.ctx, 1, true, 4), (Answer{false, KdError::KD_ERROR_DEFAULT}))
        << "the step from 2 cannot be priced";
    // No cost check is asked for here, yet the missing row still refuses, since the level limit is
    // read from it too.
    EXPECT_EQ(isCanLevelUp_hero(gapped.ctx, 2), (Answer{false, KdError::KD_ERROR_DEFAULT}))
        << "nor can its gate be read";
    EXPECT_EQ(isCanLevelUp_hero(gapped.ctx, 1, true, 2), kAllowed) << "row 1 stands";
}

}  // namespace
}  // namespace zq
