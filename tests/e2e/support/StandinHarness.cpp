#include "tests/e2e/support/StandinHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace e2e {
namespace fs = std::filesystem;

namespace {

// Slashes in parameterized test names would nest folders, so "Suite/Case.Works/0" becomes
// "Suite_Case.Works_0"; outside a running test the name is "standin".
std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "standin";
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace

StandinHarness::StandinHarness(std::string name) {
    if (name.empty()) name = currentTestName();
    const char* tmp = std::getenv("ZQ_TEST_TMP");
    fs::path dir = fs::path(tmp && *tmp ? tmp : "/tmp/zq-test-tmp") / "standin-e2e" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    dataDir_ = dir.string();
}

StandinHarness::~StandinHarness() {
    stop();
}

standin::Status StandinHarness::start(const std::function<void(standin::Options&)>& tweak) {
    // The old server must stop first: the new one is built before the assignment below destroys
    // it.
    stop();
    standin::Options options;
    options.dataDir = dataDir_;
    options.logSink = [this](standin::LogLevel, std::string_view line) {
        std::lock_guard lock(logMutex_);
        log_.emplace_back(line);
    };
    if (tweak) tweak(options);
    server_ = std::make_unique<standin::Server>(std::move(options));
    auto status = server_->start();
    // A failed start leaves no server, so port() gives 0 and server() throws, while the log stays
    // for logTail().
    if (!status) server_.reset();
    return status;
}

// A field the server wrote that its message does not have never reaches the client: every test that runs
// the server fails on one.
void StandinHarness::stop() {
    if (!server_) return;
    server_->stop();
    // stop() runs again from start() and the destructor; the set keeps a field from being reported
    // twice.
    for (const std::string& field : server_->unknownFields())
        if (reportedUnknown_.insert(field).second)
            ADD_FAILURE() << "the stand-in wrote " << field << ", which the schema does not have";
}

std::uint16_t StandinHarness::port() const {
    return server_ ? server_->port() : 0;
}

std::string StandinHarness::address() const {
    return host() + ":" + std::to_string(port());
}

standin::Server& StandinHarness::server() {
    if (!server_) throw std::logic_error("the stand-in server was not started");
    return *server_;
}

std::vector<std::string> StandinHarness::log() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

std::string StandinHarness::logTail(std::size_t lines) const {
    std::lock_guard lock(logMutex_);
    std::string out;
    for (std::size_t i = log_.size() > lines ? log_.size() - lines : 0; i < log_.size(); ++i)
        out += log_[i] + "\n";
    return out;
}

bool StandinHarness::pumpUntil(const std::function<bool()>& done, const std::function<void()>& step,
                               std::chrono::milliseconds timeout, int maxSteps) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int i = 0; i < maxSteps && !done(); ++i) {
        if (std::chrono::steady_clock::now() >= deadline) break;
        step();
    }
    // Asked once more, so a condition met by the last allowed step counts; done() must bear
    // another call after it has held.
    return done();
}

bool StandinHarness::pumpFrames(const std::function<bool()>& done, const std::function<void(double)>& frame,
                                const std::function<bool()>& awaiting, double step) {
    auto last = std::chrono::steady_clock::now();
    return pumpUntil(done, [&] {
        const auto now = std::chrono::steady_clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // With a step of 0.05, an awaited frame after 0.002 real seconds advances 0.002, and one
        // after 0.3 advances 0.05.
        frame(awaiting() ? std::min(step, real) : step);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

}  // namespace e2e
