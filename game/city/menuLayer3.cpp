// menuLayer3: the normal and the advanced lucky wheel tiles; "menuLayer3_refresh" redraws them.

#include "game/city/MenuLayerBase.h"
#include "game/core/keys/CityKeys.h"
#include "game/tutorial/GuideLines.h"

namespace zq {

namespace {

class menuLayer3 final : public MenuLayerBase {
public:
    // Here each of the two tiles has one guide trigger, and neither passes the optional third
    // field. The hooks pointer is moved into the base, so the parameter must not be read
    // afterwards.
    menuLayer3(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks)
        : MenuLayerBase(ctx, std::move(hooks),
                        {{"imgContent1", FuncType::FuncType_Turntable1},
                         {"imgContent2", FuncType::FuncType_Turntable2}},
                        {{GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL, 4}, {GUIDE_LINE_TRIGGER_TURNTABLE_HARD, 4}},
                        keys::menuLayer3_refresh) {}
};

}  // namespace

void registerMenuLayer3(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks) {
    // Captured by value because the lambda runs later, when the parameter of this function is
    // gone.
    panels.add("menuLayer3", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<menuLayer3>(ctx, hooks);
    });
}

}  // namespace zq
