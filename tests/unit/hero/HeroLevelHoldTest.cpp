// The level-up area's rules: how far a hold runs and which quick target it offers (tutorial cap, trainer
// gate, fourth-trainer lowering, rounding, steps without a row), and what each attempt mode does.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/hero/HeroLevelHold.h"
#include "unit/hero/RuleWorld.h"
#include "unit/hero/TrainingBase.h"

namespace zq {
namespace {

using test::RuleWorld;

using test::kBaseNode;

// A world per case, since tables are read once.
struct World {
    // Test data goes in through this store, and the rules under test read it through w.ctx. Tables
    // and heroes must therefore be in place before the first rule call.
    RuleWorld w;

    // Tier 1000100 caps at 100 with a next tier. Every level costs 10 experience and 10 gold; levels from
    // `dustFrom` cost 5 dust too; leaving a level from 60 on needs trainers at 60; rows stop at `lastRow`.
    explicit World(int64_t dustFrom = 1000, int64_t lastRow = 250, int64_t costFrom61 = 10) {
        // Only tier 1000100 is used by the heroes here, so 100 is the highest level a hold can
        // reach.
        w.rows("t_kd_cfg_hero", {{{"Id", 1000100}, {"Level", 1}, {"MaxLev", 100}, {"NextHero", 1000101}},
                                 {{"Id", 1000101}, {"Level", 101}, {"MaxLev", 240}}});
        std::vector<nlohmann::json> levels;
        for (int64_t l = 1; l <= lastRow; ++l) {
            // Row l prices the step from l to l + 1. A costFrom61 of 1000 thus leaves the step
            // from 60 to 61 at 10 and makes the one from 61 to 62 cost 1000.
            const int64_t c = l > 60 ? costFrom61 : 10;
            levels.push_back({{"level", l},
                              {"exp", c},
                              {"gold", c},
                              {"Dust", l >= dustFrom ? 5 : 0},
                              {"LimitLv", l >= 60 ? 60 : 1}});
        }
        w.rowList("t_kd_cfg_hero_level", levels);
        w.rows("t_kd_cfg_button_unlock",
               {{{"Button", num(FuncType::FuncType_HeroTrain)}, {"Unlock", kBaseNode}}});
    }
    void hero(int64_t seqno, int64_t level) {
        w.set("my_hero", seqno, fmt::format(R"({{"uuid": {}, "gid": 1000100, "level": {}}})", seqno, level));
    }
    // Trainers 11, 12 ... at these levels; the base opens with them.
    void trainers(const std::vector<int64_t>& levels) {
        // Clearing this node is what opens the training base. A case that never calls this method
        // keeps the base locked.
        w.set("block", "clr_node", std::to_string(kBaseNode));
        Value slots = Value::newTable();
        // Five slots are written even for a shorter list, and the rest get uuid 0. Three levels
        // give uuids 11, 12, 13, 0, 0.
        for (int64_t s = 1; s <= 5; ++s) {
            int64_t uuid = 0;
            if (s <= static_cast<int64_t>(levels.size())) {
                // Starting at 11 keeps the trainers apart from the hero under test, which is
                // stored as 1.
                uuid = 10 + s;
                hero(uuid, levels[s - 1]);
            }
            slots.push(test::V(fmt::format(R"({{"slot": {}, "uuid": {}}})", s, uuid)));
        }
        w.store.setDataByField("heroTrainer", slots);
    }
    // Fills the bag for rules that read the stock from the store. The hold limit takes its stock
    // as an argument, so its tests don't need this.
    void held(int64_t exp, int64_t gold, int64_t dust) {
        w.set("items", num(ItemId::ItemId_Exp), fmt::format(R"({{"gid": 1002, "cur": {}}})", exp));
        w.set("items", num(ItemId::ItemId_Gold), fmt::format(R"({{"gid": 1001, "cur": {}}})", gold));
        w.set("items", num(ItemId::ItemId_1003), fmt::format(R"({{"gid": 1003, "cur": {}}})", dust));
    }
};

// A quick target is a multiple of 20 at least 20 above the shown level. Stock for 45 levels from 1
// reaches 46, which rounds to 40 and is offered; stock for 30 reaches 31, which rounds to 20 and
// falls short of 21.
TEST(LevelHold, LimitAndQuickTarget) {
    struct Case {
        const char* what;
        std::vector<int64_t> trainerLevels;  // empty: base locked
        int64_t showLevel;
        LevelStock stock;
        bool tutorial;
        // The hold's limit comes first, then the quick target, where nullopt means that none is
        // offered. The target can lie above the limit, because it also counts a second phase
        // beyond the trainer gate.
        HoldTargets want;
        // Stands last with a default so that only the case about second-phase pricing has to name
        // it.
        int64_t costFrom61 = 10;
    };
    const LevelStock rich{100000, 100000, 100000};
    // Two traces. From 50 with 300 of each, ten steps to the gate at 60 use 100, and the remaining
    // 200 buys 20 levels at row 60's price of 10, giving 80 although row 61 asks 1000. With
    // trainers 95, 95, 95, 75, 50 the fourth lowers 100 to 75, which rounds to 60, still 20 above
    // 31.
    const Case cases[] = {
        {"base locked, rich: runs to MaxLev", {}, 1, rich, false, {100, 100}},
        {"the tutorial holds at 5 and 5 rounds to nothing", {}, 1, rich, true, {5, std::nullopt}},
        {"stock for 45 levels: rounds 46 down to 40", {}, 1, {450, 450, 0}, false, {46, 40}},
        {"stock for 30 levels: 20 is not 20 above 1", {}, 1, {300, 300, 0}, false, {31, std::nullopt}},
        {"exactly 20 above counts", {}, 20, {200, 200, 0}, false, {40, 40}},
        {"fewer than five trainers count as 1: the gate at 60 starts the second phase",
         {90, 90, 90},
         41,
         rich,
         false,
         {60, 100}},
        {"the fourth trainer lowers the quick target before rounding",
         {95, 95, 95, 75, 50},
         31,
         rich,
         false,
         {60, 60}},
        {"the second phase prices every level at the cost of leaving the stopping level",
         {99, 99, 99, 99, 50},
         50,
         {300, 300, 0},
         false,
         {60, 80},
         1000},
        {"trainers at the gate pass it, and the fourth one lowers the target below 20 above",
         {60, 60, 60, 60, 60},
         55,
         rich,
         false,
         {100, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World x(1000, 250, c.costFrom61);
        x.hero(1, c.showLevel);
        // An empty list has to skip the call, since trainers() would open the base even without
        // any trainer.
        if (!c.trainerLevels.empty()) x.trainers(c.trainerLevels);
        const HoldTargets got = getLevelUpHoldTargets(x.w.ctx, 1, c.showLevel, c.stock, c.tutorial);
        EXPECT_EQ(got.targetMaxLevel, c.want.targetMaxLevel);
        EXPECT_EQ(got.targetLevel, c.want.targetLevel);
    }
}

TEST(LevelHold, AStepWithoutARowStopsTheRunAndOffersNothing) {
    // Rows 41 to 70 pay for 30 steps, which brings the hold from 41 to 71. No row reaches the dust
    // threshold of 1000, so a dust stock of 0 doesn't shorten the run.
    World x(1000, 70);
    x.hero(1, 41);
    const HoldTargets got = getLevelUpHoldTargets(x.w.ctx, 1, 41, {100000, 100000, 0}, false);
    EXPECT_EQ(got.targetMaxLevel, 71) << "71 has no row: the hold stops before leaving it";
    EXPECT_EQ(got.targetLevel, std::nullopt);
}

TEST(LevelHold, AttemptModes) {
    using A = LevelUpPlan::Action;
    using M = LevelUpAttempt;
    // `stored` is the level in the hero's record and `showLevel` the one the hold has run up to on
    // screen. They differ when a hold ran ahead, as in 10 and 17, and then the plan has to name
    // its target. A nullopt target stands for a plain single step.
    struct Case {
        const char* what;
        int64_t stored, showLevel;
        LevelStock held;
        M mode;
        A action;
        std::optional<int64_t> target = std::nullopt;
        bool progress = false;
        KdError code = KdError::KD_ERROR_DEFAULT;
        bool dustTrigger = false;
    };
    const LevelStock rich{100000, 100000, 100000};
    // Levels from 30 on cost dust.
    const Case cases[] = {
        {"a tap sends one level", 10, 10, rich, M::Released, A::Send},
        {"a tap on a dust level confirms it", 30, 30, rich, M::Released, A::ConfirmDust},
        {"a tap on a dust level without the dust is refused, with the dust tutorial due",
         30,
         30,
         {99999, 99999, 0},
         M::Released,
         A::Refuse,
         std::nullopt,
         false,
         KdError::KD_ERROR_NOT_ENOUGH_DUST,
         true},
        {"a hold on a dust level confirms it whatever the stock",
         30,
         30,
         {0, 0, 0},
         M::DustLevel,
         A::ConfirmDust},
        {"a hold that ran ahead sends the shown level", 10, 17, rich, M::OutOfStock, A::Send, 17},
        {"a hold at its limit sends the shown level", 10, 17, rich, M::ReachedMax, A::Send, 17},
        {"stopping before dust sends one level more", 10, 28, rich, M::BeforeDust, A::Send, 29},
        {"stopping before dust without any run sends the next level", 28, 28, rich, M::BeforeDust, A::Send,
         29},
        {"the rise to 5 carries the tutorial progress", 4, 4, rich, M::Released, A::Send, std::nullopt, true},
        {"a run to 5 carries it too", 2, 5, rich, M::OutOfStock, A::Send, 5, true},
        {"out of gold",
         10,
         12,
         {100000, 15, 0},
         M::OutOfStock,
         A::Refuse,
         std::nullopt,
         false,
         KdError::KD_ERROR_NOT_ENOUGH_GOLD},
        {"out of experience comes first",
         10,
         10,
         {0, 0, 0},
         M::OutOfStock,
         A::Refuse,
         std::nullopt,
         false,
         KdError::KD_ERROR_NOT_ENOUGH_EXP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World x(30);
        x.hero(1, c.stored);
        // The bag has to match the dust passed to the plan below, as both are built from the same
        // stock.
        x.held(c.held.exp, c.held.gold, c.held.dust);
        const LevelUpPlan got = planLevelUpAttempt(x.w.ctx, 1, c.mode, c.showLevel, c.held.dust);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.target, c.target);
        EXPECT_EQ(got.withProgress, c.progress);
        // The code and the dust trigger are compared for refusals only, so the other cases can
        // leave them at their defaults.
        if (c.action == A::Refuse) {
            EXPECT_EQ(got.code, c.code);
            EXPECT_EQ(got.dustTrigger, c.dustTrigger);
        }
    }
}

}  // namespace
}  // namespace zq
