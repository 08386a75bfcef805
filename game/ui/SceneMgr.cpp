/*
 * Replaces the running scene: the state held for the old one is torn down, the next is built by a
 * maker from the table and handed to the director. The nodes a scene needs for keys, the touch
 * mask and taps outside a control are added by a scheduled callback, which then runs the caller's
 * own. They are looked up by name on the current scene, so the mask counter and the outside
 * listeners live on that scene. Until the nodes exist, calls that need them find nothing and do
 * nothing.
 */
#include "game/ui/SceneMgr.h"

#include <fmt/format.h>

#include "engine/core/EventDispatcher.h"
#include "game/ui/PopInfo.h"

namespace zq {

sceneMgr::sceneMgr(eng::Director& director, pnlMgr& panels, fullPanelMgr& full, popPanelMgr& pop,
                   allPanelMgr& all, keyMgr& keys, GEvent& bus, SceneExtend::Hooks sceneHooks, LogHook log)
    : director_(director),
      panels_(panels),
      full_(full),
      pop_(pop),
      all_(all),
      keys_(keys),
      bus_(bus),
      sceneHooks_(std::move(sceneHooks)),
      log_(std::move(log)) {}

sceneMgr::~sceneMgr() {
    // A pending one-frame callback holds a raw this, so it must be gone before the members are.
    director_.getScheduler().unscheduleAllForTarget(this);
    leaving_.reset();
    ext_.reset();
    // The scene stays on the director until the next switch; nothing of it may reach back into its owner
    // meanwhile.
    if (scene_) {
        scene_->removeAllChildren(true);
        scene_->removeAllEventListeners();
        scene_->unscheduleAll();
        scene_->stopAllActions();
    }
}

// A replaced row keeps its place, so names stay unique and the first match in find is the only
// one.
void sceneMgr::addScene(std::string name, Make make) {
    for (auto& [n, m] : rows_) {
        if (n == name) {
            m = std::move(make);
            return;
        }
    }
    rows_.emplace_back(std::move(name), std::move(make));
}

// The pointer leads into rows_ and may dangle once addScene grows the table, so a maker must not
// add scenes while it runs.
const sceneMgr::Make* sceneMgr::find(std::string_view name) const {
    for (const auto& [n, m] : rows_)
        if (n == name) return &m;
    return nullptr;
}

bool sceneMgr::hasScene(std::string_view name) const {
    return find(name) != nullptr;
}

bool sceneMgr::switchTo(std::string_view name, const Value& params, std::function<void()> callback) {
    const Make* make = find(name);
    // Tested before any teardown, so a failed lookup leaves the screen as it was. An empty Make
    // counts as no scene here, although hasScene answers true for its row.
    if (!make || !*make) {
        log_.debug(fmt::format("sceneMgr: no scene {}", name));
        return false;
    }
    director_.getActionManager().stopAll();
    panels_.closeAll(true);
    keys_.clear();
    // This works on scene_, so it has to run while scene_ is still the old scene.
    clearOutListener();
    full_.clear();
    pop_.clear();
    all_.clear();
    panels_.resetData();
    // Cancels a one-frame callback still pending from an earlier switch: of two switches within
    // one frame, only the second one's callback runs. It must come before afterOneFrame, which
    // schedules under the same target.
    director_.getScheduler().unscheduleAllForTarget(this);
    if (scene_) {
        // The key listener sits on this child, not on the scene, so it is dropped here separately.
        if (eng::Node* keyboard = scene_->getChildByName(kKeyBoardNode)) keyboard->removeAllEventListeners();
        scene_->unscheduleAll();
        scene_->removeAllEventListeners();
    }
    if (ext_) ext_->clear();
    // The extension parked by the previous switch is destroyed by this assignment, and ext_ is
    // null while the maker runs.
    leaving_ = std::move(ext_);

    std::shared_ptr<GameScene> scene = (*make)(params);
    if (!scene) return false;
    scene->setName(std::string(name));
    scene_ = scene;
    ext_ = std::make_unique<SceneExtend>(*scene, director_.getScheduler(), bus_, sceneHooks_);
    name_ = std::string(name);
    if (director_.getRunningScene()) {
        director_.replaceScene(scene);
    } else {
        director_.runWithScene(scene);
    }
    afterOneFrame(scene, std::move(callback));
    return true;
}

// Unlike switchTo, this clears only the tap-outside layer; open panels, the panel stacks and the
// back-key stack stay as they are.
bool sceneMgr::push(std::string_view name, const Value& params, std::function<void()> callback) {
    const Make* make = find(name);
    if (!make || !*make) return false;
    clearOutListener();
    std::shared_ptr<GameScene> scene = (*make)(params);
    if (!scene) return false;
    scene->setName(std::string(name));
    scene_ = scene;
    name_ = std::string(name);
    director_.pushScene(scene);
    afterOneFrame(scene, std::move(callback));
    return true;
}

void sceneMgr::pop() {
    director_.popScene();
}

void sceneMgr::afterOneFrame(const std::shared_ptr<GameScene>& scene, std::function<void()> callback) {
    std::weak_ptr<GameScene> weak = scene;
    director_.getScheduler().scheduleOnce(
        [this, weak, callback = std::move(callback)](float) {
            std::shared_ptr<GameScene> s = weak.lock();
            // The weak pointer keeps the closure from holding the scene alive, and the comparison
            // drops the work for a scene that another has since replaced.
            if (!s || s != scene_) return;
            // The nodes come first, so the callback can already raise the mask or add an outside
            // listener.
            addStandardNodes(*s);
            if (callback) callback();
        },
        0, this);
}

// Each node is added only when its name is not yet on the scene, so running this again adds no
// second copy.
void sceneMgr::addStandardNodes(eng::Scene& scene) {
    if (!scene.getChildByName(kKeyBoardNode)) {
        eng::NodePtr node = eng::Node::create();
        node->setName(std::string(kKeyBoardNode));
        auto keyboard = eng::KeyListener::create();
        keyboard->onKeyReleased = [keys = &keys_](eng::KeyCode key) { keys->onRelease(key); };
        node->addEventListener(keyboard);
        scene.addChild(node);
    }
    if (!scene.getChildByName(kMaskNode)) {
        auto mask = eng::Widget::create();
        mask->setName(std::string(kMaskNode));
        mask->setContentSize(director_.getWinSize());
        mask->setPosition(0, 0);
        mask->setTouchEnabled(true);
        mask->setVisible(false);
        // The tag is the counter that setMask and maskCount work on.
        mask->setTag(0);
        scene.addChild(mask, ORDER::MASK);
    }
    if (!scene.getChildByName(kOutAreaNode)) {
        auto layer = outAreaTouch::create();
        layer->setName(std::string(kOutAreaNode));
        scene.addChild(layer, ORDER::OUT_TOUCH);
    }
}

void sceneMgr::exitIfRunning(std::string_view name) {
    // isName is true only with a scene present, so scene_ needs no test of its own.
    if (isName(name)) scene_->sceneExit();
}

void sceneMgr::setMask(bool on) {
    eng::Node* mask = scene_ ? scene_->getChildByName(kMaskNode) : nullptr;
    if (!mask) return;
    // Raises are counted but one false undoes them all: on, on, off gives 1, 2, 0.
    int count = on ? mask->getTag() + 1 : 0;
    if (count < 0) count = 0;
    mask->setVisible(count > 0);
    mask->setTag(count);
}

int sceneMgr::maskCount() const {
    eng::Node* mask = scene_ ? scene_->getChildByName(kMaskNode) : nullptr;
    return mask ? std::max(mask->getTag(), 0) : 0;
}

int sceneMgr::addOutListener(eng::WeakNode ctrl, std::function<void()> callBack) {
    auto* layer = scene_ ? dynamic_cast<outAreaTouch*>(scene_->getChildByName(kOutAreaNode)) : nullptr;
    if (!layer) return 0;
    outAreaTouch::Callback fn;
    if (callBack) fn = [callBack = std::move(callBack)](eng::Node*, const eng::Touch&) { callBack(); };
    // The locked pointer lives until the end of this statement, so the control cannot go during
    // the call.
    return static_cast<int>(layer->addOutAreaListener(ctrl.lock().get(), std::move(fn)));
}

void sceneMgr::clearOutListener() {
    auto* layer = scene_ ? dynamic_cast<outAreaTouch*>(scene_->getChildByName(kOutAreaNode)) : nullptr;
    if (!layer) return;
    layer->clearAllListener();
    layer->removeFromParent(true);
}

}  // namespace zq
