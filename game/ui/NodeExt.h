#pragma once
// Node extensions: what every panel, scene and plain node of the client stands on, and the keyed reference
// store.
//
// Sections
//   Plain nodes    align, schedule (an action that repeats), performWithDelay, removeSelf
//   ScheduleMap    a widget's or scene's named schedules on the global scheduler
//   SceneExtend    a scene's listeners and schedules, its enter and exit lines, its images cleaned up at exit
//   refMgr         objects kept alive under a text key
//
// A widget's listeners on the event bus are kept by a GEventBinder (game/core/GEvent.h): one per event type,
// a second for the same type replaces the first. A panel empties both its binder and its ScheduleMap each
// time it leaves the screen, before its own exit hook runs (see Panel.h), because global scheduler entries
// and bus listeners run whether or not their owner is on screen.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "game/core/GEvent.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Plain nodes
// ---------------------------------------------------------------------------------------------------------

// The anchor, and the position when both coordinates are given.
eng::Node& align(eng::Node& node, eng::Vec2 anchorPoint, std::optional<float> x = std::nullopt,
                 std::optional<float> y = std::nullopt);
// An action on the node that waits `interval` and calls `callback`, without end; stopping the action (or
// the node leaving the screen with clean-up) stops it.
eng::Action* schedule(eng::Node& node, std::function<void()> callback, float interval);
// An action on the node that calls `callback` once after `delay`.
eng::Action* performWithDelay(eng::Node& node, std::function<void()> callback, float delay);
// Takes the node out of its parent, with clean-up unless `cleanup` is false; nothing when it has none.
void removeSelf(eng::Node& node, bool cleanup = true);
// Stops the actions of the node and of its whole subtree: what a detach with clean-up does to actions,
// for a node that is kept to be attached again (its listeners must stay).
void stopAllActionsInTree(eng::Node& node);

// ---------------------------------------------------------------------------------------------------------
// ScheduleMap
// ---------------------------------------------------------------------------------------------------------

// Named schedules: scheduling a name again replaces its entry (only the new interval and count apply). An
// entry with `times` above 0 runs exactly that many times and is gone before its last run; 0 or below runs
// until unscheduled. The callback gets the time since its previous run. The scheduler must outlive the map.
class ScheduleMap {
public:
    static constexpr float kDefaultInterval = 0.025f;

    explicit ScheduleMap(eng::Scheduler& scheduler) : scheduler_(&scheduler) {}
    ~ScheduleMap() { unscheduleAll(); }
    ScheduleMap(const ScheduleMap&) = delete;
    ScheduleMap& operator=(const ScheduleMap&) = delete;

    void schedule(std::string name, std::function<void(float)> func, float interval = kDefaultInterval,
                  int times = -1);
    void unschedule(std::string_view name);
    void unscheduleAll();
    bool has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int totalTimes = 0;
        int remainTime = 0;
        eng::ScheduleId scheduleId = 0;
    };
    eng::Scheduler* scheduler_;
    std::map<std::string, Entry, std::less<>> entries_;
};

// ---------------------------------------------------------------------------------------------------------
// SceneExtend
// ---------------------------------------------------------------------------------------------------------

// What a scene carries besides its node: one bus listener per event type, named schedules, and the images
// whose sprite frames go when the scene leaves the screen. Attached to its scene it writes the debug lines
// "Scene \"<name>:onEnter()\"" and "...:onExit()" and, at exit, drops the marked images' frames and the
// marks, then runs the scene's own exit hook. Its maps are not emptied at exit: the scene switch does that
// (clear()). Destroying it takes its handler off the scene.
class SceneExtend {
public:
    struct Hooks {
        std::function<void(std::string_view image)> removeImageFrames = {};
        std::function<void()> onEnter = {};
        std::function<void()> onExit = {};
        LogHook log = {};
    };

    SceneExtend(eng::Scene& scene, eng::Scheduler& scheduler, GEvent& bus, Hooks hooks);
    ~SceneExtend();
    SceneExtend(const SceneExtend&) = delete;
    SceneExtend& operator=(const SceneExtend&) = delete;

    GEventBinder& events() { return events_; }
    ScheduleMap& schedules() { return schedules_; }
    SceneExtend& markAutoCleanupImage(std::string imageName);
    const std::vector<std::string>& autoCleanupImages() const { return images_; }
    // unscheduleAll and removeAllEventListener.
    void clear();

private:
    void onEvent(eng::NodeEvent e);

    eng::WeakNode scene_;
    Hooks hooks_;
    GEventBinder events_;
    ScheduleMap schedules_;
    std::vector<std::string> images_;
};

// ---------------------------------------------------------------------------------------------------------
// refMgr
// ---------------------------------------------------------------------------------------------------------

// Keeps one reference on each stored object; the first object stored under a key stays until released.
class refMgr {
public:
    // Keeps `ref` under `key` unless the key holds something; answers whether it was kept.
    template <class T>
    bool retain(std::shared_ptr<T> ref, std::string key) {
        if (!ref || refs_.count(key)) return false;
        refs_.emplace(std::move(key), Ref{std::move(ref), std::type_index(typeid(T))});
        return true;
    }
    // Drops the reference under `key`; nothing when there is none.
    void release(std::string_view key);
    // The object under `key` when it is a T, else null.
    template <class T>
    std::shared_ptr<T> get(std::string_view key) const {
        auto it = refs_.find(key);
        if (it == refs_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.object);
    }
    void clear() { refs_.clear(); }
    size_t size() const { return refs_.size(); }

private:
    struct Ref {
        std::shared_ptr<void> object;
        std::type_index type;
    };
    std::map<std::string, Ref, std::less<>> refs_;
};

}  // namespace zq
