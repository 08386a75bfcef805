// The skills strip positions and the skill tooltip: its cases (without levels, locked, below the top level,
// at the top, the next level's row missing, no level list, an empty ViewParm, no skill row) and the box
// heights for one and two bodies.

#include <gtest/gtest.h>

#include <map>

#include "game/hero/HeroSkillTips.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Texts by id, in every language.
class IdTexts final : public LangSource {
public:
    std::map<int64_t, std::string> texts;
    // No key resolves to an id, so the unlock label in the expected runs below cannot come from
    // this source.
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    // The language argument is ignored. An id outside the map gives no value, not an empty text.
    std::optional<Value> langField(int64_t id, std::string_view) const override {
        if (auto it = texts.find(id); it != texts.end()) return Value(it->second);
        return std::nullopt;
    }
};

constexpr int64_t kHero = 1010200;  // code 102
// Three levels of one skill, each with its own id and row. The order in the hero's skill list
// decides which one comes next.
constexpr int64_t kActive1 = 7010211, kActive2 = 7010212, kActive3 = 7010213;
constexpr int64_t kPas1 = 7010221;

// Members are built in declaration order, so w and ids must stay above text, and all three above
// ctx, which is made from them.
struct Tips : ::testing::Test {
    RuleWorld w;
    IdTexts ids;
    TextLookup text{ids, "en"};
    RuleContext ctx{w.cfg, w.store, text, {}, {}, w.log};

    Tips() {
        // The numbered places are filled from a row's ViewParm, split at the dash: "20%-4" puts
        // 20% in {1} and 4 in {2}.
        ids.texts = {{1, "Strike"},
                     {2, "Deals {1} damage to {2} foes"},
                     {3, "Deals {1} damage"},
                     {4, "Guard"},
                     {5, "Blocks {1}"}};
        // The hero's Code, 102, is the id of its row in t_kd_cfg_hero_skill, which is how a gid
        // leads to the skill lists.
        w.rows("t_kd_cfg_hero", {{{"Id", kHero}, {"Code", 102}, {"Star", 1}, {"MaxLev", 100}}});
        w.rows("t_kd_cfg_skill",
               {{{"Id", kActive1}, {"Name", 1}, {"Explain", 2}, {"Level", 1}, {"ViewParm", "10%-3"}},
                {{"Id", kActive2}, {"Name", 1}, {"Explain", 2}, {"Level", 2}, {"ViewParm", "20%-4"}},
                {{"Id", kActive3}, {"Name", 1}, {"Explain", 3}, {"Level", 3}, {"ViewParm", ""}},
                {{"Id", kPas1}, {"Name", 4}, {"Explain", 5}, {"Level", 1}, {"ViewParm", "7"}}});
        // Each pair is a skill id and the hero level that unlocks it. 7010222 is listed but has no
        // skill row, which sets up the missing next level.
        w.rows("t_kd_cfg_hero_skill",
               {{{"Id", 102},
                 {"SkillActive_show", {{kActive1, 1}, {kActive2, 81}, {kActive3, 161}}},
                 {"SkillPas1_show", {{kPas1, 21}, {7010222, 101}}}}});
    }

    // state is 0 for an unlocked skill and the unlock level for a locked one, such as 21. By
    // default the hero is at level 90, above 81 and below 161, so the second active skill is open
    // and the third is not.
    SkillTipContent tip(int64_t skill, int64_t state, const char* key, int64_t gid = kHero,
                        int64_t level = 90) {
        return skillTipContent(ctx, SkillTipParams{{skill, state}, key, gid, level});
    }
};

// The text and colour of a run without optionals, so whole lists compare with one equality check.
struct Seg {
    std::string str;
    eng::Color3B color;
    bool operator==(const Seg&) const = default;
};
std::vector<Seg> runs(const std::vector<RichRun>& in) {
    std::vector<Seg> out;
    for (const RichRun& r : in) {
        // Checked here because Seg drops the size and later comparisons could not see a wrong one.
        EXPECT_EQ(r.size, kSkillTipTextSize);
        // An unset text or colour is replaced by a fixed value, so the comparison does not read an
        // empty optional.
        out.push_back({r.str.value_or(""), r.color.value_or(eng::Color3B{1, 2, 3})});
    }
    return out;
}

// Unlocked text is white with green values. Locked text is grey with red values, and its unlock
// line is red as well.
constexpr auto W = kSkillTipWhite, G = kSkillTipGreen, Gr = kSkillTipGrey, R = kSkillTipRed;

TEST_F(Tips, TheCases) {
    // The second of three levels: body1 describes the current level and body2 previews the next
    // one with the hero level that unlocks it, 161.
    const SkillTipContent mid = tip(kActive2, 0, "SkillActive");
    ASSERT_TRUE(mid.filled);
    EXPECT_EQ(mid.name, "Strike(Lv.2)");
    EXPECT_EQ(runs(mid.body1),
              (std::vector<Seg>{
                  {"Lv.2: ", G}, {"Deals ", W}, {"20%", G}, {" damage to ", W}, {"4", G}, {" foes", W}}));
    EXPECT_EQ(runs(mid.body2), (std::vector<Seg>{{"解锁等级: 161\nLv.3: ", R}, {"Deals {1} damage", Gr}}))
        << "the next level's own description; its empty ViewParm leaves one run in the default colour";

    // The last skill in the list is marked MAX and has no second body.
    const SkillTipContent top = tip(kActive3, 0, "SkillActive");
    EXPECT_EQ(top.name, "Strike(Lv.3 MAX)");
    EXPECT_EQ(runs(top.body1), (std::vector<Seg>{{"Lv.3: ", G}, {"Deals {1} damage", W}}))
        << "no values: one run in the default colour";
    EXPECT_TRUE(top.body2.empty());

    // A locked skill has no level in its name. The level moves into body1, after the line naming
    // the hero level needed.
    const SkillTipContent locked = tip(kPas1, 21, "SkillPas1", kHero, 10);
    EXPECT_EQ(locked.name, "Guard");
    EXPECT_EQ(runs(locked.body1), (std::vector<Seg>{{"解锁等级: 21\nLv.1: ", R}, {"Blocks ", Gr}, {"7", R}}));
    EXPECT_TRUE(locked.body2.empty());

    // Either a gid or a level of 0 is enough to drop level details. The state still says 21, yet
    // neither the unlock line nor the locked colours appear.
    for (auto [gid, level] : {std::pair<int64_t, int64_t>{0, 0}, {kHero, 0}, {0, 90}}) {
        const SkillTipContent plain = tip(kPas1, 21, "SkillPas1", gid, level);
        EXPECT_EQ(plain.name, "Guard") << "without levels whatever the state";
        EXPECT_EQ(runs(plain.body1), (std::vector<Seg>{{"Blocks ", W}, {"7", G}}));
    }

    const SkillTipContent missingNext = tip(kPas1, 0, "SkillPas1");
    EXPECT_EQ(missingNext.name, "Guard(Lv.1)");
    EXPECT_TRUE(missingNext.body1.empty()) << "the next level has no row: only the name";

    const SkillTipContent notListed = tip(kActive1, 0, "SkillPas1");
    EXPECT_EQ(notListed.name, "Strike(Lv.1 MAX)") << "a skill its list does not hold shows as the top";

    // An unknown list name still counts as filled, though it has no name or bodies. That differs
    // from a skill without a row, tested next, which is not filled at all.
    const SkillTipContent noList = tip(kActive1, 0, "SkillBogus");
    EXPECT_TRUE(noList.filled);
    EXPECT_EQ(noList.name, "");
    EXPECT_TRUE(noList.body1.empty());

    EXPECT_FALSE(tip(0, -1, "SkillActive").filled);
    EXPECT_FALSE(tip(7099999, 0, "SkillActive").filled);
    EXPECT_TRUE(w.logged("7099999"));
}

TEST(SkillTipBox, HeightsForOneAndTwoBodies) {
    // Gaps are 14 and heights are measured from the bottom: 14 + 24 + 14 + 60 + 14 = 126. The
    // body's top is at 60 + 14 = 74, and the line sits 7 above it, in the middle of the gap.
    EXPECT_EQ(skillTipBox(24, 60), (SkillTipBox{.bgHeight = 14 + 24 + 14 + 60 + 14,
                                                .nameY = 60 + 28 + 24,
                                                .line1Y = 81,
                                                .rich1Top = 74,
                                                .line2Y = std::nullopt,
                                                .rich2Top = std::nullopt}));
    // The second body lies below the first, with its top at 40 + 14 = 54. The first body moves up
    // by that body and one more gap, 54 in all, so its top goes from 74 to 128.
    EXPECT_EQ(skillTipBox(24, 60, 40), (SkillTipBox{.bgHeight = 14 + 24 + 14 + 60 + 14 + 40 + 14,
                                                    .nameY = 60 + 40 + 42 + 24,
                                                    .line1Y = 135,
                                                    .rich1Top = 128,
                                                    .line2Y = 61,
                                                    .rich2Top = 54}));
}

// Each row is centred on 360, and the spacing shrinks as skills are added: 204 for two, 197 for
// three, 163 for four. Counts outside 1 to 4 give no positions.
TEST(SkillStrip, CentredRows) {
    EXPECT_EQ(skillStripX(1), (std::vector<float>{360}));
    EXPECT_EQ(skillStripX(2), (std::vector<float>{258, 462}));
    EXPECT_EQ(skillStripX(3), (std::vector<float>{163, 360, 557}));
    EXPECT_EQ(skillStripX(4), (std::vector<float>{115.5F, 278.5F, 441.5F, 604.5F}));
    EXPECT_TRUE(skillStripX(0).empty());
    EXPECT_TRUE(skillStripX(5).empty());
}

}  // namespace
}  // namespace zq
