/*
 * Keeps the table of scene names and carries out the change from one scene to the next. A switch
 * runs in two steps: the old screen is emptied and the new scene handed to the director at once,
 * while the standard nodes and the caller's callback wait for a scheduled call. Code that needs
 * those nodes therefore belongs in the callback, not after switchTo.
 */
#include "game/ui/BootUi.h"

#include "engine/core/EventDispatcher.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

BootScenes::BootScenes(eng::Director& director, pnlMgr& panels, fullPanelMgr& full, popPanelMgr& pop,
                       allPanelMgr& all, keyMgr& keys, GEvent& bus, SceneExtend::Hooks sceneHooks)
    : director_(director),
      panels_(panels),
      full_(full),
      pop_(pop),
      all_(all),
      keys_(keys),
      bus_(bus),
      sceneHooks_(std::move(sceneHooks)) {
    rows_.push_back(SceneRow{.name = "login", .onExit = {}});
    rows_.push_back(SceneRow{.name = "city", .onExit = {}});
}

BootScenes::~BootScenes() {
    // The call scheduled by switchTo captures `this`, so it must not outlive the object.
    director_.getScheduler().unscheduleAllForTarget(this);
    // The extensions were built on their scenes and go before the scene is taken apart below.
    leaving_.reset();
    ext_.reset();
    // The scene stays on the director until the next switch; nothing of it may reach back into its
    // owner meanwhile.
    if (scene_) {
        scene_->removeAllChildren(true);
        scene_->removeAllEventListeners();
        scene_->unscheduleAll();
        scene_->stopAllActions();
    }
}

// A row with a known name replaces the old one, so adding "city" with an onExit fills in the empty
// row made by the constructor.
void BootScenes::addScene(SceneRow row) {
    for (SceneRow& r : rows_) {
        if (r.name == row.name) {
            r = std::move(row);
            return;
        }
    }
    rows_.push_back(std::move(row));
}

const BootScenes::SceneRow* BootScenes::find(std::string_view name) const {
    for (const SceneRow& r : rows_)
        if (r.name == name) return &r;
    return nullptr;
}

bool BootScenes::switchTo(std::string_view name, const Value& params, std::function<void()> callback) {
    // Tested before anything is closed, so an unknown name leaves the present screen as it is.
    if (!find(name)) return false;
    director_.getActionManager().stopAll();
    panels_.closeAll(true);
    keys_.clear();
    full_.clear();
    pop_.clear();
    all_.clear();
    panels_.resetData();
    // Drops the second step of an earlier switch that has not run yet; the callback of that switch
    // is then never called.
    director_.getScheduler().unscheduleAllForTarget(this);
    if (scene_) {
        if (eng::Node* keyboard = scene_->getChildByName(kBackKeyNode)) keyboard->removeAllEventListeners();
        scene_->removeAllEventListeners();
    }
    // Cleared now but destroyed later: the move into leaving_ frees only the extension kept from
    // the switch before.
    if (ext_) ext_->clear();
    leaving_ = std::move(ext_);

    eng::ScenePtr scene = eng::Scene::create();
    scene->setName(std::string(name));
    scene_ = scene;
    ext_ = std::make_unique<SceneExtend>(*scene, director_.getScheduler(), bus_, sceneHooks_);
    name_ = std::string(name);
    params_ = params;
    if (director_.getRunningScene()) {
        director_.replaceScene(scene);
    } else {
        director_.runWithScene(scene);
    }
    // The scene is in place on the next frame: then its fixed layers go on and the caller continues.
    std::weak_ptr<eng::Scene> weak = scene;
    // Passing `this` as the target is what lets the next switch and the destructor cancel the
    // call.
    director_.getScheduler().scheduleOnce(
        [this, weak, callback = std::move(callback)](float) {
            eng::ScenePtr s = weak.lock();
            if (!s) return;
            for (std::string_view child : {kBackKeyNode, kMaskLayer}) {
                eng::NodePtr node = eng::Node::create();
                node->setName(std::string(child));
                s->addChild(node);
            }
            s->addChild(outAreaTouch::create(), ORDER::OUT_TOUCH, std::string(kTouchOutsideLayer));
            auto keyboard = eng::KeyListener::create();
            // The listener captures the key manager's address and not `this`, so it does not
            // depend on this object.
            keyboard->onKeyReleased = [keys = &keys_](eng::KeyCode key) { keys->onRelease(key); };
            s->getChildByName(kBackKeyNode)->addEventListener(keyboard);
            if (callback) callback();
        },
        0, this);
    return true;
}

void BootScenes::exitIfRunning(std::string_view name) {
    if (!isName(name)) return;
    if (const SceneRow* row = find(name); row && row->onExit) row->onExit();
}

}  // namespace zq
