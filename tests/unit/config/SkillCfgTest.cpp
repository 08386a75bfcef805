// Skill slots by hero level, skill tips, description values, attack and cast animations and effect rows
// over the hero fixture world.

#include "game/config/SkillCfg.h"

#include <gtest/gtest.h>

#include "HeroCfgWorld.h"

namespace zq {
namespace {

// Checks how a hero's level picks skills and how those skills are described and animated, over the
// hero fixture world. A level is first mapped to the start of its band, and the band's column in
// the hero line's row gives the skill for each slot. Skill ids then lead to skill rows, tip texts,
// animations and effect rows. Lookups that take the log report a missing row there, so tests check
// both the result and the number of lines.
TEST(SkillCfg, LevelSelectsItsBand) {
    struct Case {
        int64_t level, band;
    };
    // Bands start at 1, 11 and 21 and then every 20 levels up to 221, which has no end. Both edges
    // are tried: 40 still reads 21 while 41 starts the next, and 9999 stays in 221.
    const Case cases[] = {{1, 1},     {10, 1},    {11, 11},   {20, 11},   {21, 21},   {40, 21},   {41, 41},
                          {80, 61},   {81, 81},   {100, 81},  {101, 101}, {160, 141}, {161, 161}, {200, 181},
                          {201, 201}, {220, 201}, {221, 221}, {240, 221}, {9999, 221}};
    for (const auto& c : cases) EXPECT_EQ(heroSkillBand(c.level), c.band) << "level " << c.level;
}

TEST(SkillCfg, ShownSlotsOfLine102ByLevel) {
    using S = SkillSlotState;
    struct Case {
        const char* name;
        int64_t level;
        // Each slot pairs a skill id with the level that unlocks it, and 0 means already open.
        std::array<S, 4> want;  // active, passive 1, passive 2, passive 3
    };
    // Shared by the first three cases. Levels 10 and 11 lie in different bands, 1 and 11, yet both
    // must show what level 20 shows, so a low-level hero already sees the skills to come.
    const std::array<S, 4> atTwenty = {S{7010211, 0}, S{7010221, 21}, S{7010231, 41}, S{7010241, 61}};
    const Case cases[] = {
        {"level 20: passive 1 locked until 21", 20, atTwenty},
        {"level 10 reads like 20", 10, atTwenty},
        {"level 11 reads like 20", 11, atTwenty},
        {"level 21 unlocks passive 1", 21, {S{7010211, 0}, S{7010221, 0}, S{7010231, 41}, S{7010241, 61}}},
        {"level 81 raises the active skill",
         81,
         {S{7010212, 0}, S{7010221, 0}, S{7010231, 0}, S{7010241, 0}}},
        {"level 220 reads band 201", 220, {S{7010213, 0}, S{7010223, 0}, S{7010233, 0}, S{7010242, 0}}},
        {"level 221 reads band 221", 221, {S{7010213, 0}, S{7010223, 0}, S{7010233, 0}, S{7010243, 0}}},
    };
    for (const auto& c : cases) {
        // A new world for each case starts the log empty, so a stray line is blamed on the right
        // level.
        HeroCfgWorld w;
        const auto got = heroShownSkills(w.cfg, w.log, 102, c.level);
        EXPECT_EQ(got, c.want) << c.name;
        EXPECT_EQ(heroShownSkillCount(got), 4) << c.name << ": locked slots are shown too";
        EXPECT_TRUE(w.lines.empty()) << c.name;
    }
}

TEST(SkillCfg, LinesWithoutSkillsShowEmptySlots) {
    HeroCfgWorld w;
    const std::array<SkillSlotState, 4> none{};
    const auto noList = heroShownSkills(w.cfg, w.log, 990, 50);
    EXPECT_EQ(noList, none) << "0 in the band and an empty list: the hero has no such skill";
    EXPECT_EQ(heroShownSkillCount(noList), 0);
    EXPECT_TRUE(w.lines.empty());

    EXPECT_EQ(heroShownSkills(w.cfg, w.log, 555, 50), none);
    EXPECT_EQ(w.lines.size(), 1u) << "a code without a row logs once";
}

TEST(SkillCfg, TipNamesTheNextStepOrTheTop) {
    HeroCfgWorld w;
    const auto* row = w.cfg.get_t_kd_cfg_hero_skill_by(102);
    ASSERT_NE(row, nullptr);
    struct Case {
        const char* name;
        SkillSlot slot;
        int64_t skill;
        // Nullopt means the skill is not in this slot's list, while top set to true means it is
        // there and nothing follows it.
        std::optional<SkillNextStep> want;
    };
    // The level in a next step is the start of the band where the next skill first appears:
    // 7010212 leads to 7010213 at 161. Skill 7010221 is found under passive 1 but not under
    // passive 2, so the slot must match the skill.
    const Case cases[] = {
        {"the last active level is the top", SkillSlot::Active, 7010213, SkillNextStep{.top = true}},
        {"level 2 leads to level 3 at 161", SkillSlot::Active, 7010212, SkillNextStep{false, 7010213, 161}},
        {"passive 1 level 1 leads to level 2 at 101", SkillSlot::Pas1, 7010221,
         SkillNextStep{false, 7010222, 101}},
        {"a skill of another slot is not listed", SkillSlot::Pas2, 7010221, std::nullopt},
        {"the attack slot lists nothing", SkillSlot::Attack, 7010201, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(heroSkillNextStep(*row, c.slot, c.skill), c.want) << c.name;
}

TEST(SkillCfg, SkillRowsAndDescriptionValues) {
    HeroCfgWorld w;
    const auto* active = skillRow(w.cfg, w.log, 7010211);
    ASSERT_NE(active, nullptr);
    // The values stay text, percent signs included, because they are put into the description as
    // they are.
    EXPECT_EQ(active->Comic, 441502);
    EXPECT_EQ(skillViewParams(active->ViewParm),
              (LanParams{Value("80%"), Value("10%"), Value("2"), Value("10%"), Value("3")}));
    EXPECT_TRUE(w.lines.empty());

    EXPECT_EQ(skillRow(w.cfg, w.log, 0), nullptr);
    EXPECT_EQ(skillRow(w.cfg, w.log, 7019999), nullptr);
    // Id 0 is reported just like the unknown id 7019999; unlike story 0, it is no quiet way of
    // saying none.
    EXPECT_EQ(w.lines.size(), 2u) << "a tip without a skill logs once per ask";

    struct Case {
        const char* name;
        const char* viewParm;
        const char* want;
    };
    const Case cases[] = {
        {"two values in their places", "80%-10%", "deals 80% and heals 10%"},
        {"an empty list leaves the text", "", "deals {1} and heals {2}"},
        {"a missing second value leaves its placeholder", "80%", "deals 80% and heals {2}"},
    };
    // The string is split at the dashes and the parts fill {1}, {2} and so on. An empty string
    // must give no parts rather than one empty part, or {1} would be replaced by nothing.
    for (const auto& c : cases)
        EXPECT_EQ(gsubStringByParams("deals {1} and heals {2}", skillViewParams(c.viewParm)), c.want)
            << c.name;
}

TEST(SkillCfg, AttackAndCastAnimationsFallBackToStandIns) {
    HeroCfgWorld w;
    struct Case {
        const char* name;
        int64_t hero, attack, cast;
    };
    const Case cases[] = {
        {"the skills' own animations", 1010200, 440116, 441502},
        {"a missing attack skill and a cast of Comic 0", 1099000, kStandInAttackComic, kStandInCastComic},
        {"a special line always plays the stand-in cast", 1019700, 440116, kStandInCastComic},
    };
    for (const auto& c : cases) {
        const auto* hero = w.cfg.get_t_kd_cfg_hero_by(c.hero);
        ASSERT_NE(hero, nullptr) << c.name;
        EXPECT_EQ(heroAttackComic(w.cfg, *hero), c.attack) << c.name;
        EXPECT_EQ(heroCastComic(w.cfg, *hero), c.cast) << c.name;
    }
}

TEST(SkillCfg, AnimationPhasesKeepTheirShape) {
    HeroCfgWorld w;
    const auto* twoPhases = w.cfg.get_t_kd_cfg_skill_comic_by(441456);
    ASSERT_NE(twoPhases, nullptr);
    // Must hold before the second phase is indexed below.
    ASSERT_EQ(twoPhases->Spine.size(), 2u) << "the impact phase starts at the cast's hit";
    // The nesting is phase, then part, then a list of four numbers; flattening a level would lose
    // which phase a part belongs to.
    EXPECT_EQ(twoPhases->Spine[1], (std::vector<std::vector<int64_t>>{{440200, 2, 0, 0}}));
    EXPECT_EQ(twoPhases->Move, 99);

    const auto* attack = w.cfg.get_t_kd_cfg_skill_comic_by(440116);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->Spine, (std::vector<std::vector<std::vector<int64_t>>>{{{440216, 2, 2, 31003}}}))
        << "440116 has a target part and no attacker part";
    EXPECT_EQ(attack->Move, 11);
}

TEST(SkillCfg, EffectRowsAndTheMissingId) {
    HeroCfgWorld w;
    const auto* plain = effectRow(w.cfg, w.log, 9012);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Param, 0);
    EXPECT_EQ(plain->Type, 1);
    EXPECT_EQ(effectRow(w.cfg, w.log, 9999), nullptr);
    ASSERT_EQ(w.lines.size(), 1u);
    // The whole text is compared, so changing the wording or spacing of the message breaks this
    // test.
    EXPECT_EQ(w.lines[0], "effect id error , id: 9999");
}

}  // namespace
}  // namespace zq
