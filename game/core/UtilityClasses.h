#pragma once
// Three small helpers every screen layer reaches for.
//
// Sections
//   DelayIter   a long loop spread over frames, sliced by processor time
//   Queue       a double-ended queue
//   ValueSign   a signed accumulator reporting direction and fraction against a bound

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Clock.h"
#include "game/core/OnceScheduler.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// DelayIter
// ---------------------------------------------------------------------------------------------------------

// Runs fun(1..count): the first slice inside create(), later slices from the scheduler `scheduleTime`
// seconds apart. A slice keeps calling steps until `whileTime` seconds of processor time are used, but the
// last two steps always share a slice. fun returning true ends the loop early; endFun runs once whenever the
// loop ends through its steps or stop(). Destroying the DelayIter (its owner went away) stops it quietly:
// the pending slice is cancelled and endFun does not run, since it would touch what is being destroyed.
class DelayIter {
public:
    using StepFn = std::function<bool(int64_t index)>;
    using EndFn = std::function<void()>;

    static std::unique_ptr<DelayIter> create(OnceScheduler& scheduler, const eng::Clock& clock, int64_t count,
                                             StepFn fun, EndFn endFun = {}, double whileTime = 0,
                                             double scheduleTime = 0);
    ~DelayIter();
    DelayIter(const DelayIter&) = delete;
    DelayIter& operator=(const DelayIter&) = delete;

    // Ends the loop; a second call does nothing.
    void stop();
    bool isStop() const;
    int64_t nextIndex() const;  // the index the next step will get
    bool hasPendingSlice() const;

private:
    struct Core;
    explicit DelayIter(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<Core> core_;
};

// ---------------------------------------------------------------------------------------------------------
// Queue
// ---------------------------------------------------------------------------------------------------------

template <class T>
class Queue {
public:
    void pushFront(T x) { items_.push_front(std::move(x)); }
    void pushBack(T x) { items_.push_back(std::move(x)); }
    // The element at that end, or nullptr when empty.
    const T* getFront() const { return items_.empty() ? nullptr : &items_.front(); }
    const T* getBack() const { return items_.empty() ? nullptr : &items_.back(); }
    T* getFront() { return items_.empty() ? nullptr : &items_.front(); }
    T* getBack() { return items_.empty() ? nullptr : &items_.back(); }
    // Removing from an empty queue does nothing.
    void popFront() {
        if (!items_.empty()) items_.pop_front();
    }
    void popBack() {
        if (!items_.empty()) items_.pop_back();
    }
    void clear() { items_.clear(); }
    bool isEmpty() const { return items_.empty(); }
    int64_t getSize() const { return static_cast<int64_t>(items_.size()); }

private:
    std::deque<T> items_;
};

// ---------------------------------------------------------------------------------------------------------
// ValueSign
// ---------------------------------------------------------------------------------------------------------

// Accumulates towards +max or -max; reaching either bound reports it and starts again from 0. A negative
// value reports the fraction left above the lower bound: with max 4, -1 reports (-1, 0.75).
class ValueSign {
public:
    using Callback = std::function<void(int direction, double fraction)>;
    struct Percent {
        int direction;
        double fraction;
        bool operator==(const Percent&) const = default;
    };

    ValueSign(double max, Callback callback) : max_(max), callback_(std::move(callback)) {}

    void setZero() { sign_ = 0; }
    void setMax() { sign_ = max_; }
    double getSign() const { return sign_; }
    Percent getPercent(double value) const;
    void add(double delta);

private:
    double sign_ = 0;
    double max_;
    Callback callback_;
};

}  // namespace zq
