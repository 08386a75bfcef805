// The harness itself: a server on an ephemeral loopback port, reachable, restartable, gone when stopped,
// and a pump loop that stops by itself.

#include "tests/e2e/support/StandinHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

namespace e2e {
namespace {

// Probes with a real TCP connection, closed at once, so the answer does not rest on what the
// harness says of itself.
bool accepts(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

TEST(StandinHarness, StartsOnAnEphemeralPortAndStops) {
    StandinHarness harness;
    ASSERT_TRUE(harness.start()) << harness.logTail();
    const std::uint16_t port = harness.port();
    EXPECT_NE(port, 0);
    EXPECT_EQ(harness.address(), "127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(accepts(port));
    // The server drops the closed probe in its own time, so this polls every 5 ms instead of
    // checking once.
    EXPECT_TRUE(StandinHarness::pumpUntil([&] { return harness.server().connections().empty(); },
                                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }))
        << "the probe connection is released";
    harness.stop();
    EXPECT_FALSE(accepts(port)) << "nothing listens once stopped";
}

TEST(StandinHarness, ASecondStartKeepsTheSavedWorld) {
    StandinHarness harness;
    ASSERT_TRUE(harness.start([](standin::Options& o) { o.keepAliveSeconds = 31; }));
    ASSERT_TRUE(harness.server().editWorld([](nlohmann::json& w) { w["marker"] = "kept"; }));
    // No tweak is passed here, so the 31-second keep-alive is not carried over; the marker has to
    // come back through the data folder.
    ASSERT_TRUE(harness.start());
    EXPECT_EQ(harness.server().world()["marker"], "kept");
}

TEST(StandinHarness, PumpUntilStopsAtItsBounds) {
    int steps = 0;
    // Fifty trivial steps finish far inside five seconds, so the step bound is what ends this
    // pump.
    EXPECT_FALSE(
        StandinHarness::pumpUntil([] { return false; }, [&] { ++steps; }, std::chrono::seconds(5), 50));
    EXPECT_EQ(steps, 50);
    steps = 0;
    auto start = std::chrono::steady_clock::now();
    // Here time is the bound: 10 ms steps use up 100 ms after about ten, far from the default
    // 100000 steps.
    EXPECT_FALSE(StandinHarness::pumpUntil(
        [] { return false; }, [&] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); },
        std::chrono::milliseconds(100)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The condition turns true on its fourth call and is called a fifth time for the result, where
    // it still holds.
    EXPECT_TRUE(StandinHarness::pumpUntil([&] { return ++steps > 3; }, [] {}));
}

}  // namespace
}  // namespace e2e
