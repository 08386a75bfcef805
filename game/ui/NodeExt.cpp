/*
 * Wraps engine actions, scheduler entries and node events so that delayed or repeated work can be
 * stopped by node, by name or all together. ScheduleMap ties a name to a scheduler id, and the
 * wrapper it hands to the scheduler looks the entry up again on every run before it calls out.
 * SceneExtend turns its scene's enter and exit events into hook calls, while its schedules stay
 * until clear() or destruction.
 */
#include "game/ui/NodeExt.h"

#include <algorithm>

#include "engine/core/Actions.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Plain nodes
// ---------------------------------------------------------------------------------------------------------

eng::Node& align(eng::Node& node, eng::Vec2 anchorPoint, std::optional<float> x, std::optional<float> y) {
    node.setAnchorPoint(anchorPoint);
    if (x && y) node.setPosition(*x, *y);
    return node;
}

eng::Action* schedule(eng::Node& node, std::function<void()> callback, float interval) {
    return node.runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::Delay::create(interval), eng::CallFunc::create(std::move(callback)))));
}

eng::Action* performWithDelay(eng::Node& node, std::function<void()> callback, float delay) {
    return node.runAction(
        eng::Sequence::create(eng::Delay::create(delay), eng::CallFunc::create(std::move(callback))));
}

void removeSelf(eng::Node& node, bool cleanup) {
    node.removeFromParent(cleanup);
}

void stopAllActionsInTree(eng::Node& node) {
    node.stopAllActions();
    for (const eng::NodePtr& child : node.getChildren()) stopAllActionsInTree(*child);
}

// ---------------------------------------------------------------------------------------------------------
// ScheduleMap
// ---------------------------------------------------------------------------------------------------------

void ScheduleMap::schedule(std::string name, std::function<void(float)> func, float interval, int times) {
    // Cancels the old run in the scheduler first; overwriting the map entry alone would lose the
    // id needed to cancel it.
    unschedule(name);
    Entry& entry = entries_[name];
    entry.totalTimes = times;
    entry.remainTime = times;
    // The wrapper finds its entry by name; the id check keeps an entry that replaced it meanwhile.
    auto id = std::make_shared<eng::ScheduleId>(0);
    *id = scheduler_->scheduleRepeat(
        [this, name, func = std::move(func), id](float dt) {
            auto it = entries_.find(name);
            if (it == entries_.end() || it->second.scheduleId != *id) return;
            // With times = 2 the first run takes remainTime to 1 and the second to 0. The entry is
            // erased before func is called, so has(name) is already false in the last run and func
            // may schedule the same name anew. A total of 0 or below skips the countdown.
            if (it->second.totalTimes > 0 && --it->second.remainTime <= 0) unschedule(name);
            func(dt);
        },
        interval);
    entry.scheduleId = *id;
}

void ScheduleMap::unschedule(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    scheduler_->unschedule(it->second.scheduleId);
    entries_.erase(it);
}

void ScheduleMap::unscheduleAll() {
    // The scheduler's callbacks hold a bare pointer to this map, so each must be cancelled there;
    // clearing the entries alone would leave them running.
    for (auto& [name, entry] : entries_) scheduler_->unschedule(entry.scheduleId);
    entries_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// SceneExtend
// ---------------------------------------------------------------------------------------------------------

SceneExtend::SceneExtend(eng::Scene& scene, eng::Scheduler& scheduler, GEvent& bus, Hooks hooks)
    : scene_(scene.weak_from_this()), hooks_(std::move(hooks)), events_(bus), schedules_(scheduler) {
    // The handler captures this, which is why the destructor has to take it off a scene that lives
    // longer.
    scene.setNodeEventHandler([this](eng::Node&, eng::NodeEvent e) { onEvent(e); });
}

SceneExtend::~SceneExtend() {
    if (eng::NodePtr scene = scene_.lock()) scene->setNodeEventHandler({});
}

SceneExtend& SceneExtend::markAutoCleanupImage(std::string imageName) {
    // An image marked twice is stored once, so the exit calls removeImageFrames once for it.
    if (std::find(images_.begin(), images_.end(), imageName) == images_.end())
        images_.push_back(std::move(imageName));
    return *this;
}

void SceneExtend::clear() {
    schedules_.unscheduleAll();
    events_.removeAll();
}

void SceneExtend::onEvent(eng::NodeEvent e) {
    eng::NodePtr scene = scene_.lock();
    const std::string name = scene && !scene->getName().empty() ? scene->getName() : "unknown";
    if (e == eng::NodeEvent::Enter) {
        hooks_.log.debug("Scene \"" + name + ":onEnter()\"");
        if (hooks_.onEnter) hooks_.onEnter();
    } else if (e == eng::NodeEvent::Exit) {
        hooks_.log.debug("Scene \"" + name + ":onExit()\"");
        // Frames go before the scene's own exit hook. The marks are cleared even when no removal
        // hook is set, so an image has to be marked again for the next showing.
        for (const std::string& image : images_)
            if (hooks_.removeImageFrames) hooks_.removeImageFrames(image);
        images_.clear();
        if (hooks_.onExit) hooks_.onExit();
    }
}

// ---------------------------------------------------------------------------------------------------------
// refMgr
// ---------------------------------------------------------------------------------------------------------

void refMgr::release(std::string_view key) {
    auto it = refs_.find(key);
    // Gives up this store's share only; the object lives on while someone else holds it.
    if (it != refs_.end()) refs_.erase(it);
}

}  // namespace zq
