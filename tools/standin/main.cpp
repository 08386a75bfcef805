// The stand-in game server as a program: serves on loopback until interrupted, then saves its world.

#include "tools/standin/Server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Printed to stdout with exit code 0 for --help, and to stderr with exit code 2 for a bad command
// line. The option chain in main doesn't read this text, so an option added or renamed there has
// to be changed here too.
constexpr const char* kUsage =
    "usage: standin [options]\n"
    "  --port N           game port on 127.0.0.1 (0 = any free port; default 0)\n"
    "  --port-file FILE   write the game port chosen to FILE once listening\n"
    "  --second-port N    also serve game server 2 over the same world (0 = any free port)\n"
    "  --second-port-file FILE  write game server 2's port to FILE once listening\n"
    "  --control-port N   also open the JSON control port on 127.0.0.1 (0 = any free port)\n"
    "  --resource-port N  also serve the resource host over HTTPS on 127.0.0.1 (0 = any free port)\n"
    "  --resource-port-file FILE  write the resource host's port to FILE once listening\n"
    "  --data DIR         keep the world in DIR/world.json between runs (default: in memory only)\n"
    "  --world FILE       the world to start from when DIR holds none\n"
    "  --schema FILE      the compiled message schema (tbin/cmd.pb)\n"
    "  --res DIR          the client's resources, whose design tables the hero rules read (res/)\n"
    "  --msgids FILE      the message-id table (tbin/msgids.txt)\n"
    "  --help             show this text\n";

// Takes decimal digits only, so a sign, space or trailing letter is refused. 0 is accepted, since
// the options use it to ask for any free port. On failure port keeps its old value.
bool parsePort(std::string_view text, std::uint16_t& port) {
    // Five characters cap the value at 99999, so the sum below cannot overflow; "70000" gets past
    // this line and fails the range check instead. Leading zeros count, so "000080" is refused.
    if (text.empty() || text.size() > 5) return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// Written whole under a temporary name first, so a script polling for the file never reads half a number.
bool writePortFile(const std::string& path, std::uint16_t port) {
    const std::string temp = path + ".tmp";
    {
        // A failed open leaves the stream in a failed state that the flush check also catches, so
        // one test covers opening and writing. The inner scope closes the file before it is
        // renamed.
        std::ofstream out(temp, std::ios::trunc);
        out << port << '\n';
        if (!out.flush()) return false;
    }
    std::error_code ec;
    // The error_code overload reports failure through the return value instead of throwing.
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    standin::Options options;
    std::string portFile;
    std::string resourcePortFile;
    std::string secondPortFile;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option except help needs a value, so a lone last argument is rejected before its
        // name is even looked at.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "standin: unknown option or missing value: %s\n%s", argv[i], kUsage);
            return 2;
        }
        std::string_view value = argv[++i];
        std::uint16_t port = 0;
        // A bad number makes its own condition false and no later name matches, so "--port 70000"
        // falls through to the final else and is reported there.
        if (arg == "--port" && parsePort(value, port))
            options.port = port;
        else if (arg == "--control-port" && parsePort(value, port))
            options.controlPort = port;
        else if (arg == "--second-port" && parsePort(value, port))
            options.secondPort = port;
        else if (arg == "--second-port-file")
            secondPortFile = value;
        else if (arg == "--port-file")
            portFile = value;
        else if (arg == "--resource-port" && parsePort(value, port))
            options.resourcePort = port;
        else if (arg == "--resource-port-file")
            resourcePortFile = value;
        else if (arg == "--data")
            options.dataDir = value;
        else if (arg == "--world")
            options.worldFile = value;
        else if (arg == "--res")
            options.resDir = value;
        else if (arg == "--schema")
            options.schemaFile = value;
        else if (arg == "--msgids")
            options.msgidsFile = value;
        else {
            // i already points at the value here, so the option's name is at i - 1.
            std::fprintf(stderr, "standin: bad option: %s %s\n%s", argv[i - 1], argv[i], kUsage);
            return 2;
        }
    }

    // Blocked before the server's thread starts, so only the wait below ever takes them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    standin::Server server(options);
    // The port files can only be written after this succeeds, because a requested port of 0 has no
    // real number until the server is listening.
    if (auto st = server.start(); !st) {
        std::fprintf(stderr, "standin: %s\n", st.message().c_str());
        return 1;
    }
    if (!portFile.empty() && !writePortFile(portFile, server.port())) {
        std::fprintf(stderr, "standin: cannot write the port file %s\n", portFile.c_str());
        return 1;
    }
    // A second port of 0 means there is none to report, so asking for its file is an error and no
    // file containing 0 is written.
    if (!secondPortFile.empty() &&
        (!server.secondPort() || !writePortFile(secondPortFile, server.secondPort()))) {
        std::fprintf(stderr, "standin: cannot write the second port file %s\n", secondPortFile.c_str());
        return 1;
    }
    if (!resourcePortFile.empty() &&
        (!server.resourceHost() || !writePortFile(resourcePortFile, server.resourceHost()->port()))) {
        std::fprintf(stderr, "standin: cannot write the resource port file %s\n", resourcePortFile.c_str());
        return 1;
    }
    int received = 0;
    // A signal that arrived during startup has stayed pending and is taken here at once. Which one
    // came makes no difference: all three lead to the same stop and exit code 0.
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
