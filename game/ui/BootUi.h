#pragma once
// The least of the scene manager that the boot and the two restarts need, until the scenes subsystem
// replaces it: the scene table, switch, get, isName and the city scene's exit handling.
//
// A switch is the hard reset of the screen: every panel closed with release, the back-key stack, the three
// panel stacks and the bar state emptied, then a fresh scene; one frame later the scene gets its standard
// nodes (the keyboard node that hands key releases to keyMgr, the mask and the tap-outside layer).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/GEvent.h"
#include "game/core/Value.h"
#include "game/ui/KeyMgr.h"
#include "game/ui/NodeExt.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PnlMgr.h"

namespace zq {

class BootScenes {
public:
    struct SceneRow {
        std::string name;
        std::function<void()> onExit;  // the scene's exit handling, run by the restarts
    };
    // The children the scene gets on the frame after a switch.
    static constexpr std::string_view kBackKeyNode = "backKeyNode";
    static constexpr std::string_view kMaskLayer = "maskLayer";
    static constexpr std::string_view kTouchOutsideLayer = "touchOutsideLayer";

    // All must outlive this object. The table starts with "login" and "city".
    // `sceneHooks` go to every scene's extension (its enter and exit lines, the frames of its marked images).
    BootScenes(eng::Director& director, pnlMgr& panels, fullPanelMgr& full, popPanelMgr& pop,
               allPanelMgr& all, keyMgr& keys, GEvent& bus, SceneExtend::Hooks sceneHooks = {});
    ~BootScenes();
    BootScenes(const BootScenes&) = delete;
    BootScenes& operator=(const BootScenes&) = delete;

    void addScene(SceneRow row);
    // `switch` of the scene manager. A name not in the table does nothing and answers false.
    bool switchTo(std::string_view name, const Value& params = Value(), std::function<void()> callback = {});
    eng::Scene* get() const { return scene_.get(); }
    // The running scene's listeners, schedules and clean-up marks; null before the first switch.
    SceneExtend* extension() const { return ext_.get(); }
    bool isName(std::string_view name) const { return scene_ && name_ == name; }
    const std::string& name() const { return name_; }
    const Value& params() const { return params_; }
    // The running scene's exit handling, when it is `name`.
    void exitIfRunning(std::string_view name);

private:
    const SceneRow* find(std::string_view name) const;

    eng::Director& director_;
    pnlMgr& panels_;
    fullPanelMgr& full_;
    popPanelMgr& pop_;
    allPanelMgr& all_;
    keyMgr& keys_;
    GEvent& bus_;
    SceneExtend::Hooks sceneHooks_;
    std::vector<SceneRow> rows_;
    eng::ScenePtr scene_;
    std::unique_ptr<SceneExtend> ext_;
    // The scene being replaced keeps its extension until it has left the screen (at the next step).
    std::unique_ptr<SceneExtend> leaving_;
    std::string name_;
    Value params_;
};

}  // namespace zq
