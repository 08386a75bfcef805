#include "game/city/StreetMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zq {
namespace {

constexpr double kLong = 3737;
constexpr double kH = 1280;

// Map y of a configured Y, as the building layer places it.
double mapY(double Y) {
    return kLong - 375 - Y;
}

TEST(CityLockLine, OpenStreetsSetTheLineAndTopOnlyIsCapped) {
    const std::vector<StreetLine> allOpen = {
        {14001, mapY(449), true}, {14002, mapY(599), true}, {14009, mapY(1882), true}};
    EXPECT_EQ(cityLockLine(allOpen, 0, kLong, kH), 0);

    // Only the top streets open: the lowest open y (3737 - 375 - 599) is above Long - H, so capped.
    const std::vector<StreetLine> topOnly = {
        {14001, mapY(449), true}, {14002, mapY(599), true}, {14017, mapY(751), false}};
    EXPECT_EQ(cityLockLine(topOnly, 0, kLong, kH), -(kLong - kH));

    // A low open street sets the line at its own y.
    const std::vector<StreetLine> low = {
        {14001, mapY(449), true}, {14010, mapY(2119), true}, {14011, mapY(2208), false}};
    EXPECT_EQ(cityLockLine(low, 0, kLong, kH), -mapY(2119));
}

TEST(CityLockLine, IgnoredStreetsNeverMoveItAndItOnlyMovesNear) {
    // 14009, 14014 and 14016 are open and lower than 14001, yet the line stays at 14001 (capped).
    const std::vector<StreetLine> ignored = {{14001, mapY(449), true},
                                             {14009, mapY(1882), true},
                                             {14016, mapY(2858), true},
                                             {14014, mapY(2988), true},
                                             {14010, mapY(2119), false}};
    EXPECT_EQ(cityLockLine(ignored, 0, kLong, kH), -(kLong - kH));
    // A line already lower than every open street keeps its place.
    EXPECT_EQ(cityLockLine({{14001, mapY(449), true}, {14010, mapY(2119), false}}, -100, kLong, kH), -100);
}

TEST(CityScroll, SnapLimitAndHome) {
    const double capped = -(kLong - kH);
    // The view's bottom edge may rest at Long - H - 350; one point nearer snaps to Long - H - 349.
    EXPECT_FALSE(cityScrollSnap(-(kLong - kH - 350), capped));
    EXPECT_EQ(cityScrollSnap(-(kLong - kH - 351), capped), -(kLong - kH - 349));
    // No limit: anything down to offset 0 stays; the limit never rises above 0.
    EXPECT_FALSE(cityScrollSnap(0, 0));
    EXPECT_EQ(cityScrollSnap(0.5, 0), -1);

    EXPECT_EQ(cityHomeY(kLong, kH, 0), kLong - kH);
    // Few streets open: rests at the lowest place the line allows.
    EXPECT_EQ(cityHomeY(kLong, kH, -3000), 3000 - 350 + kH / 2);
}

TEST(CityAmbient, ParallaxCloudsAndCarWaves) {
    EXPECT_FALSE(citySeaParallax(kLong, 1280 + kH / 2, kH));
    const auto sea = citySeaParallax(kLong, 2000, kH);
    ASSERT_TRUE(sea);
    const double t = kLong - 2000 - kH;
    EXPECT_DOUBLE_EQ(sea->sea, kLong + 300 - 0.2 * t);
    EXPECT_DOUBLE_EQ(sea->sea2, kLong + 300 - 0.26 * t);

    EXPECT_EQ(cityTopCloudY(3740), 3740 - 375 - 140);
    EXPECT_EQ(cityBottomCloudY(3740, true), 3740 - 280);
    EXPECT_EQ(cityBottomCloudY(3740, false), 3740 - 375 - 280);

    Random random(7);
    for (int i = 0; i < 200; ++i) {
        const auto wave = drawCarWave(random);
        ASSERT_EQ(wave.size(), 5u);
        EXPECT_EQ(std::set<int>(wave.begin(), wave.end()).size(), 5u);
        for (int n : wave) EXPECT_TRUE(n >= 1 && n <= 12);
    }
}

struct PacerFixture {
    std::set<int64_t> dots;
    std::set<int64_t> band{1, 2, 3, 4};
    std::vector<int64_t> asked;
    BubblePacer::Buildings buildings() {
        return {.positions = {1, 2, 3, 4, 5},
                .inBand = [this](int64_t p) { return band.count(p) > 0; },
                .redDot =
                    [this](int64_t p) {
                        asked.push_back(p);
                        return dots.count(p) > 0;
                    }};
    }
};

TEST(BubblePacer, EachDotInViewGetsOneBubblePerPassInTurn) {
    PacerFixture f;
    f.dots = {1, 3, 4, 5};  // 5 is outside the band
    BubblePacer pacer;
    Random random(3);
    std::vector<int64_t> shown;
    for (int tick = 0; tick < 40 && shown.size() < 3; ++tick) {
        pacer.step(f.buildings(), random);
        if (pacer.current && pacer.current->time == 0) shown.push_back(pacer.current->pos);
        pacer.msgTime += 1;  // a visible tick
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::set<int64_t>(shown.begin(), shown.end()), (std::set<int64_t>{1, 3, 4}));
}

TEST(BubblePacer, ABubbleEndsOnItsFifthShowingAndPausesTheNext) {
    PacerFixture f;
    f.dots = {2};
    BubblePacer pacer;
    Random random(1);
    pacer.step(f.buildings(), random);  // scan, then picked
    ASSERT_TRUE(pacer.current);
    EXPECT_EQ(pacer.current->pos, 2);
    f.band.clear();  // scrolled out of view: only the current step counts its showings
    for (int i = 0; i < 4; ++i) pacer.step(f.buildings(), random);
    ASSERT_TRUE(pacer.current);
    EXPECT_EQ(pacer.current->time, 4);
    pacer.step(f.buildings(), random);
    EXPECT_FALSE(pacer.current);
    EXPECT_EQ(pacer.msgTime, 0);

    // A scroll drops the list but keeps a current bubble.
    pacer.current = BubblePacer::Current{.pos = 2, .time = 1};
    pacer.list = std::vector<int64_t>{3};
    pacer.onScroll();
    EXPECT_FALSE(pacer.list);
    EXPECT_TRUE(pacer.current);
    EXPECT_EQ(pacer.msgTime, 2);
    // Without its reason the bubble is not counted and keeps its slot.
    f.dots.clear();
    pacer.step(f.buildings(), random);
    EXPECT_EQ(pacer.current->time, 1);
    f.dots = {2};
    pacer.list.reset();
    f.band = {2};
    // The scan refreshes the current building in the band, then the current step counts it again.
    pacer.step(f.buildings(), random);
    EXPECT_EQ(pacer.current->time, 3);
}

TEST(CityPick, AlphaThresholdOverlapAndTapSlop) {
    // Building 3 in front is transparent (39) at the point; building 7 behind it is opaque enough (40).
    EXPECT_EQ(cityPickBuilding({{3, 99000, 39}, {7, 98000, 40}}), 7);
    EXPECT_EQ(cityPickBuilding({{3, 99000, 40}, {7, 98000, 255}}), 3);
    EXPECT_EQ(cityPickBuilding({{3, 99000, std::nullopt}, {7, 98000, 10}}), 0);

    EXPECT_TRUE(cityTouchStillTaps(10, -10));
    EXPECT_FALSE(cityTouchStillTaps(11, 0));
    EXPECT_FALSE(cityTouchStillTaps(0, -11));
}

TEST(CityEntry, StoryOnlyForAnAccountUnderTenSeconds) {
    EXPECT_TRUE(cityEntryShowsStory(1000 + 9.9, 1000));
    EXPECT_FALSE(cityEntryShowsStory(1000 + 10, 1000));
    EXPECT_FALSE(cityEntryShowsStory(5000, 0));
}

}  // namespace
}  // namespace zq
