// menuLayer2: the labyrinth run, tower and dispatch tiles; "arenaMain_refresh" redraws them.

#include "game/city/MenuLayerBase.h"
#include "game/core/keys/CityKeys.h"
#include "game/tutorial/GuideLines.h"

namespace zq {

namespace {

class menuLayer2 final : public MenuLayerBase {
public:
    // Everything particular to this layer is data for the base: node names paired with a FuncType,
    // guide triggers each with a number, and the refresh key. The tower entry alone passes a third
    // field, false; the other two leave it out.
    menuLayer2(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks)
        : MenuLayerBase(ctx, std::move(hooks),
                        {{"imgContent1", FuncType::FuncType_Maze},
                         {"imgContent2", FuncType::FuncType_Tower, false},
                         {"imgContent3", FuncType::FuncType_TaskDispatch}},
                        {{GUIDE_LINE_TRIGGER_PILLAGE, 4},
                         {GUIDE_LINE_TRIGGER_TOWER, 4},
                         {GUIDE_LINE_TRIGGER_DISPATCH, 4},
                         {GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 5}},
                        keys::arenaMain_refresh) {}
};

}  // namespace

void registerMenuLayer2(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks) {
    // The lambda keeps its own shared_ptr copy, so the hooks outlive this call and each menuLayer2
    // made here shares them.
    panels.add("menuLayer2", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<menuLayer2>(ctx, hooks);
    });
}

}  // namespace zq
