// Runs the stand-in game server inside an end-to-end test: on an ephemeral loopback port, with its own
// fresh data folder, its log kept for the failure message, and stopped when the harness goes. The client
// under test runs on the test's thread; pumpUntil steps it there with bounds on both time and steps.
#pragma once

#include "tools/standin/Server.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace e2e {

class StandinHarness {
public:
    // name picks the data folder (<ZQ_TEST_TMP>/standin-e2e/<name>, emptied first); "" = the running
    // test's name.
    explicit StandinHarness(std::string name = {});
    ~StandinHarness();
    StandinHarness(const StandinHarness&) = delete;
    StandinHarness& operator=(const StandinHarness&) = delete;

    // Starts the server on the default world and the build's schema; tweak adjusts the options first (a
    // fixture world, a short keep-alive, a control port). A second start stops the first server and
    // starts a new one on the same data folder, as a process restart would.
    standin::Status start(const std::function<void(standin::Options&)>& tweak = {});
    void stop();

    std::uint16_t port() const;
    std::string host() const { return "127.0.0.1"; }
    std::string address() const;  // "127.0.0.1:<port>", as the client's --server takes it
    const std::string& dataDir() const { return dataDir_; }
    // The running server, for scripting it (pushes, results, clock, request log). Valid after start.
    standin::Server& server();

    std::vector<std::string> log() const;
    // The last lines of the log, for a failure message.
    std::string logTail(std::size_t lines = 40) const;

    // Calls step until done() holds, at most maxSteps times and for at most timeout; gives done().
    static bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10),
                          int maxSteps = 100000);
    // Frames of `step` seconds until done() holds, as pumpUntil. Frames cost no real time but the server's
    // answers do: while awaiting() holds, a frame's step is the real time since the last one (at most
    // `step`), so the client's waiting limits (the network tips' prompt) count the server's time and a
    // slow server (a sanitizer build, a busy machine) is not taken for a lost one.
    static bool pumpFrames(const std::function<bool()>& done, const std::function<void(double)>& frame,
                           const std::function<bool()>& awaiting, double step);

private:
    std::string dataDir_;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::set<std::string> reportedUnknown_;
    std::unique_ptr<standin::Server> server_;  // last, so it goes first while its log sink is still valid
};

}  // namespace e2e
