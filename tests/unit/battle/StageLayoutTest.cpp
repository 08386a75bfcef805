#include "game/battle/StageLayout.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The battle layout's defender slots, a card of 150 x 190 and the union boss screen's bars above them.
const std::map<int64_t, eng::Vec2> kTop = {
    {1, {160, 900}}, {2, {360, 900}}, {3, {560, 900}}, {4, {260, 1090}}, {5, {460, 1090}}};
constexpr eng::Size kCard{150, 190};
constexpr BossSideBounds kUnderBar{.width = 720, .low = 640, .high = 1107, .gap = 16};

eng::Rect cardAt(eng::Vec2 at, float scale) {
    const float w = kCard.width * scale, h = kCard.height * scale;
    return {at.x - w / 2, at.y - h / 2, w, h};
}

TEST(StageLayout, ALoneBossKeepsItsSizeAndSlot) {
    const BossFormation f = fitBossSide({{2, {360, 900}}}, kCard, kBossScale, kUnderBar);
    EXPECT_FLOAT_EQ(f.scale, kBossScale);
    EXPECT_EQ(f.slots.at(2), (eng::Vec2{360, 900}));
}

// Five bosses take the largest size at which the two rows fit under the bar with the gaps kept, the back
// row above the front, each card within the side; the columns stay.
TEST(StageLayout, FiveBossesShrinkToFitUnderTheBar) {
    const BossFormation f = fitBossSide(kTop, kCard, kBossScale, kUnderBar);
    EXPECT_LT(f.scale, kBossScale);
    EXPECT_GT(f.scale, 1.1f);
    std::vector<eng::Rect> cards;
    for (const auto& [pos, at] : f.slots) {
        EXPECT_EQ(at.x, kTop.at(pos).x) << pos;
        cards.push_back(cardAt(at, f.scale));
        EXPECT_LE(cards.back().maxY(), kUnderBar.high - kUnderBar.gap + 0.01f) << pos;
        EXPECT_GE(cards.back().minY(), kUnderBar.low + kUnderBar.gap - 0.01f) << pos;
    }
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j) {
            const bool apart = cards[i].maxX() + kUnderBar.gap <= cards[j].minX() + 0.01f ||
                               cards[j].maxX() + kUnderBar.gap <= cards[i].minX() + 0.01f ||
                               cards[i].maxY() + kUnderBar.gap <= cards[j].minY() + 0.01f ||
                               cards[j].maxY() + kUnderBar.gap <= cards[i].minY() + 0.01f;
            EXPECT_TRUE(apart) << "positions " << i + 1 << " and " << j + 1;
        }
    EXPECT_GT(f.slots.at(4).y, f.slots.at(1).y);
}

// One row: its neighbours' spacing sets the size; a row whose slot lies under the lower bound is lifted.
TEST(StageLayout, ARowIsLimitedByItsNeighboursAndLiftedOverTheMiddle) {
    const BossFormation row = fitBossSide({{1, {160, 900}}, {2, {360, 900}}}, kCard, kBossScale, kUnderBar);
    EXPECT_FLOAT_EQ(row.scale, (200 - kUnderBar.gap) / kCard.width);
    EXPECT_EQ(row.slots.at(1).y, 900);

    const BossFormation low = fitBossSide({{2, {360, 600}}}, kCard, kBossScale, kUnderBar);
    EXPECT_FLOAT_EQ(low.slots.at(2).y, kUnderBar.low + kUnderBar.gap + kCard.height * low.scale / 2);
}

}  // namespace
}  // namespace zq
