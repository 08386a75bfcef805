#pragma once
// A finger held down on a running scene that drags back and forth over a list, one 60 Hz frame at a time:
// each frame it moves `step` points, turning back at the ends of the content's `range`, then the director
// steps. The benchmarks of scrolling lists share it so their frames cost the same kind of work.

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"

namespace bench {

struct DraggingFinger {
    eng::Vec2 at;
    float step = 13;
    float range = 0;
    float travelled = 0;
    float direction = 1;

    // Puts the finger down and moves it past the move threshold, so later moves scroll.
    void press(eng::Director& director) {
        director.getEventDispatcher().injectTouchBegan(0, at);
        at.y += 10;
        director.getEventDispatcher().injectTouchMoved(0, at);
    }
    void release(eng::Director& director) { director.getEventDispatcher().injectTouchEnded(0, at); }

    void frame(eng::Director& director, eng::ManualClock& clock) {
        if (travelled + step > range) direction = -1;
        if (travelled - step < 0) direction = 1;
        travelled += direction * step;
        at.y += direction * step;
        director.getEventDispatcher().injectTouchMoved(0, at);
        clock.advance(1.0 / 60);
        director.step(1.0 / 60);
    }
};

}  // namespace bench
