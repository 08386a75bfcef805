#pragma once
// The least of the scene manager, the panel manager, the three panel stacks and the bar state that the
// boot and the two restarts need, until the panel-manager subsystem replaces them.
//
// Sections
//   PanelStack     fullPanelMgr / popPanelMgr / allPanelMgr: an ordered list of panel names; clear()
//   BootPanels     pnlMgr: shown panels, get, closeAll(forceRelease, ignoreList), resetData and the bars
//   BootScenes     sceneMgr: the scene table, switch, get, isName, the city scene's exit handling
//
// Panels are not built here: whoever shows one registers it with its node and release rule.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/Value.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// PanelStack
// ---------------------------------------------------------------------------------------------------------

class PanelStack {
public:
    void push(std::string name) { names_.push_back(std::move(name)); }
    void clear() { names_.clear(); }
    size_t size() const { return names_.size(); }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

// ---------------------------------------------------------------------------------------------------------
// BootPanels
// ---------------------------------------------------------------------------------------------------------

// The bottom bar and the two corner menus; state 1 is the first.
struct BarState {
    int bottomSelected = 1;
    std::vector<std::string> bottomButtons;
    int leftCornerState = 1;
    int rightCornerState = 1;
    std::vector<std::string> rightCornerList;
};

class BootPanels {
public:
    struct Shown {
        std::string name;
        eng::NodePtr node;                // removed from its parent when the panel closes; may be null
        bool releaseOnClose = false;      // the registry row's release rule
        std::function<void()> onRelease;  // run before closing, for the campaign page
    };

    void show(Shown panel) { shown_.push_back(std::move(panel)); }
    // The shown panel of that name, else nullptr.
    const Shown* get(std::string_view name) const;
    // Closes every shown panel not in ignoreList; a panel is released when its row says so or
    // forceRelease is true. Answers the names of the released panels.
    std::vector<std::string> closeAll(bool forceRelease, std::span<const std::string> ignoreList = {});
    // The bottom bar back to its first page with no buttons, both corner menus to their first state and
    // the right corner list emptied.
    void resetData() { bars = BarState{}; }
    size_t shownCount() const { return shown_.size(); }

    BarState bars;

private:
    std::vector<Shown> shown_;
};

// ---------------------------------------------------------------------------------------------------------
// BootScenes
// ---------------------------------------------------------------------------------------------------------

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
    BootScenes(eng::Director& director, BootPanels& panels, PanelStack& full, PanelStack& pop,
               PanelStack& all);
    ~BootScenes();
    BootScenes(const BootScenes&) = delete;
    BootScenes& operator=(const BootScenes&) = delete;

    void addScene(SceneRow row);
    // `switch` of the scene manager. A name not in the table does nothing and answers false.
    bool switchTo(std::string_view name, const Value& params = Value(), std::function<void()> callback = {});
    eng::Scene* get() const { return scene_.get(); }
    bool isName(std::string_view name) const { return scene_ && name_ == name; }
    const std::string& name() const { return name_; }
    const Value& params() const { return params_; }
    // The running scene's exit handling, when it is `name`.
    void exitIfRunning(std::string_view name);
    std::vector<std::string>& backKeys() { return backKeys_; }

private:
    const SceneRow* find(std::string_view name) const;

    eng::Director& director_;
    BootPanels& panels_;
    PanelStack& full_;
    PanelStack& pop_;
    PanelStack& all_;
    std::vector<SceneRow> rows_;
    std::vector<std::string> backKeys_;
    eng::ScenePtr scene_;
    std::string name_;
    Value params_;
};

}  // namespace zq
