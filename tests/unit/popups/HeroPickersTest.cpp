// The hero pickers' rules: the training candidates' order and who is left out, the choice a tap makes,
// and the free-select card's heroes under each faction filter.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <set>

#include "game/core/Define.h"
#include "game/popups/HeroPickers.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// The pickers' rules run against a RuleWorld, whose configuration rows and player fields the tests
// write directly. The training list is computed from the heroes, their configuration rows and the
// two slot fields, and it is read again after writes to show that it follows them. The tap and tab
// rules take their input as arguments, and the free-select list reads the gallery rows. Expected
// orders are chosen so that a later sort key would give a different answer if an earlier one were
// ignored.
TEST(HeroPickerRules, TrainingCandidatesByLevelStarPowerThenOrderWithoutTheBasesHeroes) {
    RuleWorld w;
    w.rows("t_kd_cfg_hero", {{{"Id", 11}, {"Star", 5}, {"Order", 2}},
                             {{"Id", 12}, {"Star", 6}, {"Order", 9}},
                             {{"Id", 13}, {"Star", 5}, {"Order", 1}}});
    // seqno: gid, level, power
    w.set("my_hero", 1, R"({"uuid": 1, "gid": 11, "level": 80, "hero_power": 500})");
    // Its power of 1 is the lowest, yet level 100 puts it first: level is compared before power.
    w.set("my_hero", 2, R"({"uuid": 2, "gid": 11, "level": 100, "hero_power": 1})");
    // Same level as heroes 1, 4 and 5 but star 6 against their 5, so it comes second in spite of
    // its power of 1.
    w.set("my_hero", 3, R"({"uuid": 3, "gid": 12, "level": 80, "hero_power": 1})");
    w.set("my_hero", 4, R"({"uuid": 4, "gid": 11, "level": 80, "hero_power": 500})");
    // Equal to 1 and 4 in level, star and power; only the Order of 1 against 2 puts it ahead of
    // them.
    w.set("my_hero", 5, R"({"uuid": 5, "gid": 13, "level": 80, "hero_power": 500})");
    // Heroes 6 and 7 have the highest level and would lead the list if their slots did not take
    // them out.
    w.set("my_hero", 6, R"({"uuid": 6, "gid": 11, "level": 200})");
    w.set("my_hero", 7, R"({"uuid": 7, "gid": 11, "level": 200})");
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 6})");
    // A slot with uuid 0 is empty and takes no hero out.
    w.set("heroTrainee", 2, R"({"slot": 2, "uuid": 0})");
    w.set("heroTrainer", 1, R"({"slot": 1, "uuid": 7})");
    std::vector<int64_t> order;
    for (const TrainCandidate& c : trainCandidates(w.ctx)) order.push_back(c.seqno);
    // 1 and 4 are equal on every key and stand in either order.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[1], 3);
    EXPECT_EQ(order[2], 5) << "the lower configuration order first";
    EXPECT_EQ(std::set<int64_t>(order.begin() + 3, order.end()), (std::set<int64_t>{1, 4}));

    w.set("heroTrainee", 3, R"({"slot": 3, "uuid": 2})");
    // The doubled braces are literal ones for fmt: s = 1 writes {"slot": 11, "uuid": 1}. With 2, 6
    // and 7 already in slots, these four use up the seven heroes.
    for (int64_t s : {1, 3, 4, 5})
        w.set("heroTrainer", s + 10, fmt::format(R"({{"slot": {}, "uuid": {}}})", s + 10, s));
    EXPECT_TRUE(trainCandidates(w.ctx).empty()) << "every hero trains or teaches";
}

// The candidates are kept between asks; every write to the heroes or to either slot field reaches them at
// the next one.
TEST(HeroPickerRules, TrainingCandidatesFollowEveryWriteToTheHeroesOrTheSlots) {
    RuleWorld w;
    w.rows("t_kd_cfg_hero",
           {{{"Id", 11}, {"Star", 5}, {"Order", 2}}, {{"Id", 12}, {"Star", 6}, {"Order", 9}}});
    w.set("my_hero", 1, R"({"uuid": 1, "gid": 11, "level": 80})");
    w.set("my_hero", 2, R"({"uuid": 2, "gid": 12, "level": 50})");
    struct Step {
        const char* what;
        std::function<void()> write;
        std::vector<int64_t> order;
    };
    // The steps share one world and build on each other. At the end hero 2 still teaches, hero 1
    // is free again at level 90 and the new hero has level 100, which gives 3, 1.
    for (const Step& step : std::vector<Step>{
             {"before any write", [] {}, {1, 2}},
             {"nothing written", [] {}, {1, 2}},
             {"hero 2 levelled past hero 1",
              [&] { w.set("my_hero", 2, R"({"uuid": 2, "gid": 12, "level": 90})"); },
              {2, 1}},
             {"hero 1 now level with hero 2 in level and star, with more power",
              [&] { w.set("my_hero", 1, R"({"uuid": 1, "gid": 12, "level": 90, "hero_power": 9})"); },
              {1, 2}},
             {"hero 1 enters a trainee slot",
              [&] { w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 1})"); },
              {2}},
             {"hero 2 teaches", [&] { w.set("heroTrainer", 1, R"({"slot": 1, "uuid": 2})"); }, {}},
             {"the trainee slot emptied", [&] { w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 0})"); }, {1}},
             {"a new hero", [&] { w.set("my_hero", 3, R"({"uuid": 3, "gid": 11, "level": 100})"); }, {3, 1}},
         }) {
        step.write();
        std::vector<int64_t> order;
        for (const TrainCandidate& c : trainCandidates(w.ctx)) order.push_back(c.seqno);
        EXPECT_EQ(order, step.order) << step.what;
    }
}

TEST(HeroPickerRules, ATapTogglesAndAFullChoiceIsReplaced) {
    // Tapping the hero already chosen takes it out, leaving an empty choice.
    EXPECT_EQ(tapTrainChoice({5}, 5, 1).choice, std::vector<int64_t>{});
    // With a need of 1 the choice is full, so 7 takes the place of 5 instead of being refused.
    const PickTap moved = tapTrainChoice({5}, 7, 1);
    EXPECT_EQ(moved.choice, std::vector<int64_t>{7});
    EXPECT_TRUE(moved.replaced);
    const PickTap added = tapTrainChoice({5}, 7, 2);
    EXPECT_EQ(added.choice, (std::vector<int64_t>{5, 7}));
    EXPECT_FALSE(added.replaced);
    EXPECT_EQ(tapTrainChoice({}, 7, 0).choice, std::vector<int64_t>{7}) << "a need of 0 reads 1";
}

TEST(HeroPickerRules, TheFreeSelectHeroesOfEachTab) {
    RuleWorld w;
    // The result holds the List values, not the Ids, sorted by Select: 201 has 1, 102 has 2 and
    // 101 has 3.
    w.rows("t_kd_cfg_gallery", {{{"Id", 1}, {"Force", 1}, {"List", 101}, {"Select", 3}},
                                {{"Id", 2}, {"Force", 2}, {"List", 201}, {"Select", 1}},
                                {{"Id", 3}, {"Force", 1}, {"List", 102}, {"Select", 2}},
                                {{"Id", 4}, {"Force", 1}, {"List", 103}, {"Select", 0}}});
    EXPECT_EQ(freeSelectFilter(0), num(ForceType::ForceTypeAll));
    EXPECT_EQ(freeSelectFilter(1), num(ForceType::ForceTypeQLH));
    EXPECT_EQ(freeSelectFilter(6), num(ForceType::ForceTypeYB));
    // A tab past the last faction falls back to the filter for all.
    EXPECT_EQ(freeSelectFilter(7), num(ForceType::ForceTypeAll));
    EXPECT_EQ(freeSelectHeroes(w.ctx, freeSelectFilter(0)), (std::vector<int64_t>{201, 102, 101}));
    EXPECT_EQ(freeSelectHeroes(w.ctx, freeSelectFilter(1)), (std::vector<int64_t>{102, 101}))
        << "by Select; a row of Select 0 is never offered";
    // No gallery row carries this tab's faction, which gives an empty list rather than the
    // unfiltered one.
    EXPECT_TRUE(freeSelectHeroes(w.ctx, freeSelectFilter(5)).empty());
}

}  // namespace
}  // namespace zq
