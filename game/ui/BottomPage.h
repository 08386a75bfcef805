#pragma once
// BottomPage: what the five city pages share as panels. A page closes itself when the bottom bar leaves it
// (btnEvent_bottomClose), and the back key does nothing on it: the player leaves a page through the bar.

#include "game/ui/Panel.h"

namespace zq {

class BottomPage : public Panel {
public:
    using Panel::Panel;
    void btnEvent_bottomClose() override { close(); }
    void onReturn() override {}
};

}  // namespace zq
