#pragma once
// One-shot callbacks some seconds ahead: the narrow slice of the engine scheduler that the delayed loop
// and the named timers need. The game plugs in the engine's scheduler; tests step a ManualOnceScheduler.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "engine/core/Scheduler.h"

namespace zq {

class OnceScheduler {
public:
    using Handle = uint64_t;  // 0 is never handed out
    virtual ~OnceScheduler() = default;
    // Runs `fn` once, `delaySeconds` ahead; 0 means the next frame, never inside this call.
    virtual Handle scheduleOnce(double delaySeconds, std::function<void()> fn) = 0;
    // Forgets a callback that has not run; an unknown or spent handle is ignored.
    virtual void cancel(Handle handle) = 0;
};

// The engine's scheduler: callbacks run between frames on the director's virtual clock.
class EngineOnceScheduler final : public OnceScheduler {
public:
    explicit EngineOnceScheduler(eng::Scheduler& scheduler) : scheduler_(scheduler) {}
    Handle scheduleOnce(double delaySeconds, std::function<void()> fn) override {
        return scheduler_.scheduleOnce([fn = std::move(fn)](float) { fn(); },
                                       static_cast<float>(delaySeconds > 0 ? delaySeconds : 0));
    }
    void cancel(Handle handle) override { scheduler_.unschedule(handle); }

private:
    eng::Scheduler& scheduler_;
};

// Moves only by advance(); each advance is one frame, so a 0-second callback runs on the next one.
class ManualOnceScheduler final : public OnceScheduler {
public:
    Handle scheduleOnce(double delaySeconds, std::function<void()> fn) override {
        const Handle h = ++lastHandle_;
        pending_.emplace(h, Entry{now_ + (delaySeconds > 0 ? delaySeconds : 0), std::move(fn)});
        return h;
    }
    void cancel(Handle handle) override { pending_.erase(handle); }

    // Runs, in the order they were scheduled, the callbacks due by the new time that existed before this
    // frame began; callbacks scheduled while it runs wait for a later frame.
    void advance(double seconds) {
        now_ += seconds;
        const Handle frameEnd = lastHandle_;
        for (auto it = pending_.begin(); it != pending_.end() && it->first <= frameEnd;) {
            if (it->second.due > now_ + 1e-9) {
                ++it;
                continue;
            }
            auto fn = std::move(it->second.fn);
            const Handle next = it->first;
            pending_.erase(it);
            fn();
            it = pending_.upper_bound(next);
        }
    }
    double now() const { return now_; }
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Entry {
        double due;
        std::function<void()> fn;
    };
    std::map<Handle, Entry> pending_;
    Handle lastHandle_ = 0;
    double now_ = 0;
};

}  // namespace zq
