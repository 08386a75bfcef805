#pragma once
// The client program's command line: what a desktop run can choose before the game starts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

enum class DisplayMode { Auto, Headless, Window };

struct LaunchOptions {
    DisplayMode display = DisplayMode::Auto;
    std::optional<int> frames;  // run this many frames of 1/60 s, then exit
    bool fast = false;          // step frames without waiting for real time
    bool software = false;      // the window draws with the CPU raster even where SDL accelerates
    std::string screenshot;     // PNG of the last frame
    std::string serverHost;     // game server to dial; empty: none
    int serverPort = 0;
    std::optional<int64_t> account;  // what the desktop account login answers with
    std::string loginKey;
    std::string resourceHost;  // the root of the announcement, server list and hot-update files; empty: none
    std::string caFile;        // certificates trusted for it; empty: the system's
    bool allowPlainHttp = false;  // the resource host may be plain http (on purpose: a test host)
    std::string resDir;        // resources; empty: the built-in default
    std::string writableDir;   // empty: under the user's data directory
    std::optional<int> logLevel;    // one of the log module's levels
    std::vector<std::string> open;  // panels to open, "NAME" or "NAME:{json}", once the game is ready
    std::string script;             // a screen script (JSON steps) to play once the game is ready
    std::string scriptUntil;        // the script's mark where it ends, passed (for a screenshot there)
    bool fixtures = false;          // register the screen tests' fixture panels
    // Play random steps from this seed once the game is ready (game/app/Monkey.h).
    std::optional<uint64_t> monkey;
    bool listPanels = false;  // print the registered panel names, one a line, and exit
    bool help = false;
};

struct CommandLineResult {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

CommandLineResult parseCommandLine(const std::vector<std::string_view>& args);

// The --help text.
std::string commandLineUsage(std::string_view program);

// Headless unless a window was asked for, or chosen by default where a display is present.
bool isHeadless(const LaunchOptions& options);

// The writable folder the options name, or the default one under the user's data directory.
std::string writableDirectory(const LaunchOptions& options);

}  // namespace zq
