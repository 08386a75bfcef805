#pragma once
// Small widget utilities the screens use while they build or tear down: a per-second countdown on a label
// and a bar, a width limit for labels, a container freed over several frames, a plain node turned into a
// widget, a sprite that always builds, a progress timer, and a percent mapping for bars whose picture does
// not fill from edge to edge.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/OnceScheduler.h"

namespace zq {

struct CountDownParams {
    eng::Text* lab = nullptr;
    eng::Node* per = nullptr;  // a loading bar (percent) or any progress target (percentage)
    double total = 0;          // the seconds that make 100 percent
    std::function<void()> onEnd = {};
    std::function<void(double left)> onTimer = {};
    std::string leftParam = ":";   // the separator of getLeftTime
    bool reverse = false;          // the elapsed share on the bar instead of the remaining one
    std::string extShowStr = {};   // prefix of the label
    std::string extShowStr1 = {};  // suffix of the label
};

// Counts `time` seconds down on `item`'s actions, one tick per second of engine time: the label shows
// prefix + getLeftTime + suffix, the bar ceil(time x 100 / total) percent (100 minus that with reverse),
// clamped to 0..100; a total of 0 or less shows a full bar (an empty one with reverse). Every action of
// `item` is stopped first, so a new countdown replaces an earlier one. Started at 0 or less: the bar at
// 100, no callback, nothing ticks. At 0 the actions stop and onEnd runs.
void startCountDown(eng::Node& item, double time, const CountDownParams& params = {});

// Scales a label wider than maxWidth down to it (both axes); a narrower one keeps its scale.
void limitTextWidth(eng::Node& lab, float maxWidth);

// Takes `ctrl` out of its parent at once and removes its children one per step over the following frames
// (the first at once); the control is let go after its last child.
void delayRemove(const eng::NodePtr& ctrl, OnceScheduler& scheduler, const eng::Clock& clock);

// A widget in the node's place: its anchor, name, position, size, scales and X rotation, and every child
// in order with its z-order and name; in the node's parent at the node's z-order when it has one.
std::shared_ptr<eng::Widget> replaceNodeWithWidget(eng::Node& node);

// The bar percent that shows `per` percent on a bar whose empty and full points lie at startPer and endPer;
// a full point at or below the empty one wraps past 100.
double getPercentValue(double per, double startPer = 10, double endPer = 90);

// The sprite of an image file (loadType 0) or sprite frame (1); an empty sprite when it does not exist or the
// type is neither.
eng::SpritePtr createSprite(std::string_view filename, int loadType, const eng::UiContextPtr& ui);

struct ProgressParams {
    eng::ProgressTimerType type = eng::ProgressTimerType::Radial;
    bool counterClockwise = false;  // radial
    eng::Vec2 midpoint = {0, 0};    // bar
    eng::Vec2 changeRate = {0, 1};  // bar: grows upward from the bottom edge
};
std::shared_ptr<eng::ProgressTimer> getProgress(eng::SpritePtr spr, const ProgressParams& params = {});

}  // namespace zq
