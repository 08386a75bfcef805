#pragma once
// touch: the one way a button reacts to the player. A click comes on a release over the widget, and on a
// release that slid off it but ended within 15 of the press point on both axes; the click sound plays
// before the callback. Setting a widget up again replaces its earlier callback.
//
// What is here is the button's core; the toolkit adds the press-interval rule (no press feedback within
// 0.05 s of the last accepted press), and the list-cell and long-press variants, beside it.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "game/core/GSound.h"

namespace zq {

struct TouchParams {
    float scale = 0;               // added to the widget's X and Y scale while pressed (image buttons: 0.1)
    std::string effect = "32003";  // the click sound; "0" or empty plays nothing
    bool all = false;              // every event reaches the callback, not only clicks
};

// doaction: the event counts as a click.
using TouchFun = std::function<void(eng::Widget& sender, eng::TouchEventType type, bool doaction)>;

inline constexpr float kTouchCancelTolerance = 15;

// Makes `ui` touch-enabled; without `fun` it keeps whatever callback it had. Nothing for a null widget.
void touch(eng::Widget* ui, TouchFun fun, TouchParams params = {}, GSound* sound = nullptr);

}  // namespace zq
