// The client program: reads the command line, then runs the game loop.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "game/core/CommandLine.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    zq::CommandLineResult parsed = zq::parseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "client: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const zq::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(zq::commandLineUsage("client").c_str(), stdout);
        return 0;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    constexpr auto kFrame = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; !gStop && (!options.frames || frame < *options.frames); ++frame) {
        if (!options.fast) {
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}
