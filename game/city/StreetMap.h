#pragma once
// The street map's rules, apart from its nodes: the lock line and the scroll limit it sets, the home
// scroll, the sea parallax, the clouds' rows, the car waves, the speech-bubble pacing, the building pick and
// the scene's choice between the opening story and the campaign page.
//
// Map y runs up the street from 0 (the near end) to Long (the far end). The scroll offset is (0, -d), d
// being the map y at the view's bottom edge. The lock line is kept as a non-positive number: the negated
// map y of the lowest street that counts, or 0 for no limit.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/core/Random.h"

namespace zq {

// ---- Lock line --------------------------------------------------------------------------------------------

struct StreetLine {
    int64_t streetId = 0;
    double y = 0;  // map y of the building
    bool unlocked = false;
};

// Always open, yet never moving the line.
bool streetIgnoredByLockLine(int64_t streetId);

// The line after a pass over the buildings in position order, from the line kept so far: 0 when every
// street is open; else the lowest counting open street, capped at -(mapLong - viewH) when it moved.
double cityLockLine(const std::vector<StreetLine>& streets, double lastPos, double mapLong, double viewH);

// The offset y a scroll to offsetY snaps back to, or nullopt when it may stay: past lastPos + 350 (at most
// 0) it snaps to one below that limit.
std::optional<double> cityScrollSnap(double offsetY, double lastPos);

// The map y that the home scroll brings to the screen's centre.
double cityHomeY(double mapLong, double viewH, double lastPos);

// ---- Ambient pieces ---------------------------------------------------------------------------------------

// The margin below the far end of the map (segments summing to S) from which the rows of the clouds and
// the background's pieces are counted: a row Y down sits at map y S - kStreetRowMargin - Y.
inline constexpr double kStreetRowMargin = 375;

struct SeaRows {
    double sea = 0;
    double sea2 = 0;
};
// The two seas' y for a view whose bottom edge is at d; nullopt (they keep their places) at or below
// 1280 + viewH / 2.
std::optional<SeaRows> citySeaParallax(double mapLong, double d, double viewH);

// The clouds' rows over segments summing to S; the bottom cloud starts one row lower than it loops.
double cityTopCloudY(double S);
double cityBottomCloudY(double S, bool firstPass);

// Five different animation numbers from 1 to 12, in drawing order (a repeat is drawn again).
std::vector<int> drawCarWave(Random& random);

// ---- Speech bubbles ---------------------------------------------------------------------------------------

// The pacing of the buildings' speech bubbles, one step a second. Candidates are layout positions; a scan
// asks every building in the view's band for its red dot, then one candidate at a time is shown for five
// showings, in random order, two ticks of pause (msgTime) before the next.
class BubblePacer {
public:
    static constexpr int kShowings = 5;
    struct Current {
        int64_t pos = 0;
        int time = 0;
    };
    struct Buildings {
        std::vector<int64_t> positions;           // in position order
        std::function<bool(int64_t pos)> inBand;  // the building's y lies within d .. d + H
        std::function<bool(int64_t pos)> redDot;  // recomputes its dot and answers it
    };

    void step(const Buildings& buildings, Random& random);
    // A scroll: a new pass starts, a current bubble keeps running.
    void onScroll() {
        msgTime = 2;
        list.reset();
    }
    void reset() {
        list.reset();
        current.reset();
        msgTime = 2;
    }

    int msgTime = 2;                           // + 1 on each visible tick
    std::optional<std::vector<int64_t>> list;  // nothing: a scan is due
    std::optional<Current> current;

private:
    void countShowing(int64_t pos);
};

// ---- Picking and touches ----------------------------------------------------------------------------------

// A building under the touch point: its draw order and its picture's alpha there (nullopt off the picture).
struct BuildingHit {
    int64_t pos = 0;
    int64_t zOrder = 0;
    std::optional<uint8_t> alpha;
};
inline constexpr uint8_t kPickAlpha = 40;
// The frontmost building whose picture is at least kPickAlpha opaque at the point; 0 for none.
int64_t cityPickBuilding(const std::vector<BuildingHit>& hits);
// A touch still taps after moving at most 10 points on each axis.
bool cityTouchStillTaps(double dx, double dy);

// ---- Entry ------------------------------------------------------------------------------------------------

// The opening story for an account less than 10 s old; one without a creation time counts as old.
bool cityEntryShowsStory(double serverTime, int64_t bornTime);

}  // namespace zq
