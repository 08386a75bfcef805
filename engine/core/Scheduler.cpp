/*
 * Runs callbacks on a clock that only update moves forward. The entries map owns the schedules,
 * while the heap of timed entries and the frame list hold just ids with a generation. Unscheduling
 * or pausing therefore leaves stale records behind, which update drops when the id is gone or the
 * generation differs.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

ScheduleId Scheduler::schedule(ScheduleCallback callback, ScheduleSpec spec) {
    if (!callback) return 0;
    ScheduleId id = nextId_++;
    Entry e;
    e.callback = std::make_shared<ScheduleCallback>(std::move(callback));
    e.interval = std::max(0.0f, spec.interval);
    e.timesLeft = spec.times;
    e.target = spec.target;
    e.seq = nextSeq_++;
    e.last = now_;
    // A negative delay means one full interval; a zero delay waits for the next update, even when
    // scheduled from inside a callback.
    double delay = spec.delay < 0 ? e.interval : spec.delay;
    if (delay <= 0) {
        e.frameArmed = true;
        e.minStep = step_ + 1;
    } else {
        e.due = now_ + delay;
    }
    if (spec.target && pausedTargets_.count(spec.target)) {
        e.paused = true;
        e.remaining = delay;
    }
    Entry& stored = entries_.emplace(id, std::move(e)).first->second;
    arm(id, stored);
    return id;
}

void Scheduler::arm(ScheduleId id, Entry& e) {
    if (e.paused) return;
    if (e.frameArmed)
        frameEntries_.emplace_back(id, e.generation);
    else
        heap_.push({e.due, e.seq, id, e.generation});
}

bool Scheduler::unschedule(ScheduleId id) { return entries_.erase(id) != 0; }

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (!target) return;
    std::erase_if(entries_, [target](const auto& kv) { return kv.second.target == target; });
}

void Scheduler::unscheduleAll() {
    entries_.clear();
    frameEntries_.clear();
    heap_ = {};
}

void Scheduler::pauseTarget(const void* target) {
    if (!target || !pausedTargets_.insert(target).second) return;
    for (auto& [id, e] : entries_) {
        if (e.target != target || e.paused) continue;
        e.paused = true;
        // Invalidates the record already queued, so that resuming cannot leave two live ones. An
        // entry due at 3 and paused at 1 keeps 2 remaining; resumed at 5, it is due at 7.
        ++e.generation;
        if (!e.frameArmed) e.remaining = std::max(0.0, e.due - now_);
    }
}

void Scheduler::resumeTarget(const void* target) {
    if (!target || pausedTargets_.erase(target) == 0) return;
    for (auto& [id, e] : entries_) {
        if (e.target != target || !e.paused) continue;
        e.paused = false;
        ++e.generation;
        if (e.frameArmed)
            e.minStep = std::max(e.minStep, step_ + 1);
        else
            e.due = now_ + e.remaining;
        arm(id, e);
    }
}

void Scheduler::update(double dt) {
    if (dt < 0) dt = 0;
    ++step_;
    stepDt_ = dt;
    stepEnd_ = now_ + dt;
    inUpdate_ = true;

    // Frame-armed entries whose step has come are due at the end of this step, in registration order
    // among the timed entries due then.
    if (!frameEntries_.empty()) {
        std::vector<std::pair<ScheduleId, uint64_t>> waiting;
        for (auto [id, generation] : frameEntries_) {
            auto it = entries_.find(id);
            if (it == entries_.end() || it->second.generation != generation || !it->second.frameArmed) continue;
            if (it->second.minStep > step_) {
                waiting.emplace_back(id, generation);
                continue;
            }
            heap_.push({stepEnd_, it->second.seq, id, generation});
        }
        frameEntries_ = std::move(waiting);
    }

    while (!heap_.empty() && heap_.top().due <= stepEnd_ + kTimeEpsilon) {
        Due item = heap_.top();
        heap_.pop();
        auto it = entries_.find(item.id);
        if (it == entries_.end() || it->second.generation != item.generation || it->second.paused) continue;
        Entry& e = it->second;
        // The clock stops at each due time inside the step, so callbacks that schedule or pause
        // measure from that moment.
        now_ = std::max(now_, item.due);
        float callDt = static_cast<float>(e.frameArmed && e.interval == 0 ? stepDt_ : now_ - e.last);
        e.last = now_;
        // The callback may unschedule its own entry, so this copy keeps the function alive and the
        // entry is not touched after the call.
        std::shared_ptr<ScheduleCallback> callback = e.callback;
        // One means the last call; zero or a negative count is never decremented and repeats until
        // unscheduled.
        if (e.timesLeft == 1) {
            entries_.erase(it);
        } else {
            if (e.timesLeft > 1) --e.timesLeft;
            if (e.interval == 0) {
                e.frameArmed = true;
                e.minStep = step_ + 1;
            } else {
                // From the due time, not from now, so a long step does not make the entry drift.
                e.due = (e.frameArmed ? now_ : item.due) + e.interval;
                e.frameArmed = false;
            }
            // Rearmed before the call, so a callback that unschedules itself also voids its next
            // turn.
            arm(item.id, e);
        }
        guardedCall(errorHook_, "scheduler", [&] { (*callback)(callDt); });
    }

    // Also takes back any overshoot from an entry admitted within the epsilon.
    now_ = stepEnd_;
    inUpdate_ = false;
}

}  // namespace eng
