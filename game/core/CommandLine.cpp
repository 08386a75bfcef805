/*
 * Turns the words of a desktop launch into a filled set of options, and settles two defaults that
 * depend on the environment: window or headless, and where writable files go. Parsing is one pass
 * over the words that stops at the first bad one and reports it as text; rules that involve two
 * options wait until the pass is over, so options may come in either order. Texts are copied into
 * the result, which therefore outlives the argument views. The two environment lookups work on the
 * finished options and read the variables anew at each call.
 */
#include "game/core/CommandLine.h"

#include <fmt/format.h>
#include <charconv>
#include <cstdlib>

namespace zq {
namespace {

// Succeeds only if the whole text is one number that fits T. "12x" stops early and fails the end
// check; an empty text, a leading space or "+", or a value too large for T fails too.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Log levels by name or by the log module's numbers.
std::optional<int> parseLogLevel(std::string_view text) {
    struct Named {
        std::string_view name;
        int level;
    };
    // The names skip some numbers: 15 has none, yet the numeric fallback below accepts "15", while
    // "17" gives nothing.
    static constexpr Named kLevels[] = {{"all", 0},   {"trace", 9}, {"debug", 10}, {"notice", 11},
                                        {"info", 12}, {"warn", 13}, {"error", 14}, {"fatal", 16}};
    for (const auto& named : kLevels)
        if (named.name == text) return named.level;
    int level = 0;
    if (parseNumber(text, level) && level >= 0 && level <= 16) return level;
    return std::nullopt;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string_view>& args) {
    CommandLineResult result;
    LaunchOptions& o = result.options;
    // Returns a copy of the result with the message set, so the caller can write "return
    // fail(...)". Options read before the failure stay filled in; callers have to look at ok()
    // first.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Takes the next word and moves the loop's own index past it, so the value is not read
        // again as an option. The word is taken whatever it looks like, even with leading dashes;
        // nothing comes back when the option is the last word.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Only sets a flag. The loop goes on, so a mistake later in the line still ends in an
            // error.
            o.help = true;
        } else if (arg == "--headless") {
            o.display = DisplayMode::Headless;
        } else if (arg == "--window") {
            o.display = DisplayMode::Window;
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--software") {
            o.software = true;
        } else if (arg == "--frames") {
            auto v = value();
            int frames = 0;
            if (!v || !parseNumber(*v, frames) || frames < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            // Zero is a valid count and differs from leaving the option out, which keeps the
            // optional empty.
            o.frames = frames;
        } else if (arg == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return fail("--screenshot needs a file name");
            o.screenshot = *v;
        } else if (arg == "--server") {
            auto v = value();
            // Splitting at the last colon lets the host contain colons: "[::1]:7000" gives the
            // host "[::1]" and the port 7000.
            size_t colon = v ? v->rfind(':') : std::string_view::npos;
            int port = 0;
            // The order matters: the missing value and missing colon are ruled out before substr
            // uses them. A colon at position 0 would mean an empty host.
            if (!v || colon == std::string_view::npos || colon == 0 ||
                !parseNumber(v->substr(colon + 1), port) || port <= 0 || port > 65535)
                return fail("--server needs HOST:PORT with a port from 1 to 65535");
            std::string_view host = v->substr(0, colon);
            // Drops the brackets around an IPv6 literal, so "[::1]" is stored as "::1".
            if (host.size() > 2 && host.front() == '[' && host.back() == ']')
                host = host.substr(1, host.size() - 2);
            o.serverHost = host;
            o.serverPort = port;
        } else if (arg == "--account") {
            auto v = value();
            int64_t account = 0;
            if (!v || !parseNumber(*v, account) || account <= 0)
                return fail("--account needs a positive account id");
            o.account = account;
        } else if (arg == "--login-key") {
            auto v = value();
            // Only a missing key is refused; an empty one is accepted, unlike the empty file and
            // folder names of other options.
            if (!v) return fail("--login-key needs a key");
            o.loginKey = *v;
        } else if (arg == "--resource-host") {
            auto v = value();
            // rfind with position 0 can match only at the start, so this is a prefix test. Plain
            // http passes here and is judged after the loop.
            if (!v || (v->rfind("https://", 0) != 0 && v->rfind("http://", 0) != 0))
                return fail("--resource-host needs an https URL (http with --allow-plain-http)");
            o.resourceHost = *v;
        } else if (arg == "--allow-plain-http") {
            o.allowPlainHttp = true;
        } else if (arg == "--ca-file") {
            auto v = value();
            if (!v || v->empty()) return fail("--ca-file needs a file");
            o.caFile = *v;
        } else if (arg == "--res") {
            auto v = value();
            if (!v || v->empty()) return fail("--res needs a folder");
            o.resDir = *v;
        } else if (arg == "--writable") {
            auto v = value();
            if (!v || v->empty()) return fail("--writable needs a folder");
            o.writableDir = *v;
        } else if (arg == "--open") {
            auto v = value();
            if (!v || v->empty() || v->front() == ':')
                return fail("--open needs NAME or NAME:{json parameters}");
            // Repeating the option adds another panel and keeps the order given; for options with
            // a single value the last one wins.
            o.open.emplace_back(*v);
        } else if (arg == "--script") {
            auto v = value();
            if (!v || v->empty()) return fail("--script needs a file");
            o.script = *v;
        } else if (arg == "--script-until") {
            auto v = value();
            if (!v || v->empty()) return fail("--script-until needs a mark of the script");
            o.scriptUntil = *v;
        } else if (arg == "--fixtures") {
            o.fixtures = true;
        } else if (arg == "--list-panels") {
            o.listPanels = true;
        } else if (arg == "--monkey") {
            auto v = value();
            uint64_t seed = 0;
            // The target is unsigned, so a minus sign already fails to parse and needs no range
            // check.
            if (!v || !parseNumber(*v, seed)) return fail("--monkey needs a seed, a whole number 0 or more");
            o.monkey = seed;
        } else if (arg == "--log-level") {
            auto v = value();
            auto level = v ? parseLogLevel(*v) : std::nullopt;
            if (!level)
                return fail("--log-level needs trace, debug, notice, info, warn, error, fatal or 0-16");
            o.logLevel = level;
        } else {
            return fail(fmt::format("unknown option '{}'", arg));
        }
    }
    // Checked after the loop because --allow-plain-http may stand before or after --resource-host.
    if (o.resourceHost.rfind("http://", 0) == 0 && !o.allowPlainHttp)
        return fail(
            "--resource-host is plain http: the hot update speaks https, unless --allow-plain-http says so");
    // Tests whether a seed was given, not its value, so seed 0 counts as well.
    if (o.monkey && !o.script.empty()) return fail("--monkey and --script cannot play at the same time");
    if (!o.scriptUntil.empty() && o.script.empty()) return fail("--script-until goes with --script");
    return result;
}

// The program name fills the single {} of the text. The text is a format string, so a literal
// brace added to it has to be doubled.
std::string commandLineUsage(std::string_view program) {
    return fmt::format(
        "usage: {} [options]\n"
        "  --headless            run without a window (the default when no display is present)\n"
        "  --window              open a window\n"
        "  --frames N            run N frames of 1/60 s, then exit\n"
        "  --fast                step frames without waiting for real time\n"
        "  --software            draw the window with the CPU raster, not SDL's accelerated renderer\n"
        "  --screenshot FILE     write the last frame as PNG, once the server has answered what was sent\n"
        "  --server HOST:PORT    the game server to dial\n"
        "  --account ID          the account the desktop login answers with\n"
        "  --login-key KEY       the login key the desktop login answers with\n"
        "  --resource-host URL   the resource host (announcements, server list, hot update)\n"
        "  --ca-file FILE        certificates trusted for the resource host (default: the system's)\n"
        "  --allow-plain-http    let --resource-host be plain http (a test host on this machine)\n"
        "  --res DIR             the resource folder\n"
        "  --writable DIR        the writable folder (default under the user's data directory)\n"
        "  --log-level LEVEL     trace, debug, notice, info, warn, error or fatal\n"
        "  --open NAME[:JSON]    open a panel with parameters once started (after the login with --server)\n"
        "  --script FILE         play a screen script once started; exit 1 at its first failed step\n"
        "  --script-until MARK   end the script, passed, at its mark MARK (with --screenshot: that screen)\n"
        "  --fixtures            add the screen tests' fixture panels\n"
        "  --monkey SEED         play random steps from SEED once started; exit 1 on a fault\n"
        "  --list-panels         print the name of every registered panel, one a line (with a tab and\n"
        "                        \"route\" when a route of that name opens it, \"page\" when that route\n"
        "                        switches the bottom bar to it), and exit\n"
        "  --help                print this text\n",
        program);
}

// An explicit choice wins without a look at the environment. Auto leaves the switch and asks for
// an X11 or Wayland display.
bool isHeadless(const LaunchOptions& options) {
    switch (options.display) {
        case DisplayMode::Headless:
            return true;
        case DisplayMode::Window:
            return false;
        case DisplayMode::Auto:
            break;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return !((x11 && *x11) || (wayland && *wayland));
}

// Tries the option, then XDG_DATA_HOME, then HOME, skipping empty values. With none of them the
// result is a relative path, which depends on the working directory. The folder is only named
// here, not created.
std::string writableDirectory(const LaunchOptions& options) {
    if (!options.writableDir.empty()) return options.writableDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zq-client";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/zq-client";
    return "zq-client-data";
}

}  // namespace zq
