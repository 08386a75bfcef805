#pragma once
// BandWorkers: a few threads that share out the horizontal bands of a canvas being drawn. The caller draws
// bands too, taking them from the same counter as the workers, so a frame never waits on a worker the
// system has not scheduled yet (a loaded machine): at worst the caller draws every band itself, a little
// slower than one thread drawing the canvas whole.
//
// Internal to the renderer (SceneRenderer.cpp and its tests).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

class BandWorkers {
public:
    // `threads` draw in all, the caller among them; the workers start with the first run.
    explicit BandWorkers(int threads) : threads_(threads < 1 ? 1 : threads) {}
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return threads_; }
    // Runs job(i) once for every i in [0, count) over the threads and returns when all have run. What a
    // job throws is thrown here once every job has ended.
    void run(int count, const std::function<void(int)>& job);

private:
    void loop();
    void take(const std::function<void(int)>& job, int count);

    const int threads_;
    std::vector<std::thread> workers_;
    std::mutex m_;
    std::condition_variable wake_, idle_;
    const std::function<void(int)>* job_ = nullptr;  // null between runs
    int count_ = 0;
    uint64_t generation_ = 0;
    int busy_ = 0;  // workers inside the current run
    bool stop_ = false;
    std::atomic<int> next_{0};
    std::exception_ptr failure_;
};

}  // namespace eng
