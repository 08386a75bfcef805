#pragma once
// WidgetEnv: what the list widgets reach of their game: the layout reader (the scroll bar's layout), the
// log, the click sound (tab groups) and the director (the engine scheduler and the processor clock of the
// time-sliced builds and of the carousels' release speed) and the scene's input mask (the map view's
// animated moves). A screen hands over its own: WidgetEnv::of(ctx()).

#include <functional>

#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "game/core/GSound.h"
#include "game/core/LogHook.h"
#include "game/ui/PanelContext.h"

namespace zq {

struct WidgetEnv {
    const eng::LayoutReader* layouts = nullptr;
    LogHook log = {};
    GSound* sound = nullptr;
    eng::Director* director = nullptr;
    std::function<void(bool on)> setMask = {};

    static WidgetEnv of(const PanelContext& ctx) {
        return WidgetEnv{.layouts = &ctx.layouts,
                         .log = ctx.log,
                         .sound = ctx.sound,
                         .director = &ctx.director,
                         .setMask = ctx.hooks.setMask};
    }
};

}  // namespace zq
