#pragma once
// sceneMgr: the scene manager. It owns the engine's running scene; every screen is a panel on it, so a
// scene switch is the hard reset of the screen state.
//
// Sections
//   GameScene     the base of the game's scenes: keeps its params, runs its enter and exit steps
//   sceneMgr      the scene table, switch, push and pop, the mask and the tap-outside layer
//
// switch, in order: every running action stopped; every panel closed with release; the back-key stack,
// the tap-outside layer, the three panel stacks and the bar state emptied; the old scene's key listeners,
// schedules and listeners dropped; the new scene made from its table row and handed to the director (its
// onEnter runs when the director puts it in place, at the start of the next step). One frame later the new
// scene, when it is still the one made, gets its three standard nodes and the caller's callback runs.
//
// A name that is not in the table changes nothing. "login", "city" and "empty" are the game's scenes; the
// battle and world rows of the design name scenes nothing switches to, and are left out.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "game/core/GEvent.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/ui/KeyMgr.h"
#include "game/ui/NodeExt.h"
#include "game/ui/PanelStacks.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// GameScene
// ---------------------------------------------------------------------------------------------------------

class GameScene : public eng::Scene {
public:
    explicit GameScene(Value params) : params_(std::move(params)) {}
    const Value& params() const { return params_; }
    // The scene's own exit step, which the restarts also run while the scene is still up; it must cope with
    // running twice.
    virtual void sceneExit() {}

protected:
    virtual void sceneEnter() {}

private:
    void onEnter() final { sceneEnter(); }
    void onExit() final { sceneExit(); }

    Value params_;
};

// "login": the start screen is the login panel (once the login screen is built; until then the desktop
// login runs without a screen).
class LoginScene final : public GameScene {
public:
    LoginScene(Value params, pnlMgr& panels) : GameScene(std::move(params)), panels_(panels) {}

protected:
    void sceneEnter() override {
        if (panels_.factories().find("login")) panels_.open("login");
    }

private:
    pnlMgr& panels_;
};

// "empty": the teardown-and-restart scene; its enter runs every step of the teardown, in order.
class EmptyScene final : public GameScene {
public:
    EmptyScene(Value params, std::vector<std::function<void()>> steps)
        : GameScene(std::move(params)), steps_(std::move(steps)) {}

protected:
    void sceneEnter() override {
        for (const auto& step : steps_)
            if (step) step();
    }

private:
    std::vector<std::function<void()>> steps_;
};

// ---------------------------------------------------------------------------------------------------------
// sceneMgr
// ---------------------------------------------------------------------------------------------------------

class sceneMgr {
public:
    using Make = std::function<std::shared_ptr<GameScene>(const Value& params)>;

    static constexpr std::string_view kKeyBoardNode = "_KeyBoardNode_scene";
    static constexpr std::string_view kMaskNode = "_super_mask_scene";
    static constexpr std::string_view kOutAreaNode = "_OutAreaTouch_scene";

    // All must outlive this object. The table starts empty; the game adds its scenes. `sceneHooks` go to
    // every scene's extension (its enter and exit lines, the frames of its marked images).
    sceneMgr(eng::Director& director, pnlMgr& panels, fullPanelMgr& full, popPanelMgr& pop, allPanelMgr& all,
             keyMgr& keys, GEvent& bus, SceneExtend::Hooks sceneHooks = {}, LogHook log = {});
    ~sceneMgr();
    sceneMgr(const sceneMgr&) = delete;
    sceneMgr& operator=(const sceneMgr&) = delete;

    // A name again replaces its row.
    void addScene(std::string name, Make make);
    bool hasScene(std::string_view name) const;

    // `switch` of the scene manager; false (nothing changed) for a name not in the table.
    bool switchTo(std::string_view name, const Value& params = Value(), std::function<void()> callback = {});
    // Over the running scene; nothing in the game pushes or pops.
    bool push(std::string_view name, const Value& params = Value(), std::function<void()> callback = {});
    void pop();

    eng::Scene* get() const { return scene_.get(); }
    // The running scene's listeners, schedules and clean-up marks; null before the first switch.
    SceneExtend* extension() const { return ext_.get(); }
    const std::string& getName() const { return name_; }
    bool isName(std::string_view name) const { return scene_ && name_ == name; }
    // The running scene's exit step when it is `name` (the restarts leave the city this way).
    void exitIfRunning(std::string_view name);

    // true raises the mask counter by 1, false resets it to 0; the mask shows while the counter is above 0.
    void setMask(bool on);
    // The counter of the running scene's mask; 0 without one.
    int maskCount() const;
    // Forwards to the running scene's tap-outside layer (an empty control: any touch); the registration's
    // index, 0 (nothing) without a layer.
    int addOutListener(eng::WeakNode ctrl, std::function<void()> callBack);
    // Drops every registration and removes the layer; the next switch brings a new one.
    void clearOutListener();

private:
    const Make* find(std::string_view name) const;
    void addStandardNodes(eng::Scene& scene);
    void afterOneFrame(const std::shared_ptr<GameScene>& scene, std::function<void()> callback);

    eng::Director& director_;
    pnlMgr& panels_;
    fullPanelMgr& full_;
    popPanelMgr& pop_;
    allPanelMgr& all_;
    keyMgr& keys_;
    GEvent& bus_;
    SceneExtend::Hooks sceneHooks_;
    LogHook log_;
    std::vector<std::pair<std::string, Make>> rows_;
    std::shared_ptr<GameScene> scene_;
    std::unique_ptr<SceneExtend> ext_;
    // The scene being replaced keeps its extension until it has left the screen (at the next step).
    std::unique_ptr<SceneExtend> leaving_;
    std::string name_;
};

}  // namespace zq
