#pragma once
// Scheduler: timed callbacks on the Director's virtual clock.
//
// Contract
// - schedule() returns a handle (never 0) that cancels the entry; cancelling an unknown or finished handle
//   is a no-op. Cancelling inside the entry's own callback stops it after that call.
// - interval 0 fires once every step; delay 0 fires on the next step, never inside the step that created
//   it. A timed entry fires at every due time a step passes: a step of 3 s runs a 1 s entry three times.
// - Within one update(), entries fire in order of due time, ties in registration order; every-frame
//   entries are due at the end of the step. An entry created during the step may fire in the same step
//   when its due time is still inside it.
// - The callback gets the time since its previous call (since scheduling for the first call).
// - Entries may name a target (any stable address, usually a Node): pauseTarget() freezes the remaining
//   time of its entries, resumeTarget() continues them, unscheduleAllForTarget() drops them.
// - On the last call of a counted entry the entry is already gone: isScheduled() is false inside it.

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Guard.h"

namespace eng {

using ScheduleId = uint64_t;
using ScheduleCallback = std::function<void(float dt)>;

struct ScheduleSpec {
    float interval = 0;             // seconds between calls; 0: every step
    float delay = -1;               // seconds before the first call; below 0: the interval
    unsigned times = 0;             // number of calls; 0: until cancelled
    const void* target = nullptr;   // for pausing and bulk cancelling; may be null
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    ScheduleId schedule(ScheduleCallback callback, ScheduleSpec spec);
    ScheduleId scheduleOnce(ScheduleCallback callback, float delay, const void* target = nullptr) {
        return schedule(std::move(callback), {.interval = 0, .delay = delay, .times = 1, .target = target});
    }
    ScheduleId scheduleRepeat(ScheduleCallback callback, float interval, const void* target = nullptr) {
        return schedule(std::move(callback), {.interval = interval, .target = target});
    }

    bool unschedule(ScheduleId id);
    bool isScheduled(ScheduleId id) const { return entries_.count(id) != 0; }
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

    // Advances the virtual time by dt and fires what falls due (see the contract above).
    void update(double dt);

    // Virtual time: during a callback, that entry's due time; otherwise the end of the last step.
    double now() const { return now_; }
    uint64_t stepCount() const { return step_; }
    size_t size() const { return entries_.size(); }

    void setErrorHook(ErrorHook hook) { errorHook_ = std::move(hook); }

private:
    struct Entry {
        std::shared_ptr<ScheduleCallback> callback;
        double interval = 0;
        double due = 0;           // timed entries
        double last = 0;          // time of the previous call (or of scheduling)
        double remaining = 0;     // while paused: due - now at the pause
        uint64_t minStep = 0;     // every-frame entries: first step they may fire in
        uint64_t seq = 0;         // registration order
        uint64_t generation = 0;  // invalidates queued heap items after pause/resume
        unsigned timesLeft = 0;   // 0: unlimited
        const void* target = nullptr;
        bool frameArmed = false;  // the next call waits for a step, not for a time
        bool paused = false;
    };
    struct Due {
        double due;
        uint64_t seq;
        ScheduleId id;
        uint64_t generation;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    void arm(ScheduleId id, Entry& e);

    std::unordered_map<ScheduleId, Entry> entries_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> heap_;
    std::vector<std::pair<ScheduleId, uint64_t>> frameEntries_;  // frame-armed entries and their generation
    std::unordered_set<const void*> pausedTargets_;
    ErrorHook errorHook_;
    double now_ = 0;
    double stepEnd_ = 0;
    double stepDt_ = 0;
    uint64_t step_ = 0;
    uint64_t nextId_ = 1;
    uint64_t nextSeq_ = 1;
    bool inUpdate_ = false;
};

}  // namespace eng
