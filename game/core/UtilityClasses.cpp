/*
 * Runs a long loop in slices and keeps a signed running total. DelayIter is a thin handle over a
 * shared Core: create() runs the first slice at once, and a slice that uses up its time schedules
 * the next, until the steps run out or something stops the loop. ValueSign adds up changes and
 * reports after each one through its callback.
 */
#include "game/core/UtilityClasses.h"

namespace zq {

// The loop's state lives apart from the handle so a pending slice can find out, through a weak pointer,
// that the handle is gone, and so a step that destroys the handle does not pull the state from under the
// slice that is running it.
struct DelayIter::Core : std::enable_shared_from_this<DelayIter::Core> {
    // Scheduler and clock are held by reference and must outlive the loop.
    OnceScheduler& scheduler;
    const eng::Clock& clock;
    int64_t count;
    StepFn fun;
    EndFn endFun;
    double wt;
    double st;
    bool isStop = false;
    int64_t dRIndex = 1;
    // 0 means no slice is waiting; cancelPending and hasPendingSlice both rely on it.
    OnceScheduler::Handle dHander = 0;

    Core(OnceScheduler& s, const eng::Clock& c, int64_t n, StepFn f, EndFn e, double w, double t)
        : scheduler(s), clock(c), count(n), fun(std::move(f)), endFun(std::move(e)), wt(w), st(t) {}

    void cancelPending() {
        if (dHander != 0) {
            scheduler.cancel(dHander);
            dHander = 0;
        }
    }

    void stop() {
        if (!isStop) {
            // Set before the end function runs, so a stop() made from inside it does not run it
            // again.
            isStop = true;
            if (auto end = std::move(endFun)) {
                endFun = nullptr;
                end();
            }
        }
        cancelPending();
    }

    void UpDelay() {
        auto keep = shared_from_this();
        const double start = clock.processorSeconds();
        for (;;) {
            if (isStop) return;
            // With a count of 0 this ends the loop at once, and the end function runs inside
            // create().
            if (dRIndex > count) {
                stop();
                return;
            }
            if (fun(dRIndex)) {
                stop();
                return;
            }
            if (isStop) return;  // the step stopped the loop, or its owner dropped it
            ++dRIndex;
            // dRIndex is already the next step here. With count 3 and no time allowance, step 1
            // ends its slice (2 < 3), but after step 2 the test 3 < 3 fails and step 3 follows
            // directly.
            if (clock.processorSeconds() - start >= wt && dRIndex < count) break;
        }
        std::weak_ptr<Core> weak = keep;
        dHander = scheduler.scheduleOnce(st, [weak] {
            auto core = weak.lock();
            if (!core) return;
            // This slice has fired, so its handle must be forgotten before the steps run;
            // otherwise a stop would cancel a handle already used.
            core->dHander = 0;
            core->UpDelay();
        });
    }
};

std::unique_ptr<DelayIter> DelayIter::create(OnceScheduler& scheduler, const eng::Clock& clock, int64_t count,
                                             StepFn fun, EndFn endFun, double whileTime, double scheduleTime) {
    auto core = std::make_shared<Core>(scheduler, clock, count, std::move(fun), std::move(endFun), whileTime,
                                       scheduleTime);
    std::unique_ptr<DelayIter> iter(new DelayIter(core));
    // Steps, and perhaps the end function, run here before the caller has the returned pointer, so
    // they cannot reach the loop through it yet.
    core->UpDelay();
    return iter;
}

DelayIter::~DelayIter() {
    // If a step is destroying the handle, the slice running it sees this flag once the step
    // returns, and quits.
    core_->isStop = true;
    core_->endFun = nullptr;
    core_->cancelPending();
}

void DelayIter::stop() { core_->stop(); }
bool DelayIter::isStop() const { return core_->isStop; }
int64_t DelayIter::nextIndex() const { return core_->dRIndex; }
bool DelayIter::hasPendingSlice() const { return core_->dHander != 0; }

ValueSign::Percent ValueSign::getPercent(double value) const {
    if (value > 0) return {1, value / max_};
    if (value < 0) return {-1, (max_ + value) / max_};
    return {0, 0};
}

void ValueSign::add(double delta) {
    sign_ += delta;
    if (sign_ >= max_) {
        // Reset before the report, so the callback sees 0 and may add again. Any excess is
        // dropped: with max 4, a total of 3 plus 5 reports (1, 1) and restarts from 0.
        sign_ = 0;
        if (callback_) callback_(1, 1);
    } else if (sign_ <= -max_) {
        sign_ = 0;
        if (callback_) callback_(-1, 0);
    } else if (callback_) {
        const Percent p = getPercent(sign_);
        callback_(p.direction, p.fraction);
    }
}

}  // namespace zq
