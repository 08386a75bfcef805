// Tutorial line and story dialogue indexes: steps of a line, step counts, the chain of main lines, the
// lines of a story.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "IndexWorld.h"

namespace zq {
namespace {

TEST(IndexGuide, MainLineChainStopsAtTheMainRange) {
    struct Case {
        const char* variant;
        int64_t line;
        std::optional<int64_t> want;
    };
    const Case cases[] = {
        {"", 0, 11000},
        {"", 11000, 12000},
        {"", 12000, 0},              // the next line is above the main range
        {"", 600000, std::nullopt},  // above the main range: no entry
        {"", 13000, std::nullopt},   // no such line
        {"two_main_lines", 0, 11000},
        {"two_main_lines", 11000, 12000},
        {"two_main_lines", 12000, std::nullopt},  // the last line of all
        {"empty", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        IndexWorld w(c.variant);
        EXPECT_EQ(w.idx().getNextGuideLineId(c.line), c.want)
            << "variant '" << c.variant << "', line " << c.line;
    }
}

TEST(IndexGuide, StepsAndStepCounts) {
    IndexWorld w;
    const CfgIndexes& idx = w.idx();
    const auto* steps = idx.getGuideIdTableByGuideLineId(11000);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(*steps, (std::map<int64_t, int64_t>{{1, 1100001}, {2, 1100002}, {3, 1100003}}));
    EXPECT_EQ(idx.getMaxGuideLineOrderByGuideLindeId(11000), 3);
    EXPECT_EQ(idx.getMaxGuideLineOrderByGuideLindeId(12000), 1) << "steps 1 and 3: counted to the gap";
    EXPECT_EQ(idx.getMaxGuideLineOrderByGuideLindeId(13000), std::nullopt);
    EXPECT_EQ(idx.getGuideIdTableByGuideLineId(13000), nullptr);
}

TEST(IndexStory, LinesOfAStoryByNumber) {
    IndexWorld w;
    const auto* story = w.idx().getDialogIdTableByStoryId(1001);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(*story, (std::map<int64_t, int64_t>{{1, 100101}, {2, 100102}}));
    EXPECT_EQ(w.idx().getDialogIdTableByStoryId(1003), nullptr);
}

}  // namespace
}  // namespace zq
