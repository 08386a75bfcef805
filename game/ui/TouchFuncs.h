#pragma once
// Touch functions: how the widgets of a screen turn the engine's four touch events into the game's
// interaction rules. Each installs the widget's one touch callback, replacing whatever any of them
// installed before.
//
// Sections
//   Kinds and context   TouchKind (the engine's four and the game's long-press and drag codes), TouchEnv
//   Buttons             touch: a click with its sound, a press growth, tolerance for a tap that slid off
//   List cells          cellTouch: a tap that still lets the list scroll; cellTouchAndMove: a row that
//                       slides open on a sideways swipe
//   Long presses        touch2 (ticks while held still), touch4 (ticks once the finger moved), touch3
//                       (drags)
//   Tips while pressed  cellCommonInfoTipsTouch, commonTipsInfo2Touch
//
// Distances are compared per axis between the press point and the current or end point, in world
// coordinates as the widget reports them. The long-press and drag timers are the widget's own timers:
// they stop when the widget leaves the screen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/ui/Widget.h"
#include "game/core/Define.h"
#include "game/core/GSound.h"
#include "game/core/OtherHandler.h"
#include "game/core/Value.h"

namespace zq {

class pnlMgr;

// ---------------------------------------------------------------------------------------------------------
// Kinds and context
// ---------------------------------------------------------------------------------------------------------

// The engine's four touch events and the game's codes: Long 10 (a long-press tick), LongEnd 11 (the end of
// a touch that had ticks), Drag 20 (a move of a dragging touch), DragEnd 21 (the end of a dragged touch).
enum class TouchKind : int {
    Began = 0,
    Moved = 1,
    Ended = 2,
    Canceled = 3,
    Long = 10,
    LongEnd = 11,
    Drag = 20,
    DragEnd = 21
};
TouchKind touchKindOf(eng::TouchEventType type);

// The last press a button accepted, one for the whole game: a press within `time` of it gets no feedback.
struct PressInterval {
    std::optional<double> lastAccepted;  // seconds of monotonic time; none before the first press
};

// What the touch functions read of their game. A missing member skips what needs it: no sound, no press
// interval (every press is accepted), the default margins of 30, no tip panels.
struct TouchEnv {
    GSound* sound = nullptr;
    // The press interval is measured on its monotonic time: processor time barely moves while the game
    // idles, so a second tap a while later could still count as too soon.
    const eng::Clock* clock = nullptr;
    std::shared_ptr<PressInterval> press = nullptr;
    const Define* define = nullptr;  // offsetX and offsetY, the move margins of list cells
    pnlMgr* panels = nullptr;        // the tip panels "commonInfoTips" and "commonInfoTips2"
    const OtherHandler* otherHandler = nullptr;

    double marginX() const { return define ? define->offsetX : 30; }
    double marginY() const { return define ? define->offsetY : 30; }
};

// ---------------------------------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------------------------------

inline constexpr float kTouchCancelTolerance = 15;  // a distance of exactly 15 still clicks
inline constexpr std::string_view kClickEffect = "32003";

struct TouchParams {
    double time = 0.05;  // the press interval
    float scale = 0;     // added to the widget's X and Y scale while pressed (image buttons: 0.1)
    std::string effect = std::string(kClickEffect);  // "0" or empty plays nothing
    bool all = false;                                // every event reaches the callback, not only clicks
};

// doaction: the event counts as a click.
using TouchFun = std::function<void(eng::Widget& sender, eng::TouchEventType type, bool doaction)>;

// A click comes on a release over the widget, and on a release that slid off it but ended within 15 of the
// press point on both axes; the sound plays before the callback. A press within `time` of the last
// accepted one gets no growth and is not passed on even with `all`, but its release still clicks. Makes
// `ui` touch-enabled; without `fun` it keeps whatever callback it had. Nothing for a null widget.
void touch(eng::Widget* ui, TouchFun fun, TouchParams params, const TouchEnv& env);

// ---------------------------------------------------------------------------------------------------------
// List cells
// ---------------------------------------------------------------------------------------------------------

struct CellTouchParams {
    float originalScale = 1;                                // the cell's rest scale, applied at once
    float clickScale = static_cast<float>(Define::Button);  // its factor while pressed
};
using CellCallback = std::function<void(eng::Widget& sender)>;

// A click on a release without a move beyond the margins (offsetX, offsetY) from the press point, even if
// the finger came back; the callback runs, then the click sound. The cell shows originalScale x clickScale
// while pressed, except a button, which keeps its own pressed look. The cell does not swallow, so the list
// beneath still scrolls.
void cellTouch(eng::Widget* item, CellCallback callback, CellTouchParams params, const TouchEnv& env);

// The open state of a sliding row: unset (no swipe is recognised), false closed, true slid open. The row's
// filler sets it to false (and puts the row back where it rests closed) whenever it fills the row.
struct RowSlide {
    std::optional<bool> show;
};
inline constexpr float kSwipeDistance = 50;  // exceeded strictly
inline constexpr float kSlideSeconds = 0.5f;

// A swipe left beyond 50 opens a closed row (it slides left by moveDis), a swipe right beyond 50 closes an
// open one; a tap on an open row closes it and clicks, a tap on a closed one clicks. No sound, no scale.
std::shared_ptr<RowSlide> cellTouchAndMove(eng::Widget* item, float moveDis, CellCallback callBack,
                                           const TouchEnv& env);

// ---------------------------------------------------------------------------------------------------------
// Long presses
// ---------------------------------------------------------------------------------------------------------

struct LongTouchParams {
    float longTime = 0.4f;   // before the ticks start
    float spaceTime = 0.2f;  // between ticks
};
inline constexpr float kLongMoveLimit = 10;  // exceeded strictly, either axis

// Gets every event; for a Long tick, true goes on ticking and anything else stops the ticks.
using LongTouchFun = std::function<bool(eng::Widget& sender, TouchKind kind)>;

// Began, every Moved, Long ticks while held still (first longTime + spaceTime after the press, then every
// spaceTime), and at the end LongEnd when there were ticks, else the engine's Ended or Canceled. A move
// beyond 10 stops the ticks for good. The widget's touch-enabled state is not changed.
void touch2(eng::Widget* ui, LongTouchFun fun, LongTouchParams params = {});
// As touch2, but the ticks start only once the finger moved beyond 10 and go on while it moves; with the
// defaults 0 and 0 a tick comes on about every frame from the frame after that move.
void touch4(eng::Widget* ui, LongTouchFun fun, LongTouchParams params = {.longTime = 0, .spaceTime = 0});
// Began; moves held back until the finger passed 10, then each one as Drag (true marks the touch dragged);
// the end as DragEnd when dragged, else the engine's.
void touch3(eng::Widget* ui, LongTouchFun fun);

// ---------------------------------------------------------------------------------------------------------
// Tips while pressed
// ---------------------------------------------------------------------------------------------------------

// What the tip panel shows: a title and a text ("commonInfoTips"), or a title and rows of two texts
// ("commonInfoTips2"); `pos` places it.
struct InfoTipsParams {
    std::string strTsTitle = {};
    std::string strTsContent = {};
    Value tabTsContent = {};  // a list of {left, right} rows
    eng::Vec2 pos = {};
};

// cellTouch without the button exception and the sound, that opens "commonInfoTips" while pressed.
void cellCommonInfoTipsTouch(eng::Widget* item, CellCallback callback, CellTouchParams params,
                             InfoTipsParams tips, const TouchEnv& env);
// touch that opens "commonInfoTips2" on a press the interval rule accepts and closes it at the end.
void commonTipsInfo2Touch(eng::Widget* ui, TouchFun fun, TouchParams params, InfoTipsParams tips,
                          const TouchEnv& env);

}  // namespace zq
