/*
 * Shares out job indices between the caller and worker threads through one atomic counter. run()
 * publishes the job under the mutex, wakes the workers and takes indices itself; loop() joins a
 * run it hasn't seen and signs off through busy_. Runs must not overlap, since the shared fields
 * describe one at a time.
 */
#include "engine/render/BandWorkers.h"

namespace eng {

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void BandWorkers::take(const std::function<void(int)>& job, int count) {
    for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count;) {
        try {
            job(i);
        } catch (...) {
            std::lock_guard lock(m_);
            // The first exception is kept and later ones are dropped; the remaining indices still
            // run.
            if (!failure_) failure_ = std::current_exception();
        }
    }
}

void BandWorkers::run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    const bool shared = threads_ > 1 && count > 1;
    if (shared && workers_.empty())
        for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { loop(); });
    {
        std::lock_guard lock(m_);
        job_ = shared ? &job : nullptr;
        count_ = count;
        next_.store(0, std::memory_order_relaxed);
        ++generation_;
    }
    if (shared) wake_.notify_all();
    take(job, count);
    std::exception_ptr failed;
    {
        std::unique_lock lock(m_);
        // Closed to workers not yet woken: they find no job and sleep on.
        job_ = nullptr;
        // Workers hold a reference to the caller's job, so run() can't return before they have
        // left it.
        idle_.wait(lock, [&] { return busy_ == 0; });
        failed = std::exchange(failure_, nullptr);
    }
    if (failed) std::rethrow_exception(failed);
}

void BandWorkers::loop() {
    uint64_t seen = 0;
    std::unique_lock lock(m_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || (job_ && generation_ != seen); });
        if (stop_) return;
        // Remembered so that a worker that finishes early doesn't join the same run twice.
        seen = generation_;
        const std::function<void(int)>& job = *job_;
        const int count = count_;
        ++busy_;
        lock.unlock();
        take(job, count);
        lock.lock();
        if (--busy_ == 0) idle_.notify_all();
    }
}

}  // namespace eng
