/*
 * Holds the arithmetic of the street map apart from its nodes: how far it scrolls, where the sea
 * and clouds lie, which cars run, which building a touch picks and which bubble shows. The lock
 * line comes first, because cityScrollSnap and cityHomeY take its result as lastPos. Apart from
 * BubblePacer, which carries its list, current bubble and msgTime from step to step, the functions
 * keep no state.
 */
#include "game/city/StreetMap.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

constexpr double kLockMargin = 350;
constexpr double kSeaFrom = 1280;
constexpr double kSeaTop = 300;
constexpr int kCarCount = 5;
constexpr int kCarAnimations = 12;
constexpr double kTapSlop = 10;
constexpr double kNewAccountSeconds = 10;

}  // namespace

bool streetIgnoredByLockLine(int64_t streetId) {
    return streetId == 14009 || streetId == 14014 || streetId == 14016;
}

// Finds the unlocked street with the smallest y and returns that y negated; 0 means no line. From
// lastPos -900 a street at y 700 moves the line to -700. A locked street clears allOpen even if
// its id is one the line ignores, and an empty list counts as all open.
double cityLockLine(const std::vector<StreetLine>& streets, double lastPos, double mapLong, double viewH) {
    bool allOpen = true;
    bool changed = false;
    for (const StreetLine& s : streets) {
        if (!s.unlocked) {
            allOpen = false;
            continue;
        }
        if (streetIgnoredByLockLine(s.streetId)) continue;
        if (lastPos == 0 || s.y < -lastPos) {
            lastPos = -s.y;
            changed = true;
        }
    }
    if (allOpen) return 0;
    // The line is held within the scroll range: with mapLong 3000 and viewH 1000 a new line of
    // -2400 becomes -2000. An unchanged lastPos is returned as it came.
    const double cap = -(mapLong - viewH);
    if (changed && lastPos != 0 && lastPos < cap) lastPos = cap;
    return lastPos;
}

std::optional<double> cityScrollSnap(double offsetY, double lastPos) {
    const double limit = std::min(lastPos + kLockMargin, 0.0);
    // The snap lands one unit inside the limit, so its result passes this test. With lastPos -700
    // the limit is -350, and an offset of -300 goes to -351.
    if (offsetY > limit) return limit - 1;
    return std::nullopt;
}

double cityHomeY(double mapLong, double viewH, double lastPos) {
    double top = mapLong - viewH;
    const double bottom = -(lastPos + kLockMargin);
    // With mapLong 3000, viewH 1000 and lastPos -2000, top is 2000 and bottom 1650, so the result
    // is raised to 2150.
    if (top < bottom + viewH / 2) top = bottom + viewH / 2;
    return top;
}

std::optional<SeaRows> citySeaParallax(double mapLong, double d, double viewH) {
    if (!(d > kSeaFrom + viewH / 2)) return std::nullopt;
    // With mapLong 5000, viewH 1000 and d 2000, t is 2000, which puts sea at 4900 and sea2 at
    // 4780.
    const double t = mapLong - d - viewH;
    return SeaRows{.sea = mapLong + kSeaTop - 0.2 * t, .sea2 = mapLong + kSeaTop - 0.26 * t};
}

double cityTopCloudY(double S) {
    return S - kStreetRowMargin - 140;
}

double cityBottomCloudY(double S, bool firstPass) {
    return firstPass ? S - 280 : S - kStreetRowMargin - 280;
}

std::vector<int> drawCarWave(Random& random) {
    std::vector<int> wave;
    // Repeated numbers are drawn again. The loop ends only because kCarCount does not exceed
    // kCarAnimations.
    while (static_cast<int>(wave.size()) < kCarCount) {
        const int n = static_cast<int>(random.range(1, kCarAnimations));
        if (std::find(wave.begin(), wave.end(), n) == wave.end()) wave.push_back(n);
    }
    return wave;
}

void BubblePacer::countShowing(int64_t pos) {
    if (current && current->pos == pos) {
        current->time += 1;
        if (current->time >= kShowings) {
            current.reset();
            // Zeroing msgTime makes a pause before the next bubble, since step starts none below
            // 2.
            msgTime = 0;
        }
    }
}

void BubblePacer::step(const Buildings& buildings, Random& random) {
    auto redDot = [&](int64_t pos) {
        const bool dot = buildings.redDot && buildings.redDot(pos);
        // A bubble whose building has lost its reason is not counted: it keeps its slot until a full pass.
        if (dot) countShowing(pos);
        return dot;
    };
    if (!list && msgTime >= 2) {
        list.emplace();
        for (int64_t pos : buildings.positions) {
            if (!buildings.inBand || !buildings.inBand(pos)) continue;
            if (redDot(pos)) list->push_back(pos);
        }
    }
    if (current) redDot(current->pos);
    // msgTime is tested again because the counting above may just have ended a bubble and zeroed
    // it.
    if (list && !list->empty() && msgTime >= 2 && !current) {
        const auto at = random.range(0, static_cast<int64_t>(list->size()) - 1);
        current = Current{.pos = (*list)[static_cast<size_t>(at)], .time = 0};
        // The chosen entry leaves the list, so the others get their turn before a new pass refills
        // it.
        list->erase(list->begin() + at);
    } else if (list && list->empty()) {
        list.reset();
    }
}

int64_t cityPickBuilding(const std::vector<BuildingHit>& hits) {
    const BuildingHit* best = nullptr;
    for (const BuildingHit& h : hits) {
        if (!h.alpha || *h.alpha < kPickAlpha) continue;
        // On equal zOrder the earlier hit stays; with no hit opaque enough the answer is 0.
        if (!best || h.zOrder > best->zOrder) best = &h;
    }
    return best ? best->pos : 0;
}

bool cityTouchStillTaps(double dx, double dy) {
    // Each axis is tested on its own: a move of (10, 10) still taps, (11, 0) does not.
    return std::abs(dx) <= kTapSlop && std::abs(dy) <= kTapSlop;
}

bool cityEntryShowsStory(double serverTime, int64_t bornTime) {
    if (bornTime <= 0) return false;
    // An account born at 1000 sees the story at 1009.5 but not at 1010.
    return serverTime - static_cast<double>(bornTime) < kNewAccountSeconds;
}

}  // namespace zq
